// The game table readers over arbitrary bytes: tiledata (either layout, or an error) and
// mobtypes.txt. Input: one byte choosing the reader, then that file's bytes.

#include "core/base/Error.h"
#include "core/tables/MobTypes.h"
#include "core/tables/TileData.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace pelmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t* file = data + 1;
    const std::size_t fileSize = size - 1;
    try {
        if (data[0] & 1) {
            const TTileData table = ParseTileData(file, fileSize, "tiledata.mul");
            if (table.Land.size() != 512 * 32 || table.Items.size() % 32 != 0) __builtin_trap();
        } else {
            ParseMobTypes(std::string(reinterpret_cast<const char*>(file), fileSize),
                          "mobtypes.txt");
        }
    } catch (const Error&) {
    }
    return 0;
}
