#pragma once

#include "core/base/Bitmap24.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// A picture read for import: 8-bit red, green, blue, alpha per pixel, rows top to bottom.
struct TRgbaPicture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba;

    const std::uint8_t* At(int x, int y) const {
        return Rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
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

// The largest picture a reader decodes, in pixels: a frame file is never near it, and a header
// that claims more is refused before anything is allocated for it.
inline constexpr std::int64_t kMaxImportPixels = std::int64_t{1} << 26;

} // namespace pelmora
