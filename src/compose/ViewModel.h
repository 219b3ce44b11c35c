#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/Selection.h"
#include "compose/Mount.h"
#include "compose/Pace.h"
#include "compose/Trial.h"
#include "compose/View.h"
#include "core/data/UOData.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace pelmora {

// What the viewer holds besides its data set and catalogue, in one place: the window's lists,
// menus and strip show and edit it, pelmora-render fills it from its options, and both draw
// through ViewSourceOf and DrawnView. The groups' colours (a tint or a game hue) stay in the
// catalogue's groups, where the composition and the character files read them; the model holds
// which entry of a group's tint list is chosen.
struct TViewModel {
    static constexpr int kSlowestPaceMs = pelmora::kSlowestPaceMs;
    static constexpr int kFastestPaceMs = pelmora::kFastestPaceMs;
    // The scale list's entry after x1, x2 and x4: the view fits the room it has.
    static constexpr int kFitScale = 3;

    TSelection Selection; // per group: the entries of its animation and tint lists
    // The entries of the action, direction and scale lists (the scale may be kFitScale), the
    // background and the frame counter.
    TViewState View;
    int PaceMs = kNormalPaceMs; // the time a frame is shown while animating; the export's delay too
    // The body ridden in mounted actions (none: the catalogue's horse) and where it is drawn
    // from (none: the horse, also for a chosen body the data set has no mount data for).
    std::optional<std::int32_t> MountBody;
    std::optional<TMountBlock> Mount;
    bool Checker = false;        // the checkerboard where the picture is transparent
    bool AnyFactor = false;      // the fit takes any factor, not only whole ones
    std::optional<int> ZoomSide; // zoomed in or out: the enlarged canvas's side; none: the scale's

    // The pace for a speed in frames per second, kept within what a timer can deliver.
    static int PaceOf(double framesPerSecond) {
        if (!(framesPerSecond > 0)) return kSlowestPaceMs;
        const long pace = std::lround(1000.0 / framesPerSecond);
        return static_cast<int>(pace < kFastestPaceMs   ? kFastestPaceMs
                                : pace > kSlowestPaceMs ? kSlowestPaceMs
                                                        : pace);
    }
    double FramesPerSecond() const { return 1000.0 / PaceMs; }

    bool operator==(const TViewModel&) const = default;
};

// The model a catalogue starts with: its start selection, the first action (-1 without
// actions), Down-Left, x2, black, frame 0, the normal pace, the catalogue's horse, no
// checkerboard and no zoom.
TViewModel StartModel(const TCatalogue& catalogue);

// Sets the body ridden in mounted actions (none: the catalogue's horse) and finds its data in
// `data`. Returns false, keeping the body chosen and drawing the horse, when `body` has no mount
// data there.
// A body chosen directly rides with the drop of the first line of the client's table riding it.
bool ChooseMount(TViewModel& model, const TUOData& data, std::optional<std::int32_t> body);
// The same for a mount of the list (its graphic and drop kept with the block).
bool ChooseMount(TViewModel& model, const TUOData& data, const TRideable& mount);

// The scale list's entry a picture of a fixed scale takes: the model's, and for the fit the
// largest of x1, x2 and x4 whose side is within `shownSide` (x1 when none is).
int FixedScale(const TViewModel& model, int shownSide);

// The view state drawn: the model's, its scale as FixedScale makes it.
TViewState DrawnView(const TViewModel& model, int shownSide = 0);

// What the view is drawn from: the data set's anim.mul entries, other animation files and hues,
// the catalogue, the model's selection and mount, and the frames tried (none when empty). The
// source refers to all of them, so they must outlive it. Never fails.
TViewSource ViewSourceOf(const TUOData& data, const TCatalogue& catalogue, const TViewModel& model,
                         const TTrials& trials);

} // namespace pelmora
