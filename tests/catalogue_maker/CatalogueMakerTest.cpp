#include "CatalogueCommand.h"
#include "catalogue/Catalogue.h"
#include "core/base/Error.h"
#include "core/data/EntryLayout.h"
#include "core/data/PackedAnimEntries.h"
#include "fixture/TempDir.h"
#include "writers/AnimWriter.h"
#include "writers/MobTypesWriter.h"
#include "writers/PackedWriter.h"
#include "writers/TileDataWriter.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

using namespace pelmora;
using pelmora::fixture::TTempDir;

namespace {

// A game folder with the three files the maker reads; entries with data are set per test.
struct TFolder {
    TTempDir Dir;
    TTileData Tiles;
    std::vector<TMobTypeLine> MobTypes;
    bool WithMobTypes = true;
    TIndexedFileBuilder Anims;
    std::string Sub; // the data folder uo.cfg names, or empty: all in the game folder

    void Data(std::int32_t body, int entryInBlock = 0) {
        Anims.SetRaw(static_cast<std::int32_t>(entry::BodyBlock(body)) + entryInBlock, 0, 100);
    }
    void Write() {
        const std::string at = Sub.empty() ? Dir.Path() : Dir / Sub;
        if (!Sub.empty()) Dir.MakeDir(Sub);
        Dir.WriteText("uo.cfg", Sub.empty() ? "; settings\r\n" : "CdRomDataPath=" + Sub + "\r\n");
        WriteTileData(at + "/TileData.MUL", Tiles);
        if (WithMobTypes) WriteMobTypes(at + "/mobtypes.txt", MobTypes);
        WriteWholeFile(at + "/Anim.idx", Anims.IndexBytes(), "anim.idx");
    }
    int Run(std::vector<std::string> args, std::string* err = nullptr) {
        std::ostringstream out, errors;
        const int code = RunCatalogueCommand(args, out, errors);
        if (err) *err = errors.str();
        return code;
    }
    TCatalogue Made() {
        EXPECT_EQ(Run({"--game", Dir.Path()}), 0);
        TCatalogue catalogue;
        ParseCatalogue(ReadLines(Dir / "pelmora.dat"), catalogue);
        return catalogue;
    }
};

using TOffered = std::vector<std::tuple<std::string, std::int32_t, std::int32_t>>;

TOffered Offered(const TAnimationGroup& group) {
    TOffered offered;
    for (const auto& a : group.Animations)
        offered.emplace_back(a.Name, a.BaseIndex, a.Extra);
    return offered;
}

std::tuple<std::string, std::int32_t, std::int32_t> Line(const std::string& name, int body) {
    return {name, static_cast<std::int32_t>(entry::BodyBlock(body)), body};
}

} // namespace

namespace {
// An index built by hand: 12-byte records (int32 Start, int32 Length, int32 Info), little-endian;
// the records listed get Start 0 and Length 100, every other one Start -1 and Length 0.
//   record n at byte 12 * n: | Start | Length | Info |
std::vector<std::uint8_t> HandIndex(std::int64_t records, const std::set<std::int64_t>& withData) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(records) * 12, 0);
    for (std::int64_t n = 0; n < records; ++n) {
        std::uint8_t* record = bytes.data() + n * 12;
        const bool data = withData.count(n) != 0;
        const std::uint32_t start = data ? 0 : 0xFFFFFFFF, length = data ? 100 : 0;
        for (int b = 0; b < 4; ++b) {
            record[b] = static_cast<std::uint8_t>(start >> (8 * b));
            record[4 + b] = static_cast<std::uint8_t>(length >> (8 * b));
        }
    }
    return bytes;
}
} // namespace

TEST(CatalogueMaker, WritesTheActionsOfThePeoplesBlocksWithTheHorsesGaits) {
    TFolder f;
    f.Write();
    const TCatalogue c = f.Made();
    ASSERT_EQ(c.Actions.size(), 35u);
    for (int a = 0; a < 35; ++a) {
        EXPECT_EQ(c.Actions[a].Offset, a * 5) << a;
        const int mount = a == 23 ? 0 : a == 24 ? 5 : (a >= 25 && a <= 29) ? 10 : -1;
        EXPECT_EQ(c.Actions[a].MountOffset, mount) << a;
    }
    EXPECT_EQ(c.Actions[0].Name, "walk");
    EXPECT_EQ(c.Actions[32].Name, "bow (greeting)");
    EXPECT_EQ(c.Actions[34].Name, "fidget 3");
}

