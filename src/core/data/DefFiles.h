#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// The game's .def tables are text, one record a line, fields separated by blanks or tabs; '#'
// starts a comment that runs to the end of the line. They are read as a stream, a line at a
// time: a line longer than kDefLineLimit bytes is cut there, and lines that are not understood
// are skipped, so a file of any size costs memory only for what it lists.
inline constexpr std::size_t kDefLineLimit = 1024;

// Calls line(text) for each line of `in` (without its end and its comment), cut at
// kDefLineLimit bytes. Fails with "Stream read error" when reading fails.
void ForEachDefLine(std::istream& in, const std::function<void(std::string_view)>& line);

// Equipconv.def: which item a body wears in place of another.
//
//   body  item-animation  converted-animation  gump  hue
//
// When `body` wears an item whose animation body is item-animation, converted-animation is
// drawn in its place (0 or -1: the item's own), with the game hue `hue` (0: none). The gump is
// not read. A later line for the same body and item replaces an earlier one; numbers outside
// 0 to 65535 (the converted animation: -1 to 65535) make a line not understood. At most
// kMostConversions lines count.
class TEquipConv {
public:
    static constexpr std::size_t kMostConversions = 1 << 20;
    struct TConversion {
        std::int32_t Animation = -1; // -1: the item's own
        std::uint16_t Hue = 0;
        bool operator==(const TConversion&) const = default;
    };

    // Never fails on the text; fails as ForEachDefLine does.
    static TEquipConv Read(std::istream& in);
    // Reads the file at `path`; also fails with "Cannot open file <shownName>".
    static TEquipConv ReadFile(const std::string& path, const std::string& shownName);

    std::optional<TConversion> Find(std::int32_t body, std::int32_t animation) const;
    std::size_t Size() const { return FLines.size(); }

private:
    std::map<std::uint32_t, TConversion> FLines; // by body << 16 | item animation
};

// Body.def: bodies the animation files lack, drawn as another body.
//
//   body  {alternative, alternative ...}  hue        or        body  alternative  hue
//
// A body is drawn as the first of its alternatives that has data, with the game hue `hue` (0:
// none). A later line for a body replaces an earlier one; bodies and alternatives outside 0 to
// 65535 are not understood (an alternative out of range is left out), and a line keeps at most
// kMostAlternatives.
class TBodyDef {
public:
    static constexpr std::size_t kMostAlternatives = 32;
    struct TSubstitute {
        std::vector<std::int32_t> Alternatives;
        std::uint16_t Hue = 0;
        bool operator==(const TSubstitute&) const = default;
    };

    // Never fails on the text; fails as ForEachDefLine does.
    static TBodyDef Read(std::istream& in);
    // Reads the file at `path`; also fails with "Cannot open file <shownName>".
    static TBodyDef ReadFile(const std::string& path, const std::string& shownName);

    const TSubstitute* Find(std::int32_t body) const;
    const std::map<std::int32_t, TSubstitute>& Bodies() const { return FBodies; }

private:
    std::map<std::int32_t, TSubstitute> FBodies;
};

// The files' names in a game folder.
inline const char* const kEquipConvFile = "Equipconv.def";
inline const char* const kBodyDefFile = "Body.def";

} // namespace pelmora
