#include "core/text/TextLines.h"

#include "core/base/Files.h"

namespace pelmora {

TStrings SplitLines(const std::string& bytes) {
    TStrings lines;
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n && bytes[i] != '\0') {
        const std::size_t start = i;
        while (i < n && bytes[i] != '\r' && bytes[i] != '\n' && bytes[i] != '\0')
            ++i;
        lines.emplace_back(bytes, start, i - start);
        if (i < n && bytes[i] == '\r') ++i;
        if (i < n && bytes[i] == '\n') ++i;
    }
    return lines;
}

TStrings ReadLines(const std::string& fileName, const std::string& dir) {
    const auto bytes = ReadWholeFile(InDir(dir, fileName), fileName);
    return SplitLines(std::string(bytes.begin(), bytes.end()));
}

namespace {
std::vector<std::uint8_t> Joined(const TStrings& lines) {
    std::vector<std::uint8_t> bytes;
    for (const auto& line : lines) {
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    return bytes;
}
} // namespace

void WriteLines(const std::string& fileName, const TStrings& lines) {
    WriteWholeFile(fileName, Joined(lines), fileName);
}

void WriteLinesReplacing(const std::string& fileName, const TStrings& lines) {
    WriteFileReplacing(fileName, Joined(lines), fileName);
}

} // namespace pelmora
