// The game table readers over arbitrary bytes: tiledata (either layout, or an error; its item
// table also in pieces, as a scan of the file goes through it, for the item ids and the mounts),
// mobtypes.txt and hues.mul. Input: one byte choosing the reader (its value mod 3), then that
// file's bytes.

#include "core/base/Error.h"
#include "core/hues/HueTable.h"
#include "core/tables/ItemIds.h"
#include "core/tables/MobTypes.h"
#include "core/tables/Mounts.h"
#include "core/tables/TileData.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

using namespace pelmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t* file = data + 1;
    const std::size_t fileSize = size - 1;
    try {
        if (data[0] % 3 == 1) {
            const TTileData table = ParseTileData(file, fileSize, "tiledata.mul");
            if (table.Land.size() != 512 * 32 || table.Items.size() % 32 != 0) __builtin_trap();
            // The item table gone through in pieces of whole groups, as a scan of the file
            // does, gives the ids of the whole.
            const TTileDataView whole(file, fileSize, "tiledata.mul");
            const std::size_t groupSize = tiledata::ItemGroupSize(whole.Layout());
            const std::size_t groups = whole.ItemCount() / 32, step = data[0] / 3 % 5 + 1;
            const std::uint8_t* items = file + tiledata::LandSectionSize(whole.Layout());
            TItemIds ids;
            TRiddenItems ridden;
            for (std::size_t g = 0; g < groups; g += step) {
                const TTileDataView piece(whole.Layout(), items + g * groupSize,
                                          std::min(step, groups - g), g * 32);
                AddItemIds(ids, piece);
                AddRiddenItems(ridden, piece);
            }
            if (ids != ItemIdsByBody(whole)) __builtin_trap();
            // So do the mounts.
            TRiddenItems all;
            AddRiddenItems(all, whole);
            if (ridden != all) __builtin_trap();
        } else if (data[0] % 3 == 2) {
            // Whole groups only, and never more than the table's limit.
            const THueTable hues = THueTable::Parse(file, fileSize);
            if (static_cast<std::size_t>(hues.Count()) !=
                std::min<std::size_t>(fileSize / 708 * 8, 3000))
                __builtin_trap();
        } else {
            try {
                ParseMobTypes(std::string(reinterpret_cast<const char*>(file), fileSize),
                              "mobtypes.txt");
            } catch (const Error& e) {
                // A message quotes at most 40 bytes of a word, whatever its length.
                if (e.message().size() > 160) __builtin_trap();
                throw;
            }
        }
    } catch (const Error&) {
    }
    return 0;
}
