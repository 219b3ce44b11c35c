#pragma once

#include "core/base/Bitmap24.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelmora::render {

// The picture as PNG bytes: 24-bit RGB, or RGBA when `transparent` is given, in which case
// every pixel of exactly that colour gets alpha 0 (its colour kept) and all others alpha 255.
std::vector<std::uint8_t> EncodePng(const TBitmap24& picture,
                                    std::optional<TColor> transparent = std::nullopt);

// Creates or replaces the file: "Cannot create file <path>" or "Stream write error".
void WritePng(const std::string& path, const TBitmap24& picture,
              std::optional<TColor> transparent = std::nullopt);

} // namespace pelmora::render