TEST(CatalogueMaker, OffersBodiesWithDataAndOneGroupPerWornLayerInDrawingOrder) {
    TFolder f;
    f.MobTypes = {{401, TMobType::Human, 0},
                  {400, TMobType::Human, 0},
                  {402, TMobType::Human, 0}, // no data
                  {405, TMobType::Human, 0},
                  {410, TMobType::Equipment, 0}};
    for (int body : {400, 401, 405, 410, 420, 421, 450, 460, 470})
        f.Data(body);
    f.Data(402, 5);  // a body needs its first entry
    f.Data(430, 40); // an item's body needs any entry of its block
    auto& items = f.Tiles.Items;
    items = {WearableTile("cloak", 20, 420),       WearableTile("\u00e9p\u00e9e", 1, 450),
             WearableTile("fancy cloak", 20, 420), // same body: the first name wins
             WearableTile("cloak", 20, 421),       // same name, another body
             WearableTile("shirt", 5, 430),        WearableTile("boots", 3, 440), // no data
             WearableTile("mount", 25, 470),       WearableTile(";odd, +name", 11, 460),
             WearableTile("no animation", 6, 0)};
    TItemTile plain;
    plain.Animation = 420; // not wearable
    plain.Name = "statue";
    items.push_back(plain);
    f.Tiles.Layout = TTileDataLayout::Narrow;
    f.Write();
    const TCatalogue c = f.Made();

    std::vector<std::string> groups;
    std::vector<std::optional<int>> layers;
    for (const auto& g : c.Groups) {
        groups.push_back(g.Name);
        layers.push_back(g.Layer);
        EXPECT_TRUE(g.ColorFile.empty()) << g.Name;
    }
    EXPECT_EQ(groups,
              (std::vector<std::string>{"Body", "Shirt", "Cloak", "Hair", "One-handed weapon"}));
    // Each group line carries its layer, the body's 0, so the view draws them in the game's
    // order for each facing.
    EXPECT_EQ(layers, (std::vector<std::optional<int>>{0, 5, 20, 11, 1}));
    const TStrings text = ReadLines(f.Dir / "pelmora.dat");
    EXPECT_NE(std::find(text.begin(), text.end(), "; Cloak, \"\", layer=20"), text.end());
    EXPECT_NE(std::find(text.begin(), text.end(), "; Body, \"\", layer=0"), text.end());
    EXPECT_EQ(Offered(c.Groups[0]),
              (TOffered{Line("Woman", 401), Line("Man", 400), Line("Body 405", 405)}));
    EXPECT_EQ(Offered(c.Groups[1]), (TOffered{Line("shirt", 430)}));
    EXPECT_EQ(Offered(c.Groups[2]), (TOffered{Line("cloak", 420), Line("cloak (421)", 421)}));
    EXPECT_EQ(Offered(c.Groups[3]), (TOffered{Line(";odd, +name", 460)}));
    // The game's single-byte names stay single-byte in the catalogue, as the viewer reads it.
    EXPECT_EQ(Offered(c.Groups[4]), (TOffered{Line("\xE9p\xE9"
                                                   "e",
                                                   450)}));
}

TEST(CatalogueMaker, WithoutMobTypesOffersTheKnownPeopleFoundInTheDataFolder) {
    TFolder f;
    f.WithMobTypes = false;
    f.Sub = "data";
    for (int body : {400, 403, 605, 608})
        f.Data(body);
    f.Write();
    const TCatalogue c = f.Made();
    ASSERT_FALSE(c.Groups.empty());
    EXPECT_EQ(Offered(c.Groups[0]), (TOffered{Line("Man", 400), Line("Female ghost", 403),
                                              Line("Elf man", 605), Line("Body 608", 608)}));
    const std::string text = f.Dir.ReadText("pelmora.dat");
    EXPECT_EQ(text.rfind("Generated by pelmora-catalogue from data/TileData.MUL and "
                         "data/Anim.idx.\r\n",
                         0),
              0u)
        << text.substr(0, 200);
}

