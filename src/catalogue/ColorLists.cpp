#include "catalogue/ColorLists.h"

#include "core/base/Files.h"
#include "core/text/Fields.h"
#include "core/text/Integers.h"

#include <cstdint>
#include <map>
#include <memory>

namespace pelmora {

const TStrings& DefaultColors() {
    // aqua, black (1: 0 means no tint), blue, dark grey, fuchsia, grey, green, lime, light grey,
    // maroon, navy, olive, purple, red, silver, teal, white, yellow.
    static const TStrings colors = {
        "16776960", "1",     "16711680", "8421504", "16711935", "8421504",
        "32768",    "65280", "12632256", "128",     "8388608",  "32896",
        "8388736",  "255",   "12632256", "8421376", "16777215", "65535",
    };
    return colors;
}

void ReadColorLines(const TStrings& lines, TStrings& colors) {
    bool takeNext = true;
    for (const auto& raw : lines) {
        // A colour line is a bracketed triple such as "(10,20,30)": the first and last bytes
        // are dropped whatever they are.
        const std::string_view trimmed = TrimBlanks(raw);
        const std::string_view inner =
            trimmed.size() <= 2 ? std::string_view() : trimmed.substr(1, trimmed.size() - 2);
        const TFields fields = SplitFields(inner, 3);
        if (fields.Count() < 3) continue;
        const auto red = static_cast<std::uint32_t>(ParseInteger(fields.At(0)));
        const auto green = static_cast<std::uint32_t>(ParseInteger(fields.At(1)));
        const auto blue = static_cast<std::uint32_t>(ParseInteger(fields.At(2)));
        // Components are not limited to 0..255: they carry into their neighbours, and the sum
        // wraps around in 32 bits.
        const auto value = static_cast<std::int32_t>(red + 256u * green + 65536u * blue);
        if (value > 0 && takeNext) {
            colors.push_back(FormatInteger(value));
            takeNext = false;
        } else if (value == 0) {
            takeNext = true;
        }
    }
}

void ReadColorFile(const std::string& fileName, TStrings& colors, const std::string& dir) {
    ReadColorLines(ReadLines(fileName, dir), colors);
}

TStrings ReadColorFile(const std::string& fileName, const std::string& dir) {
    TStrings colors;
    ReadColorFile(fileName, colors, dir);
    return colors;
}

void LoadColorLists(std::vector<TAnimationGroup>& groups, const std::string& dir) {
    for (auto& group : groups)
        group.Colors = {};
    // Each file is read once, its list shared by every group that names it by the same path;
    // groups without one share the defaults.
    const TColorList defaults(std::make_shared<const TStrings>(DefaultColors()));
    std::map<std::string, TColorList> read;
    for (auto& group : groups) {
        if (group.ColorFile.empty()) {
            group.Colors = defaults;
            continue;
        }
        const std::string path = InDir(dir, group.ColorFile);
        if (const auto known = read.find(path); known != read.end()) {
            group.Colors = known->second;
            continue;
        }
        if (!IsRegularFile(path)) {
            group.Colors = read[path] = defaults;
            continue;
        }
        TStrings colors;
        try {
            ReadColorFile(group.ColorFile, colors, dir);
        } catch (...) {
            group.Colors = std::move(colors);
            throw;
        }
        group.Colors = read[path] = TColorList(std::move(colors));
    }
}

} // namespace pelmora
