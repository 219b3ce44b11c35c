#include "core/hues/HueTable.h"

#include "core/base/ByteCursor.h"
#include "core/base/Error.h"
#include "core/base/Files.h"
#include "core/text/Windows1252.h"

#include <algorithm>
#include <cstring>

namespace pelmora {

namespace {
constexpr std::size_t kGroupHeaderSize = 4;
constexpr std::size_t kHuesPerGroup = 8;
constexpr std::size_t kNameSize = 20;
} // namespace

namespace {
// Hues `first` onwards, kHuesPerGroup from each of `groups` whole groups at `bytes`:
//
//   group: uint32 header (not read), then 8 hues of kHueSize bytes:
//     uint16[32] Colors, uint16 TableStart, uint16 TableEnd, char[20] Name (NUL-padded)
void ParseGroups(const std::uint8_t* bytes, std::size_t groups, THue* first) {
    TByteCursor in(bytes, groups * kHueGroupSize);
    THue* hue = first;
    for (std::size_t g = 0; g < groups; ++g) {
        in.Skip(kGroupHeaderSize);
        for (std::size_t h = 0; h < kHuesPerGroup; ++h, ++hue) {
            for (auto& colour : hue->Colors)
                colour = in.U16();
            hue->TableStart = in.U16();
            hue->TableEnd = in.U16();
            const auto name = in.Bytes(kNameSize);
            const char* text = reinterpret_cast<const char*>(name.data());
            hue->Name = Windows1252ToUtf8(std::string_view(text, strnlen(text, name.size())));
        }
    }
}
} // namespace

THueTable THueTable::Parse(const std::uint8_t* bytes, std::size_t size) {
    const std::size_t groups =
        std::min(size / kHueGroupSize, static_cast<std::size_t>(kMaxHues) / kHuesPerGroup);
    std::vector<THue> hues(groups * kHuesPerGroup);
    ParseGroups(bytes, groups, hues.data());
    return THueTable(std::move(hues));
}

THueTable THueTable::Read(const std::string& path, const std::string& shownName) {
    const TFileStream file(path, shownName);
    // Only the groups a table can hold are read, whatever the file's size, and a few dozen
    // at a time through one buffer: the file read whole would fault in fresh memory for all
    // of it besides the table's own.
    const auto groups = static_cast<std::size_t>(std::min<std::int64_t>(
        file.Size() / static_cast<std::int64_t>(kHueGroupSize), kMaxHues / kHuesPerGroup));
    std::vector<THue> hues(groups * kHuesPerGroup);
    constexpr std::size_t kPieceGroups = 64;
    std::vector<std::uint8_t> piece(std::min(groups, kPieceGroups) * kHueGroupSize);
    for (std::size_t group = 0; group < groups; group += kPieceGroups) {
        const std::size_t count = std::min(kPieceGroups, groups - group);
        const std::size_t bytes = count * kHueGroupSize;
        if (file.ReadAt(static_cast<std::int64_t>(group * kHueGroupSize), piece.data(), bytes) !=
            static_cast<std::int64_t>(bytes))
            throw Error(msg::StreamReadError);
        ParseGroups(piece.data(), count, hues.data() + group * kHuesPerGroup);
    }
    return THueTable(std::move(hues));
}

const THue* THueTable::Find(int number) const {
    if (number < 1 || number > Count()) return nullptr;
    return &FHues[static_cast<std::size_t>(number - 1)];
}

} // namespace pelmora
