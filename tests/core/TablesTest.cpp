/*
 * Checks the readers of two game tables, tiledata and mobtypes, and the clean-up of tiledata
 * names. Tile tables are built in memory, serialised by BuildTileData and parsed back in both
 * layouts, which are told apart by size alone. The same format is then scanned from a folder in
 * pieces, and the pieces together must match a view of the whole. The mobtypes tests feed text to
 * ParseMobTypes and check both the values and the line numbers in its errors.
 */
#include "core/base/Error.h"
#include "core/data/GameFileLookup.h"
#include "core/tables/ItemIds.h"
#include "core/tables/MobTypes.h"
#include "core/tables/TileData.h"
#include "core/tables/TileDataFile.h"
#include "fixture/TempDir.h"
#include "writers/MobTypesWriter.h"
#include "writers/TileDataWriter.h"

#include <gtest/gtest.h>

using namespace pelmora;

namespace {

// Fills a few records with values at the edges of their fields, so that both layouts can be
// checked against one set of expectations. The land and item tables are deliberately short; the
// writer pads them to whole groups.
TTileData SampleTable(TTileDataLayout layout) {
    TTileData t;
    t.Layout = layout;
    t.Land.resize(3);
    t.Land[2].Flags = 0x80000001;
    t.Land[2].Texture = 0x1234;
    t.Land[2].Name = "water";
    t.Items.resize(40); // two item groups, the second part empty
    t.Items[0] = WearableTile("cloak", 20, 420);
    t.Items[33] = WearableTile("long name cut at twenty bytes", 5, 65535);
    TItemTile& odd = t.Items[7];
    // Bit 40 exists only in the wide layout's flags, while bit 1 fits both, so a narrow round trip
    // has to come back as 0x2.
    odd.Flags = std::uint64_t{0x1} << 40 | 0x2;
    odd.Weight = 1, odd.Misc = 0xBEEF, odd.Unknown2 = 3, odd.Quantity = 4, odd.Unknown3 = 5;
    odd.Hue = 6, odd.StackingOffset = 7, odd.Value = 8, odd.Height = 9;
    odd.Name = "na\xC3\xAFve \xE2\x82\xAC"; // UTF-8, stored as Windows-1252 bytes EF and 80
    return t;
}

TTileData Parse(const std::vector<std::uint8_t>& bytes) {
    return ParseTileData(bytes.data(), bytes.size(), "tiledata.mul");
}

} // namespace

TEST(TileData, ReadsBothLayoutsTellingThemApartBySize) {
    struct TRow {
        const char* Name;
        TTileDataLayout Layout;
        std::size_t Size;
    };
    // The two sizes differ by the width of the flags, 4 bytes a record: an item group of 32 takes
    // 1316 - 1188 = 128 bytes more. The first number is the land part of 512 groups, the second
    // the two item groups.
    const TRow rows[] = {{"Narrow", TTileDataLayout::Narrow, 428032 + 2 * 1188},
                         {"Wide", TTileDataLayout::Wide, 493568 + 2 * 1316}};
    for (const auto& row : rows) {
        const auto bytes = BuildTileData(SampleTable(row.Layout));
        ASSERT_EQ(bytes.size(), row.Size) << row.Name;
        const TTileData t = Parse(bytes);
        EXPECT_EQ(t.Layout, row.Layout) << row.Name;
        ASSERT_EQ(t.Land.size(), 512u * 32) << row.Name;
        // The 40 items fill one group of 32 and part of another, so 2 * 32 = 64 are read back.
        ASSERT_EQ(t.Items.size(), 64u) << row.Name;
        EXPECT_EQ(t.Land[2].Flags, 0x80000001u) << row.Name;
        EXPECT_EQ(t.Land[2].Texture, 0x1234) << row.Name;
        EXPECT_EQ(t.Land[2].Name, "water") << row.Name;
        EXPECT_TRUE(t.Items[0].Wearable()) << row.Name;
        EXPECT_EQ(t.Items[0].Layer(), 20) << row.Name;
        EXPECT_EQ(t.Items[0].AnimationBody(), 420) << row.Name;
        EXPECT_EQ(t.Items[0].Name, "cloak") << row.Name;
        // The name field holds 20 bytes, and a name that fills it is read without any terminator.
        EXPECT_EQ(t.Items[33].Name, "long name cut at twe") << row.Name;
        EXPECT_EQ(t.Items[33].AnimationBody(), 65535) << row.Name;
        const TItemTile& odd = t.Items[7];
        EXPECT_EQ(odd.Flags, row.Layout == TTileDataLayout::Wide ? 0x10000000002u : 0x2u)
            << row.Name;
        EXPECT_FALSE(odd.Wearable()) << row.Name;
        EXPECT_EQ(std::vector<int>({odd.Weight, odd.Misc, odd.Unknown2, odd.Quantity, odd.Unknown3,
                                    odd.Hue, odd.StackingOffset, odd.Value, odd.Height}),
                  std::vector<int>({1, 0xBEEF, 3, 4, 5, 6, 7, 8, 9}))
            << row.Name;
        EXPECT_EQ(odd.Name, "na\xC3\xAFve \xE2\x82\xAC") << row.Name;
    }
}

