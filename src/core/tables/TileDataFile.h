#pragma once

#include "core/tables/TileData.h"

#include <functional>

namespace pelmora {

class TGameFileLookup;

// The folder's tiledata.mul item table gone through a piece at a time, in order, through one
// small buffer: `each` sees a view of each piece's items. For a scan over every item, which
// reading the file whole would make fault in fresh memory for all its 3 MB. False when the
// folder has none. Fails as TFileStream opens, with TTileDataView's message for a size of
// neither layout, or "Stream read error" when the file yields fewer bytes than its size.
bool ScanTileDataItems(const TGameFileLookup& lookup,
                       const std::function<void(const TTileDataView& items)>& each);

} // namespace pelmora
