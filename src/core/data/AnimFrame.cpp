#include "core/data/AnimFrame.h"

#include "core/base/ByteCursor.h"
#include "core/data/ColorTable.h"
#include "core/data/EntryLayout.h"
#include "core/data/Expand5.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace pelmora {

namespace {

constexpr std::uint64_t kFrameCountAt = entry::kFrameCountAt;
constexpr std::uint64_t kFrameOffsetsAt = entry::kFrameOffsetsAt;
constexpr std::uint64_t kFrameHeaderSize = entry::kFrameHeaderSize;
constexpr std::uint16_t kEndMarker = entry::kEndMarker;
// Draws `count` (at least 1) pixels rightwards from `to`, their palette indexes read from
// `from` on (Step 1) or from `from` back (Step -1). Each pixel is moved as 4 bytes whose last
// lands on the next pixel, drawn right after; the span's last pixel gets exactly 3 bytes so
// nothing past the span is touched.
template <int Step>
void DrawSpan(std::uint8_t* to, const TColorTable& table, const std::uint8_t* from,
              std::uint32_t count) {
    for (; count > 1; --count, to += 3, from += Step)
        std::memcpy(to, table[*from].data(), 4);
    std::memcpy(to, table[*from].data(), 3);
}

// Marks `count` columns from `column` on as drawn; nothing at all when the draw keeps no
// coverage, so that drawing without it costs what it did before coverage existed.
template <bool Covered>
inline void Cover(std::uint8_t* coverage, std::uint32_t column, std::uint32_t count) {
    if constexpr (Covered) std::memset(coverage + column, TCoverage::kDrawn, count);
}

// Pixel k of a run lies on column (start + k) mod 65536, or (start - k) when mirrored. Cut
// where the column wraps, the run falls into at most two pieces of consecutive columns, and
// each piece is clipped to the width once instead of testing every pixel.
template <bool Mirror, bool Covered>
void DrawRun(std::uint8_t* row, std::uint8_t* coverage, std::uint32_t width,
             const TColorTable& table, const std::uint8_t* indexes, std::uint32_t length,
             std::uint16_t start) {
    if (length == 0) return;
    // Most runs lie wholly inside the row: one span, nothing to cut.
    const std::int32_t left = Mirror ? start - static_cast<std::int32_t>(length - 1) : start;
    if (left >= 0 && static_cast<std::uint32_t>(left) + length <= width) {
        if (Mirror)
            DrawSpan<-1>(row + 3 * left, table, indexes + length - 1, length);
        else
            DrawSpan<1>(row + 3 * left, table, indexes, length);
        Cover<Covered>(coverage, static_cast<std::uint32_t>(left), length);
        return;
    }
    for (std::uint32_t k = 0; k < length;) {
        const std::uint32_t column = static_cast<std::uint16_t>(Mirror ? start - k : start + k);
        const std::uint32_t piece = std::min(length - k, Mirror ? column + 1 : 0x10000 - column);
        if (!Mirror) {
            if (column < width) {
                const std::uint32_t count = std::min(piece, width - column);
                DrawSpan<1>(row + 3 * column, table, indexes + k, count);
                Cover<Covered>(coverage, column, count);
            }
        } else {
            // Columns column down to column - piece + 1; those at width or beyond are dropped.
            const std::uint32_t outside = column < width ? 0 : column - width + 1;
            if (outside < piece) {
                const std::uint32_t count = piece - outside;
                DrawSpan<-1>(row + 3 * (column - outside - count + 1), table,
                             indexes + k + outside + count - 1, count);
                Cover<Covered>(coverage, column - outside - count + 1, count);
            }
        }
        k += piece;
    }
}

// The bitmap's geometry and the frame's place in it, copied out of the objects so the pixel
// stores (which may alias anything) do not force them to be read again for every run.
struct TPlacement {
    std::uint8_t* Pixels; // row 0
    std::size_t Stride;
    std::uint8_t* Coverage; // row 0 of the coverage; read only when Covered
    std::size_t CoverageStride;
    std::uint32_t Width, Height;
    std::uint16_t AnchorX, CenterX, FirstRow;
};

// Reads and draws the runs from the cursor's position on; returns the cursor where the reading
// stopped (at the end when the bytes ran out). The cursor is taken and given back by value so
// that it stays in registers: the pixel stores may alias anything in memory.
template <bool Mirror, bool Covered>
TByteCursor DrawRuns(TByteCursor in, const TPlacement at, const TColorTable& table) {
    std::uint16_t row = at.FirstRow;
    int previousTag = -1;
    for (int run = 0; run < entry::kMaxRuns; ++run) {
        // The run header's two words in one read: one check of the bytes left for both.
        const std::uint32_t words = in.U32();
        if (in.Failed()) return in;
        const auto first = static_cast<std::uint16_t>(words);
        const auto second = static_cast<std::uint16_t>(words >> 16);
        if (first == kEndMarker || second == kEndMarker) break;

        const std::uint32_t length = first & 0x0FFF;
        const int tag = first >> 12;
        const auto offset =
            static_cast<std::uint16_t>(((at.CenterX + (second >> 6)) & 0x1FF) - at.CenterX);
        const auto start =
            static_cast<std::uint16_t>(Mirror ? at.AnchorX - offset : at.AnchorX + offset);
        // Runs carry only a 4-bit row tag: any change, whatever its size, is the next row.
        if (previousTag >= 0 && tag != previousTag) ++row;
        previousTag = tag;

        // A run cut by the end of the entry draws what is there, and is the last.
        const auto pixels = in.UpTo(length);
        const auto present = static_cast<std::uint32_t>(pixels.size());
        if (row < at.Height)
            DrawRun<Mirror, Covered>(at.Pixels + row * at.Stride,
                                     Covered ? at.Coverage + row * at.CoverageStride : nullptr,
                                     at.Width, table, pixels.data(), present, start);
        if (present < length) break;
    }
    return in;
}

} // namespace

