#pragma once

#include "import/Picture.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pelmora {

// Readers of the pictures frames are imported from. Each takes the file's bytes and the name
// messages call it by; each fails with one Error naming it ("<name> is not a readable PNG
// picture (<what the library said>)", "<name> is W x H pixels, more than ..."), never reads
// outside the bytes, and checks a picture's size against `maxPixels` (all frames together for
// an animation: 8 times it) before it allocates for it.

// Any PNG libpng reads, as 8-bit RGBA (pictures without alpha are opaque).
TRgbaPicture DecodePngPicture(std::span<const std::uint8_t> bytes, const std::string& name,
                              std::int64_t maxPixels = kMaxImportPixels);

// A Windows BMP of 24 or 32 bits a pixel, uncompressed, rows bottom-up or top-down:
//
//   0  "BM"   10  uint32 pixel offset   14  uint32 header size (40 or more)
//   18 int32 width   22 int32 height (negative: top-down)   28 uint16 bits   30 uint32
//   compression (0, or 3 with 32 bits)
//
// Rows are padded to 4 bytes. The fourth byte of a 32-bit pixel is not alpha (writers leave it
// 0): every pixel is opaque, and a key colour makes the background.
TRgbaPicture DecodeBmpPicture(std::span<const std::uint8_t> bytes, const std::string& name,
                              std::int64_t maxPixels = kMaxImportPixels);

// Every frame of an animated GIF (giflib) or WebP (libwebp's animation decoder), each the whole
// picture as shown at that frame: a GIF's frames laid over what their disposal left, its
// transparent index alpha 0.
std::vector<TRgbaPicture> DecodeGifFrames(std::span<const std::uint8_t> bytes,
                                          const std::string& name,
                                          std::int64_t maxPixels = kMaxImportPixels);
std::vector<TRgbaPicture> DecodeWebPFrames(std::span<const std::uint8_t> bytes,
                                           const std::string& name,
                                           std::int64_t maxPixels = kMaxImportPixels);

} // namespace pelmora
