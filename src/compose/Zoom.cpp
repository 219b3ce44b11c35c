/*
 * Works out how large the canvas is shown and enlarges it to that side, including sides the
 * composition's own factors cannot make. EnlargeToSide sends sides of 1, 2 or 4 canvases to
 * EnlargeCentred and the rest to EnlargeNearest, which looks up a canvas pixel for each visible
 * picture pixel. Both place the square by the same rounding, and so does PaintChecker, which finds
 * the undrawn pixels through the canvas's coverage.
 */
#include "compose/Zoom.h"

#include "compose/View.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pelmora {

int TZoom::WholeFit(int width, int height) {
    // The shorter side decides: 300 x 700 gives 300 / 128 = 2 and a side of 256. A room below 128
    // gives 0, which the clamp raises to 1.
    const int factor = std::min(width, height) / kCanvasSize;
    return kCanvasSize * std::clamp(factor, 1, kLargest);
}

int TZoom::AnyFit(int width, int height) {
    return std::clamp(std::min(width, height), 1, kCanvasSize * kLargest);
}

int TZoom::Step(int side, int steps) {
    int factor = side / kCanvasSize;
    // From side 300 the division gives 2. One step in makes 3, a side of 384; one step out first
    // rounds up to 3 and then lands on 2, a side of 256, instead of skipping it.
    if (steps < 0 && side % kCanvasSize != 0) ++factor; // between factors: out is the floor
    return kCanvasSize * std::clamp(factor + steps, 1, kLargest);
}

namespace {
// Where a side-pixel enlargement lies in a picture of `W` x `H`: as EnlargeCentred has it.
struct TPlace {
    int Left, Top;
    TPlace(int W, int H, int side) : Left(W / 2 - side / 2), Top(H / 2 - side / 2) {}
};

// The canvas pixel a picture pixel at `offset` from the enlargement's edge shows.
int Source(int offset, int side) {
    // Offsets from 0 to side - 1 map to 0 to 127: at side 300 the last one is 299 * 128 / 300 =
    // 127. The product is taken in 64 bits so a large side cannot overflow it.
    return static_cast<int>(static_cast<long long>(offset) * kCanvasSize / side);
}
} // namespace

namespace {
// EnlargeNearest's square alone: the background around it is left as it is.
void NearestSquare(const TBitmap24& canvas, int side, TBitmap24& picture) {
    // Source can return up to 127 for rows and columns alike, so a smaller canvas would be read
    // past its end.
    if (side <= 0 || canvas.Width() < kCanvasSize || canvas.Height() < kCanvasSize) return;
    const int W = picture.Width(), H = picture.Height();
    const TPlace at(W, H, side);
    const int x0 = std::max(at.Left, 0), x1 = std::min(at.Left + side, W);
    const int y0 = std::max(at.Top, 0), y1 = std::min(at.Top + side, H);
    if (x0 >= x1 || y0 >= y1) return;
    std::vector<int> columns(static_cast<std::size_t>(x1 - x0));
    // The columns are the same for every row, so their byte offsets are worked out once.
    for (int x = x0; x < x1; ++x)
        columns[static_cast<std::size_t>(x - x0)] = 3 * Source(x - at.Left, side);
    // No row matches -1, so the first visible row is read from the canvas and a copy from the row
    // above always finds one written here.
    int lastSource = -1;
    for (int y = y0; y < y1; ++y) {
        const int sourceRow = Source(y - at.Top, side);
        std::uint8_t* out = picture.Row(y) + 3 * x0;
        if (sourceRow == lastSource) {
            // A row shown again is the row above it.
            std::memcpy(out, picture.Row(y - 1) + 3 * x0, static_cast<std::size_t>(x1 - x0) * 3);
            continue;
        }
        const std::uint8_t* in = canvas.Row(sourceRow);
        for (const int c : columns) {
            out[0] = in[c], out[1] = in[c + 1], out[2] = in[c + 2];
            out += 3;
        }
        lastSource = sourceRow;
    }
}
} // namespace

void EnlargeNearest(const TBitmap24& canvas, int side, TColor background, TBitmap24& picture) {
    picture.Fill(background);
    NearestSquare(canvas, side, picture);
}

void EnlargeNearest(const TCoverage& canvas, int side, TCoverage& picture) {
    picture.Clear();
    if (side <= 0 || canvas.Width() < kCanvasSize || canvas.Height() < kCanvasSize) return;
    const int W = picture.Width(), H = picture.Height();
    const TPlace at(W, H, side);
    const int x0 = std::max(at.Left, 0), x1 = std::min(at.Left + side, W);
    const int y0 = std::max(at.Top, 0), y1 = std::min(at.Top + side, H);
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* in = canvas.Row(Source(y - at.Top, side));
        std::uint8_t* out = picture.Row(y);
        for (int x = x0; x < x1; ++x)
            out[x] = in[Source(x - at.Left, side)];
    }
}

namespace {
// The factor of the composition's own enlargement that makes `side`; 0 when none does.
int FastFactor(int side) {
    for (const int factor : {1, 2, 4})
        if (side == kCanvasSize * factor) return factor;
    return 0;
}
} // namespace

void EnlargeToSide(const TBitmap24& canvas, int side, TColor background, TBitmap24& picture) {
    // A factor of 0 means none fits, as for a side of 384, and the slower lookup for each pixel
    // takes over.
    if (const int factor = FastFactor(side))
        EnlargeCentred(canvas, factor, background, picture);
    else
        EnlargeNearest(canvas, side, background, picture);
}

void EnlargeToSideOver(const TBitmap24& canvas, int side, TBitmap24& picture) {
    if (const int factor = FastFactor(side))
        EnlargeCentredOver(canvas, factor, picture);
    else
        NearestSquare(canvas, side, picture);
}

void EnlargeToSide(const TCoverage& canvas, int side, TCoverage& picture) {
    if (const int factor = FastFactor(side))
        EnlargeCentred(canvas, factor, picture);
    else
        EnlargeNearest(canvas, side, picture);
}

void PaintChecker(TBitmap24& picture, const TCoverage& coverage, int side, int x, int y, int width,
                  int height) {
    const int W = picture.Width(), H = picture.Height();
    const int x0 = std::max(x, 0), x1 = std::min(x + width, W);
    const int y0 = std::max(y, 0), y1 = std::min(y + height, H);
    if (x0 >= x1 || y0 >= y1 || side <= 0) return;
    const TPlace at(W, H, side);
    const bool covered = coverage.Width() >= kCanvasSize && coverage.Height() >= kCanvasSize;
    for (int py = y0; py < y1; ++py) {
        const int oy = py - at.Top;
        // A null row means nothing was drawn there: outside the square, or with a coverage too
        // small to look up, the whole row gets the checkerboard.
        const std::uint8_t* drawn =
            covered && oy >= 0 && oy < side ? coverage.Row(Source(oy, side)) : nullptr;
        std::uint8_t* out = picture.Row(py) + 3 * x0;
        for (int px = x0; px < x1; ++px, out += 3) {
            const int ox = px - at.Left;
            if (drawn && ox >= 0 && ox < side && drawn[Source(ox, side)]) continue;
            // The 8-pixel squares are counted from the picture's corner, not from the painted
            // rectangle, so parts painted separately join up. Pixel (8, 0) sums to 1 and is dark;
            // (8, 8) sums to 2 and is light.
            const TColor c = ((px >> 3) + (py >> 3)) & 1 ? kCheckerDark : kCheckerLight;
            out[0] = BlueOf(c), out[1] = GreenOf(c), out[2] = RedOf(c);
        }
    }
}

} // namespace pelmora
