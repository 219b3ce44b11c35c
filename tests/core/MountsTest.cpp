/*
 * Checks the table that ties mount graphics to ridden bodies and rider drops, and the gathering of
 * ridden items from tile data. Graphics are first looked up directly, inside and outside the
 * table's range. Then a small item table is serialised with BuildTileData and scanned through a
 * TTileDataView, and finally written to a folder and read back, where both routes must agree.
 */
#include "core/tables/Mounts.h"
#include "core/data/GameFileLookup.h"
#include "fixture/TempDir.h"
#include "writers/TileDataWriter.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pelmora;

TEST(ClientMounts, TheTableAnswersByGraphicAndTheFirstLineOfABodyGivesItsDrop) {
    const auto table = ClientMounts();
    ASSERT_EQ(table.size(), 74u);
    EXPECT_TRUE(std::is_sorted(table.begin(), table.end(), [](const auto& a, const auto& b) {
        return a.Graphic < b.Graphic;
    })) << "looked up by halves";
    const struct {
        const char* Name;
        std::int64_t Graphic;
        std::optional<TClientMount> Line;
    } graphics[] = {
        {"First", 0x3E90, TClientMount{0x3E90, 276, 0}},
        {"Horse", 0x3EA0, TClientMount{0x3EA0, 226, 0}},
        {"DarkBrownHorse", 0x3EA2, TClientMount{0x3EA2, 204, 0}},
        {"Higher", 0x3EB4, TClientMount{0x3EB4, 122, -9}},
        {"Lower", 0x3EC7, TClientMount{0x3EC7, 1254, 18}},
        {"Last", 0x3F3A, TClientMount{0x3F3A, 213, 0}},
        {"AHoleInTheTable", 0x3E96, std::nullopt},
        {"BeforeIt", 0x3E8F, std::nullopt},
        {"AfterIt", 0x3F3B, std::nullopt},
        {"NoItem", -1, std::nullopt},
    };
    for (const auto& c : graphics) {
        const TClientMount* line = ClientMountOf(c.Graphic);
        // A miss comes back as a null pointer; turning it into nullopt lets one comparison cover
        // both hits and misses.
        EXPECT_EQ(line ? std::optional<TClientMount>(*line) : std::nullopt, c.Line) << c.Name;
    }
    // 192 rides under 0x3E9B and 0x3E9D, 213 under 0x3EC5 and 0x3F3A.
    for (const auto& [body, drop] : std::vector<std::pair<std::int32_t, int>>{
             {192, -9}, {213, 0}, {1729, -4}, {1656, -10}, {400, 0}, {0, 0}})
        EXPECT_EQ(RiderDropOf(body), drop) << body;
}

TEST(RiddenItems, AnItemOnTheMountLayerRidesItsAnimationElseTheTablesBody) {
    // The client's rule: a mount-layer item's own tiledata animation first, then the table.
    EXPECT_EQ(RiddenBody(0x3EA2, 0), 204);
    // The table has body 204 for this graphic, yet the item's own animation 300 wins.
    EXPECT_EQ(RiddenBody(0x3EA2, 300), 300);
    EXPECT_EQ(RiddenBody(0x000E, 220), 220);
    EXPECT_EQ(RiddenBody(0x000E, 0), std::nullopt);

    TTileData table;
    // The highest number used below is 0x3EBF, so 0x3EC0 items are needed for it to be a valid
    // index.
    table.Items.resize(0x3EC0);
    table.Items[3] = WearableTile("", kMountLayer, 30); // an empty name hides no later one
    table.Items[4] = WearableTile("mount%s%", kMountLayer, 30);
    TItemTile plain = WearableTile("llama", kMountLayer, 220);
    plain.Flags = 0; // not wearable: the layer alone counts
    table.Items[5] = plain;
    table.Items[6] = WearableTile("hat", 6, 450);                   // not a mount
    table.Items[7] = WearableTile("none", kMountLayer, 0);          // no body at all
    table.Items[0x3EA2] = WearableTile("ethereal", kMountLayer, 0); // the table's body
    table.Items[0x3EA6] = WearableTile("unworn", 0, 1500);          // the table's item, redrawn
    table.Items[0x3EBF] = WearableTile("beyond", 0, 1501);          // no line of the table
    const auto bytes = BuildTileData(table);
    const TTileDataView tiles(bytes.data(), bytes.size(), "tiledata.mul");
    TRiddenItems ridden;
    AddRiddenItems(ridden, tiles);
    // Items 3 and 4 both give body 30: the unnamed one is passed over and "mount%s%" is reduced to
    // its singular. Item 0x3EA2 has animation 0, so its body 204 comes from the table.
    EXPECT_EQ(ridden.Bodies, (std::map<std::int32_t, std::string>{
                                 {30, "mount"}, {204, "ethereal"}, {220, "llama"}}));
    // Item 0x3EA6 has a line in the table although it is off the mount layer, so its animation is
    // recorded here. Item 0x3EBF has neither, and its 1501 turns up in no map.
    EXPECT_EQ(ridden.Animated, (std::map<std::uint16_t, std::uint16_t>{{0x3EA6, 1500}}));

    fixture::TTempDir dir;
    EXPECT_EQ(ReadRiddenItems(TGameFileLookup(dir.Path(), TGameFileLookup::TConfig::Optional)),
              std::nullopt)
        << "no tiledata";
    WriteTileData(dir / "tiledata.mul", table);
    EXPECT_EQ(ReadRiddenItems(TGameFileLookup(dir.Path(), TGameFileLookup::TConfig::Optional)),
              ridden);
}
