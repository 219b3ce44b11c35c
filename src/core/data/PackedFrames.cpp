#include "core/data/PackedFrames.h"

#include "core/base/ByteCursor.h"
#include "core/base/LittleEndian.h"
#include "core/data/EntryLayout.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace pelmora {

namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kRecordSize = 16;

// A record of the frame table.
struct TFrameRecord {
    std::uint16_t Id = 0;
    std::uint32_t FrameAt = 0; // from the record's start
};
TFrameRecord ReadFrameRecord(TByteCursor& table) {
    TByteCursor record = table.Record(kRecordSize);
    TFrameRecord read;
    record.Skip(2); // the group
    read.Id = record.U16();
    record.Skip(8);
    read.FrameAt = record.U32();
    return read;
}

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
    TByteCursor in(frame.Header, static_cast<std::size_t>(frame.End - frame.Header));
    in.Skip(entry::kFrameHeaderSize);
    for (;;) {
        const std::uint16_t first = in.U16(), second = in.U16();
        if (in.Failed() || first == entry::kEndMarker || second == entry::kEndMarker) return;
        const std::uint64_t length = first & 0x0FFF;
        const auto present = std::min(length, in.Left());
        run(first, second, in.Bytes(present).data(), static_cast<std::size_t>(present));
        if (present < length) return;
    }
}

// The longest a facing's frame list may be: ids are 16-bit.
constexpr std::int64_t kMostFrames = 0xFFFF;

// Appends a run header: the row tag of `first`, `length` pixels, the x field of `second`
// moved `shift` columns right. The low six bits of the second word are not drawn from; one is
// flipped where the header would otherwise read as the end marker.
void PutRun(std::vector<std::uint8_t>& entry, std::uint16_t first, std::uint16_t second,
            std::size_t shift, std::size_t length) {
    const auto x = static_cast<std::uint16_t>(((second >> 6) + shift) & 0x3FF);
    auto word = static_cast<std::uint16_t>((x << 6) | (second & 0x3F));
    if (word == entry::kEndMarker) word ^= 1;
    const std::size_t at = entry.size();
    entry.resize(at + entry::kRunHeaderSize);
    le::PutU16(entry.data() + at, static_cast<std::uint16_t>((first & 0xF000) | length));
    le::PutU16(entry.data() + at + 2, word);
}

} // namespace

std::int32_t PackedFramesPerFacing(std::int64_t framesAndPlaceholders) {
    // count / 5 never ends in .5, so the way halves round does not matter.
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>((framesAndPlaceholders + 2) / entry::kFacings, 1, kMostFrames));
}

bool PackedFacingEntry(const std::uint8_t* data, std::size_t size, int facing,
                       std::vector<std::uint8_t>& entry, std::uint32_t frameCounter) {
    using namespace entry;
    if (facing < 0 || facing >= kFacings) return false;
    TByteCursor in(data, size);
    in.Seek(kHeaderSize);
    const std::int32_t count = in.I32();
    const std::uint64_t table = in.U32();
    in.Seek(table);
    if (in.Failed() || count <= 0 || static_cast<std::uint64_t>(count) > in.Left() / kRecordSize)
        return false;
    const TByteCursor records = in.Record(std::uint64_t{kRecordSize} * count);
    std::int64_t slots = count;
    std::int64_t previous = 0;
    TByteCursor ids = records;
    for (std::int32_t r = 0; r < count && slots <= kMostFrames * kFacings; ++r) {
        const std::int64_t id = ReadFrameRecord(ids).Id;
        if (id > previous + 1) slots += id - previous - 1;
        previous = id;
    }
    const std::int32_t perFacing = PackedFramesPerFacing(slots);

    std::vector<TFrameBytes> frames(static_cast<std::size_t>(perFacing));
    const std::int64_t firstId = std::int64_t{facing} * perFacing + 1;
    TByteCursor byFrame = records;
    for (std::int32_t r = 0; r < count; ++r) {
        const std::uint64_t record = table + byFrame.Position();
        const TFrameRecord read = ReadFrameRecord(byFrame);
        const std::int64_t slot = std::int64_t{read.Id} - firstId;
        if (slot < 0 || slot >= perFacing) continue;
        TFrameBytes& frame = frames[static_cast<std::size_t>(slot)];
        if (frame.Palette) continue; // the first record of an id counts
        TByteCursor bytes(data, size);
        bytes.Seek(record + read.FrameAt);
        const std::uint8_t* palette = bytes.Bytes(kPaletteSize).data();
        const std::uint8_t* header = bytes.Bytes(kFrameHeaderSize).data();
        if (bytes.Failed()) continue;
        frame = {palette, header, data + size};
    }

    entry.assign(kFrameOffsetsAt + kFrameOffsetSize * frames.size(), 0);
    // An empty frame draws nothing: its entry lends the palette of the facing's first frame.
    const std::uint8_t* palette =
        frames[frameCounter % static_cast<std::uint32_t>(perFacing)].Palette;
    for (std::size_t f = 0; !palette && f < frames.size(); ++f)
        palette = frames[f].Palette;
    if (palette) std::memcpy(entry.data(), palette, kPaletteSize);
    le::PutU32(entry.data() + kFrameCountAt, static_cast<std::uint32_t>(perFacing));
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const TFrameBytes& frame = frames[f];
        le::PutU32(entry.data() + kFrameOffsetsAt + kFrameOffsetSize * f,
                   static_cast<std::uint32_t>(entry.size() - kFrameCountAt));
        const std::size_t header = entry.size();
        entry.resize(header + kFrameHeaderSize, 0);
        if (frame.Palette) {
            std::memcpy(entry.data() + header, frame.Header, kFrameHeaderSize);
            std::array<bool, 256> transparent;
            TByteCursor colours(frame.Palette, kPaletteSize);
            for (bool& t : transparent)
                t = colours.U16() == 0;
            const auto clear = [&](std::uint8_t index) { return transparent[index]; };
            ForEachRun(frame, [&](std::uint16_t first, std::uint16_t second,
                                  const std::uint8_t* pixels, std::size_t present) {
                // A run cut by the data's end keeps what is there, so the next frame's bytes
                // are never drawn as its pixels.
                bool any = false;
                for (std::size_t k = 0; k < present;) {
                    if (clear(pixels[k])) {
                        ++k;
                        continue;
                    }
                    std::size_t end = k;
                    while (end < present && !clear(pixels[end]))
                        ++end;
                    PutRun(entry, first, second, k, end - k);
                    entry.insert(entry.end(), pixels + k, pixels + end);
                    any = true;
                    k = end;
                }
                if (!any) PutRun(entry, first, second, 0, 0);
            });
        }
        const std::size_t marker = entry.size();
        entry.resize(marker + kRunHeaderSize);
        le::PutU16(entry.data() + marker, kEndMarker);
        le::PutU16(entry.data() + marker + 2, kEndMarker);
        // A run split around transparent pixels costs a header per piece: at most five bytes
        // for each byte of the data.
        if (entry.size() > 5 * size + kFrameOffsetsAt + 16 * frames.size()) return false;
    }
    return true;
}

} // namespace pelmora