TEST(TileData, RefusesASizeThatFitsNeitherLayout) {
    // An empty file, one byte short of the narrow land part, one byte short of a first narrow item
    // group, and one byte past the wide land part. The last leaves 65537 bytes after the narrow
    // land part, which is no multiple of 1188 either.
    for (std::size_t size : {std::size_t{0}, std::size_t{428031}, std::size_t{428032 + 1187},
                             std::size_t{493568 + 1}}) {
        std::vector<std::uint8_t> bytes(size);
        try {
            Parse(bytes);
            ADD_FAILURE() << size << " read";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), "tiledata.mul is not a tiledata file of either layout (" +
                                       std::to_string(size) + " bytes)");
        }
    }
    // Both layouts divide 601480 bytes (146 narrow or 82 wide item groups): the wide one wins.
    TTileDataLayout layout{};
    ASSERT_TRUE(TileDataLayoutOf(601480, layout));
    EXPECT_EQ(layout, TTileDataLayout::Wide);
}

// A scan goes through the item table in pieces of whole groups, in order: each item is seen
// once under its own number, whichever piece it falls in, and the ids gathered piece by piece
// are those of the whole table.
TEST(TileDataScan, SeesEveryItemOnceUnderItsNumberInBothLayouts) {
    for (const TTileDataLayout layout : {TTileDataLayout::Narrow, TTileDataLayout::Wide}) {
        TTileData table;
        table.Layout = layout;
        table.Items.resize(32 * 130); // several pieces: about 40 groups each
        // A step of 7 does not divide the group size of 32, so the filled items fall at shifting
        // places within the groups.
        for (std::size_t i = 0; i < table.Items.size(); i += 7)
            table.Items[i] = WearableTile("item", 5, static_cast<int>(i % 300) + 1);
        // The loop also gives body 200, which is 0xC8, to items 1099 and 3199 (1099 % 300 + 1 =
        // 200), so this body's items lie far apart in the table and the last one closes it.
        table.Items.back() = WearableTile("last", 25, 0xC8);
        fixture::TTempDir dir;
        const std::vector<std::uint8_t> bytes = BuildTileData(table);
        dir.WriteBytes("TileData.mul", bytes); // found whatever its letter case
        const TGameFileLookup lookup(dir.Path(), TGameFileLookup::TConfig::Optional);
        TItemIds ids;
        std::size_t next = 0, pieces = 0;
        ASSERT_TRUE(ScanTileDataItems(lookup, [&](const TTileDataView& piece) {
            // Each piece must begin where the previous one ended; together with the total checked
            // after the scan this rules out gaps and overlaps.
            EXPECT_EQ(piece.FirstItem(), next);
            EXPECT_EQ(piece.LandCount(), 0u);
            // Items are addressed by their number in the whole table, not within the piece, and
            // ItemEnd() is one past the last.
            EXPECT_EQ(piece.ItemAnimation(piece.ItemEnd() - 1),
                      table.Items[piece.ItemEnd() - 1].Animation);
            next = piece.ItemEnd();
            ++pieces;
            AddItemIds(ids, piece);
        }));
        EXPECT_EQ(next, table.Items.size());
        // Makes sure the table really was split; a single piece would satisfy the other checks
        // without testing the joins.
        EXPECT_GT(pieces, 2u);
        const TTileDataView whole(bytes.data(), bytes.size(), "tiledata.mul");
        EXPECT_EQ(ids, ItemIdsByBody(whole));
        // The highest item number comes last, so the ids stay in order across pieces.
        EXPECT_EQ(ids.at(0xC8).back(), table.Items.size() - 1);
    }
}

