/*
 * Turns line-based tables into maps in two layers: ForEachDefLine cuts a stream into comment-free
 * lines, and each table's Read parses a line with NextNumber, which moves a shared position along
 * the text. A line that fails a check leaves the callback before anything is stored, so an earlier
 * record for the same key stays. Find then answers from the finished map.
 */
#include "core/data/DefFiles.h"

#include "core/base/Error.h"

#include <charconv>
#include <fstream>

namespace pelmora {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

// '\r' counts as blank because files are opened in binary and lines are split at '\n' alone: a CR
// LF ending leaves its '\r' on the line.
bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Reads the next number of the line from `at`, skipping blanks (and, with `separators`,
// commas); false when none is there.
bool NextNumber(std::string_view text, std::size_t& at, std::int64_t& value,
                bool separators = false) {
    while (at < text.size() && (Blank(text[at]) || (separators && text[at] == ',')))
        ++at;
    const char* begin = text.data() + at;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop == begin) return false;
    at += static_cast<std::size_t>(stop - begin);
    // A number must end at a delimiter: "12," and "12{" pass, while "12x" is refused although `at`
    // has already moved past the digits.
    return at == text.size() || Blank(text[at]) || text[at] == ',' || text[at] == '}' ||
           text[at] == '{';
}

bool InRange(std::int64_t value, std::int64_t low, std::int64_t high) {
    return value >= low && value <= high;
}

template <typename TTable> TTable ReadFileAs(const std::string& path, const std::string& shown) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error(msg::CannotOpenFile(shown));
    return TTable::Read(in);
}

} // namespace

void ForEachDefLine(std::istream& in, const std::function<void(std::string_view)>& line) {
    std::vector<char> chunk(kChunk);
    std::string current;
    bool cut = false; // the current line reached the limit: the rest of it is dropped
    bool comment = false;
    const auto flush = [&] {
        line(current);
        current.clear();
        cut = comment = false;
    };
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        // The last, short read sets the fail state but not the bad one, so its bytes are still
        // handled below before the loop ends.
        if (in.bad()) throw Error(msg::StreamReadError);
        for (std::size_t i = 0; i < got; ++i) {
            const char c = chunk[i];
            if (c == '\n') {
                flush();
                continue;
            }
            if (cut || comment) continue;
            if (c == '#') {
                comment = true;
                continue;
            }
            current.push_back(c);
            cut = current.size() >= kDefLineLimit;
        }
    }
    // A last line without a newline still counts. Blank lines that do end in one reach the
    // callback as empty text.
    if (!current.empty()) flush();
}

TEquipConv TEquipConv::Read(std::istream& in) {
    TEquipConv table;
    ForEachDefLine(in, [&](std::string_view text) {
        std::size_t at = 0;
        std::int64_t body = 0, item = 0, converted = 0, gump = 0, hue = 0;
        if (!NextNumber(text, at, body) || !NextNumber(text, at, item) ||
            !NextNumber(text, at, converted) || !NextNumber(text, at, gump) ||
            !NextNumber(text, at, hue))
            return;
        if (!InRange(body, 0, 0xFFFF) || !InRange(item, 0, 0xFFFF) ||
            !InRange(converted, -1, 0xFFFF) || !InRange(hue, 0, 0xFFFF))
            return;
        // The range checks above keep the halves apart: body 400 and item 970 give 400 * 65536 +
        // 970 = 26215370.
        const auto key = static_cast<std::uint32_t>(body << 16 | item);
        // A full table takes no new keys, but a later line may still replace a key it holds.
        if (table.FLines.size() >= kMostConversions && !table.FLines.count(key)) return;
        table.FLines[key] = {converted <= 0 ? -1 : static_cast<std::int32_t>(converted),
                             static_cast<std::uint16_t>(hue)};
    });
    return table;
}

TEquipConv TEquipConv::ReadFile(const std::string& path, const std::string& shownName) {
    return ReadFileAs<TEquipConv>(path, shownName);
}

std::optional<TEquipConv::TConversion> TEquipConv::Find(std::int32_t body,
                                                        std::int32_t animation) const {
    // Checked before the casts, since a larger number would spill into the other half of the key:
    // body 0 with animation 65536 would find body 1 with animation 0.
    if (!InRange(body, 0, 0xFFFF) || !InRange(animation, 0, 0xFFFF)) return std::nullopt;
    const auto it =
        FLines.find(static_cast<std::uint32_t>(body) << 16 | static_cast<std::uint32_t>(animation));
    if (it == FLines.end()) return std::nullopt;
    return it->second;
}

TBodyDef TBodyDef::Read(std::istream& in) {
    TBodyDef table;
    ForEachDefLine(in, [&](std::string_view text) {
        std::size_t at = 0;
        std::int64_t body = 0, number = 0;
        if (!NextNumber(text, at, body) || !InRange(body, 0, 0xFFFF)) return;
        while (at < text.size() && Blank(text[at]))
            ++at;
        TSubstitute substitute;
        const auto keep = [&](std::int64_t alternative) {
            if (InRange(alternative, 0, 0xFFFF) &&
                substitute.Alternatives.size() < kMostAlternatives)
                substitute.Alternatives.push_back(static_cast<std::int32_t>(alternative));
        };
        if (at < text.size() && text[at] == '{') {
            const std::size_t close = text.find('}', at);
            if (close == std::string_view::npos) return;
            const std::string_view list = text.substr(at + 1, close - at - 1);
            // The list is parsed as a text of its own, with its own position. The first field that
            // is no number ends it: "{5, x, 7}" keeps 5, while "{5, 70000, 7}" keeps 5 and 7.
            std::size_t in = 0;
            while (NextNumber(list, in, number, true))
                keep(number);
            at = close + 1;
        } else {
            if (!NextNumber(text, at, number)) return;
            keep(number);
        }
        std::int64_t hue = 0;
        // The hue is mandatory, and a list that kept nothing drops the line, so a stored
        // substitute has at least one alternative.
        if (substitute.Alternatives.empty() || !NextNumber(text, at, hue) ||
            !InRange(hue, 0, 0xFFFF))
            return;
        substitute.Hue = static_cast<std::uint16_t>(hue);
        table.FBodies[static_cast<std::int32_t>(body)] = std::move(substitute);
    });
    return table;
}

TBodyDef TBodyDef::ReadFile(const std::string& path, const std::string& shownName) {
    return ReadFileAs<TBodyDef>(path, shownName);
}

const TBodyDef::TSubstitute* TBodyDef::Find(std::int32_t body) const {
    const auto it = FBodies.find(body);
    return it == FBodies.end() ? nullptr : &it->second;
}

} // namespace pelmora
