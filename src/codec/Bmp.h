#pragma once

#include "codec/Format.h"
#include "core/base/Bitmap24.h"
#include "core/base/Files.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

// A Windows BMP with the 40-byte information header, uncompressed, rows bottom-up, each row
// padded to 4 bytes:
//
//   0  "BM"            2  file size        6  0 (2 bytes)     8  0 (2 bytes)
//   10 pixel offset    14 header size 40   18 width           22 height (positive)
//   26 planes 1        28 bits per pixel   30 compression 0   34 pixel bytes
//   38 x resolution 0  42 y resolution 0   46 colours used 0  50 important colours 0
//   54 pixels: 32 bits blue, green, red, 0; 24 bits blue, green, red; 16 bits one word of
//      5-5-5 (blue in bits 0-4, green 5-9, red 10-14)
//
// Any other depth is written as 24 bits (there is no palette screen to take a colour table
// from).
std::vector<std::uint8_t> EncodeBmp(const TBitmap24& picture, int bitsPerPixel);

// Creates or replaces the file through a temporary, so a failure leaves an existing file
// whole: "Cannot create file <path>" (also for a target in `keep`) or "Stream write error".
void WriteBmp(const std::string& path, const TBitmap24& picture, int bitsPerPixel,
              const TFileSet& keep = {});

// "bmp": one picture per file (at the picture's BitsPerPixel), or a series; no transparency
// (coverage is ignored).
const TImageFormat& BmpFormat();

} // namespace pelmora
