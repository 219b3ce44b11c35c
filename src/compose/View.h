#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/Selection.h"
#include "compose/LayerOrder.h"
#include "compose/Mount.h"
#include "compose/Trial.h"
#include "core/base/Bitmap24.h"
#include "core/base/Coverage.h"
#include "core/base/MemoryStream.h"
#include "core/data/AnimationFiles.h"
#include "core/data/EntryLayout.h"
#include "core/data/EntrySource.h"
#include "core/data/LayerColor.h"
#include "core/hues/HueTable.h"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace pelmora {

inline constexpr int kCanvasSize = 128;
inline constexpr int kAnchorX = 64;
inline constexpr int kAnchorY = 96;
inline constexpr std::int32_t kMountBlock = entry::kMountBlock;

// The choices of the view besides the outfit: indexes into the action, direction and scale
// lists (-1: nothing selected), the background and the frame counter.
struct TViewState {
    int Action = 0;
    int Direction = 1;
    int Scale = 1;
    TColor Background = 0;
    std::int32_t Frame = 0;
    bool operator==(const TViewState&) const = default;
};

extern const char* const kDirectionNames[8];
extern const char* const kScaleNames[3];

// The animation data holds five facings; the other three are drawn mirrored.
struct TDirection {
    int Step = 0;
    bool Mirror = false;
};
TDirection DirectionOf(int directionIndex);
int ScaleFactor(int scaleIndex);

// Everything a view is made of. The entry buffer is the caller's so a series of views reuses
// one allocation.
struct TViewSource {
    const TEntrySource& Anims;
    const TCatalogue& Catalogue;
    const TSelection& Selection;
    const THueTable* Hues = nullptr; // the game's hues; none: hued layers are drawn undyed
    // The other animation files; none: only anim.mul's animations are drawn.
    const TAnimationFiles* Files = nullptr;
    // Frames tried in place of groups' shown animations (TOverlayEntries over what each would
    // draw); none: every group draws its own.
    const TTrials* Trials = nullptr;
    // The mount of mounted actions (LocateMount's answer over the same files); none: the horse
    // at entry::kMountBlock of anim.mul, the catalogue's offsets as they are.
    std::optional<TMountBlock> Mount = std::nullopt;

    // The same source with anim.mul's entries read through `anims` (a cache over them): every
    // other choice kept, so a field added here cannot be dropped by a copy made field by field.
    TViewSource ReadingAnims(const TEntrySource& anims) const {
        return TViewSource{anims, Catalogue, Selection, Hues, Files, Trials, Mount};
    }
};

// Where an animation of `file` is read: `anims` (anim.mul's entries) for anim.mul, the file's
// entries in `files`, or NoEntries() when there is no such file. Never fails.
const TEntrySource& AnimationSource(const TEntrySource& anims, const TAnimationFiles* files,
                                    TAnimFile file);

// The action at `index`; fails with "List index out of bounds (index)".
const TAnimationAction& ActionAt(const TCatalogue& catalogue, int index);

// What the game's tables make of a group's shown animation for the body group 0 shows: the
// entries and first entry drawn for action offset 0 and the colour. Equipconv.def puts another
// item in place of a worn one (in its own block, with its hue when the group has no colour of
// its own); Body.def's hue dyes a body the catalogue draws as its substitute (a line whose block
// is not the body's own) when group 0 has no colour of its own. Anything else, and everything
// without `files`, is the animation's own line. Never fails.
struct TShownLayer {
    const TEntrySource* Source;
    std::int64_t Base;
    TLayerColor Color;
};
TShownLayer ShownLayer(const TViewSource& source, std::size_t group, const TAnimation& shown,
                       const TAnimation* body);

