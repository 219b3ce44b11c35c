/*
 * Turns mobtypes text into a list of entries, one line at a time. The string and the file entry
 * points both feed their lines to a TMobTypesReader, which numbers them, checks each word and
 * collects the entries. The first bad line throws, so a caller gets the complete list or none.
 * Entries keep the file's order, and a body listed twice gives two entries.
 */
#include "core/tables/MobTypes.h"

#include "core/base/Error.h"
#include "core/base/Files.h"
#include "core/text/Fields.h"
#include "core/text/TextLines.h"

#include <string_view>

namespace pelmora {

namespace {

// The types Line tries in turn through MobTypeName; a type left out here is rejected as unknown
// even if MobTypeName has a word for it.
constexpr TMobType kTypes[] = {TMobType::Monster, TMobType::SeaMonster, TMobType::Animal,
                               TMobType::Human, TMobType::Equipment};

// The first `count` words of a line (fewer when it has fewer), without copying them: only
// three are read, however long the line.
std::size_t Words(std::string_view line, std::string_view* words, std::size_t count) {
    std::size_t found = 0, i = 0;
    while (i < line.size() && found < count) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        // Blanks at the end of the line leave start at the end too; the test keeps them from
        // counting as an empty word.
        if (i > start) words[found++] = line.substr(start, i - start);
    }
    return found;
}

// Takes bare digits only: a sign or a "0x" prefix fails, and leading zeros count towards the 16
// characters. On failure `value` may hold a partial number.
bool ParseNumber(std::string_view text, int base, std::uint64_t limit, std::uint64_t& value) {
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
        // Checked after each digit, so the next multiplication starts from at most `limit` and
        // cannot overflow 64 bits with the limits used here. With limit 65535, "70000" passes as
        // 7000 and fails on its last digit.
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

namespace {

// Reads the lines as they come: a file of millions of lines costs one line of memory plus
// the result.
class TMobTypesReader {
public:
    explicit TMobTypesReader(const std::string& shownName) : FShownName(shownName) {}

    void Line(const std::string& text) {
        // Counted before anything is skipped, so that messages give the line's place in the file,
        // blank and comment lines included.
        ++FNumber;
        std::string_view line(text);
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::string_view words[3];
        const std::size_t count = Words(line, words, 3);
        if (count == 0) return;
        TMobTypeLine entry;
        std::uint64_t value = 0;
        if (!ParseNumber(words[0], 10, 0xFFFF, value))
            Fail("'" + msg::Quoted(words[0]) + "' is not a body");
        entry.Body = static_cast<std::int32_t>(value);
        if (count < 2) Fail("no type");
        bool known = false;
        for (TMobType type : kTypes)
            if (words[1] == MobTypeName(type)) entry.Type = type, known = true;
        if (!known) Fail("unknown type '" + msg::Quoted(words[1]) + "'");
        if (count >= 3) {
            if (!ParseNumber(words[2], 16, 0xFFFFFFFF, value))
                Fail("'" + msg::Quoted(words[2]) + "' is not a hexadecimal flag mask");
            entry.Flags = static_cast<std::uint32_t>(value);
        }
        FResult.push_back(entry);
    }

    std::vector<TMobTypeLine> Take() { return std::move(FResult); }

private:
    [[noreturn]] void Fail(const std::string& reason) const {
        throw Error(FShownName + " line " + std::to_string(FNumber) + ": " + reason);
    }
    // A reference to the caller's string, which must outlive the reader; both users keep the
    // reader within their own call.
    const std::string& FShownName;
    std::size_t FNumber = 0;
    std::vector<TMobTypeLine> FResult;
};

} // namespace

std::vector<TMobTypeLine> ParseMobTypes(const std::string& text, const std::string& shownName) {
    TMobTypesReader reader(shownName);
    ForEachLine(text, [&](std::string& line) { reader.Line(line); });
    return reader.Take();
}

std::vector<TMobTypeLine> ReadMobTypes(const std::string& path, const std::string& shownName) {
    TMobTypesReader reader(shownName);
    ForEachLine(TFileStream(path, shownName), [&](std::string& line) { reader.Line(line); });
    return reader.Take();
}

} // namespace pelmora
