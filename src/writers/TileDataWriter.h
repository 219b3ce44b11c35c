#pragma once

#include "core/tables/TileData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

// Writes tiledata.mul in either layout (see core/tables/TileData.h). The land part is always
// 512 groups: tiles missing from `table.Land` are written empty, extra ones are left out. Items
// are written in whole groups of 32, the last group filled with empty tiles. Names (UTF-8) are
// stored in Windows-1252, cut to 20 bytes. Flags wider than the layout are cut to 32 bits in
// the narrow one.
std::vector<std::uint8_t> BuildTileData(const TTileData& table);

// An item worn on `layer` whose animation body is `body`.
TItemTile WearableTile(const std::string& name, int layer, int body);

// Builds and writes the file; fails as WriteWholeFile does.
void WriteTileData(const std::string& path, const TTileData& table);

} // namespace pelmora