TEST(TileDataScan, TellsAFolderWithoutTheFileAndRefusesAWrongSize) {
    fixture::TTempDir dir;
    const TGameFileLookup lookup(dir.Path(), TGameFileLookup::TConfig::Optional);
    int seen = 0;
    // A missing file is reported by the return value, not by an exception, and the callback is not
    // run.
    EXPECT_FALSE(ScanTileDataItems(lookup, [&](const TTileDataView&) { ++seen; }));
    // The lookup was made while the folder was still empty, yet it has to find the file written
    // now.
    dir.WriteBytes("tiledata.mul", std::vector<std::uint8_t>(428032 + 1187));
    try {
        ScanTileDataItems(lookup, [&](const TTileDataView&) { ++seen; });
        ADD_FAILURE() << "scanned";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(),
                  "tiledata.mul is not a tiledata file of either layout (429219 bytes)");
    }
    // The size is checked before any piece is handed out, so a refused file leaves no partial
    // results with the caller.
    EXPECT_EQ(seen, 0);
}

TEST(MobTypes, ReadsBodyTypeAndFlagsPastCommentsAndBlankLines) {
    // Mixes the accepted line ends, \r\n, \n and a lone \r, with a last line that has none. Fields
    // may be split by tabs or runs of spaces, and the flags are hexadecimal without a prefix, so
    // 10000 means 0x10000; where they are left out they are 0.
    const std::string text = "# mobile types\r\n"
                             "\r\n"
                             "400\tHUMAN\t0\r\n"
                             "   1  MONSTER   10000 # with a comment\n"
                             "150 SEA_MONSTER\n"
                             "#  999 ANIMAL 0\n"
                             "204\tANIMAL\tff\r"
                             "987 EQUIPMENT 1";
    const auto lines = ParseMobTypes(text, "mobtypes.txt");
    // Stops here on a wrong count, because the loop below indexes the expected rows by the number
    // of lines read.
    ASSERT_EQ(lines.size(), 5u);
    const std::tuple<int, TMobType, std::uint32_t> expected[] = {{400, TMobType::Human, 0},
                                                                 {1, TMobType::Monster, 0x10000},
                                                                 {150, TMobType::SeaMonster, 0},
                                                                 {204, TMobType::Animal, 0xFF},
                                                                 {987, TMobType::Equipment, 1}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].Body, std::get<0>(expected[i])) << i;
        EXPECT_EQ(lines[i].Type, std::get<1>(expected[i])) << i;
        EXPECT_EQ(lines[i].Flags, std::get<2>(expected[i])) << i;
    }
}

TEST(MobTypes, RefusesALineItCannotReadNamingItsNumber) {
    const std::pair<const char*, const char*> rows[] = {
        {"# head\n\nx HUMAN 0\n", "mobtypes.txt line 3: 'x' is not a body"},
        {"65536 HUMAN 0\n", "mobtypes.txt line 1: '65536' is not a body"},
        {"400\n", "mobtypes.txt line 1: no type"},
        {"400 human 0\n", "mobtypes.txt line 1: unknown type 'human'"},
        {"400 HUMAN 0x10\n", "mobtypes.txt line 1: '0x10' is not a hexadecimal flag mask"},
    };
    for (const auto& [text, message] : rows) {
        try {
            ParseMobTypes(text, "mobtypes.txt");
            ADD_FAILURE() << text;
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), message);
        }
    }
}

TEST(MobTypes, WriterOutputReadsBack) {
    // A flag mask of 0x10000 shows that writer and reader agree on hexadecimal; read as decimal it
    // would come back as 10000.
    const std::vector<TMobTypeLine> lines = {{400, TMobType::Human, 0},
                                             {23, TMobType::Animal, 0x10000}};
    const auto read = ParseMobTypes(BuildMobTypes(lines), "mobtypes.txt");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].Body, 23);
    EXPECT_EQ(read[1].Type, TMobType::Animal);
    EXPECT_EQ(read[1].Flags, 0x10000u);
}

TEST(TileDataNames, PluralMarkupGivesTheSingularAndBlanksAreTrimmed) {
    // Text between two percent signs is plural/singular, and only the part after the slash is
    // kept: "kni%ves/fe%" gives "kni" + "fe". Without a slash the whole marked part is plural and
    // is dropped.
    const std::pair<const char*, const char*> rows[] = {
        {"candle%s%", "candle"},
        {"torch%es%", "torch"},
        {"kni%ves/fe%", "knife"},
        {"loa%ves/f% of bread", "loaf of bread"},
        {"bag%s% of reagent%s%", "bag of reagent"},
        {"pair%s% of boot%/s%", "pair of boots"}, // no plural text, singular "s"
        {" wand", "wand"},
        {"Obi ", "Obi"},
        {"\tcap%s%  ", "cap"},
        {"100% cotton", "100% cotton"}, // a lone '%' is kept
        {"%s%", ""},
        {"", ""},
    };
    for (const auto& [raw, shown] : rows)
        EXPECT_EQ(SingularName(raw), shown) << raw;
}
