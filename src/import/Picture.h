#pragma once

#include "core/base/Bitmap24.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// A picture read for import: 8-bit red, green, blue, alpha per pixel, rows top to bottom. The
// readers keep only the rectangle that holds the figure (KeptWidth x KeptHeight pixels from
// Left, Top); every pixel outside it is background (transparent). KeptWidth -1: Rgba holds the
// whole picture.
struct TRgbaPicture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba;
    int Left = 0, Top = 0, KeptWidth = -1, KeptHeight = -1;

    int KeptW() const { return KeptWidth < 0 ? Width : KeptWidth; }
    int KeptH() const { return KeptWidth < 0 ? Height : KeptHeight; }
    // Pixel (x, y) of the whole picture, within it; a transparent one outside the kept part.
    const std::uint8_t* At(int x, int y) const {
        static constexpr std::uint8_t kClear[4] = {0, 0, 0, 0};
        x -= Left;
        y -= Top;
        if (x < 0 || y < 0 || x >= KeptW() || y >= KeptH()) return kClear;
        return Rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(KeptW()) +
                              static_cast<std::size_t>(x)) *
                                 4;
    }
};

// A pixel position in a picture; it may lie outside it.
struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// One frame to import. Name is how messages call it ("walk_003.png", "walk.gif frame 4");
// Anchor, when the source says where the figure stands (a sheet's JSON), is that point.
struct TImportFrame {
    std::string Name;
    TRgbaPicture Picture;
    std::optional<TPoint> Anchor;
};

// How the frames' pixels become a figure.
struct TImportLook {
    // Without a key, a pixel whose alpha is 128 or more is the figure's; with one, a pixel of
    // exactly that colour is not (whatever its alpha), the rest as without.
    std::optional<TColor> Key;
    // The anchor (the point the figure stands on) in every frame's picture; it wins over a
    // frame's own anchor. Without either, the bottom centre of the figure's bounds over all the
    // facing's frames: the column (left + right) div 2, the row just below the lowest pixel.
    std::optional<TPoint> Centre;

    bool IsFigure(const std::uint8_t* rgba) const {
        return rgba[3] >= 128 && !(Key && RGBColor(rgba[0], rgba[1], rgba[2]) == *Key);
    }
};

// The largest picture a reader decodes, in pixels: a frame file is never near it, and a header
// that claims more is refused before anything is allocated for it.
inline constexpr std::int64_t kMaxImportPixels = std::int64_t{1} << 26;

// The largest picture a reader holds whole while it decodes (an interlaced PNG, a GIF's or
// WebP's canvas): 16 MB of pixels.
inline constexpr std::int64_t kMaxWholePixels = std::int64_t{1} << 22;

// What the pictures of one import may keep together, in bytes: with the encoder's working
// copy of a facing, an import stays within 256 MB whatever its files declare.
inline constexpr std::int64_t kMaxKeptBytes = std::int64_t{96} << 20;

// How a reader keeps what it reads: the look that tells the figure, whether a picture is one
// frame (its figure refused as soon as it is wider or taller than a frame can hold) or a sheet,
// and the bytes the import's pictures may still keep (nullptr: no account).
struct TKeeping {
    TImportLook Look;
    bool Frame = true;
    std::int64_t* Budget = nullptr;
};

} // namespace pelmora
