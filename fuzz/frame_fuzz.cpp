// DrawAnimFrame over arbitrary entry bytes. Besides the sanitizers' checks, every call is
// compared with a plain per-pixel drawing of the same frame, so the clipped pointer walks of
// the real code must agree with the simple reading of the format pixel for pixel.
//
// Input: a 12-byte header, then the entry.
//   0     int8    frame index
//   1     uint8   bit 0: mirror
//   2     int16   anchor X
//   4     int16   anchor Y
//   6     int32   tint
//   10    uint8   canvas width (0 to 255)
//   11    uint8   canvas height (0 to 255)

#include "core/base/LittleEndian.h"
#include "core/data/AnimFrame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace pelmora;

namespace {

struct TReference {
    TBitmap24 Bitmap;
    int Alerts = 0;
    std::size_t Position = 0; // a frame that is not drawn leaves it where it was: 0
};

std::uint8_t Byte(const std::vector<std::uint8_t>& bytes, std::uint64_t at) {
    return bytes[at];
}
std::uint16_t Word(const std::vector<std::uint8_t>& b, std::uint64_t at) {
    return static_cast<std::uint16_t>(Byte(b, at) | Byte(b, at + 1) << 8);
}

// The frame drawn pixel by pixel, every read checked against the entry's size.
void DrawReference(const std::vector<std::uint8_t>& e, TReference& ref, int X, int Y, bool mirror,
                   TColor tint, std::int32_t frame) {
    const std::uint64_t size = e.size();
    if (frame < 0 || 516 + 4 * static_cast<std::uint64_t>(frame) + 4 > size) return;
    const std::uint64_t at = 516 + 4 * static_cast<std::uint64_t>(frame);
    const std::uint64_t header =
        512 + (static_cast<std::uint64_t>(Word(e, at + 2)) << 16 | Word(e, at));
    if (header + 8 > size) return;
    const int centerX = Word(e, header), centerY = Word(e, header + 2);
    const int frameHeight = Word(e, header + 6);

    std::uint8_t table[256][3];
    for (int i = 0; i < 256; ++i) {
        const int c = Word(e, 2 * static_cast<std::uint64_t>(i));
        int r = ((c >> 10) & 31) * 255 / 31, g = ((c >> 5) & 31) * 255 / 31,
            b = (c & 31) * 255 / 31;
        if (tint != 0 && r == g) {
            r = static_cast<std::uint8_t>(r * (tint % 256) / 256);
            g = static_cast<std::uint8_t>(g * ((tint / 256) % 256) / 256);
            b = static_cast<std::uint8_t>(b * ((tint / 65536) % 256) / 256);
            if (r >= 235 && g >= 235 && b >= 235) ++ref.Alerts;
        }
        table[i][0] = static_cast<std::uint8_t>(r);
        table[i][1] = static_cast<std::uint8_t>(g);
        table[i][2] = static_cast<std::uint8_t>(b);
    }

    unsigned row = static_cast<std::uint16_t>(Y - centerY - frameHeight);
    std::uint64_t pos = header + 8;
    int lastTag = -1;
    for (int run = 0; run < 500; ++run) {
        if (pos + 4 > size) {
            pos = size;
            break;
        }
        const int first = Word(e, pos), second = Word(e, pos + 2);
        pos += 4;
        if (first == 0x7FFF || second == 0x7FFF) break;
        const int length = first & 0x0FFF, tag = first >> 12;
        const int d = ((centerX + (second >> 6)) & 0x1FF) - centerX;
        const int s = mirror ? X - d : X + d;
        if (lastTag >= 0 && tag != lastTag) row = (row + 1) & 0xFFFF;
        lastTag = tag;
        for (int k = 0; k < length; ++k, ++pos) {
            if (pos >= size) break;
            const unsigned column = static_cast<std::uint16_t>(mirror ? s - k : s + k);
            if (row < static_cast<unsigned>(ref.Bitmap.Height()) &&
                column < static_cast<unsigned>(ref.Bitmap.Width())) {
                std::uint8_t* p = ref.Bitmap.Row(static_cast<int>(row)) + 3 * column;
                const std::uint8_t* rgb = table[Byte(e, pos)];
                p[0] = rgb[2], p[1] = rgb[1], p[2] = rgb[0];
            }
        }
        if (pos >= size) break;
    }
    ref.Position = static_cast<std::size_t>(pos);
}

void Fail(const char* what) {
    std::fprintf(stderr, "frame_fuzz: %s differs from the reference drawing\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 12) return 0;
    const auto frame = static_cast<std::int8_t>(data[0]);
    const bool mirror = (data[1] & 1) != 0;
    const auto x = static_cast<std::int16_t>(le::U16(data + 2));
    const auto y = static_cast<std::int16_t>(le::U16(data + 4));
    const TColor tint = le::I32(data + 6);
    const int width = data[10], height = data[11];
    const std::vector<std::uint8_t> entry(data + 12, data + size);

    // Background 0x5A in every byte, padding included: writes outside a row show up too.
    TReference ref;
    ref.Bitmap.SetSize(width, height);
    TBitmap24 canvas(width, height);
    const std::size_t bytes = canvas.Stride() * static_cast<std::size_t>(height);
    if (bytes != 0) {
        std::memset(canvas.Row(0), 0x5A, bytes);
        std::memset(ref.Bitmap.Row(0), 0x5A, bytes);
    }
    DrawReference(entry, ref, x, y, mirror, tint, frame);

    // An exactly sized stream, so the address sanitizer sees any read past its end.
    TMemoryStream buffer;
    buffer.SetSize(entry.size());
    if (!entry.empty()) std::memcpy(buffer.Data(), entry.data(), entry.size());
    const int alerts = DrawAnimFrame(buffer, canvas, x, y, mirror, tint, frame);

    if (bytes != 0 && std::memcmp(canvas.Row(0), ref.Bitmap.Row(0), bytes) != 0) Fail("canvas");
    if (alerts != ref.Alerts) Fail("alert count");
    if (buffer.Position() != ref.Position) Fail("read position");
    return 0;
}