TEST(CatalogueMaker, ReplacesAnExistingFileOnlyWithForce) {
    TFolder f;
    f.WithMobTypes = false;
    f.Data(400);
    f.Write();
    const std::string target = f.Dir / "out.dat";
    f.Dir.WriteText("out.dat", "mine\r\n");
    std::string err;
    EXPECT_EQ(f.Run({"--game", f.Dir.Path(), "-o", target}, &err), 1);
    EXPECT_EQ(err, "pelmora-catalogue: " + target +
                       " already exists; run again with --force to replace it\n");
    EXPECT_EQ(f.Dir.ReadText("out.dat"), "mine\r\n");
    EXPECT_EQ(f.Run({"--force", "--game", f.Dir.Path(), "-o", target}), 0);
    TCatalogue c;
    ParseCatalogue(ReadLines(target), c);
    EXPECT_EQ(Offered(c.Groups.at(0)), (TOffered{Line("Man", 400)}));
}

TEST(CatalogueMaker, ExitCodesForUsageAndMissingFiles) {
    TFolder f;
    const std::pair<std::vector<std::string>, int> rows[] = {
        {{"--bogus"}, 2}, {{"--game"}, 2}, {{"-o"}, 2}, {{"--help"}, 0}};
    for (const auto& [args, code] : rows)
        EXPECT_EQ(f.Run(args), code) << args[0];
    std::string err;
    EXPECT_EQ(f.Run({"--game", f.Dir.Path()}, &err), 1);
    EXPECT_EQ(err, "pelmora-catalogue: tiledata.mul not found.\n");
    EXPECT_FALSE(f.Dir.Exists("pelmora.dat"));
}

TEST(CatalogueMaker, OffersConvertedAndPackedBodiesFromTheirOwnFiles) {
    TFolder f;
    f.MobTypes = {{400, TMobType::Human, 0},  // anim.mul
                  {666, TMobType::Human, 0},  // converted to anim2's body 420 (its last line)
                  {667, TMobType::Human, 0},  // only in the packed frames
                  {694, TMobType::Human, 0},  // converted to a block before anim4's: anim.mul
                  {695, TMobType::Human, 0}}; // converted to a file the folder does not have
    f.Data(400);
    f.Data(694);
    f.Tiles.Items = {WearableTile("gargish robe", 22, 700), WearableTile("wings", 20, 701),
                     WearableTile("gargish kilt", 23, 702)}; // no data anywhere
    f.Write();
    TIndexedFileBuilder anim2, anim4;
    // People's blocks in anim2 lie where they lie in anim.mul: 35000 + (n - 400) * 175.
    anim2.SetRaw(35000 + 20 * 175, 0, 100);
    anim2.SetRaw(35000 + 21 * 175 + 7, 0, 100);
    anim4.SetRaw(0, 0, 100);
    WriteWholeFile(f.Dir / "anim2.idx", anim2.IndexBytes(), "anim2.idx");
    WriteWholeFile(f.Dir / "anim4.idx", anim4.IndexBytes(), "anim4.idx");
    f.Dir.WriteText("Bodyconv.def", "# converted bodies\n"
                                    "666 7 -1 -1 -1\n"
                                    "666 420 -1 -1 -1\n"
                                    "694 -1 -1 3 -1 9\n"
                                    "695 -1 -1 -1 5\n"
                                    "700 421 -1 -1 -1\n");
    TPackedFileBuilder frames;
    frames.Add(PackedActionName(667, 0), {1, 2, 3}, TPackedStore::Zlib);
    frames.Add(PackedActionName(701, 12), {1, 2, 3}, TPackedStore::ZlibBwt);
    frames.Write(f.Dir / "AnimationFrame3.uop");

    const TCatalogue c = f.Made();
    ASSERT_EQ(c.Groups.size(), 3u);
    const auto files = [](const TAnimationGroup& g) {
        std::vector<std::pair<std::int32_t, TAnimFile>> out;
        for (const auto& a : g.Animations)
            out.emplace_back(a.BaseIndex, a.File);
        return out;
    };
    using TFiles = std::vector<std::pair<std::int32_t, TAnimFile>>;
    EXPECT_EQ(Offered(c.Groups[0]), (TOffered{Line("Man", 400),
                                              {"Gargoyle man", 38500, 666},
                                              {"Gargoyle woman", 667000, 667},
                                              Line("Body 694", 694)}));
    EXPECT_EQ(files(c.Groups[0]), (TFiles{{35000, TAnimFile::Anim},
                                          {38500, TAnimFile::Anim2},
                                          {667000, TAnimFile::Packed},
                                          {entry::BodyBlock(694), TAnimFile::Anim}}));
    EXPECT_EQ(c.Groups[1].Name, "Robe");
    EXPECT_EQ(files(c.Groups[1]), (TFiles{{38675, TAnimFile::Anim2}}));
    EXPECT_EQ(c.Groups[2].Name, "Cloak");
    EXPECT_EQ(files(c.Groups[2]), (TFiles{{701000, TAnimFile::Packed}}));

    const std::string text = f.Dir.ReadText("pelmora.dat");
    EXPECT_NE(text.find("\"Gargoyle man\",38500,666,anim2\r\n"), std::string::npos);
    EXPECT_NE(text.find("wings,701000,701,uop\r\n"), std::string::npos);
    EXPECT_NE(text.find("Man,35000,400\r\n"), std::string::npos);
    EXPECT_NE(text.find("Anim.idx, anim2.idx, anim4.idx, Bodyconv.def and AnimationFrame3.uop."),
              std::string::npos);
}

