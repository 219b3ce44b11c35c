/*
 * Lays hues out in fixed-size records within zero-filled groups of eight, so whatever is not set,
 * group headers and spare hues included, stays zero.
 */
#include "writers/HueWriter.h"

#include "core/base/Files.h"
#include "core/base/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace pelmora {

std::vector<std::uint8_t> BuildHueTable(const std::vector<THue>& hues) {
    const std::size_t groups = (hues.size() + 7) / 8;
    std::vector<std::uint8_t> bytes(groups * kHueGroupSize, 0);
    for (std::size_t i = 0; i < hues.size(); ++i) {
        // Skips whole groups, then this group's 4-byte header, then the hues before it: index 9 is
        // the second hue of the second group.
        std::uint8_t* at = bytes.data() + (i / 8) * kHueGroupSize + 4 + (i % 8) * kHueSize;
        const THue& hue = hues[i];
        for (std::size_t c = 0; c < hue.Colors.size(); ++c)
            le::PutU16(at + 2 * c, hue.Colors[c]);
        le::PutU16(at + 64, hue.TableStart);
        le::PutU16(at + 66, hue.TableEnd);
        std::memcpy(at + 68, hue.Name.data(), std::min<std::size_t>(hue.Name.size(), 20));
    }
    return bytes;
}

void WriteHueTable(const std::string& path, const std::vector<THue>& hues) {
    WriteWholeFile(path, BuildHueTable(hues), path);
}

} // namespace pelmora
