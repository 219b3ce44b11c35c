#include "core/tables/ItemIds.h"

#include "core/tables/TileDataFile.h"

#include <cstdio>

namespace pelmora {

TItemIds ItemIdsByBody(const TTileDataView& tiles) {
    TItemIds ids;
    for (std::size_t i = 0; i < tiles.ItemCount(); ++i)
        if (const std::uint16_t body = tiles.ItemAnimation(i); body != 0)
            ids[body].push_back(static_cast<std::uint32_t>(i));
    return ids;
}

std::optional<TItemIds> ReadItemIds(const TGameFileLookup& lookup) {
    const std::optional<TTileDataFile> file = ReadTileDataFile(lookup);
    if (!file) return std::nullopt;
    return ItemIdsByBody(file->View());
}

std::string ItemIdText(const TItemIds& ids, std::int32_t body) {
    std::string text;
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