void Color15ToRGB(std::uint16_t color, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
    r = kExpand5[(color >> 10) & 31];
    g = kExpand5[(color >> 5) & 31];
    b = kExpand5[color & 31];
}

int DrawAnimFrame(TMemoryStream& buffer, TBitmap24& bitmap, int X, int Y, bool mirror, TColor tint,
                  std::int32_t frame) {
    // Offsets in 64 bits: a frame offset near 4 GiB must land past the end, not wrap around.
    if (!FrameHeaderAt(buffer, frame)) return 0;
    TColorTable table;
    const int alerts = BuildColorTable(buffer.Data(), TLayerColor(tint), table);
    DrawFrame(buffer, bitmap, X, Y, mirror, table, frame);
    return alerts;
}

std::optional<std::uint64_t> FrameHeaderAt(const TMemoryStream& buffer, std::int32_t frame) {
    if (frame < 0) return std::nullopt;
    TByteCursor in(buffer.Data(), buffer.Size());
    in.Seek(kFrameOffsetsAt + entry::kFrameOffsetSize * static_cast<std::uint64_t>(frame));
    const std::uint64_t header = kFrameCountAt + in.U32();
    in.Seek(header);
    in.Skip(kFrameHeaderSize);
    if (in.Failed()) return std::nullopt;
    return header;
}

void DrawFrame(TMemoryStream& buffer, TBitmap24& bitmap, int X, int Y, bool mirror,
               const TColorTable& table, std::int32_t frame) {
    DrawFrame(buffer, bitmap, nullptr, X, Y, mirror, table, frame);
}

void DrawFrame(TMemoryStream& buffer, TBitmap24& bitmap, TCoverage* coverage, int X, int Y,
               bool mirror, const TColorTable& table, std::int32_t frame) {
    const auto found = FrameHeaderAt(buffer, frame);
    if (!found) return;
    // Frame header: uint16 CenterX, uint16 CenterY, uint16 Width, uint16 Height; then the runs.
    TByteCursor in(buffer.Data(), buffer.Size());
    in.Seek(*found);
    const std::uint16_t centerX = in.U16();
    const std::uint16_t centerY = in.U16();
    in.Skip(2);
    const std::uint16_t frameHeight = in.U16();

    // Rows and columns are 16-bit and wrap, so whatever lies above or left of the bitmap
    // lands at 32768 or more and is clipped like what lies below or right of it.
    const TPlacement at{
        bitmap.Row(0),
        bitmap.Stride(),
        coverage ? coverage->Row(0) : nullptr,
        static_cast<std::size_t>(bitmap.Width()),
        // A column is 16-bit: nothing lies beyond 65536 however wide the bitmap.
        std::min(static_cast<std::uint32_t>(bitmap.Width()), 0x10000u),
        static_cast<std::uint32_t>(bitmap.Height()),
        static_cast<std::uint16_t>(X),
        centerX,
        static_cast<std::uint16_t>(static_cast<std::uint16_t>(Y) - centerY - frameHeight),
    };
    const TByteCursor stop = coverage ? (mirror ? DrawRuns<true, true>(in, at, table)
                                                : DrawRuns<false, true>(in, at, table))
                                      : (mirror ? DrawRuns<true, false>(in, at, table)
                                                : DrawRuns<false, false>(in, at, table));
    buffer.SetPosition(static_cast<std::size_t>(stop.Position()));
}

bool ReadFrameCount(const TMemoryStream& buffer, std::int32_t& count) {
    if (buffer.Size() < kFrameOffsetsAt) return false;
    TByteCursor in(buffer.Data(), buffer.Size());
    in.Seek(kFrameCountAt);
    count = in.I32();
    return true;
}

} // namespace pelmora
