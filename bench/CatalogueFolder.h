#pragma once

#include "core/tables/TileData.h"

#include <functional>
#include <string>

namespace pelmora::bench {

// Writes into `dir` (made when missing) a game folder of a current client's shape, without
// catalogues: its tables and indexes at their real sizes, its data files sparse, with the files
// the viewer opens besides. Fails as the
// writers and the file system do.
void WriteCatalogueFolder(const std::string& dir);

// A tiledata of a current client's size in the wide layout: land and item names throughout,
// every 20th item wearable on one of the layers, the k-th of them showing body `wornBody(k)`.
TTileData ClientTileData(const std::function<int(int)>& wornBody);

} // namespace pelmora::bench
