#pragma once

#include "catalogue/Catalogue.h"

#include <string>
#include <vector>

namespace pelmora {

// The 18 tints offered where a group names no colour file or a missing one, as decimal TColor
// texts. Positions 3 and 5 hold the same value, and so do 8 and 14.
const TStrings& DefaultColors();

// Appends the colours taken from the lines of a colour file to `colors`: the first positive
// colour of the file and the first positive colour after each zero colour. On a failing line
// the colours taken before it stay appended.
void ReadColorLines(const TStrings& lines, TStrings& colors);

// The same for a file read with ReadLines (`fileName` inside `dir`, empty = working directory).
void ReadColorFile(const std::string& fileName, TStrings& colors, const std::string& dir = {});
TStrings ReadColorFile(const std::string& fileName, const std::string& dir = {});

// Fills every group's Colors, in order: from its ColorFile when that names a regular file,
// otherwise the defaults. A failure stops there: the failing group keeps what was taken before
// the failing line and the later groups stay empty. Each file is read once: the groups that
// name it by the same path share one list, and the groups offering the defaults share theirs.
void LoadColorLists(std::vector<TAnimationGroup>& groups, const std::string& dir = {});

} // namespace pelmora
