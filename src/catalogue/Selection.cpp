/*
 * Turns the catalogue and a selection of list positions into list texts and the animation to draw.
 * An item position doubles as an index into the group's Animations, so ItemEntries, StartSelection
 * and ShownAnimation all rely on "none" sitting right after the last animation. No state is kept
 * here: callers pass in the catalogue and selection each time.
 */
#include "catalogue/Selection.h"

#include <cstddef>

namespace pelmora {

namespace {
bool IsGroup(const TCatalogue& catalogue, int group) {
    return group >= 0 && static_cast<std::size_t>(group) < catalogue.Groups.size();
}
} // namespace

std::vector<std::string> ItemEntries(const TCatalogue& catalogue, int group) {
    std::vector<std::string> entries;
    if (!IsGroup(catalogue, group)) return entries;
    for (const auto& animation : catalogue.Groups[static_cast<std::size_t>(group)].Animations)
        entries.push_back(animation.Name);
    if (group != 0) entries.push_back(NoneEntry);
    return entries;
}

std::vector<std::string> ColorEntries(const TCatalogue& catalogue, int group) {
    std::vector<std::string> entries;
    if (!IsGroup(catalogue, group)) return entries;
    // The empty text shifts the tints by one: Colors[m] is entry m + 1, so with 18 tints "..." is
    // entry 19. ColorIndexOf in CharacterFile.cpp counts the same way.
    entries.emplace_back();
    const auto& colors = catalogue.Groups[static_cast<std::size_t>(group)].Colors;
    entries.insert(entries.end(), colors.begin(), colors.end());
    entries.push_back(OtherColorEntry);
    return entries;
}

TSelection StartSelection(const TCatalogue& catalogue) {
    TSelection selection(catalogue.Groups.size());
    for (std::size_t i = 0; i < catalogue.Groups.size(); ++i) {
        const auto count = static_cast<int>(catalogue.Groups[i].Animations.size());
        // Group 0 has no "none" entry, so without animations position 0 would name nothing; -1
        // says so.
        if (i == 0)
            selection[i].ItemIndex = count > 0 ? 0 : -1;
        else
            selection[i].ItemIndex = count; // the "none" entry after the animations
    }
    return selection;
}

const TAnimation* ShownAnimation(const TCatalogue& catalogue, const TSelection& selection,
                                 int group) {
    if (!IsGroup(catalogue, group) || static_cast<std::size_t>(group) >= selection.size())
        return nullptr;
    const int index = selection[static_cast<std::size_t>(group)].ItemIndex;
    const auto& animations = catalogue.Groups[static_cast<std::size_t>(group)].Animations;
    // Past the animations lies only the "none" entry.
    if (index < 0 || static_cast<std::size_t>(index) >= animations.size()) return nullptr;
    const TAnimation& animation = animations[static_cast<std::size_t>(index)];
    if (animation.Name == NoneEntry) return nullptr;
    // Points into the catalogue, so it is valid only until the group's Animations or Groups
    // change.
    return &animation;
}

} // namespace pelmora
