#pragma once

#include "compose/Pace.h"
#include "compose/View.h"
#include "core/base/Bitmap24.h"
#include "core/base/Coverage.h"

#include <functional>
#include <string>
#include <vector>

namespace pelmora {

// A rectangle of a picture: columns Left to Right - 1, rows Top to Bottom - 1.
struct TBounds {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Empty() const { return Right <= Left || Bottom <= Top; }
    friend bool operator==(const TBounds&, const TBounds&) = default;
};

// How every frame of an animated export is drawn: the view's scale (an index, as TViewState's),
// the picture's size before any trimming, the background, and the side of the enlarged canvas
// when the view shows one other than the scale's (a zoom or a fit; sheets keep the scale's).
struct TAnimationLook {
    int Scale = 1;
    int Width = 256;
    int Height = 256;
    TColor Background = 0;
    int Side = 0; // 0: 128 times the scale's factor

    // The enlarged canvas's side in pixels.
    int ShownSide() const;
};

// The frames of one action in one direction, each with what its layers drew.
struct TAnimationFrames {
    std::vector<TBitmap24> Pixels;
    std::vector<TCoverage> Coverage;

    std::size_t Count() const { return Pixels.size(); }
};

// Frames 0 to n - 1 of the action in the direction, n being ActionFrameCount's count, each the
// picture RenderView draws for that frame counter at the look's size, with its coverage.
// `beforeFrame` (when given) is called before each frame is drawn and may throw to stop. Fails
// as RenderView does.
TAnimationFrames ComposeAnimation(const TViewSource& source, int action, int direction,
                                  const TAnimationLook& look,
                                  const std::function<void()>& beforeFrame = {});

// The smallest rectangle holding every drawn pixel of every frame; empty when none is drawn.
TBounds FigureBounds(const TAnimationFrames& frames);
// The same for one frame's coverage.
TBounds CoverageBounds(const TCoverage& coverage);
// The smallest rectangle holding both; an empty one adds nothing.
TBounds UnionBounds(const TBounds& a, const TBounds& b);

// The figure's bounds grown by `margin` on each side and cut to a picture of width x height;
// a figure with no pixel gives the whole picture.
TBounds TrimBounds(const TBounds& figure, int margin, int width, int height);

// Cuts every frame and its coverage down to `bounds`, which must lie within them.
void CropFrames(TAnimationFrames& frames, const TBounds& bounds);

// What an animated file holds besides its frames.
struct TAnimationTiming {
    int DelayMs = kNormalPaceMs; // each frame's, in milliseconds
    int Loops = 0;               // the file's loop count; 0 for ever
};

} // namespace pelmora
