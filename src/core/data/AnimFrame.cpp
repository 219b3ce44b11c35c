#include "core/data/AnimFrame.h"

#include "core/base/LittleEndian.h"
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
constexpr std::ptrdiff_t kRunHeaderSize = entry::kRunHeaderSize;
constexpr std::uint16_t kEndMarker = entry::kEndMarker;
// Damaged frames without an end marker stop here.
constexpr int kMaxRuns = 500;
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

// Reads and draws the runs from `p` on, reading nothing at or past `end`; returns where the
// reading stopped.
template <bool Mirror, bool Covered>
const std::uint8_t* DrawRuns(const std::uint8_t* p, const std::uint8_t* end, const TPlacement at,
                             const TColorTable& table) {
    std::uint16_t row = at.FirstRow;
    int previousTag = -1;
    for (int run = 0; run < kMaxRuns; ++run) {
        if (end - p < kRunHeaderSize) return end;
        const std::uint16_t first = le::U16(p);
        const std::uint16_t second = le::U16(p + 2);
        p += kRunHeaderSize;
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

        const auto present = static_cast<std::uint32_t>(std::min<std::ptrdiff_t>(length, end - p));
        if (row < at.Height)
            DrawRun<Mirror, Covered>(at.Pixels + row * at.Stride,
                                     Covered ? at.Coverage + row * at.CoverageStride : nullptr,
                                     at.Width, table, p, present, start);
        p += present;
        if (present < length) break;
    }
    return p;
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
    const std::uint64_t size = buffer.Size();
    if (frame < 0) return std::nullopt;
    const std::uint64_t slot = kFrameOffsetsAt + 4 * static_cast<std::uint64_t>(frame);
    if (slot + 4 > size) return std::nullopt;
    const std::uint64_t header = kFrameCountAt + le::U32(buffer.Data() + slot);
    if (header + kFrameHeaderSize > size) return std::nullopt;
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
    const std::uint64_t header = *found;
    const std::uint8_t* data = buffer.Data();
    const std::uint64_t size = buffer.Size();
    const std::uint16_t centerX = le::U16(data + header);
    const std::uint16_t centerY = le::U16(data + header + 2);
    const std::uint16_t frameHeight = le::U16(data + header + 6);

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
    const std::uint8_t* runs = data + header + kFrameHeaderSize;
    const std::uint8_t* end = data + size;
    const std::uint8_t* stop = coverage ? (mirror ? DrawRuns<true, true>(runs, end, at, table)
                                                  : DrawRuns<false, true>(runs, end, at, table))
                                        : (mirror ? DrawRuns<true, false>(runs, end, at, table)
                                                  : DrawRuns<false, false>(runs, end, at, table));
    buffer.SetPosition(static_cast<std::size_t>(stop - data));
}

bool ReadFrameCount(const TMemoryStream& buffer, std::int32_t& count) {
    if (buffer.Size() < kFrameOffsetsAt) return false;
    count = le::I32(buffer.Data() + kFrameCountAt);
    return true;
}

} // namespace pelmora
