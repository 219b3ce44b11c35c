/*
 * Indexes item ids by the animation body they show, and turns one body's ids into text. The
 * whole-table and the file readers both go through AddItemIds, which appends in scan order. A
 * body's list is therefore ascending as long as pieces are added in table order.
 */
#include "core/tables/ItemIds.h"

#include "core/tables/TileDataFile.h"

#include <cstdio>

namespace pelmora {

void AddItemIds(TItemIds& ids, const TTileDataView& tiles) {
    for (std::size_t i = tiles.FirstItem(); i < tiles.ItemEnd(); ++i)
        if (const std::uint16_t body = tiles.ItemAnimation(i); body != 0)
            ids[body].push_back(static_cast<std::uint32_t>(i));
}

TItemIds ItemIdsByBody(const TTileDataView& tiles) {
    TItemIds ids;
    AddItemIds(ids, tiles);
    return ids;
}

std::optional<TItemIds> ReadItemIds(const TGameFileLookup& lookup) {
    TItemIds ids;
    if (!ScanTileDataItems(lookup, [&ids](const TTileDataView& piece) { AddItemIds(ids, piece); }))
        return std::nullopt;
    return ids;
}

std::string ItemIdText(const TItemIds& ids, std::int32_t body) {
    std::string text;
    // Tested before the cast below, which would otherwise turn 65537 into 1 and list another
    // body's items.
    if (body <= 0 || body > 0xFFFF) return text;
    const auto found = ids.find(static_cast<std::uint16_t>(body));
    if (found == ids.end()) return text;
    char hex[16];
    for (const std::uint32_t id : found->second) {
        std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(id));
        text += (text.empty() ? "" : " ") + std::string(hex);
    }
    return text;
}

} // namespace pelmora
