#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelmora {

// A colour laid out 0x00BBGGRR, red in the low byte. 0 as a tint means "no tint".
using TColor = std::int32_t;

// A 24-bit picture: rows of 3-byte pixels (blue, green, red), row 0 at the top. Each row is
// padded to a multiple of 4 bytes, the stride of a 24-bit QImage and of a BMP row, so the
// window can show these bytes without copying them.
class TBitmap24 {
public:
    TBitmap24() = default;
    TBitmap24(int width, int height) { SetSize(width, height); }

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    std::size_t Stride() const { return FStride; }

    // Negative sizes count as 0. New content is black.
    void SetSize(int width, int height);
    void Fill(TColor color);

    std::uint8_t* Row(int y) { return FPixels.data() + static_cast<std::size_t>(y) * FStride; }
    const std::uint8_t* Row(int y) const {
        return FPixels.data() + static_cast<std::size_t>(y) * FStride;
    }
    const std::uint8_t* Bits() const { return FPixels.data(); }

    // The pixel at (x, y) as a TColor; for tests and tools, not for drawing loops.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

private:
    int FWidth = 0;
    int FHeight = 0;
    std::size_t FStride = 0;
    std::vector<std::uint8_t> FPixels;
};

inline constexpr std::uint8_t RedOf(TColor c) {
    return static_cast<std::uint8_t>(c);
}
inline constexpr std::uint8_t GreenOf(TColor c) {
    return static_cast<std::uint8_t>(c >> 8);
}
inline constexpr std::uint8_t BlueOf(TColor c) {
    return static_cast<std::uint8_t>(c >> 16);
}
inline constexpr TColor RGBColor(int r, int g, int b) {
    return static_cast<TColor>((r & 255) | ((g & 255) << 8) | ((b & 255) << 16));
}

} // namespace pelmora
