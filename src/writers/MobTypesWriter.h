#pragma once

#include "core/tables/MobTypes.h"

#include <string>
#include <vector>

namespace pelmora {

// mobtypes.txt text as the game writes it: a comment line, then "<body>\t<TYPE>\t<flags hex>"
// lines ending in CR LF.
std::string BuildMobTypes(const std::vector<TMobTypeLine>& lines);

// Builds and writes the file; fails as WriteWholeFile does.
void WriteMobTypes(const std::string& path, const std::vector<TMobTypeLine>& lines);

} // namespace pelmora
