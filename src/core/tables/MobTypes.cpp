#include "core/tables/MobTypes.h"

#include "core/base/Error.h"
#include "core/base/Files.h"
#include "core/text/Fields.h"
#include "core/text/TextLines.h"

namespace pelmora {

namespace {

constexpr TMobType kTypes[] = {TMobType::Monster, TMobType::SeaMonster, TMobType::Animal,
                               TMobType::Human, TMobType::Equipment};

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        if (i > start) words.emplace_back(line, start, i - start);
    }
    return words;
}

bool ParseNumber(const std::string& text, int base, std::uint64_t limit, std::uint64_t& value) {
    if (text.empty() || text.size() > 16) return false;
    value = 0;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0) return false;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (value > limit) return false;
    }
    return true;
}

} // namespace

const char* MobTypeName(TMobType type) {
    switch (type) {
    case TMobType::Monster:
        return "MONSTER";
    case TMobType::SeaMonster:
        return "SEA_MONSTER";
    case TMobType::Animal:
        return "ANIMAL";
    case TMobType::Human:
        return "HUMAN";
    case TMobType::Equipment:
        return "EQUIPMENT";
    }
    return "";
}

std::vector<TMobTypeLine> ParseMobTypes(const std::string& text, const std::string& shownName) {
    std::vector<TMobTypeLine> result;
    const TStrings lines = SplitLines(text);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        const auto words = Words(line.substr(0, line.find('#')));
        if (words.empty()) continue;
        const auto fail = [&](const std::string& reason) {
            throw Error(shownName + " line " + std::to_string(n + 1) + ": " + reason);
        };
        TMobTypeLine entry;
        std::uint64_t value = 0;
        if (!ParseNumber(words[0], 10, 0xFFFF, value)) fail("'" + words[0] + "' is not a body");
        entry.Body = static_cast<std::int32_t>(value);
        if (words.size() < 2) fail("no type");
        bool known = false;
        for (TMobType type : kTypes)
            if (words[1] == MobTypeName(type)) entry.Type = type, known = true;
        if (!known) fail("unknown type '" + words[1] + "'");
        if (words.size() >= 3) {
            if (!ParseNumber(words[2], 16, 0xFFFFFFFF, value))
                fail("'" + words[2] + "' is not a hexadecimal flag mask");
            entry.Flags = static_cast<std::uint32_t>(value);
        }
        result.push_back(entry);
    }
    return result;
}

std::vector<TMobTypeLine> ReadMobTypes(const std::string& path, const std::string& shownName) {
    const auto bytes = ReadWholeFile(path, shownName);
    return ParseMobTypes(std::string(bytes.begin(), bytes.end()), shownName);
}

} // namespace pelmora
