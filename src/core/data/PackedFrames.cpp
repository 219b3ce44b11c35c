#include "core/data/PackedFrames.h"

#include "core/base/LittleEndian.h"
#include "core/data/EntryLayout.h"

#include <algorithm>
#include <cstring>

namespace pelmora {

namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kTableAt = 36;
constexpr std::size_t kRecordSize = 16;
constexpr std::size_t kIdAt = 2;
constexpr std::size_t kFrameAt = 12;

// A frame found through the table: its palette and the bytes from its header to the end of
// the data (the runs end at their marker, or at the data's end).
struct TFrameBytes {
    const std::uint8_t* Palette = nullptr; // nullptr: an empty frame
    const std::uint8_t* Header = nullptr;
    const std::uint8_t* End = nullptr;
};

// Calls run(first, second, pixels, present) for each run of the frame until the end marker,
// where `present` pixels of the declared length are in the data; stops after a cut run.
template <typename TRunFn> void ForEachRun(const TFrameBytes& frame, TRunFn&& run) {
    const std::uint8_t* p = frame.Header + entry::kFrameHeaderSize;
    while (frame.End - p >= static_cast<std::ptrdiff_t>(entry::kRunHeaderSize)) {
        const std::uint16_t first = le::U16(p), second = le::U16(p + 2);
        p += entry::kRunHeaderSize;
        if (first == entry::kEndMarker || second == entry::kEndMarker) return;
        const std::size_t length = first & 0x0FFF;
        const auto present = std::min<std::size_t>(length, static_cast<std::size_t>(frame.End - p));
        run(first, second, p, present);
        p += present;
        if (present < length) return;
    }
}

// Picks the colour of `wanted`'s nearest among the palette's first `used` colours.
std::uint8_t Nearest(const std::uint16_t* palette, int used, std::uint16_t wanted) {
    const auto channel = [](std::uint16_t c, int shift) { return (c >> shift) & 31; };
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < used; ++i) {
        int distance = 0;
        for (int shift : {0, 5, 10}) {
            const int d = channel(palette[i], shift) - channel(wanted, shift);
            distance += d * d;
        }
        if (distance < bestDistance) best = i, bestDistance = distance;
    }
    return static_cast<std::uint8_t>(best);
}

} // namespace

std::int32_t PackedFramesPerFacing(std::int32_t frameCount) {
    // count / 5 never ends in .5, so the way halves round does not matter.
    return std::max<std::int32_t>((frameCount + 2) / entry::kFacings, 1);
}

bool PackedFacingEntry(const std::uint8_t* data, std::size_t size, int facing,
                       std::vector<std::uint8_t>& entry) {
    using namespace entry;
    if (size < kTableAt + 4 || facing < 0 || facing >= kFacings) return false;
    const std::int32_t count = le::I32(data + kHeaderSize);
    const std::uint64_t table = le::U32(data + kTableAt);
    if (count <= 0 || table > size ||
        static_cast<std::uint64_t>(count) > (size - table) / kRecordSize)
        return false;
    const std::int32_t perFacing = PackedFramesPerFacing(count);

    std::vector<TFrameBytes> frames(static_cast<std::size_t>(perFacing));
    const std::int64_t firstId = std::int64_t{facing} * perFacing + 1;
    for (std::int32_t r = 0; r < count; ++r) {
        const std::uint64_t record = table + std::uint64_t{kRecordSize} * r;
        const std::int64_t slot = std::int64_t{le::U16(data + record + kIdAt)} - firstId;
        if (slot < 0 || slot >= perFacing) continue;
        TFrameBytes& frame = frames[static_cast<std::size_t>(slot)];
        if (frame.Palette) continue; // the first record of an id counts
        const std::uint64_t at = record + le::U32(data + record + kFrameAt);
        if (at > size || size - at < kPaletteSize + kFrameHeaderSize) continue;
        frame = {data + at, data + at + kPaletteSize, data + size};
    }

    // One palette for the entry: the frames' own when they share it, else the colours used.
    const std::uint8_t* shared = nullptr;
    bool same = true;
    for (const auto& frame : frames) {
        if (!frame.Palette) continue;
        if (!shared)
            shared = frame.Palette;
        else if (std::memcmp(shared, frame.Palette, kPaletteSize) != 0)
            same = false;
    }
    std::uint16_t palette[256] = {};
    int used = 0;
    std::vector<std::int16_t> placeOf; // colour -> merged index, when merging
    if (same && shared) {
        for (int i = 0; i < 256; ++i)
            palette[i] = le::U16(shared + 2 * i);
    } else if (!same) {
        placeOf.assign(0x10000, -1);
        for (const auto& frame : frames) {
            if (!frame.Palette) continue;
            ForEachRun(frame, [&](std::uint16_t, std::uint16_t, const std::uint8_t* pixels,
                                  std::size_t present) {
                for (std::size_t k = 0; k < present; ++k) {
                    const std::uint16_t colour = le::U16(frame.Palette + 2 * pixels[k]);
                    if (placeOf[colour] >= 0 || used == 256) continue;
                    placeOf[colour] = static_cast<std::int16_t>(used);
                    palette[used++] = colour;
                }
            });
        }
    }

    entry.assign(kFrameOffsetsAt + kFrameOffsetSize * frames.size(), 0);
    for (int i = 0; i < 256; ++i)
        le::PutU16(entry.data() + 2 * i, palette[i]);
    le::PutU32(entry.data() + kFrameCountAt, static_cast<std::uint32_t>(perFacing));
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const TFrameBytes& frame = frames[f];
        le::PutU32(entry.data() + kFrameOffsetsAt + kFrameOffsetSize * f,
                   static_cast<std::uint32_t>(entry.size() - kFrameCountAt));
        const std::size_t header = entry.size();
        entry.resize(header + kFrameHeaderSize, 0);
        if (frame.Palette) {
            std::memcpy(entry.data() + header, frame.Header, kFrameHeaderSize);
            ForEachRun(frame, [&](std::uint16_t first, std::uint16_t second,
                                  const std::uint8_t* pixels, std::size_t present) {
                // A run cut by the data's end keeps what is there, so the next frame's bytes
                // are never drawn as its pixels.
                const std::size_t at = entry.size();
                entry.resize(at + kRunHeaderSize + present);
                le::PutU16(entry.data() + at,
                           static_cast<std::uint16_t>((first & 0xF000) | present));
                le::PutU16(entry.data() + at + 2, second);
                std::uint8_t* out = entry.data() + at + kRunHeaderSize;
                for (std::size_t k = 0; k < present; ++k) {
                    if (placeOf.empty()) {
                        out[k] = pixels[k];
                        continue;
                    }
                    const std::uint16_t colour = le::U16(frame.Palette + 2 * pixels[k]);
                    std::int16_t& place = placeOf[colour];
                    if (place < 0) place = Nearest(palette, used, colour); // found once
                    out[k] = static_cast<std::uint8_t>(place);
                }
            });
        }
        const std::size_t marker = entry.size();
        entry.resize(marker + kRunHeaderSize);
        le::PutU16(entry.data() + marker, kEndMarker);
        le::PutU16(entry.data() + marker + 2, kEndMarker);
        if (entry.size() > size + kFrameOffsetsAt + 16 * frames.size()) return false;
    }
    return true;
}

} // namespace pelmora
