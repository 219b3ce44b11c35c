#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pelmora {

// Encoding of animation entries in anim.mul's layout (see AnimFrame.h for how they are drawn):
// the demo, the tests' fixtures and the importer all build their entries here, so every one
// speaks the format the readers take.

// One run as it lies on disk: two header words and the pixel bytes. Read together as one
// little-endian 32-bit word, the header is
//
//   bits  0-11  RunLength, the pixel bytes that follow
//   bits 12-21  Row: signed, the run's row counted from the anchor (the picture's row y lies
//               at y - CenterY - Height); the drawing follows only its low four bits, the
//               RowTag, and starts a new row whenever they change
//   bits 22-31  XField: signed, the first column counted from the anchor
//
// so First holds RunLength and the Row's bits 0-3, Second the Row's bits 4-9 and the XField.
struct TAnimRun {
    std::uint16_t First = 0;
    std::uint16_t Second = 0;
    std::vector<std::uint8_t> Pixels;
};

// A run of `pixels` on row `row` (counted from the anchor, as above; only the low ten bits are
// kept), starting `dx` columns right of the anchor (ten bits kept; for 0 <= dx + CenterX < 512
// the column formula gives dx back).
TAnimRun MakeRun(int row, int dx, std::vector<std::uint8_t> pixels);

struct TAnimFrameData {
    std::uint16_t CenterX = 0;
    std::uint16_t CenterY = 0;
    std::uint16_t Width = 0;
    std::uint16_t Height = 0;
    std::vector<TAnimRun> Runs;
    bool EndMarker = true; // false leaves the marker off, as in a damaged entry
};

// A frame drawn from a picture: one string per row, one character per pixel, '.' or ' '
// transparent, any other character mapped to a palette index by `indexOf`. The anchor lies at
// column `anchorX` of the picture and just below its last row (a figure stands on it).
// Rows without pixels still advance the row through an empty run.
TAnimFrameData FrameFromPicture(const std::vector<std::string>& rows, int anchorX,
                                const std::map<char, std::uint8_t>& indexOf);

// Frame from per-pixel palette indexes (-1 transparent), anchor as in FrameFromPicture.
TAnimFrameData FrameFromIndexes(const std::vector<std::vector<int>>& rows, int anchorX);

// Frame from a canvas of palette indexes (-1 transparent) on which the anchor lies at
// (anchorX, anchorY), cropped to the pixels drawn. These may lie on any side of the anchor, a
// frame reaching below it included; a canvas without pixels gives a frame without runs.
TAnimFrameData FrameFromCanvas(const std::vector<std::vector<int>>& canvas, int anchorX,
                               int anchorY);

// Animation entry: the 512-byte palette, the frame count, the frame offsets (counted from
// offset 512), then each frame's 8-byte header and runs.
struct TAnimEntryData {
    std::array<std::uint16_t, 256> Palette{};
    std::vector<TAnimFrameData> Frames;
};

std::vector<std::uint8_t> BuildAnimEntry(const TAnimEntryData& entry);

// Appends a frame's 8-byte header and runs (and its end marker, unless left off) to `bytes`.
void AppendFrame(std::vector<std::uint8_t>& bytes, const TAnimFrameData& frame);

// Packs a 5-5-5 colour from 8-bit channels (each rounded to the nearest 5-bit step).
std::uint16_t Color15(int r, int g, int b);

} // namespace pelmora
