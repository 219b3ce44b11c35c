/*
 * Reads the item section of the folder's tiledata piece by piece and hands each piece to the
 * callback as a view. The pieces come in table order and share one buffer, so a view is good only
 * during its call.
 */
#include "core/tables/TileDataFile.h"

#include "core/base/Error.h"
#include "core/base/Files.h"
#include "core/data/GameFileLookup.h"

#include <algorithm>

namespace pelmora {

bool ScanTileDataItems(const TGameFileLookup& lookup,
                       const std::function<void(const TTileDataView& items)>& each) {
    const std::optional<std::string> found = lookup.FindOptional(kTileDataFile);
    if (!found) return false;
    const TFileStream file(lookup.Path(*found), *found);
    const std::size_t size = file.WholeSize();
    const TTileDataLayout layout = TileDataLayoutOf(size, *found);
    // About 48 KB of whole groups: the buffer stays in the cache from piece to piece.
    const std::size_t groupSize = tiledata::ItemGroupSize(layout);
    // Rounds down to whole groups, as a view needs: 41 narrow groups of 1188 bytes or 37 wide ones
    // of 1316.
    const std::size_t pieceGroups = 48 * 1024 / groupSize;
    std::vector<std::uint8_t> buffer(pieceGroups * groupSize);
    // Cannot wrap, because TileDataLayoutOf has thrown for a size that does not fit.
    const std::size_t groups = (size - tiledata::LandSectionSize(layout)) / groupSize;
    for (std::size_t group = 0; group < groups; group += pieceGroups) {
        const std::size_t count = std::min(pieceGroups, groups - group);
        const auto at =
            static_cast<std::int64_t>(tiledata::LandSectionSize(layout) + group * groupSize);
        if (file.ReadAt(at, buffer.data(), count * groupSize) !=
            static_cast<std::int64_t>(count * groupSize))
            throw Error(msg::StreamReadError);
        // Numbers the items as in the whole table: the second narrow piece starts at 41 * 32 =
        // 1312.
        each(TTileDataView(layout, buffer.data(), count, group * tiledata::kGroupEntries));
    }
    return true;
}

} // namespace pelmora
