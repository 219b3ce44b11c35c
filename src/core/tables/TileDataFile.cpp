#include "core/tables/TileDataFile.h"

#include "core/data/GameFileLookup.h"

namespace pelmora {

std::optional<TTileDataFile> ReadTileDataFile(const TGameFileLookup& lookup) {
    const std::optional<std::string> found = lookup.FindOptional(kTileDataFile);
    if (!found) return std::nullopt;
    return TTileDataFile(lookup.ReadWhole(*found), *found);
}

} // namespace pelmora