TEST(CatalogueMaker, OffersBodyDefBodiesDrawnAsTheirFirstAlternativeWithData) {
    TFolder f;
    f.MobTypes = {{401, TMobType::Human, 0}, {990, TMobType::Human, 0}};
    f.Data(401);
    f.Data(990);
    f.Data(10); // a monster
    f.Write();
    f.Dir.WriteText("body.def", "999 {1200, 401} 2\n" // 1200 has no data
                                "998 {10} 0\n"        // a monster: not a person
                                "990 {401} 0\n"       // has data of its own
                                "997 {1201} 0\n");    // no alternative has data
    const TCatalogue c = f.Made();
    EXPECT_EQ(Offered(c.Groups.at(0)),
              (TOffered{Line("Woman", 401), Line("Body 990", 990), {"Body 999", 35175, 999}}));
}

TEST(CatalogueMaker, NamesAreSingularTrimmedFoundPastEmptyOnesAndUniqueInTheirGroup) {
    TFolder f;
    f.WithMobTypes = false;
    for (int body : {400, 412, 413, 414, 415, 416})
        f.Data(body);
    f.Tiles.Items = {WearableTile("cap%s%", 6, 412),
                     WearableTile("Cap (412)", 6, 413), // the name the maker gives a second cap
                     WearableTile("cap", 6, 412),       // same body: not offered twice
                     WearableTile("cap", 6, 414),
                     WearableTile("", 20, 415),              // no name yet ...
                     WearableTile(" elven cloak ", 20, 415), // ... its later item has one
                     WearableTile("torch%es%", 1, 416)};
    f.Write();
    const TCatalogue c = f.Made();
    ASSERT_EQ(c.Groups.size(), 4u);
    EXPECT_EQ(Offered(c.Groups[1]), (TOffered{Line("elven cloak", 415)}));
    EXPECT_EQ(Offered(c.Groups[2]),
              (TOffered{Line("cap", 412), Line("Cap (412)", 413), Line("cap (414)", 414)}));
    EXPECT_EQ(Offered(c.Groups[3]), (TOffered{Line("torch", 416)}));
    // A name with the body's number already taken by an item so named.
    TFolder g;
    g.WithMobTypes = false;
    for (int body : {400, 412, 413, 414})
        g.Data(body);
    g.Tiles.Items = {WearableTile("Cap (413)", 6, 414), WearableTile("Cap", 6, 412),
                     WearableTile("Cap", 6, 413)};
    g.Write();
    const TCatalogue d = g.Made();
    std::set<std::string> names;
    for (const auto& a : d.Groups.at(1).Animations)
        EXPECT_TRUE(names.insert(a.Name).second) << a.Name;
}

