/*
 * Splits a line of comma-text into fields and joins fields back into a line. The splitter moves
 * one index through the line, past blanks, then a field, then at most one comma. The joiner puts
 * quotes round the fields that the splitter would otherwise cut.
 */
#include "core/text/Fields.h"

#include "core/base/Error.h"

namespace pelmora {

const std::string& TFields::At(int index) const {
    // Checked before the cast, which would turn a negative index into a huge one.
    if (index < 0 || index >= Count()) throw Error(msg::ListIndexOutOfBounds(index));
    return FItems[static_cast<std::size_t>(index)];
}

TFields SplitFields(std::string_view line, int limit) {
    TFields fields;
    const std::size_t n = line.size();
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < n && IsBlank(line[i]))
            ++i;
    };
    skipBlanks();
    while (i < n && fields.Count() < limit) {
        std::string field;
        if (line[i] == '"') {
            ++i;
            // A quote left open runs to the end of the line, and what was gathered still counts as
            // a field.
            while (i < n) {
                if (line[i] == '"') {
                    // A doubled quote stands for one quote inside the field, so "a""b" gives a"b.
                    if (i + 1 < n && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i; // the closing quote
                    break;
                }
                field += line[i++];
            }
        } else {
            const std::size_t start = i;
            while (i < n && !IsBlank(line[i]) && line[i] != ',')
                ++i;
            field.assign(line.substr(start, i - start));
        }
        fields.Add(std::move(field));
        skipBlanks();
        // Takes one comma at most, so "a , b" and "a b" both give two fields, while "a,,b" gives
        // an empty one in the middle.
        if (i < n && line[i] == ',') {
            ++i;
            skipBlanks();
        }
    }
    return fields;
}

std::string JoinFields(const TFields& fields) {
    // Joined plainly, a single empty field would be an empty line, which splits into no fields at
    // all.
    if (fields.Count() == 1 && fields.Items()[0].empty()) return "\"\"";
    std::string line;
    bool first = true;
    for (const auto& field : fields.Items()) {
        if (!first) line += ',';
        first = false;
        bool quote = false;
        for (char c : field)
            if (IsBlank(c) || c == '"' || c == ',') quote = true;
        if (!quote) {
            line += field;
            continue;
        }
        line += '"';
        for (char c : field) {
            if (c == '"') line += '"';
            line += c;
        }
        line += '"';
    }
    return line;
}

std::string_view TrimBlanks(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

} // namespace pelmora
