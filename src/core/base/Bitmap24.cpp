/*
 * Sizes a padded 24-bit pixel buffer and accesses its colours in blue, green, red order, through
 * the stride SetSize computes.
 */
#include "core/base/Bitmap24.h"

#include <algorithm>

namespace pelmora {

void TBitmap24::SetSize(int width, int height) {
    FWidth = width < 0 ? 0 : width;
    FHeight = height < 0 ? 0 : height;
    // Rounds the row up to a multiple of 4 bytes: width 5 needs 15, and (15 + 3) & ~3 gives 16.
    FStride = (static_cast<std::size_t>(FWidth) * 3 + 3) & ~static_cast<std::size_t>(3);
    FPixels.assign(FStride * static_cast<std::size_t>(FHeight), 0);
}

void TBitmap24::Fill(TColor color) {
    if (FHeight == 0 || FWidth == 0) return;
    std::uint8_t* first = Row(0);
    for (int x = 0; x < FWidth; ++x) {
        first[3 * x] = BlueOf(color);
        first[3 * x + 1] = GreenOf(color);
        first[3 * x + 2] = RedOf(color);
    }
    // Copying whole strides carries the first row's padding along, still zero from SetSize.
    for (int y = 1; y < FHeight; ++y)
        std::copy(first, first + FStride, Row(y));
}

// The caller must keep x and y inside the picture.
TColor TBitmap24::Pixel(int x, int y) const {
    const std::uint8_t* p = Row(y) + 3 * x;
    return RGBColor(p[2], p[1], p[0]);
}

void TBitmap24::SetPixel(int x, int y, TColor color) {
    std::uint8_t* p = Row(y) + 3 * x;
    p[0] = BlueOf(color);
    p[1] = GreenOf(color);
    p[2] = RedOf(color);
}

} // namespace pelmora
