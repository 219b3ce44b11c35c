/*
 * Builds the table as text, one line per entry in the order given, and writes its bytes unchanged.
 */
#include "writers/MobTypesWriter.h"

#include "core/base/Files.h"

#include <cstdio>

namespace pelmora {

std::string BuildMobTypes(const std::vector<TMobTypeLine>& lines) {
    std::string text = "# body\ttype\tflags\r\n";
    for (const auto& line : lines) {
        // A 32-bit value takes at most eight hex digits and the ending zero, so 16 bytes suffice.
        char flags[16];
        std::snprintf(flags, sizeof flags, "%X", line.Flags);
        text += std::to_string(line.Body) + "\t" + MobTypeName(line.Type) + "\t" + flags + "\r\n";
    }
    return text;
}

void WriteMobTypes(const std::string& path, const std::vector<TMobTypeLine>& lines) {
    const std::string text = BuildMobTypes(lines);
    WriteWholeFile(path, std::vector<std::uint8_t>(text.begin(), text.end()), path);
}

} // namespace pelmora
