#include "catalogue/CharacterFile.h"

#include "core/text/Fields.h"
#include "core/text/Integers.h"

#include <cstddef>

namespace pelmora {

TStrings CharacterLines(const TCatalogue& catalogue, const TSelection& selection) {
    TStrings lines;
    for (std::size_t i = 0; i < catalogue.Groups.size(); ++i) {
        const TAnimationGroup& group = catalogue.Groups[i];
        if (const TAnimation* animation = ShownAnimation(catalogue, selection, static_cast<int>(i)))
            lines.push_back(
                JoinFields({group.Name, animation->Name, FormatInteger(group.Color.Tint())}));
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

void ApplyLine(const std::string& line, TCatalogue& catalogue, TSelection& selection) {
    // The fields are asked for only as the search needs them, so a short line fails only
    // where a name has matched (and an empty one only once some animation is looked at).
    const TFields fields = SplitFields(line, 3);
    for (std::size_t g = 0; g < catalogue.Groups.size(); ++g) {
        TAnimationGroup& group = catalogue.Groups[g];
        for (std::size_t a = 0; a < group.Animations.size(); ++a) {
            if (fields.At(0) != group.Name || fields.At(1) != group.Animations[a].Name) continue;
            TGroupChoice& choice = selection[g];
            choice.ItemIndex = static_cast<int>(a);
            group.Color = ParseInteger(fields.At(2));
            choice.ColorIndex = ColorIndexOf(group);
            return;
        }
    }
}

} // namespace

void ApplyCharacterLines(const TStrings& lines, TCatalogue& catalogue, TSelection& selection) {
    selection = StartSelection(catalogue);
    for (auto& group : catalogue.Groups)
        group.Color = 0;
    for (const auto& line : lines)
        ApplyLine(line, catalogue, selection);
}

void LoadCharacter(const std::string& fileName, TCatalogue& catalogue, TSelection& selection) {
    const TStrings lines = ReadLines(fileName);
    ApplyCharacterLines(lines, catalogue, selection);
}

} // namespace pelmora
