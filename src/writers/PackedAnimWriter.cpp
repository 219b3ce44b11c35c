/*
 * Builds the entries of the packed animation containers as plain byte vectors, which start
 * zero-filled so that fields not set here stay zero. Facings in the loose layout can first be
 * turned into numbered frames by PackedFramesOf and then laid out by BuildPackedAction; sequence
 * entries are built independently of both.
 */
#include "writers/PackedAnimWriter.h"

#include "core/base/LittleEndian.h"

#include <cstring>

namespace pelmora {

std::vector<std::uint8_t> BuildPackedAction(const std::vector<TPackedFrameData>& frames) {
    constexpr std::size_t kTable = 40, kRecord = 16;
    std::vector<std::uint8_t> bytes(kTable + kRecord * frames.size(), 0);
    std::memcpy(bytes.data(), "AMOU", 4);
    le::PutU32(bytes.data() + 32, static_cast<std::uint32_t>(frames.size()));
    le::PutU32(bytes.data() + 36, static_cast<std::uint32_t>(kTable));
    // The table is sized for all frames beforehand, so each pass fills its own record and appends
    // the frame's data at the end. Positions are kept as offsets because growing `bytes` may move
    // its storage.
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const std::size_t record = kTable + kRecord * f;
        le::PutU16(bytes.data() + record, 0x0029); // a group number, not read
        le::PutU16(bytes.data() + record + 2, frames[f].Id);
        // The offset counts from the record, not from the start of the entry: with one frame the
        // data begins at 56 and the record at 40, so 16 is stored.
        le::PutU32(bytes.data() + record + 12, static_cast<std::uint32_t>(bytes.size() - record));
        const std::size_t palette = bytes.size();
        bytes.resize(palette + 512);
        for (std::size_t i = 0; i < 256; ++i)
            le::PutU16(bytes.data() + palette + 2 * i, frames[f].Palette[i]);
        AppendFrame(bytes, frames[f].Frame);
    }
    return bytes;
}

std::vector<TPackedFrameData> PackedFramesOf(const std::array<TAnimEntryData, 5>& facings,
                                             bool ownPalettes) {
    std::vector<TPackedFrameData> frames;
    // The first facing's frame count serves for all five; with unequal counts the ids would
    // overlap or leave gaps. With 10 frames each, facing 2's frame 3 gets id 24.
    const std::size_t perFacing = facings[0].Frames.size();
    for (std::size_t f = 0; f < facings.size(); ++f)
        for (std::size_t k = 0; k < facings[f].Frames.size(); ++k) {
            TPackedFrameData frame;
            frame.Id = static_cast<std::uint16_t>(f * perFacing + k + 1);
            frame.Frame = facings[f].Frames[k];
            // The step depends on the frames made so far: 1, 38, 75 and so on. As 37 is odd, the
            // first 256 frames all get different steps. At step 38, pixel 250 becomes 32, and
            // colour 250 moves to 32 with it.
            const std::size_t step = ownPalettes ? (frames.size() * 37 + 1) % 256 : 0;
            for (std::size_t i = 0; i < 256; ++i)
                frame.Palette[(i + step) % 256] = facings[f].Palette[i];
            for (auto& run : frame.Frame.Runs)
                for (auto& pixel : run.Pixels)
                    pixel = static_cast<std::uint8_t>((pixel + step) % 256);
            frames.push_back(std::move(frame));
        }
    return frames;
}

std::vector<std::uint8_t> BuildAnimSequence(std::uint32_t body,
                                            const std::vector<TSequenceRecord>& records,
                                            std::optional<std::int32_t> count) {
    constexpr std::size_t kRecords = 56, kRecord = 72;
    std::vector<std::uint8_t> bytes(kRecords + kRecord * records.size(), 0);
    le::PutU32(bytes.data(), body);
    // Only the stored number changes with `count`; the records given are written in full either
    // way.
    le::PutU32(bytes.data() + 52, static_cast<std::uint32_t>(
                                      count.value_or(static_cast<std::int32_t>(records.size()))));
    for (std::size_t r = 0; r < records.size(); ++r) {
        std::uint8_t* p = bytes.data() + kRecords + kRecord * r;
        le::PutU32(p, static_cast<std::uint32_t>(records[r].OldAction));
        le::PutU32(p + 4, records[r].FrameCount);
        le::PutU32(p + 8, static_cast<std::uint32_t>(records[r].NewAction));
    }
    return bytes;
}

} // namespace pelmora
