// Writes the seed inputs of frame_fuzz into the folder named on the command line: valid
// entries built by the fixture code, each behind the fuzzer's 12-byte header (frame, flags,
// anchor, tint, canvas size; see frame_fuzz.cpp).

#include "core/base/Bitmap24.h"
#include "core/base/LittleEndian.h"
#include "fixture/GameFolder.h"
#include "writers/AnimWriter.h"

#include <filesystem>
#include <fstream>
#include <iostream>

using namespace pelmora;

namespace {

// Pairs fixture entries with drawing settings and writes each pair as one frame_fuzz input.
// WriteSeed puts the fields at the fuzzer's fixed offsets one by one, so this struct's memory
// layout does not matter. The order of its fields does: main names only the fields it changes, and
// designated initializers must follow the order of declaration.
struct TSeedHeader {
    std::int8_t Frame = 0;
    bool Mirror = false;
    std::int16_t X = 64;
    std::int16_t Y = 96;
    // 0 draws the palette's colours unchanged.
    TColor Tint = 0;
    std::uint8_t Width = 128;
    std::uint8_t Height = 128;
};

bool WriteSeed(const std::filesystem::path& dir, const char* name, const TSeedHeader& h,
               const std::vector<std::uint8_t>& entry) {
    std::vector<std::uint8_t> bytes(12);
    bytes[0] = static_cast<std::uint8_t>(h.Frame);
    bytes[1] = h.Mirror ? 1 : 0;
    // Negative anchors keep their 16-bit pattern: -6 is stored as 0xFFFA, and frame_fuzz reads it
    // back as -6.
    le::PutU16(bytes.data() + 2, static_cast<std::uint16_t>(h.X));
    le::PutU16(bytes.data() + 4, static_cast<std::uint16_t>(h.Y));
    le::PutU32(bytes.data() + 6, static_cast<std::uint32_t>(h.Tint));
    bytes[10] = h.Width;
    bytes[11] = h.Height;
    bytes.insert(bytes.end(), entry.begin(), entry.end());
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::vector<std::uint8_t> FigureEntry() {
    TAnimEntryData entry;
    entry.Palette = fixture::TestPalette();
    // Index 31 is the letter s. Under tint 0xFFFFFF each channel becomes 255 * 255 / 256 = 254,
    // above the alert's threshold of 235.
    entry.Palette[31] = 0x7FFF; // white under a light tint: the alert
    const std::map<char, std::uint8_t> colours{{'h', 20}, {'s', 31}, {'c', 40}, {'b', 90}};
    entry.Frames.push_back(FrameFromPicture(
        {"..hhh..", ".hssh..", "..ss...", "cccccc.", "c.cc.c.", "..cc...", ".b..b..", ".b..b.."}, 3,
        colours));
    entry.Frames.push_back(
        FrameFromPicture({"..hh...", ".hssh..", "ccccc..", "..cc...", "b...b.."}, 2, colours));
    return BuildAnimEntry(entry);
}

// 600 one-pixel runs over three rows, without an end marker.
std::vector<std::uint8_t> ManyRunsEntry() {
    TAnimFrameData frame;
    frame.Height = 3;
    frame.EndMarker = false;
    // The reference drawing stops after 500 runs, so the last 100 are never reached. The colour
    // index wraps at 256: run 300 uses 44.
    for (int k = 0; k < 600; ++k)
        frame.Runs.push_back(MakeRun(k / 200, k % 200, {static_cast<std::uint8_t>(k)}));
    TAnimEntryData entry;
    entry.Palette = fixture::TestPalette();
    entry.Frames.push_back(frame);
    return BuildAnimEntry(entry);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_frame_seeds <folder>\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);

    const auto block = fixture::BlockEntry(3, 20, 30, -10);
    // The 512 bytes of palette, the 4-byte frame count and three 4-byte offsets make 528. The copy
    // ends at byte 547, among the pixels of frame 0's first run.
    auto cut = block;
    // Three frame offsets end at 528; keep frame 0's header, one run header and 7 pixels.
    cut.resize(528 + 8 + 4 + 7);
    bool ok = WriteSeed(dir, "block", {.Frame = 1}, block);
    // Unlike &&, the &= still calls WriteSeed after an earlier failure.
    ok &= WriteSeed(dir, "block_cut", {.Mirror = true}, cut);
    ok &= WriteSeed(dir, "figure_white", {.Mirror = true, .Tint = 0xFFFFFF}, FigureEntry());
    // The remainder keeps the tint's sign: white's red becomes 255 * -200 / 256 = -199, stored as
    // the byte 57, and its green and blue become 0.
    ok &= WriteSeed(dir, "figure_signed_tint", {.Frame = 1, .Tint = -200}, FigureEntry());
    ok &= WriteSeed(dir, "edges", {.X = 5, .Y = 10, .Tint = 0x4080FF, .Width = 127, .Height = 90},
                    fixture::BlockEntry(1, 200, 150, -100));
    // In 16 bits a column of -6 becomes 65530, far outside the 30-pixel canvas, so it must be
    // clipped.
    ok &= WriteSeed(dir, "wrapped_anchor", {.Mirror = true, .X = -6, .Y = -3, .Width = 30},
                    fixture::BlockEntry(2, 40, 40, -20));
    ok &= WriteSeed(dir, "runs600", {.X = 0, .Y = 3, .Width = 200, .Height = 3}, ManyRunsEntry());
    if (!ok) {
        std::cerr << "make_frame_seeds: cannot write the seeds\n";
        return 1;
    }
    return 0;
}
