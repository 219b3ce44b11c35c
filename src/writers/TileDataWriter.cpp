/*
 * Lays the land tiles and then the item tiles into one zero-filled buffer sized beforehand,
 * walking a single pointer through both parts. Every slot moves the pointer on whether or not the
 * table has a tile for it, so missing tiles keep their place as zeros. The layout chosen by the
 * table sets the width of the flags and thereby the place of each field after them.
 */
#include "writers/TileDataWriter.h"

#include "core/base/Files.h"
#include "core/base/LittleEndian.h"
#include "core/text/Windows1252.h"

#include <algorithm>
#include <cstring>

namespace pelmora {

using namespace tiledata;

namespace {

void PutFlags(std::uint8_t* p, std::uint64_t flags, TTileDataLayout layout) {
    if (layout == TTileDataLayout::Wide)
        le::PutU64(p, flags);
    else
        le::PutU32(p, static_cast<std::uint32_t>(flags));
}

// The name is converted before it is cut, so the limit counts stored characters: an accented
// letter of two UTF-8 bytes takes one. Shorter names keep the buffer's zeros behind them, and one
// that fills the field has no ending zero.
void PutName(std::uint8_t* p, const std::string& name) {
    const std::string bytes = Utf8ToWindows1252(name);
    std::memcpy(p, bytes.data(), std::min(bytes.size(), kNameSize));
}

} // namespace

std::vector<std::uint8_t> BuildTileData(const TTileData& table) {
    const TTileDataLayout layout = table.Layout;
    const std::size_t flags = FlagsSize(layout);
    // Rounds up to whole groups: 33 items take two groups of 32, and no items take none.
    const std::size_t itemGroups = (table.Items.size() + kGroupEntries - 1) / kGroupEntries;
    std::vector<std::uint8_t> bytes(LandSectionSize(layout) + itemGroups * ItemGroupSize(layout),
                                    0);
    std::uint8_t* p = bytes.data();
    for (std::size_t i = 0; i < kLandGroups * kGroupEntries; ++i) {
        // The group's header is stepped over and stays zero.
        if (i % kGroupEntries == 0) p += kGroupHeaderSize;
        if (i < table.Land.size()) {
            const TLandTile& land = table.Land[i];
            PutFlags(p, land.Flags, layout);
            le::PutU16(p + flags, land.Texture);
            PutName(p + flags + 2, land.Name);
        }
        p += LandEntrySize(layout);
    }
    // The pointer carries on from the land part, so that loop must have moved it by exactly
    // LandSectionSize.
    for (std::size_t i = 0; i < itemGroups * kGroupEntries; ++i) {
        if (i % kGroupEntries == 0) p += kGroupHeaderSize;
        if (i < table.Items.size()) {
            const TItemTile& item = table.Items[i];
            PutFlags(p, item.Flags, layout);
            // Offsets from here on count from the end of the flags and so are the same in both
            // layouts.
            std::uint8_t* q = p + flags;
            q[0] = item.Weight;
            q[1] = item.Quality;
            le::PutU16(q + 2, item.Misc);
            q[4] = item.Unknown2;
            q[5] = item.Quantity;
            le::PutU16(q + 6, item.Animation);
            q[8] = item.Unknown3;
            q[9] = item.Hue;
            q[10] = item.StackingOffset;
            q[11] = item.Value;
            q[12] = item.Height;
            PutName(q + 13, item.Name);
        }
        p += ItemEntrySize(layout);
    }
    return bytes;
}

// The layer travels in Quality. Both numbers are cut to their field's width: a layer of 300 would
// become 44.
TItemTile WearableTile(const std::string& name, int layer, int body) {
    TItemTile tile;
    tile.Flags = kWearable;
    tile.Quality = static_cast<std::uint8_t>(layer);
    tile.Animation = static_cast<std::uint16_t>(body);
    tile.Name = name;
    return tile;
}

void WriteTileData(const std::string& path, const TTileData& table) {
    WriteWholeFile(path, BuildTileData(table), path);
}

} // namespace pelmora
