/*
 * Writes a 24-bit picture as an uncompressed BMP of 16, 24 or 32 bits per pixel and offers that as
 * an image format. RowBytes and PutHeader serve both output paths, which keeps their layouts the
 * same. EncodeBmp builds the whole file in memory; WriteBmp uses it for 16 and 32 bits, but sends
 * 24-bit rows straight from the picture, without a second copy of the pixels.
 */
#include "codec/Bmp.h"

#include "codec/FileSink.h"
#include "core/base/Files.h"
#include "core/base/LittleEndian.h"

#include <array>
#include <cstring>

namespace pelmora {

namespace {
constexpr std::uint32_t kHeaderSize = 54;

// A depth other than 16 or 32, 0 or 8 for example, falls back to 24.
int WrittenDepth(int bitsPerPixel) {
    return bitsPerPixel == 32 || bitsPerPixel == 16 ? bitsPerPixel : 24;
}

// Rounds a row up to a multiple of 4 bytes, as BMP requires: 5 pixels take 15 bytes at 24 bits,
// stored as 16, and 10 bytes at 16 bits, stored as 12.
std::uint32_t RowBytes(const TBitmap24& picture, int depth) {
    return (static_cast<std::uint32_t>(picture.Width()) * static_cast<std::uint32_t>(depth) / 8 +
            3) &
           ~3u;
}

void PutHeader(std::uint8_t* h, const TBitmap24& picture, int depth) {
    const std::uint32_t pixelBytes =
        RowBytes(picture, depth) * static_cast<std::uint32_t>(picture.Height());
    // Fields not set below stay 0. One of them is the compression field, where 0 means plain
    // pixels and, at 16 bits, five bits per channel.
    std::memset(h, 0, kHeaderSize);
    h[0] = 'B';
    h[1] = 'M';
    le::PutU32(h + 2, kHeaderSize + pixelBytes);
    le::PutU32(h + 10, kHeaderSize);
    le::PutU32(h + 14, 40);
    le::PutU32(h + 18, static_cast<std::uint32_t>(picture.Width()));
    // A positive height declares the bottom row first, so both writers must start at the picture's
    // last row.
    le::PutU32(h + 22, static_cast<std::uint32_t>(picture.Height()));
    le::PutU16(h + 26, 1);
    le::PutU16(h + 28, static_cast<std::uint16_t>(depth));
    le::PutU32(h + 34, pixelBytes);
}

class TBmpFormat final : public TImageFormat {
public:
    std::string_view Name() const override { return "bmp"; }
    std::vector<std::string_view> Extensions() const override { return {"bmp"}; }
    unsigned Caps() const override { return kOnePicture | kSequence; }
    void WritePicture(const std::string& path, const TPicture& picture) const override {
        WriteBmp(path, picture.Pixels, picture.BitsPerPixel);
    }
};
} // namespace

std::vector<std::uint8_t> EncodeBmp(const TBitmap24& picture, int bitsPerPixel) {
    const int depth = WrittenDepth(bitsPerPixel);
    const std::uint32_t width = static_cast<std::uint32_t>(picture.Width());
    const std::uint32_t height = static_cast<std::uint32_t>(picture.Height());
    const std::uint32_t rowBytes = RowBytes(picture, depth);

    // The zero fill also supplies the row padding, since the loops below write pixel bytes only.
    std::vector<std::uint8_t> bytes(kHeaderSize + static_cast<std::size_t>(rowBytes) * height, 0);
    PutHeader(bytes.data(), picture, depth);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* in = picture.Row(static_cast<int>(height - 1 - y));
        std::uint8_t* out = bytes.data() + kHeaderSize + static_cast<std::size_t>(y) * rowBytes;
        if (depth == 24) {
            // The core's rows are BMP's: blue, green, red; only the padding is not copied,
            // so whatever it holds the file's stays 0.
            std::memcpy(out, in, static_cast<std::size_t>(width) * 3);
            continue;
        }
        for (std::uint32_t x = 0; x < width; ++x, in += 3) {
            if (depth == 32) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                out[3] = 0;
                out += 4;
            } else {
                // Keeps the top five bits of each channel, red highest, and leaves bit 15 at 0:
                // red 255, green 128, blue 8 give 31, 16 and 1, so 0x7E01.
                const auto word = static_cast<std::uint16_t>((in[2] >> 3) << 10 |
                                                             (in[1] >> 3) << 5 | (in[0] >> 3));
                le::PutU16(out, word);
                out += 2;
            }
        }
    }
    return bytes;
}

void WriteBmp(const std::string& path, const TBitmap24& picture, int bitsPerPixel,
              const TFileSet& keep) {
    if (WrittenDepth(bitsPerPixel) != 24) {
        WriteWholeFile(path, EncodeBmp(picture, bitsPerPixel), path, keep);
        return;
    }
    // 24 bits: the header, then the picture's rows bottom-up written from where they lie,
    // each followed by zeros up to the file's row size. The picture's rows are padded to that
    // size too: where its padding holds zeros, as it does unless a writer put bytes there, a
    // row goes with its padding in one piece.
    std::array<std::uint8_t, kHeaderSize> header{};
    PutHeader(header.data(), picture, 24);
    // One buffer serves all rows, as the padding is at most 3 bytes.
    static constexpr std::uint8_t kZeros[4] = {};
    const std::size_t pixels = static_cast<std::size_t>(picture.Width()) * 3;
    const std::size_t pad = RowBytes(picture, 24) - pixels;
    // The stride is compared first because the loop below reads the padding bytes, which lie there
    // only if the picture's rows have the file's size. One row with a nonzero padding byte
    // switches the whole picture to separate zero pieces.
    bool zeroPadding = picture.Stride() == pixels + pad;
    for (int y = 0; zeroPadding && pad != 0 && y < picture.Height(); ++y)
        zeroPadding = std::memcmp(picture.Row(y) + pixels, kZeros, pad) == 0;
    // The pieces only refer to the header, the picture's rows and kZeros, so these must stay alive
    // and unchanged until WriteGather returns.
    std::vector<std::span<const std::uint8_t>> pieces;
    // Room for the worst case: the header, then pixels and padding as two pieces per row.
    pieces.reserve(1 + 2 * static_cast<std::size_t>(picture.Height()));
    pieces.emplace_back(header);
    for (int y = picture.Height() - 1; y >= 0; --y) {
        if (zeroPadding) {
            pieces.emplace_back(picture.Row(y), pixels + pad);
            continue;
        }
        pieces.emplace_back(picture.Row(y), pixels);
        if (pad != 0) pieces.emplace_back(kZeros, pad);
    }
    TFileSink file(path, path, keep);
    file.WriteGather(pieces);
    file.Close();
}

// The object is built on the first call and shared by later ones, so the reference may be kept.
const TImageFormat& BmpFormat() {
    static const TBmpFormat format;
    return format;
}

} // namespace pelmora
