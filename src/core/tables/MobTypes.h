#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

// mobtypes.txt: what kind of creature each animation body is. One body a line,
//   <body> <TYPE> <flags>   # comment
// separated by blanks; '#' starts a comment that runs to the end of the line, and a line
// holding nothing else is skipped. The body is decimal, the flags a hexadecimal bit mask
// (optional, 0 when missing).
enum class TMobType { Monster, SeaMonster, Animal, Human, Equipment };

struct TMobTypeLine {
    std::int32_t Body = 0;
    TMobType Type = TMobType::Monster;
    std::uint32_t Flags = 0;
};

// The TYPE word of the file: "MONSTER", "SEA_MONSTER", "ANIMAL", "HUMAN", "EQUIPMENT".
const char* MobTypeName(TMobType type);

// Reads the lines of the file's text. Fails with "<shownName> line <n>: <reason>" for a body
// that is not a number from 0 to 65535, a TYPE not among the five, or flags that are not
// hexadecimal; the reason quotes the word as msg::Quoted does (40 bytes at most).
std::vector<TMobTypeLine> ParseMobTypes(const std::string& text, const std::string& shownName);

// Reads the file at `path` a piece at a time (memory holds one line besides the result), as
// ParseMobTypes. Also fails with "Cannot open file <shownName>" or "Stream read error".
std::vector<TMobTypeLine> ReadMobTypes(const std::string& path, const std::string& shownName);

} // namespace pelmora
