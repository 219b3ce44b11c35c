#include "RenderFixture.h"
#include "catalogue/ColorLists.h"
#include "writers/TileDataWriter.h"

#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {

// Another catalogue in a folder of its own, with a colour file beside it; the game folder has a
// colour file of the same name with other colours, which must not be read. One name holds a
// tab; the second animation's third field is 0, so its body is the block its first entry
// starts (220: body 2).
const char* const kMonsters = "+\r\n"
                              "Walk,0,-1\r\n"
                              "+\r\n"
                              "; Beasts, beast.txt\r\n"
                              "Wyrm,300,59\r\n"
                              "Ettin,220,0\r\n"
                              "; Odd,\"\"\r\n"
                              "\"Caf\xE9\tx\",400,0,anim2\r\n";

struct TCatalogueFixture : TRenderFixture {
    TCatalogueFixture() {
        Game.Dir().MakeDir("cats");
        Game.Dir().WriteText("cats/monsters.dat", kMonsters);
        Game.Dir().WriteText("cats/beast.txt", "beasts\r\n(0,0,255)\r\n");
        Game.Dir().WriteText("beast.txt", "not these\r\n(1,2,3)\r\n");
        Game.Write();
    }
    std::string Monsters() const { return *this / "cats/monsters.dat"; }
};

// Items 0x10 (worn) and 0x25 (not worn) show body 59, item 0x30 body 2, item 0x11 none.
void WriteItems(const TGameFolder& game) {
    TTileData table;
    table.Items.resize(64);
    table.Items[0x10] = WearableTile("wyrm cloak", 20, 59);
    table.Items[0x25].Animation = 59;
    table.Items[0x30] = WearableTile("ettin hat", 6, 2);
    table.Items[0x11] = WearableTile("nothing", 6, 0);
    WriteTileData(game.Dir() / "tiledata.mul", table);
}

} // namespace

// The catalogue comes from the file given, its colour files from beside it, and all of them
// join the files no output may replace.
TEST(CatalogueFile, ReadFromItsFileWithItsColourFilesBesideIt) {
    TCatalogueFixture f;
    TCatalogue catalogue;
    LoadCatalogueFile(catalogue, f.Monsters());
    ASSERT_EQ(catalogue.Groups.size(), 2u);
    EXPECT_EQ(catalogue.Groups[0].Colors, TStrings{std::to_string(RGBColor(0, 0, 255))});
    EXPECT_EQ(catalogue.Groups[1].Colors, DefaultColors());
    EXPECT_EQ(CatalogueFileSet(catalogue, f.Monsters()).Size(), 2u);
    EXPECT_EQ(CatalogueFolder("monsters.dat"), "");
    EXPECT_EQ(CatalogueFolder("/monsters.dat"), "/");
    EXPECT_EQ(CatalogueFolder("a/b/monsters.dat"), "a/b");

    const TRunResult batch = RunRender({"--game", f.Path(), "--catalogue", f.Monsters(),
                                        "--each-animation", "Beasts", "-o", f / "m.png"});
    ASSERT_EQ(batch.Code, 0) << batch.Err;
    EXPECT_TRUE(f.Game.Dir().Exists("m_Wyrm.png"));
    EXPECT_FALSE(f.Game.Dir().Exists("m_Ettin.png")) << "220 has no entry";
    EXPECT_NE(batch.Err.find("1 files written"), std::string::npos) << batch.Err;

    for (const char* kept : {"cats/monsters.dat", "cats/beast.txt"}) {
        const std::string before = f.Game.Dir().ReadText(kept);
        const TRunResult r =
            RunRender({"--game", f.Path(), "--catalogue", f.Monsters(), "-o", f / kept + ".png"});
        ASSERT_EQ(r.Code, 0) << r.Err;
        const TRunResult over =
            RunRender({"--game", f.Path(), "--catalogue", f.Monsters(), "--each-animation", "0",
                       "-o", f / "m.png", "--json", f / kept});
        EXPECT_EQ(over.Code, 1) << kept;
        EXPECT_NE(over.Err.find("Cannot create file"), std::string::npos) << over.Err;
        EXPECT_EQ(f.Game.Dir().ReadText(kept), before) << kept;
    }

    const TRunResult missing =
        RunRender({"--game", f.Path(), "--catalogue", f / "none.dat", "--list-actions"});
    EXPECT_EQ(missing.Code, 1);
    EXPECT_NE(missing.Err.find("Cannot open file " + f / "none.dat"), std::string::npos)
        << missing.Err;
}

// One line per animation, eight tab-parted fields; the item ids from the folder's tiledata.mul.
TEST(CatalogueFile, ListAnimationsWithFileBodyAndItemIds) {
    TCatalogueFixture f;
    const std::string withoutIds = "0\tBeasts\t0\tWyrm\tanim\t300\t59\t\n"
                                   "0\tBeasts\t1\tEttin\tanim\t220\t2\t\n"
                                   "1\tOdd\t0\tCaf\xC3\xA9 x\tanim2\t400\t0\t\n";
    const TRunResult bare =
        RunRender({"--game", f.Path(), "--catalogue", f.Monsters(), "--list-animations"});
    ASSERT_EQ(bare.Code, 0) << bare.Err;
    EXPECT_EQ(bare.Out, withoutIds);
    EXPECT_EQ(bare.Err, "pelmora-render: tiledata.mul not found: no item ids listed\n");

    WriteItems(f.Game);
    const TRunResult listed =
        RunRender({"--game", f.Path(), "--catalogue", f.Monsters(), "--list-animations"});
    ASSERT_EQ(listed.Code, 0) << listed.Err;
    EXPECT_EQ(listed.Out, "0\tBeasts\t0\tWyrm\tanim\t300\t59\t0x0010 0x0025\n"
                          "0\tBeasts\t1\tEttin\tanim\t220\t2\t0x0030\n"
                          "1\tOdd\t0\tCaf\xC3\xA9 x\tanim2\t400\t0\t\n");
    EXPECT_EQ(listed.Err, "");

    // The game folder's own catalogue by default; a damaged table leaves the ids out.
    f.Game.Dir().WriteText("tiledata.mul", "short");
    const TRunResult own = RunRender({"--game", f.Path(), "--list-animations"});
    ASSERT_EQ(own.Code, 0) << own.Err;
    EXPECT_EQ(own.Out.rfind("0\tBody\t0\tBody one\tanim\t100\t0\t\n", 0), 0u) << own.Out;
    EXPECT_NE(own.Err.find("tiledata.mul is not a tiledata file of either layout (5 bytes): no "
                           "item ids listed"),
              std::string::npos)
        << own.Err;
}
