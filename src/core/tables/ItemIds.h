#pragma once

#include "core/tables/TileData.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

class TGameFileLookup;

// Which items of tiledata show an animation body: per body, the ids of the items whose
// animation field names it, ascending. A field of 0 is an item without an animation and is left
// out. Items of any flags count: worn items and a mount's item alike carry the body they show.
using TItemIds = std::map<std::uint16_t, std::vector<std::uint32_t>>;

// The table's items by body. Never fails.
TItemIds ItemIdsByBody(const TTileDataView& tiles);
// The items of `tiles` (the whole table or its next piece) added to `ids`. Never fails.
void AddItemIds(TItemIds& ids, const TTileDataView& tiles);

// The folder's tiledata.mul (found as every game file is) read into ItemIdsByBody; nothing when
// the folder has none. Fails as ScanTileDataItems does.
std::optional<TItemIds> ReadItemIds(const TGameFileLookup& lookup);

// The ids of `body` as text: "0x1517 0x1518", four hexadecimal digits at least, capitals;
// empty for a body no item shows.
std::string ItemIdText(const TItemIds& ids, std::int32_t body);

} // namespace pelmora
