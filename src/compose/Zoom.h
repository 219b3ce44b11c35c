#pragma once

#include "core/base/Bitmap24.h"
#include "core/base/Coverage.h"

namespace pelmora {

// How the view enlarges its 128-pixel canvas besides the scale list's fixed factors: the fit
// to the view's room, and the steps of zooming in and out. Free of Qt, so its rules are plain
// to test. A factor is told by the enlarged canvas's side in pixels: 128 times a whole factor,
// or any side at all for a fit to any factor.
struct TZoom {
    static constexpr int kLargest = 16; // zooming in stops at 16 times

    // The side of the largest whole enlargement that fits `width` x `height`; 128 (x1) when not
    // even that fits.
    static int WholeFit(int width, int height);
    // The side of the largest enlargement that fits, whole or not; at least 1.
    static int AnyFit(int width, int height);
    // The side `steps` whole factors in (positive) or out (negative) from a view of `side`,
    // within x1 and x16. From a side between two factors, one step in goes to the next whole
    // factor above it, one step out to the one below.
    static int Step(int side, int steps);
};

// Fills `picture` (its size is kept) with `background` and copies the 128 x 128 `canvas` into
// it enlarged (or shrunk) to `side` x `side` pixels, centred as EnlargeCentred places them,
// each picture pixel taking its nearest canvas pixel: never blended. For a whole factor the
// picture equals EnlargeCentred's.
void EnlargeNearest(const TBitmap24& canvas, int side, TColor background, TBitmap24& picture);
// The same for which pixels the layers drew: undrawn outside the enlarged canvas.
void EnlargeNearest(const TCoverage& canvas, int side, TCoverage& picture);

// The canvas enlarged to `side` in `picture` as the view shows it: the composition's own
// enlargement for its factors x1, x2 and x4, EnlargeNearest for any other side. The two agree
// wherever both apply, so a view and its export are the same pixels at any zoom.
void EnlargeToSide(const TBitmap24& canvas, int side, TColor background, TBitmap24& picture);
void EnlargeToSide(const TCoverage& canvas, int side, TCoverage& picture);
// EnlargeToSide without its fill, for a picture EnlargeToSide filled before at the same side:
// only the square the enlarged canvas covers is written.
void EnlargeToSideOver(const TBitmap24& canvas, int side, TBitmap24& picture);

// The colours of the checkerboard that stands for transparency: 8-pixel squares.
inline constexpr TColor kCheckerLight = RGBColor(204, 204, 204);
inline constexpr TColor kCheckerDark = RGBColor(153, 153, 153);

// Paints the checkerboard over every pixel of the rectangle (x, y, width, height) of `picture`
// that the canvas's `coverage`, enlarged to `side` and centred as the pixels are, leaves
// undrawn (everything outside the enlarged canvas included): what an export with transparency
// writes as transparent. The rectangle is clipped to the picture.
void PaintChecker(TBitmap24& picture, const TCoverage& coverage, int side, int x, int y, int width,
                  int height);

} // namespace pelmora
