/*
 * Turns pictures of palette indexes into frames of runs, and frames into the bytes of an animation
 * entry. The picture functions all end in FrameAt, which cuts rows into runs and lets MakeRun pack
 * each header. BuildAnimEntry lays out the palette and the offset table, then has AppendFrame add
 * each frame behind them. Sizes and coordinates are cut to their field widths without a check, so
 * callers must keep them in range.
 */
#include "core/data/AnimEncoder.h"

#include "core/base/LittleEndian.h"
#include "core/data/EntryLayout.h"

#include <algorithm>

namespace pelmora {

TAnimRun MakeRun(int row, int dx, std::vector<std::uint8_t> pixels) {
    TAnimRun run;
    // For row -2, dx -3 and 5 pixels, First is 0xE005 (row bits 14, length 5) and Second is 0xFF7F
    // (0x3FD << 6, with row bits 0x3F). More than 4095 pixels would leave the length short of the
    // bytes stored.
    run.First = static_cast<std::uint16_t>((pixels.size() & 0x0FFF) | ((row & 15) << 12));
    run.Second = static_cast<std::uint16_t>(((dx & 0x3FF) << 6) | ((row >> 4) & 0x3F));
    run.Pixels = std::move(pixels);
    return run;
}

namespace {
// The runs of `rows` for a frame whose header will carry `centerY`: a run's row is counted from
// the anchor, so it depends on where the frame sits.
TAnimFrameData FrameAt(const std::vector<std::vector<int>>& rows, int anchorX,
                       std::uint16_t centerY) {
    TAnimFrameData frame;
    std::size_t width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.size());
    frame.Width = static_cast<std::uint16_t>(width);
    frame.Height = static_cast<std::uint16_t>(rows.size());
    frame.CenterX = static_cast<std::uint16_t>(anchorX);
    frame.CenterY = centerY;
    // Row y of the picture lies y - CenterY - Height rows from the anchor (16-bit header
    // fields, so CenterY may stand for a negative number).
    const int firstRow =
        -static_cast<int>(static_cast<std::int16_t>(centerY)) - static_cast<int>(rows.size());
    // With 3 rows, centerY 0 numbers them -3 to -1; centerY 0xFFFE, read as -2, numbers them -1 to
    // 1.
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const int rowNumber = firstRow + static_cast<int>(y);
        bool any = false;
        const auto& row = rows[y];
        for (std::size_t x = 0; x < row.size();) {
            if (row[x] < 0) {
                ++x;
                continue;
            }
            const std::size_t start = x;
            std::vector<std::uint8_t> pixels;
            // The cap is the most the 12-bit length holds; a longer stretch goes on in another run
            // of the same row, so 5000 pixels become 4095 and 905.
            while (x < row.size() && row[x] >= 0 && pixels.size() < 0x0FFF)
                pixels.push_back(static_cast<std::uint8_t>(row[x++]));
            frame.Runs.push_back(
                MakeRun(rowNumber, static_cast<int>(start) - anchorX, std::move(pixels)));
            any = true;
        }
        // Readers that follow the row's low bits only see a new row when they change.
        if (!any) frame.Runs.push_back(MakeRun(rowNumber, 0, {}));
    }
    return frame;
}
} // namespace

TAnimFrameData FrameFromIndexes(const std::vector<std::vector<int>>& rows, int anchorX) {
    return FrameAt(rows, anchorX, 0); // the first row lies Height rows above the anchor
}

