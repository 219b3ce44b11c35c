/*
 * Decides which body a mount item is drawn as, and gathers what tiledata says of such items. A
 * built-in table sorted by graphic supplies the body where an item has no animation of its own.
 * AddRiddenItems applies that rule to each mount-layer item and keeps its results in the caller's
 * TRiddenItems. A table read in pieces thus gives the same result as one read whole, provided the
 * pieces come in order.
 */
#include "core/tables/Mounts.h"

#include "core/tables/TileDataFile.h"

#include <algorithm>
#include <array>

namespace pelmora {

namespace {
// The game client's built-in table of ridden graphics (the graphics 0x3E90 to 0x3F3A a server
// puts on the mount layer), copied from what the client draws for each: the body and the
// rider's drop in pixels. Graphics missing here are not ridden by the client.
constexpr TClientMount kClientMounts[] = {
    {0x3E90, 276, 0},    {0x3E91, 277, 0},    {0x3E92, 284, 0},    {0x3E94, 243, 0},
    {0x3E95, 169, 0},    {0x3E97, 195, 0},    {0x3E98, 194, 0},    {0x3E9A, 193, 0},
    {0x3E9B, 192, -9},   {0x3E9C, 191, 0},    {0x3E9D, 192, -9},   {0x3E9E, 190, 0},
    {0x3EA0, 226, 0},    {0x3EA1, 228, 0},    {0x3EA2, 204, 0},    {0x3EA3, 210, 0},
    {0x3EA4, 218, 0},    {0x3EA5, 219, 0},    {0x3EA6, 220, 0},    {0x3EA7, 116, 0},
    {0x3EA8, 117, 0},    {0x3EA9, 114, 0},    {0x3EAA, 115, 0},    {0x3EAB, 170, 0},
    {0x3EAC, 171, 0},    {0x3EAD, 132, 0},    {0x3EAF, 120, 0},    {0x3EB0, 121, 0},
    {0x3EB1, 119, 0},    {0x3EB2, 118, 0},    {0x3EB3, 144, 0},    {0x3EB4, 122, -9},
    {0x3EB5, 177, 0},    {0x3EB6, 178, 0},    {0x3EB7, 179, 0},    {0x3EB8, 188, 0},
    {0x3EBA, 187, 0},    {0x3EBB, 793, -9},   {0x3EBC, 791, 0},    {0x3EBD, 794, 0},
    {0x3EBE, 799, 0},    {0x3EC3, 724, 0},    {0x3EC5, 213, 0},    {0x3EC6, 432, 9},
    {0x3EC7, 1254, 18},  {0x3EC8, 1255, 18},  {0x3EC9, 1069, 3},   {0x3ECA, 1401, 9},
    {0x3ECB, 1407, 0},   {0x3ECC, 1410, 0},   {0x3ECD, 1408, 0},   {0x3ECE, 1434, 0},
    {0x3ECF, 1440, 9},   {0x3ED0, 1441, 18},  {0x3ED1, 1510, 0},   {0x3ED2, 1526, 9},
    {0x3ED3, 1527, 18},  {0x3ED4, 1546, 0},   {0x3ED5, 1547, 0},   {0x3ED6, 1548, 0},
    {0x3ED7, 1549, 0},   {0x3ED8, 1551, 0},   {0x3ED9, 1552, 0},   {0x3EDA, 1424, 9},
    {0x3EDB, 1553, 12},  {0x3EDC, 1638, 0},   {0x3EDD, 1409, 0},   {0x3EDE, 1651, -10},
    {0x3EDF, 1652, -10}, {0x3EE0, 1653, -10}, {0x3EE1, 1656, -10}, {0x3EE2, 1657, -10},
    {0x3EE4, 1729, -4},  {0x3F3A, 213, 0},
};
} // namespace

std::span<const TClientMount> ClientMounts() {
    return kClientMounts;
}

// A binary search, so the table must stay sorted by graphic or lines will be missed. The search
// stops at the first line not below `graphic`, hence the equality test: 0x3E93 stops at 0x3E94 and
// gives nullptr. The wide parameter lets an out-of-range number miss instead of wrapping onto a
// line.
const TClientMount* ClientMountOf(std::int64_t graphic) {
    const auto found = std::lower_bound(
        std::begin(kClientMounts), std::end(kClientMounts), graphic,
        [](const TClientMount& mount, std::int64_t g) { return mount.Graphic < g; });
    return found != std::end(kClientMounts) && found->Graphic == graphic ? found : nullptr;
}

// Bodies are neither sorted nor unique in the table, so this goes line by line: 192 stands under
// both 0x3E9B and 0x3E9D, and the first gives -9.
int RiderDropOf(std::int32_t body) {
    for (const TClientMount& mount : kClientMounts)
        if (mount.Body == body) return mount.RiderDrop;
    return 0;
}

// For graphic 0x3E90, an animation of 0 gives the table's 276, while an animation of 400 gives
// 400.
std::optional<std::int32_t> RiddenBody(std::uint16_t graphic, std::uint16_t animation) {
    if (animation != 0) return animation;
    if (const TClientMount* mount = ClientMountOf(graphic)) return mount->Body;
    return std::nullopt;
}

void AddRiddenItems(TRiddenItems& ridden, const TTileDataView& tiles) {
    // The table's ends, which rely on its order. They spare most items the search, and they are
    // compared with the full index rather than the narrowed graphic.
    const std::size_t firstGraphic = kClientMounts[0].Graphic;
    const std::size_t lastGraphic = std::end(kClientMounts)[-1].Graphic;
    for (std::size_t i = tiles.FirstItem(); i < tiles.ItemEnd(); ++i) {
        const std::uint16_t animation = tiles.ItemAnimation(i);
        const auto graphic = static_cast<std::uint16_t>(i);
        if (animation != 0 && i >= firstGraphic && i <= lastGraphic && ClientMountOf(graphic))
            ridden.Animated[graphic] = animation;
        // Comes after the Animated step on purpose: a table graphic with an animation is recorded
        // there whatever its layer, while Bodies takes mount-layer items only.
        if (tiles.ItemQuality(i) != kMountLayer) continue;
        const auto body = RiddenBody(graphic, animation);
        if (!body) continue;
        // Only a mount item is decoded whole, name and all.
        std::string& name = ridden.Bodies[*body];
        // The lookup above has already created the body's entry, so a body whose items have no
        // name is still listed. An empty name is filled by the next item that has one; after that
        // it stays.
        if (name.empty()) name = SingularName(tiles.Item(i).Name);
    }
}

std::optional<TRiddenItems> ReadRiddenItems(const TGameFileLookup& lookup) {
    TRiddenItems ridden;
    const bool found = ScanTileDataItems(
        lookup, [&](const TTileDataView& piece) { AddRiddenItems(ridden, piece); });
    if (!found) return std::nullopt;
    return ridden;
}

} // namespace pelmora
