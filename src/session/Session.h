#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/CharacterFile.h"
#include "compose/Trial.h"
#include "compose/View.h"
#include "compose/ViewModel.h"
#include "core/data/UOData.h"
#include "export/ExportJob.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pelmora {

// What changed in a session, as bits: an observer is told all that one operation changed at
// once.
enum TSessionChange : unsigned {
    kSelectionChanged = 1u << 0, // a group's animation or colour
    kViewChanged = 1u << 1,      // the action, direction, scale or background
    kFrameChanged = 1u << 2,     // the frame counter alone: the same view comes round
    kPlayingChanged = 1u << 3,
    kPaceChanged = 1u << 4,
    kModifiedChanged = 1u << 5,  // the outfit's unsaved mark
    kCharacterChanged = 1u << 6, // the character file last loaded or saved
    kZoomChanged = 1u << 7       // the zoom, the fit's factors or the checkerboard
};

// Told of every change of the session it watches, after the change is made.
class TSessionObserver {
public:
    virtual ~TSessionObserver() = default;
    virtual void SessionChanged(unsigned changes) = 0;
};

// The whole of one viewing, without a window: the data set and catalogue, the model (the
// outfit, the view, the pace, the mount, the zoom), the frames tried, whether the animation
// plays, the unsaved mark and the character file's name; and every rule that changes them.
// A window shows it and hands it the user's wishes; pelmora-render fills it from its options.
// Each operation tells the observers what it changed, and nothing when it changed nothing.
class TSession {
public:
    std::unique_ptr<TUOData> Data;
    TCatalogue Catalogue;
    TTrials Trials; // frames tried, by group

    const TViewModel& Model() const { return FModel; }
    // The model for what the session has no operation for yet; no observer is told.
    TViewModel& EditModel() { return FModel; }

    bool Playing() const { return FPlaying; }
    // The outfit changed since it was last loaded or saved.
    bool Modified() const { return FModified; }
    // The name (without folder) of the character file last loaded or saved; empty before.
    const std::string& CharacterName() const { return FCharacterName; }

    void Watch(TSessionObserver* observer);
    void Unwatch(TSessionObserver* observer);

    // What the view is drawn from (see ViewSourceOf). Needs Data.
    TViewSource Source() const { return ViewSourceOf(*Data, Catalogue, FModel, Trials); }

    // The model the catalogue starts with (StartModel), stopped; tells every change it makes.
    void Start();

    // The animation's clock: the counter moves on one frame; after about ten years of ticks it
    // starts over at 0.
    void Tick();
    // One frame back or forward while the animation stands still (a playing one is left
    // alone: false). Back from frame 0 is the shown action's last frame; forward runs on as
    // the clock does. Fails as ActionFrameCount does.
    bool Step(int delta);
    // Shows frame `frame` (below 0: frame 0), playing or not.
    void JumpTo(std::int32_t frame);
    // "Animate": on plays from the frame shown; off stops and goes back to frame 0.
    void Animate(bool on);
    // Plays from the frame shown, or pauses on it.
    void PlayPause();
    // The time a frame is shown; the same pace tells nothing.
    void SetPace(int milliseconds);

    // A group's animation list set to entry `index`: the outfit is then unsaved. Throws
    // std::out_of_range for a group the selection does not have.
    void Pick(int group, int index);
    void SetAction(int action);
    void SetDirection(int direction);
    void SetScale(int scale);
    void SetBackground(TColor background);

    // A group's tint list set to entry `index`: 0 is none, 1 to n the group's colour list
    // (Colors[index - 1]), n + 1 "custom" with `custom`; a tint replaces a hue. The outfit is
    // then unsaved. Fails with std::out_of_range for a group or entry not there, changing
    // nothing, and with the integer parser's error for a list entry that is no colour, which
    // stays the entry chosen while the colour stays as it was; neither is told.
    void Tint(int group, int index, TColor custom = 0);
    // A game hue shown on a group while it is being chosen: neither the tint list's entry nor
    // the unsaved mark change. `color` may be the group's colour from before, to restore it.
    void PreviewColor(int group, const TLayerColor& color);
    // A game hue chosen for a group: it replaces the tint, whose list goes back to "none".
    void Hue(int group, std::uint16_t value);
    // Takes a group's game hue away; a group without one is left alone (false).
    bool ClearHue(int group);

    // Whether the view fits its room: the scale list's "Fit", not zoomed. Only then does the
    // room's size count.
    bool Fits() const { return !FModel.ZoomSide && FModel.View.Scale == TViewModel::kFitScale; }
    // The side of the enlarged canvas the view shows in a room of `width` x `height`: the
    // zoom's, the fit's (whole factors or any) or 128 times the scale list's factor.
    int ShownSide(int width, int height) const;
    // `steps` whole factors in or out from `shownSide` (see TZoom::Step); false when that is
    // the side shown.
    bool ZoomBy(int steps, int shownSide);
    // Back to the scale the list shows; false when not zoomed.
    bool ZoomToChosen();
    void SetAnyFactor(bool any);
    void SetChecker(bool checker);

    // Character file `path` applied as LoadCharacter applies it, all or nothing: it is then the
    // file last loaded, by `name`, and the outfit is saved. Fails as LoadCharacter does,
    // changing nothing.
    TCharacterLoad LoadCharacterFile(const std::string& path, const std::string& name);
    // The outfit written to `path` (never over a file of the data set's); it is then the file
    // last saved, by `name`, and the outfit is saved. Fails as SaveCharacter does, changing
    // nothing.
    void SaveCharacterFile(const std::string& path, const std::string& name);

    void SetModified(bool modified);
    // The character file last loaded or saved, by its name without folder.
    void SetCharacterName(const std::string& name);

    // The viewer's BMP series of the view shown: `width` x `height` pictures with the canvas
    // enlarged to `side` and centred (as the view shows it, never a checkerboard), at
    // `bitsPerPixel`, frame 0 under `target` and frame n under ExportName's name; as many
    // frames as ExportFrameCount says. Every file is checked before any is drawn. Then the
    // view goes back to frame 0. Fails as ExportFrameCount and RunExport do, the view then
    // left as it was.
    TExportResult ExportSeries(const std::string& target, int width, int height, int side,
                               int bitsPerPixel);

private:
    void Tell(unsigned changes);
    // Sets the unsaved mark; kModifiedChanged when that changed it, else 0.
    unsigned Mark(bool modified);

    TViewModel FModel;
    bool FPlaying = false;
    bool FModified = false;
    std::string FCharacterName;
    std::vector<TSessionObserver*> FObservers;
};

} // namespace pelmora