// Finds the box around the drawn pixels, copies it out and moves the anchor along. With the anchor
// on row 10 and pixels on rows 8 to 12, CenterY becomes 10 - 8 - 5 = -3, and FrameAt numbers the
// first row 3 - 5 = -2, which is 8 - 10.
TAnimFrameData FrameFromCanvas(const std::vector<std::vector<int>>& canvas, int anchorX,
                               int anchorY) {
    int top = -1, bottom = -1, left = -1, right = -1;
    for (std::size_t y = 0; y < canvas.size(); ++y)
        for (std::size_t x = 0; x < canvas[y].size(); ++x) {
            if (canvas[y][x] < 0) continue;
            const int cx = static_cast<int>(x), cy = static_cast<int>(y);
            // Rows are scanned downwards, so the first hit fixes top and the latest is bottom; the
            // columns need comparing.
            if (top < 0) top = cy;
            bottom = cy;
            left = left < 0 ? cx : std::min(left, cx);
            right = std::max(right, cx);
        }
    if (top < 0) return {};
    std::vector<std::vector<int>> rows;
    for (int y = top; y <= bottom; ++y) {
        const auto& row = canvas[static_cast<std::size_t>(y)];
        // Canvas rows may differ in length. With left 4 and right 9, a row of 6 gives columns 4
        // and 5, and a row of 2 gives an empty row, because both ends are held to its length.
        const int end = std::min(right + 1, static_cast<int>(row.size()));
        rows.emplace_back(row.begin() + std::min(left, end), row.begin() + end);
    }
    // The first row lies at anchorY - CenterY - Height; 16-bit arithmetic lets CenterY go
    // below zero for a frame that reaches under the anchor.
    return FrameAt(rows, anchorX - left,
                   static_cast<std::uint16_t>(anchorY - top - static_cast<int>(rows.size())));
}

TAnimFrameData FrameFromPicture(const std::vector<std::string>& rows, int anchorX,
                                const std::map<char, std::uint8_t>& indexOf) {
    std::vector<std::vector<int>> indexes;
    for (const auto& text : rows) {
        std::vector<int> row;
        for (char c : text) {
            const auto it = indexOf.find(c);
            // A character missing from the map is transparent too, and '.' and ' ' stay so even if
            // the map holds them.
            row.push_back(c == '.' || c == ' ' || it == indexOf.end() ? -1 : it->second);
        }
        indexes.push_back(std::move(row));
    }
    return FrameFromIndexes(indexes, anchorX);
}

void AppendFrame(std::vector<std::uint8_t>& bytes, const TAnimFrameData& frame) {
    using namespace entry;
    // Kept as an offset, not a pointer, since growing the vector may move its bytes.
    const std::size_t header = bytes.size();
    bytes.resize(header + kFrameHeaderSize);
    le::PutU16(bytes.data() + header, frame.CenterX);
    le::PutU16(bytes.data() + header + 2, frame.CenterY);
    le::PutU16(bytes.data() + header + 4, frame.Width);
    le::PutU16(bytes.data() + header + 6, frame.Height);
    for (const auto& run : frame.Runs) {
        const std::size_t at = bytes.size();
        bytes.resize(at + kRunHeaderSize);
        le::PutU16(bytes.data() + at, run.First);
        le::PutU16(bytes.data() + at + 2, run.Second);
        bytes.insert(bytes.end(), run.Pixels.begin(), run.Pixels.end());
    }
    if (frame.EndMarker) {
        const std::size_t at = bytes.size();
        bytes.resize(at + kRunHeaderSize);
        le::PutU16(bytes.data() + at, kEndMarker);
        le::PutU16(bytes.data() + at + 2, kEndMarker);
    }
}

std::vector<std::uint8_t> BuildAnimEntry(const TAnimEntryData& entry) {
    using namespace entry;
    // The whole offset table is reserved first, so the first frame's header falls right behind it
    // and the slots can be filled as frames are added.
    std::vector<std::uint8_t> bytes(kFrameOffsetsAt + kFrameOffsetSize * entry.Frames.size());
    for (int i = 0; i < 256; ++i)
        le::PutU16(bytes.data() + 2 * i, entry.Palette[static_cast<std::size_t>(i)]);
    le::PutU32(bytes.data() + kFrameCountAt, static_cast<std::uint32_t>(entry.Frames.size()));
    for (std::size_t f = 0; f < entry.Frames.size(); ++f) {
        // Must come before AppendFrame: the current size is where this frame's header will start.
        le::PutU32(bytes.data() + kFrameOffsetsAt + kFrameOffsetSize * f,
                   static_cast<std::uint32_t>(bytes.size() - kPaletteSize));
        AppendFrame(bytes, entry.Frames[f]);
    }
    return bytes;
}

std::uint16_t Color15(int r, int g, int b) {
    // Adding 127 rounds to nearest: 4 gives 251 / 255 = 0, 5 gives 282 / 255 = 1. Channels must
    // lie in 0 to 255, as nothing clamps them.
    const auto five = [](int v) { return static_cast<std::uint16_t>((v * 31 + 127) / 255); };
    return static_cast<std::uint16_t>((five(r) << 10) | (five(g) << 5) | five(b));
}

} // namespace pelmora
