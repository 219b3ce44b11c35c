#pragma once

#include "catalogue/Catalogue.h"

#include <string>
#include <vector>

namespace pelmora {

// What a group's two lists show: the window maps its list boxes to this.
struct TGroupChoice {
    int ItemIndex = -1; // selected entry of the group's animation list, -1: nothing selected
    int ColorIndex = 0; // selected entry of the group's tint list
    bool operator==(const TGroupChoice&) const = default;
};
using TSelection = std::vector<TGroupChoice>; // one per group, same order

// The text every group's animation list ends with, group 0's excepted.
inline const char* const NoneEntry = "none";
// The last entry of every tint list: a colour of the user's choice.
inline const char* const OtherColorEntry = "...";

// Entries of the group's animation list: the animations' names, then "none" for every group but
// group 0.
std::vector<std::string> ItemEntries(const TCatalogue& catalogue, int group);

// Entries of the tint list: "" (no tint), the Colors texts, "...".
std::vector<std::string> ColorEntries(const TCatalogue& catalogue, int group);

// The start and reset state: group 0 on entry 0 (or -1 without animations), the others on
// "none", every tint list on entry 0.
TSelection StartSelection(const TCatalogue& catalogue);

// The animation a group shows: nullptr when nothing is selected or the selected entry's text is
// exactly "none" (an animation of that name included). Out-of-range indexes show nothing.
const TAnimation* ShownAnimation(const TCatalogue& catalogue, const TSelection& selection,
                                 int group);

} // namespace pelmora
