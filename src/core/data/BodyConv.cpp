#include "core/data/BodyConv.h"

#include <charconv>
#include <sstream>

namespace pelmora {

namespace {

std::optional<std::int32_t> Number(const std::string& field) {
    std::int32_t value = 0;
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

} // namespace

TBodyConv TBodyConv::Parse(const std::string& text) {
    TBodyConv table;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream fields(line);
        std::string field;
        if (!(fields >> field)) continue;
        const auto original = Number(field);
        if (!original) continue;
        std::optional<TBodyPlace> place;
        constexpr TAnimFile kColumns[] = {TAnimFile::Anim2, TAnimFile::Anim3, TAnimFile::Anim4,
                                          TAnimFile::Anim5};
        for (TAnimFile file : kColumns) {
            if (!(fields >> field)) break;
            const auto body = Number(field);
            if (body && *body >= 0) {
                place = TBodyPlace{file, *body};
                break;
            }
        }
        // As in the game, a body's last line counts, even one that moves it nowhere.
        table.FLines.insert_or_assign(*original,
                                      place.value_or(TBodyPlace{TAnimFile::Unknown, -1}));
    }
    return table;
}

std::optional<TBodyPlace> TBodyConv::Find(std::int32_t body) const {
    const auto it = FLines.find(body);
    if (it == FLines.end() || it->second.File == TAnimFile::Unknown) return std::nullopt;
    return it->second;
}

} // namespace pelmora
