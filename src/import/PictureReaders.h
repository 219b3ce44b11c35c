#pragma once

#include "import/Picture.h"

#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pelmora {

// Readers of the pictures frames are imported from. Each takes the file's bytes and the name
// messages call it by; each fails with one Error naming it ("<name> is not a readable PNG
// picture (<what the library said>)", "<name> is W x H pixels, more than ..."), never reads
// outside the bytes, and checks a picture's size against `maxPixels` (all frames together for
// an animation: 8 times it) before it allocates for it. Each keeps only the rectangle of a
// picture that holds its figure as `keeping` tells it (TRgbaPicture), decoding a row at a time
// where the format allows: a frame whose figure is wider than 512 pixels or higher than 1024
// rows is refused naming it ("<name>: the figure is W pixels wide; ..."), and so is a picture
// that would keep more than the import's budget. A picture that must be held whole while it is
// decoded (an interlaced PNG, a GIF's or WebP's canvas) may have at most kMaxWholePixels.

// Any PNG libpng reads, as 8-bit RGBA (pictures without alpha are opaque).
TRgbaPicture DecodePngPicture(std::span<const std::uint8_t> bytes, const std::string& name,
                              std::int64_t maxPixels = kMaxImportPixels,
                              const TKeeping& keeping = {});

// A Windows BMP of 24 or 32 bits a pixel, uncompressed, rows bottom-up or top-down:
//
//   0  "BM"   10  uint32 pixel offset   14  uint32 header size (40 or more)
//   18 int32 width   22 int32 height (negative: top-down)   28 uint16 bits   30 uint32
//   compression (0, or 3 with 32 bits)
//
// Rows are padded to 4 bytes. The fourth byte of a 32-bit pixel is not alpha (writers leave it
// 0): every pixel is opaque, and a key colour makes the background.
TRgbaPicture DecodeBmpPicture(std::span<const std::uint8_t> bytes, const std::string& name,
                              std::int64_t maxPixels = kMaxImportPixels,
                              const TKeeping& keeping = {});

// Every frame of an animated GIF (giflib) or WebP (libwebp's animation decoder), each the whole
// picture as shown at that frame: a GIF's frames laid over what their disposal left, its
// transparent index alpha 0.
std::vector<TRgbaPicture> DecodeGifFrames(std::span<const std::uint8_t> bytes,
                                          const std::string& name,
                                          std::int64_t maxPixels = kMaxImportPixels,
                                          const TKeeping& keeping = {});
std::vector<TRgbaPicture> DecodeWebPFrames(std::span<const std::uint8_t> bytes,
                                           const std::string& name,
                                           std::int64_t maxPixels = kMaxImportPixels,
                                           const TKeeping& keeping = {});

// The rows of a picture as they are decoded, top to bottom, each once: keeps the spans that
// hold the figure and, from them, the figure's rectangle. Row fails as the readers say.
class TKeptRows {
public:
    TKeptRows(int width, int height, std::string name, const TKeeping& keeping);
    // Row y, `width` pixels of RGBA.
    void Row(int y, const std::uint8_t* rgba);
    // The picture with its figure's rectangle kept (0 x 0 when it has none).
    TRgbaPicture Take();

private:
    void Charge(std::int64_t bytes);
    struct TRow {
        int Y = 0, Left = 0;
        std::vector<std::uint8_t> Rgba;
    };
    int FWidth, FHeight;
    std::string FName;
    TKeeping FKeeping;
    std::vector<TRow> FRows;
    int FLeft = INT_MAX, FRight = INT_MIN, FTop = -1, FBottom = -1;
    std::int64_t FCharged = 0;
};

// A picture held whole, kept as the readers keep theirs.
TRgbaPicture KeepFigure(const TRgbaPicture& whole, const std::string& name,
                        const TKeeping& keeping);

} // namespace pelmora
