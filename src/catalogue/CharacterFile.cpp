#include "catalogue/CharacterFile.h"

#include "core/base/Error.h"
#include "core/text/Fields.h"
#include "core/text/Integers.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace pelmora {

TStrings CharacterLines(const TCatalogue& catalogue, const TSelection& selection) {
    TStrings lines;
    for (std::size_t i = 0; i < catalogue.Groups.size(); ++i) {
        const TAnimationGroup& group = catalogue.Groups[i];
        const TAnimation* animation = ShownAnimation(catalogue, selection, static_cast<int>(i));
        if (!animation) continue;
        TFields fields{group.Name, animation->Name, FormatInteger(group.Color.Tint())};
        // A hue goes in a fourth field, which older readers pass over; the tint is then 0.
        if (group.Color.IsHued()) fields.Add(FormatInteger(group.Color.Hue()));
        lines.push_back(JoinFields(fields));
    }
    return lines;
}

void SaveCharacter(const std::string& fileName, const TCatalogue& catalogue,
                   const TSelection& selection, const TFileSet& keep) {
    WriteLines(fileName, CharacterLines(catalogue, selection), keep);
}

namespace {

// Selects the tint entry for the group's Color: the last equal entry of Colors wins (the
// defaults list some values twice), a tint not in the list shows "...", and 0 shows "".
int ColorIndexOf(const TAnimationGroup& group) {
    int index = 0;
    for (std::size_t m = 0; m < group.Colors.size(); ++m)
        if (ParseInteger(group.Colors[m]) == group.Color.Tint()) index = static_cast<int>(m) + 1;
    if (!group.Color.IsNone() && index == 0) index = static_cast<int>(group.Colors.size()) + 1;
    return index;
}

// The fourth field's hue value. Files in use may carry other text after the third field, which
// the older rules ignore: anything but a whole number from 1 to 65535 (with a hue number in
// its low 15 bits) is ignored here too.
std::optional<std::uint16_t> HueField(const TFields& fields) {
    if (fields.Count() < 4) return std::nullopt;
    std::int32_t value = 0;
    try {
        value = ParseInteger(fields.At(3));
    } catch (const Error&) {
        return std::nullopt;
    }
    if (value < 1 || value > 0xFFFF || (value & 0x7FFF) == 0) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

bool ApplyLine(const std::string& line, TCatalogue& catalogue, TSelection& selection) {
    // The fields are asked for only as the search needs them, so a short line fails only
    // where a name has matched (and an empty one only once some animation is looked at).
    const TFields fields = SplitFields(line, 4);
    for (std::size_t g = 0; g < catalogue.Groups.size(); ++g) {
        TAnimationGroup& group = catalogue.Groups[g];
        for (std::size_t a = 0; a < group.Animations.size(); ++a) {
            if (fields.At(0) != group.Name || fields.At(1) != group.Animations[a].Name) continue;
            TGroupChoice& choice = selection[g];
            choice.ItemIndex = static_cast<int>(a);
            group.Color = ParseInteger(fields.At(2));
            if (const auto hue = HueField(fields)) group.Color = TLayerColor::Hued(*hue);
            choice.ColorIndex = group.Color.IsHued() ? 0 : ColorIndexOf(group);
            return true;
        }
    }
    return false;
}

} // namespace

std::size_t ApplyCharacterLines(const TStrings& lines, TCatalogue& catalogue, TSelection& selection,
                                const std::string& fileName) {
    // The lines go into a new selection and the groups' colours are put back on a failure, so
    // a damaged file never leaves a half-loaded outfit to be shown or saved.
    std::vector<TLayerColor> before;
    before.reserve(catalogue.Groups.size());
    for (auto& group : catalogue.Groups) {
        before.push_back(group.Color);
        group.Color = 0;
    }
    TSelection next = StartSelection(catalogue);
    const auto restore = [&] {
        for (std::size_t g = 0; g < catalogue.Groups.size(); ++g)
            catalogue.Groups[g].Color = before[g];
    };
    std::size_t at = 0, unmatched = 0;
    try {
        for (; at < lines.size(); ++at)
            if (!ApplyLine(lines[at], catalogue, next)) ++unmatched;
    } catch (const Error& e) {
        restore();
        const std::string place = "line " + std::to_string(at + 1);
        throw Error(e.message() + " (" + (fileName.empty() ? place : fileName + ", " + place) +
                    ")");
    } catch (...) {
        restore();
        throw;
    }
    selection = std::move(next);
    return unmatched;
}

TCharacterLoad LoadCharacter(const std::string& fileName, TCatalogue& catalogue,
                             TSelection& selection) {
    const TStrings lines = ReadLines(fileName);
    const std::size_t slash = fileName.find_last_of('/');
    TCharacterLoad load;
    load.Lines = lines.size();
    load.Unmatched =
        ApplyCharacterLines(lines, catalogue, selection,
                            slash == std::string::npos ? fileName : fileName.substr(slash + 1));
    return load;
}

} // namespace pelmora
