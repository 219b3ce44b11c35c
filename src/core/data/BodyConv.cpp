#include "core/data/BodyConv.h"

#include "core/base/Error.h"
#include "core/base/Files.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace pelmora {

namespace {

// The blanks that separate fields, as a C stream's >> skips them.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::optional<std::int32_t> Number(std::string_view field) {
    std::int32_t value = 0;
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// The next field of `line` from `at` on, or an empty view when there is none.
std::string_view NextField(std::string_view line, std::size_t& at) {
    while (at < line.size() && IsSpace(line[at]))
        ++at;
    const std::size_t start = at;
    while (at < line.size() && !IsSpace(line[at]))
        ++at;
    return line.substr(start, at - start);
}

constexpr std::size_t kPiece = 1 << 16;

} // namespace

// Collects the lines as they come; the table is sorted once at the end, the last line of a
// body winning, so it costs a few bytes a line and no line is held.
class TBodyConv::TBuilder {
public:
    void Line(std::string_view line) {
        if (const auto hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        std::size_t at = 0;
        const auto original = Number(NextField(line, at));
        if (!original) return;
        TBodyPlace place{TAnimFile::Unknown, -1};
        constexpr TAnimFile kColumns[] = {TAnimFile::Anim2, TAnimFile::Anim3, TAnimFile::Anim4,
                                          TAnimFile::Anim5};
        for (TAnimFile file : kColumns) {
            const std::string_view field = NextField(line, at);
            if (field.empty()) break;
            const auto body = Number(field);
            if (body && *body >= 0) {
                place = TBodyPlace{file, *body};
                break;
            }
        }
        // As in the game, a body's last line counts, even one that moves it nowhere.
        FLines.push_back({*original, place});
    }

    TBodyConv Finish() {
        // Reversed first, so the sort keeps a body's last line ahead of its earlier ones.
        std::reverse(FLines.begin(), FLines.end());
        std::stable_sort(FLines.begin(), FLines.end(),
                         [](const TLine& a, const TLine& b) { return a.Original < b.Original; });
        FLines.erase(
            std::unique(FLines.begin(), FLines.end(),
                        [](const TLine& a, const TLine& b) { return a.Original == b.Original; }),
            FLines.end());
        FLines.shrink_to_fit();
        TBodyConv table;
        table.FLines = std::move(FLines);
        return table;
    }

private:
    std::vector<TLine> FLines;
};

TBodyConv TBodyConv::Parse(const std::string& text) {
    TBuilder builder;
    const std::string_view all(text);
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = std::min(all.find('\n', start), all.size());
        builder.Line(all.substr(start, end - start));
        start = end + 1;
    }
    return builder.Finish();
}

TBodyConv TBodyConv::Read(const std::string& path, const std::string& shownName) {
    const TFileStream file(path, shownName);
    TBuilder builder;
    std::string piece(kPiece, '\0');
    std::string line; // the part of a line that began in an earlier piece
    for (std::int64_t offset = 0;;) {
        const std::int64_t n = file.ReadAt(offset, piece.data(), piece.size());
        if (n < 0) throw Error(msg::StreamReadError);
        if (n == 0) break;
        offset += n;
        const std::string_view bytes(piece.data(), static_cast<std::size_t>(n));
        for (std::size_t start = 0;;) {
            const std::size_t end = bytes.find('\n', start);
            if (end == std::string_view::npos) {
                line.append(bytes.substr(start));
                break;
            }
            if (line.empty()) {
                builder.Line(bytes.substr(start, end - start));
            } else {
                line.append(bytes.substr(start, end - start));
                builder.Line(line);
                line.clear();
            }
            start = end + 1;
        }
    }
    if (!line.empty()) builder.Line(line);
    return builder.Finish();
}

std::vector<std::int32_t> TBodyConv::BodiesAt(TBodyPlace place) const {
    std::vector<std::int32_t> bodies;
    for (const TLine& line : FLines)
        if (line.Place == place) bodies.push_back(line.Original);
    return bodies;
}

std::optional<TBodyPlace> TBodyConv::Find(std::int32_t body) const {
    const auto it = std::lower_bound(
        FLines.begin(), FLines.end(), body,
        [](const TLine& line, std::int32_t original) { return line.Original < original; });
    if (it == FLines.end() || it->Original != body || it->Place.File == TAnimFile::Unknown)
        return std::nullopt;
    return it->Place;
}

} // namespace pelmora
