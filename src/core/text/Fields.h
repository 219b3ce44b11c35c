#pragma once

#include <climits>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// A byte of value 1 to 32.
inline bool IsBlank(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 1 && b <= 32;
}

// An ordered list of fields whose At() fails like every list of the program:
// "List index out of bounds (%d)".
class TFields {
public:
    TFields() = default;
    TFields(std::initializer_list<std::string> fields) : FItems(fields) {}

    int Count() const { return static_cast<int>(FItems.size()); }
    const std::string& At(int index) const;
    void Add(std::string field) { FItems.push_back(std::move(field)); }
    const std::vector<std::string>& Items() const { return FItems; }
    bool operator==(const TFields&) const = default;

private:
    std::vector<std::string> FItems;
};

// Comma-text: fields separated by commas or blanks, optionally in double quotes. Splitting
// stops after `limit` fields, so a reader that needs three fields of a line pays for three
// whatever the line holds after them.
TFields SplitFields(std::string_view line, int limit = INT_MAX);
std::string JoinFields(const TFields& fields);

// The text without its leading and trailing blanks, as a view into `text`.
std::string_view TrimBlanks(std::string_view text);

} // namespace pelmora
