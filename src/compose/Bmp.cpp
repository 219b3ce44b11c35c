/*
 * Builds an uncompressed BMP in memory from a 24-bit picture, at 16, 24 or 32 bits per pixel, and
 * can write it to a file. The bytes are a 54-byte header followed by the rows, bottom row first.
 */
#include "compose/Bmp.h"

#include "core/base/Files.h"
#include "core/base/LittleEndian.h"

namespace pelmora {

std::vector<std::uint8_t> EncodeBmp(const TBitmap24& picture, int bitsPerPixel) {
    // Any other depth quietly becomes 24.
    if (bitsPerPixel != 32 && bitsPerPixel != 16) bitsPerPixel = 24;
    const auto width = static_cast<std::uint32_t>(picture.Width());
    const auto height = static_cast<std::uint32_t>(picture.Height());
    // BMP rows are padded to a multiple of four bytes: 5 pixels at 24 bits take 15 bytes, stored
    // as 16.
    const std::uint32_t rowBytes = (width * static_cast<std::uint32_t>(bitsPerPixel) / 8 + 3) & ~3u;
    const std::uint32_t pixelBytes = rowBytes * height;

    // Filled with zeros, which the row padding and the header fields not set below rely on.
    std::vector<std::uint8_t> bytes(54 + static_cast<std::size_t>(pixelBytes), 0);
    std::uint8_t* h = bytes.data();
    h[0] = 'B';
    h[1] = 'M';
    le::PutU32(h + 2, 54 + pixelBytes);
    le::PutU32(h + 10, 54);
    le::PutU32(h + 14, 40);
    le::PutU32(h + 18, width);
    le::PutU32(h + 22, height);
    le::PutU16(h + 26, 1);
    le::PutU16(h + 28, static_cast<std::uint16_t>(bitsPerPixel));
    le::PutU32(h + 34, pixelBytes);

    for (std::uint32_t y = 0; y < height; ++y) {
        // A positive height in the header means bottom-up rows, so the first row stored is the
        // picture's last.
        const std::uint8_t* in = picture.Row(static_cast<int>(height - 1 - y));
        std::uint8_t* out = h + 54 + static_cast<std::size_t>(y) * rowBytes;
        for (std::uint32_t x = 0; x < width; ++x, in += 3) {
            if (bitsPerPixel == 24) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                out += 3;
            } else if (bitsPerPixel == 32) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                out[3] = 0;
                out += 4;
            } else {
                // Five bits per colour, the low three dropped: blue 255, green 128, red 64 become
                // 31, 16, 8 and the word 0x221F.
                const auto word = static_cast<std::uint16_t>((in[2] >> 3) << 10 |
                                                             (in[1] >> 3) << 5 | (in[0] >> 3));
                le::PutU16(out, word);
                out += 2;
            }
        }
    }
    return bytes;
}

void WriteBmp(const std::string& path, const TBitmap24& picture, int bitsPerPixel) {
    WriteWholeFile(path, EncodeBmp(picture, bitsPerPixel), path);
}

} // namespace pelmora