// Calls layer(entries, entry, color) for each layer of a view facing `direction` (0 to 7),
// lowest first, or layer(entries, entry, color, drop) where it also takes how many pixels lower
// than the anchor the layer is drawn: the mount of a mounted action (at the anchor, whatever
// group 0 shows; uncoloured but for the hue Body.def gives a mount drawn as another), then each
// group's shown animation (as ShownLayer has it, or the frames it tries over it) with the group's
// colour, in a mounted action the mount's rider drop lower. The groups come in catalogue order,
// unless every group carries its layer: then in LayeredOrder's order for the direction. The mount
// is the source's chosen one (MountEntry maps the offsets), else the horse of anim.mul. Entry
// numbers are 64-bit: offsets may carry them outside the index, where the layer is simply absent.
template <typename TLayerFn>
void ForEachLayer(const TViewSource& source, const TAnimationAction& action, int direction,
                  TLayerFn&& layer) {
    const auto& groups = source.Catalogue.Groups;
    if (groups.empty()) return;
    const int step = DirectionOf(direction).Step;
    const auto draw = [&](const TEntrySource& entries, std::int64_t n, const TLayerColor& color,
                          int drop) {
        if constexpr (std::is_invocable_v<TLayerFn&, const TEntrySource&, std::int64_t,
                                          const TLayerColor&, int>)
            layer(entries, n, color, drop);
        else
            layer(entries, n, color);
    };
    int drop = 0;
    if (action.MountOffset != -1) {
        if (source.Mount) {
            draw(AnimationSource(source.Anims, source.Files, source.Mount->File),
                 MountEntry(*source.Mount, action.MountOffset, step),
                 TLayerColor::Hued(source.Mount->Hue), 0);
            drop = source.Mount->RiderDrop;
        } else {
            draw(source.Anims, std::int64_t{kMountBlock} + action.MountOffset + step, TLayerColor{},
                 0);
        }
    }
    const TAnimation* body = ShownAnimation(source.Catalogue, source.Selection, 0);
    const auto drawGroup = [&](std::size_t g) {
        const TAnimation* shown =
            ShownAnimation(source.Catalogue, source.Selection, static_cast<int>(g));
        if (!shown) return;
        const TShownLayer drawn = ShownLayer(source, g, *shown, body);
        const auto tried = source.Trials ? source.Trials->find(g) : TTrials::const_iterator{};
        if (source.Trials && tried != source.Trials->end()) {
            const TOverlayEntries overlay(tried->second, *drawn.Source, drawn.Base);
            draw(overlay, std::int64_t{action.Offset} + step, drawn.Color, drop);
        } else {
            draw(*drawn.Source, drawn.Base + action.Offset + step, drawn.Color, drop);
        }
    };
    // Filled (and allocated) only for a catalogue whose groups all carry their layer.
    std::vector<std::size_t> order;
    LayeredOrder(source.Catalogue, direction, order);
    if (order.empty()) {
        for (std::size_t g = 0; g < groups.size(); ++g)
            drawGroup(g);
    } else {
        for (std::size_t g : order)
            drawGroup(g);
    }
}

// Draws the mount (for a mounted action, in group 0's turn) and each group's shown animation
// onto a 128 x 128 canvas filled with the background. Returns how many alerts the layers'
// colours asked for (the caller sounds them). Fails with "List index out of bounds (n)" for an
// action index outside the actions and "Division by zero" for an entry of 0 frames.
int ComposeCanvas(TBitmap24& canvas, TMemoryStream& entry, const TViewSource& source,
                  const TViewState& view);

// ComposeCanvas that also yields which canvas pixels a layer drew: `coverage` (when not null)
// is set to 128 x 128 and marks every pixel any layer drew, whatever its colour. Fails as
// ComposeCanvas does.
int ComposeCanvas(TBitmap24& canvas, TCoverage* coverage, TMemoryStream& entry,
                  const TViewSource& source, const TViewState& view);

// How many frames an action shows in a direction: the largest frame count among the layers the
// view draws there, at least 1. Absent entries and counts of 0 or less give none; a count
// larger than the entry's frame table can hold is cut to what it holds, so a damaged entry
// cannot ask for millions of empty frames. Fails with "List index out of bounds (n)" for an
// action outside the catalogue.
std::int32_t ActionFrameCount(const TViewSource& source, int action, int direction);

// Where a span of `inner` pixels starts when centred in one of `outer`: the same rounding for
// the view, its enlargement on screen, the sheets' anchors and every other centred picture, so
// that they all put the canvas on the same pixel (negative when the span is the larger).
constexpr int CentredStart(int outer, int inner) {
    return outer / 2 - inner / 2;
}

// Fills `picture` (its size is kept) with the background and copies the canvas into it,
// enlarged by `factor` and centred; what falls outside is cut off.
void EnlargeCentred(const TBitmap24& canvas, int factor, TColor background, TBitmap24& picture);
// EnlargeCentred without its fill, for a picture that holds the background around the
// enlargement already (one EnlargeCentred filled for the same factor): only the part the
// enlarged canvas covers is written.
void EnlargeCentredOver(const TBitmap24& canvas, int factor, TBitmap24& picture);

// The coverage's counterpart: `picture` keeps its size and gets the canvas's coverage enlarged
// and centred as EnlargeCentred places the pixels; everywhere else is undrawn.
void EnlargeCentred(const TCoverage& canvas, int factor, TCoverage& picture);

// The whole view at the picture's current size: ComposeCanvas, then EnlargeCentred. Returns
// the alerts ComposeCanvas counted.
int RenderView(TBitmap24& picture, const TViewSource& source, const TViewState& view);

// RenderView that also sets `coverage` (when not null) to the picture's size and fills it with
// what the layers drew, enlarged with the picture.
int RenderView(TBitmap24& picture, TCoverage* coverage, const TViewSource& source,
               const TViewState& view);

} // namespace pelmora