TEST(CatalogueMaker, TellsDamagedFilesAndStillWritesWhatIsReadable) {
    TFolder f;
    f.WithMobTypes = false;
    f.Data(400);
    f.Write();
    f.Dir.WriteText("anim.mul", "134 bytes or so");
    f.Dir.WriteText("AnimationFrame2.uop", "MYP"); // not a container
    const auto anim2 = HandIndex(2, {1});
    WriteWholeFile(f.Dir / "anim2.idx", anim2, "anim2.idx");
    f.Dir.WriteText("anim2.mul", "");
    std::string err;
    EXPECT_EQ(f.Run({"--game", f.Dir.Path()}, &err), 0) << err;
    EXPECT_EQ(err, "pelmora-catalogue: anim.mul is damaged: 15 bytes where its index expects 100\n"
                   "pelmora-catalogue: anim2.mul is damaged: 0 bytes where its index expects 100\n"
                   "pelmora-catalogue: not used: AnimationFrame2.uop is not a packed container "
                   "(too short)\n");
    TCatalogue c;
    ParseCatalogue(ReadLines(f.Dir / "pelmora.dat"), c);
    EXPECT_EQ(Offered(c.Groups.at(0)), (TOffered{Line("Man", 400)}));
}

TEST(CatalogueMaker, FindsBodiesByTheLayoutOfTheirTypeInEveryFile) {
    // anim2 as a real client has it: body 987 (HUMAN) converted to 420 holds a whole people's
    // block at 35000 + 20 * 175; the numbering by range (22000 + 220 * 65 = 36300) lands in the
    // block of another body. Body 55 is an ANIMAL whose flag 0x20 lays it out as a monster.
    TBodyFiles files(TAnimBlocks(HandIndex(23000, {55 * 110 + 3, 22000 + 6 * 65 + 1})));
    files.AddIndexed(TAnimFile::Anim2, TAnimBlocks(HandIndex(38675, {36300, 38500, 38674})));
    files.SetBodyConv(TBodyConv::Parse("987 420 -1 -1 -1\n"));
    files.SetTypes(TBodyTypes(
        {{987, TMobType::Human, 0}, {55, TMobType::Animal, 0x20}, {206, TMobType::Animal, 0x20}}));
    using TNeed = TBodyFiles::TNeed;
    const auto first = files.Locate(987, TNeed::FirstEntry);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->File, TAnimFile::Anim2);
    EXPECT_EQ(first->First, 38500);
    EXPECT_EQ(first->Actions, 35);
    ASSERT_TRUE(files.Locate(55, TNeed::AnyEntry));
    EXPECT_EQ(files.Locate(55, TNeed::AnyEntry)->First, 55 * 110);
    EXPECT_FALSE(files.Locate(55, TNeed::FirstEntry)); // its walk has no data
    // 206 as a monster (22 actions at 206 * 110) has none; its animal block's data is not its.
    EXPECT_FALSE(files.Locate(206, TNeed::AnyEntry));
}

TEST(CatalogueMaker, AnIndexReadAPieceAtATimeIsTheIndexReadWhole) {
    // Past two of the reader's pieces, a trailing part of a record ignored; a record with data
    // at each piece's edges and a negative Start that reaches nothing.
    TTempDir dir;
    const std::int64_t records = 2 * 16384 + 5;
    auto bytes = HandIndex(records, {0, 16383, 16384, 32767, 32768, records - 1});
    bytes[12 * 100 + 4] = 1; // Length 1 with Start 0: has data, reaches 1
    for (int b = 0; b < 4; ++b)
        bytes[12 * 100 + b] = 0;
    bytes[12 * 200 + 4] = 7; // Length 7 with Start -1: has data, reaches nothing
    for (int b = 0; b < 4; ++b)
        bytes[12 * 200 + b] = 0xFF;
    bytes.insert(bytes.end(), {1, 2, 3, 4, 5, 6, 7});
    WriteWholeFile(dir / "anim.idx", bytes, "anim.idx");
    const TAnimBlocks whole(bytes), read = TAnimBlocks::Read(dir / "anim.idx", "anim.idx");
    EXPECT_EQ(read.Count(), records);
    EXPECT_EQ(read.Reach(), whole.Reach());
    EXPECT_EQ(read.Reach(), 100);
    for (std::int64_t n = -1; n <= records; ++n)
        ASSERT_EQ(read.HasData(n), whole.HasData(n)) << n;
    EXPECT_TRUE(read.HasData(200));
    EXPECT_TRUE(read.RangeHasData(16380, 4));
    EXPECT_FALSE(read.RangeHasData(16385, 100));
    try {
        TAnimBlocks::Read(dir / "missing.idx", "missing.idx");
        ADD_FAILURE() << "no failure";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Cannot open file missing.idx");
    }
}
