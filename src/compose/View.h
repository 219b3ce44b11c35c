#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/Selection.h"
#include "core/base/Bitmap24.h"
#include "core/base/MemoryStream.h"
#include "core/data/Resource.h"

#include <cstdint>

namespace pelmora {

inline constexpr int kCanvasSize = 128;
inline constexpr int kAnchorX = 64;
inline constexpr int kAnchorY = 96;
inline constexpr std::int32_t kMountBlock = 23690;

// The choices of the view besides the outfit: indexes into the action, direction and scale
// lists (-1: nothing selected), the background and the frame counter.
struct TViewState {
    int Action = 0;
    int Direction = 1;
    int Scale = 1;
    TColor Background = 0;
    std::int32_t Frame = 0;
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
    const TResource& Anims;
    const TCatalogue& Catalogue;
    const TSelection& Selection;
};

// The action at `index`; fails with "List index out of bounds (index)".
const TAnimationAction& ActionAt(const TCatalogue& catalogue, int index);

// Calls layer(entry, tint) for each layer of a view, lowest first: the mount of a mounted
// action (untinted, in group 0's turn, whatever group 0 shows), then each group's shown
// animation with the group's tint. Entry numbers are 64-bit: offsets may carry them outside
// the index, where the layer is simply absent.
template <typename TLayerFn>
void ForEachLayer(const TViewSource& source, const TAnimationAction& action, int step,
                  TLayerFn&& layer) {
    const auto& groups = source.Catalogue.Groups;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (g == 0 && action.MountOffset != -1)
            layer(std::int64_t{kMountBlock} + action.MountOffset + step, TColor{0});
        if (const TAnimation* shown =
                ShownAnimation(source.Catalogue, source.Selection, static_cast<int>(g)))
            layer(std::int64_t{shown->BaseIndex} + action.Offset + step, groups[g].Color);
    }
}

// Draws the mount (for a mounted action, in group 0's turn) and each group's shown animation
// onto a 128 x 128 canvas filled with the background. Fails with "List index out of bounds (n)"
// for an action index outside the actions and "Division by zero" for an entry of 0 frames.
void ComposeCanvas(TBitmap24& canvas, TMemoryStream& entry, const TViewSource& source,
                   const TViewState& view);

// Fills `picture` (its size is kept) with the background and copies the canvas into it,
// enlarged by `factor` and centred; what falls outside is cut off.
void EnlargeCentred(const TBitmap24& canvas, int factor, TColor background, TBitmap24& picture);

// The whole view at the picture's current size: ComposeCanvas, then EnlargeCentred.
void RenderView(TBitmap24& picture, const TViewSource& source, const TViewState& view);

} // namespace pelmora
