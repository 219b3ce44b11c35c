#include "core/hues/HueTable.h"

#include "core/base/Error.h"
#include "core/base/Files.h"
#include "core/base/LittleEndian.h"
#include "core/text/Windows1252.h"

#include <algorithm>
#include <cstring>

namespace pelmora {

namespace {
constexpr std::size_t kGroupHeaderSize = 4;
constexpr std::size_t kHuesPerGroup = 8;
constexpr std::size_t kNameSize = 20;
} // namespace

THueTable THueTable::Parse(const std::uint8_t* bytes, std::size_t size) {
    const std::size_t groups =
        std::min(size / kHueGroupSize, static_cast<std::size_t>(kMaxHues) / kHuesPerGroup);
    std::vector<THue> hues(groups * kHuesPerGroup);
    for (std::size_t i = 0; i < hues.size(); ++i) {
        const std::uint8_t* at = bytes + (i / kHuesPerGroup) * kHueGroupSize + kGroupHeaderSize +
                                 (i % kHuesPerGroup) * kHueSize;
        THue& hue = hues[i];
        for (std::size_t c = 0; c < hue.Colors.size(); ++c)
            hue.Colors[c] = le::U16(at + 2 * c);
        hue.TableStart = le::U16(at + 64);
        hue.TableEnd = le::U16(at + 66);
        const char* name = reinterpret_cast<const char*>(at + 68);
        hue.Name = Windows1252ToUtf8(std::string_view(name, strnlen(name, kNameSize)));
    }
    return THueTable(std::move(hues));
}

THueTable THueTable::Read(const std::string& path, const std::string& shownName) {
    const TFileStream file(path, shownName);
    // Only the groups a table can hold are read, whatever the file's size.
    const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(
        file.Size(), static_cast<std::int64_t>(kMaxHues / kHuesPerGroup * kHueGroupSize)));
    std::vector<std::uint8_t> bytes(wanted);
    if (wanted != 0 && file.ReadAt(0, bytes.data(), wanted) != static_cast<std::int64_t>(wanted))
        throw Error(msg::StreamReadError);
    return Parse(bytes.data(), bytes.size());
}

const THue* THueTable::Find(int number) const {
    if (number < 1 || number > Count()) return nullptr;
    return &FHues[static_cast<std::size_t>(number - 1)];
}

} // namespace pelmora
