/*
 * Runs the catalogue command in-process on small game folders built in temporary directories, then
 * checks its exit code, its printed text and the .dat files it leaves. TCreatureFolder lays out a
 * shared set of bodies; Read and Lines turn a written catalogue into tuples and At builds the
 * expected ones, so one comparison covers names, first entries, body numbers, files and order. The
 * game files have to be in place before RunCommand, and a second run over the same output needs
 * --force or another kind, because an existing catalogue is refused. One test goes further and
 * renders the made lines, so it stores real frames instead of bare index entries.
 */
#include "CatalogueCommand.h"
#include "catalogue/Catalogue.h"
#include "catalogue/Selection.h"
#include "compose/View.h"
#include "core/data/BodyLayout.h"
#include "core/data/UOData.h"
#include "fixture/GameFolder.h"
#include "fixture/TempDir.h"
#include "writers/AnimWriter.h"
#include "writers/MobTypesWriter.h"
#include "writers/PackedAnimWriter.h"
#include "writers/PackedWriter.h"
#include "writers/TileDataWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

using namespace pelmora;
using pelmora::fixture::TTempDir;

namespace {

// Returns the exit code and hands back what was printed. The streams are new for each call and the
// strings are assigned, not appended to, so a string reused for a second run holds that run's text
// alone. A null pointer drops the text.
int RunCommand(std::vector<std::string> args, std::string* out = nullptr,
               std::string* err = nullptr) {
    std::ostringstream o, e;
    const int code = RunCatalogueCommand(args, o, e);
    if (out) *out = o.str();
    if (err) *err = e.str();
    return code;
}

// A game folder with a body of every layout and kind the maker tells apart:
//   anim.mul:  10 MONSTER (High), 60 unlisted (a monster by its number), 150 SEA_MONSTER, 210
//              ANIMAL (Low; a mount item rides it), 250 unlisted (an animal by its number; an
//              unwearable mount item rides it), 400
//              HUMAN, 900 MONSTER with flag 0x400 (the people's layout), 11 MONSTER without data,
//              30 EQUIPMENT, 120 unlisted but worn by a cloak;
//   anim2.mul: 1100 MONSTER converted by bodyconv.def to anim2's body 20 (High, at 2200);
//   Body.def:  3000 drawn as 10 (a monster), 3001 as 210 (its first alternative has no data),
//              3002 as 400 (a person).
struct TCreatureFolder {
    TTempDir Dir;
    TIndexedFileBuilder Anims, Anim2;

    // Marks one entry of the body's block as present, with offset 0 and length 100. The fixture
    // writes the .idx files without any .mul, so a body counts as having data by its index entry
    // alone.
    void Data(TIndexedFileBuilder& index, TBodyLayout layout, std::int32_t body, int entry = 0) {
        index.SetRaw(static_cast<std::int32_t>(LayoutBlock(layout, body)) + entry, 0, 100);
    }

    TCreatureFolder() {
        Data(Anims, TBodyLayout::High, 10);
        // Entry 7 of the block is 60 * 110 + 7 = 6607; the block's first entry stays empty, so a
        // check of that entry alone would miss this body.
        Data(Anims, TBodyLayout::High, 60, 7); // any entry of its block will do
        Data(Anims, TBodyLayout::Sea, 150);
        Data(Anims, TBodyLayout::Low, 210);
        Data(Anims, TBodyLayout::Low, 250);
        Data(Anims, TBodyLayout::People, 400);
        Data(Anims, TBodyLayout::People, 900);
        Data(Anims, TBodyLayout::High, 30); // not its block: equipment is laid out as people
        Data(Anims, TBodyLayout::High, 120);
        Data(Anim2, TBodyLayout::High, 20);
        Dir.WriteText("uo.cfg", "; settings\r\n");
        TTileData tiles;
        // Two mount tiles share body 210 and the first has no name, so the catalogue has to pass
        // it over and take "llama%s%", shown as "llama" once the plural mark is gone.
        tiles.Items = {WearableTile("cloak", 20, 120), WearableTile("", 25, 210),
                       WearableTile("llama%s%", 25, 210), WearableTile("pony", 25, 250)};
        // The game asks only which layer a mount is on, not whether it is wearable.
        tiles.Items.back().Flags = 0;
        WriteTileData(Dir / "tiledata.mul", tiles);
        // Bodies 60, 120 and 250 are left out on purpose: their kind has to come from their number
        // or from the item that uses them. Body 11 is the reverse, listed here but without an
        // index entry.
        WriteMobTypes(Dir / "mobtypes.txt", {{10, TMobType::Monster, 0},
                                             {11, TMobType::Monster, 0},
                                             {30, TMobType::Equipment, 0},
                                             {150, TMobType::SeaMonster, 0},
                                             {210, TMobType::Animal, 0},
                                             {400, TMobType::Human, 0},
                                             {900, TMobType::Monster, 0x400},
                                             {1100, TMobType::Monster, 0}});
        WriteWholeFile(Dir / "anim.idx", Anims.IndexBytes(), "anim.idx");
        WriteWholeFile(Dir / "anim2.idx", Anim2.IndexBytes(), "anim2.idx");
        // The first column after the body is its number in anim2; -1 means no conversion for the
        // other files.
        Dir.WriteText("bodyconv.def", "1100 20 -1 -1 -1\n");
        // In the 3001 line the alternatives are tried in order: 2999 has no data, so 210 is drawn.
        Dir.WriteText("Body.def", "3000 {10} 0\n3001 {2999, 210} 5\n3002 {400} 0\n");
    }

    TCatalogue Read(const std::string& file) const {
        TCatalogue catalogue;
        ParseCatalogue(ReadLines(Dir / file), catalogue);
        return catalogue;
    }
};

// name, first entry, body, file
using TLine = std::tuple<std::string, std::int32_t, std::int32_t, TAnimFile>;

// Extra carries the body number the line is offered as, which differs from the body whose block
// BaseIndex points at when Body.def or bodyconv.def redirects it.
std::vector<TLine> Lines(const TAnimationGroup& group) {
    std::vector<TLine> lines;
    for (const auto& a : group.Animations)
        lines.emplace_back(a.Name, a.BaseIndex, a.Extra, a.File);
    return lines;
}

// Builds the expected tuple: the first entry comes from the body that is drawn, the third field
// from the body that is shown. At("Body 1100", High, 20, 1100, Anim2) gives first entry 20 * 110 =
// 2200 and body 1100. A negative shown means both are the same.
TLine At(const std::string& name, TBodyLayout layout, std::int32_t body, std::int32_t shown = -1,
         TAnimFile file = TAnimFile::Anim) {
    return {name, static_cast<std::int32_t>(LayoutBlock(layout, body)), shown < 0 ? body : shown,
            file};
}

} // namespace

TEST(CreatureCatalogues, EveryBodyWithDataIsOfferedOnceInTheCatalogueOfItsLayout) {
    const TCreatureFolder f;
    std::string out;
    ASSERT_EQ(RunCommand({"--game", f.Dir.Path()}, &out), 0);
    // Without --kind all four catalogues are written, in this order. The 4 animations of
    // pelmora.dat are the three bodies of its first group and the cloak of its second.
    EXPECT_EQ(out, "Wrote " + (f.Dir / "pelmora.dat") + ": 35 actions, 2 groups, 4 animations\n" +
                       "Wrote " + (f.Dir / "monsters.dat") +
                       ": 22 actions, 1 groups, 4 animations\n" + "Wrote " +
                       (f.Dir / "animals.dat") + ": 13 actions, 1 groups, 3 animations\n" +
                       "Wrote " + (f.Dir / "sea.dat") + ": 13 actions, 1 groups, 1 animations\n");
    using L = TBodyLayout;
    const TCatalogue people = f.Read("pelmora.dat"), monsters = f.Read("monsters.dat"),
                     animals = f.Read("animals.dat"), sea = f.Read("sea.dat");
    // Body 900 is listed as a MONSTER, yet its flag 0x400 brings it here with a block of the
    // people's layout. Body 3002 keeps its own number but points at the block of 400.
    EXPECT_EQ(Lines(people.Groups.at(0)),
              (std::vector<TLine>{At("Man", L::People, 400), At("Body 900", L::People, 900),
                                  At("Body 3002", L::People, 400, 3002)}));
    EXPECT_EQ(people.Groups.at(1).Name, "Cloak");
    // The exact list also proves absences: 11 has no data, 30 is equipment and 120 is worn by the
    // cloak, so none is a monster although 30 and 120 have entries in High blocks.
    EXPECT_EQ(Lines(monsters.Groups.at(0)),
              (std::vector<TLine>{At("Body 10", L::High, 10), At("Body 60", L::High, 60),
                                  At("Body 1100", L::High, 20, 1100, TAnimFile::Anim2),
                                  At("Body 3000", L::High, 10, 3000)}));
    // The pony names body 250 even though its tile flags are 0. Body 3001 is drawn from 210's
    // block but does not take the llama's name.
    EXPECT_EQ(
        Lines(animals.Groups.at(0)),
        (std::vector<TLine>{At("Body 210 (llama)", L::Low, 210), At("Body 250 (pony)", L::Low, 250),
                            At("Body 3001", L::Low, 210, 3001)}));
    EXPECT_EQ(Lines(sea.Groups.at(0)), (std::vector<TLine>{At("Body 150", L::Sea, 150)}));

    // Actions as each layout numbers them, five entries apart, riding nothing.
    const std::map<std::string, std::pair<const TCatalogue*, std::vector<std::string>>> actions = {
        {"monsters",
         {&monsters, {"walk",     "stand",    "die 1",    "die 2",         "attack 1",   "attack 2",
                      "attack 3", "attack 4", "attack 5", "attack 6",      "get hit",    "pillage",
                      "stomp",    "cast 1",   "cast 2",   "block right",   "block left", "idle",
                      "fidget",   "fly",      "take off", "get hit in air"}}},
        {"animals",
         {&animals,
          {"walk", "run", "stand", "eat", "alert", "attack 1", "attack 2", "get hit", "die 1",
           "idle", "fidget", "lie down", "die 2"}}},
        {"sea", {&sea, {}}}};
    for (const auto& [kind, row] : actions) {
        // The empty list of the sea row stands for the animals' names, as both layouts have the
        // same 13 actions.
        const auto& names = row.second.empty() ? actions.at("animals").second : row.second;
        // Stops the test on a wrong count, since the loop below indexes Actions by the length of
        // names.
        ASSERT_EQ(row.first->Actions.size(), names.size()) << kind;
        for (std::size_t a = 0; a < names.size(); ++a) {
            EXPECT_EQ(row.first->Actions[a].Name, names[a]) << kind;
            // The last monster action, number 21, starts at 105, and its five facings end the
            // block of 110 entries.
            EXPECT_EQ(row.first->Actions[a].Offset, static_cast<std::int32_t>(a) * 5) << kind;
            EXPECT_EQ(row.first->Actions[a].MountOffset, -1) << kind;
        }
    }
    // Checks the raw text as well, because the parsed form would not show the line ending or how
    // the file is spelled.
    const std::string text = f.Dir.ReadText("monsters.dat");
    EXPECT_NE(text.find("\"Body 1100\",2200,1100,anim2\r\n"), std::string::npos);
}

// Each row passes the same -o path, whose file name fits the people alone; the other kinds have to
// land in that folder under their own names.
TEST(CreatureCatalogues, KindChoosesWhatIsWrittenBesideTheOutput) {
    // Code 2 is the answer to a bad argument, unlike the 1 of a run that could not write its
    // catalogue. Out is compared as a prefix, so an empty one accepts whatever was printed.
    struct TRow {
        const char* Name;
        std::vector<std::string> Args;
        int Code;
        std::vector<std::string> Written;
        std::string Out; // its start
    };
    const TRow rows[] = {
        {"people", {"--kind", "people"}, 0, {"pelmora.dat"}, "Wrote "},
        {"monsters", {"--kind=monsters"}, 0, {"monsters.dat"}, "Wrote "},
        {"animals", {"--kind", "animals"}, 0, {"animals.dat"}, "Wrote "},
        {"sea", {"--kind", "sea"}, 0, {"sea.dat"}, "Wrote "},
        {"all",
         {"--kind", "all"},
         0,
         {"animals.dat", "monsters.dat", "pelmora.dat", "sea.dat"},
         ""},
        {"unknown", {"--kind", "dragons"}, 2, {}, ""},
    };
    for (const TRow& row : rows) {
        // Both folders are made anew for each row, so files from an earlier row can neither block
        // this run nor be counted as its output.
        const TCreatureFolder f;
        TTempDir out;
        std::vector<std::string> args = {"--game", f.Dir.Path(), "-o", out / "pelmora.dat"};
        args.insert(args.end(), row.Args.begin(), row.Args.end());
        std::string printed, err;
        EXPECT_EQ(RunCommand(args, &printed, &err), row.Code) << row.Name << err;
        std::vector<std::string> written;
        // Looks for all four names, so a catalogue that was not asked for fails the row too. The
        // names are in alphabetical order, and Written has to list them the same way.
        for (const char* name : {"animals.dat", "monsters.dat", "pelmora.dat", "sea.dat"})
            if (out.Exists(name)) written.push_back(name);
        EXPECT_EQ(written, row.Written) << row.Name;
        // rfind with position 0 can match only at the start of the text, which makes it a prefix
        // test.
        EXPECT_EQ(printed.rfind(row.Out, 0), 0u) << row.Name << printed;
        if (row.Code == 2)
            EXPECT_EQ(err, "pelmora-catalogue: --kind: dragons is not people, monsters, animals, "
                           "sea or all (see pelmora-catalogue --help)\n");
    }
}

TEST(CreatureCatalogues, AKindWithoutBodiesIsNotWrittenAndFailsOnlyWhenAskedFor) {
    TTempDir dir;
    dir.WriteText("uo.cfg", "; settings\r\n");
    WriteTileData(dir / "tiledata.mul", {});
    TIndexedFileBuilder anims;
    // Body 400 is the one body with data, so the monsters, animals and sea have nothing to offer.
    anims.SetRaw(static_cast<std::int32_t>(LayoutBlock(TBodyLayout::People, 400)), 0, 100);
    WriteWholeFile(dir / "anim.idx", anims.IndexBytes(), "anim.idx");
    std::string out;
    // When no kind is named, an empty one is passed over in silence and the run still succeeds.
    ASSERT_EQ(RunCommand({"--game", dir.Path()}, &out), 0);
    EXPECT_EQ(out, "Wrote " + (dir / "pelmora.dat") + ": 35 actions, 1 groups, 1 animations\n");
    std::string err;
    // The same lack is an error once the kind is named. The pelmora.dat of the first run does not
    // get in the way, as this run would not write it.
    ASSERT_EQ(RunCommand({"--game", dir.Path(), "--kind", "sea"}, &out, &err), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "pelmora-catalogue: No sea in the game's files: " + (dir / "sea.dat") +
                       " not written\n");
    EXPECT_FALSE(dir.Exists("sea.dat"));
    EXPECT_FALSE(dir.Exists("monsters.dat"));
}

TEST(CreatureCatalogues, AnExistingCreatureCatalogueIsReplacedOnlyWithForce) {
    const TCreatureFolder f;
    f.Dir.WriteText("animals.dat", "mine\r\n");
    std::string err;
    EXPECT_EQ(RunCommand({"--game", f.Dir.Path()}, nullptr, &err), 1);
    EXPECT_EQ(err, "pelmora-catalogue: " + (f.Dir / "animals.dat") +
                       " already exists; run again with --force to replace it\n");
    // pelmora.dat is reported first in a full run, so its absence shows that the existing files
    // are looked for before anything is written, and a refused run leaves no partial set.
    EXPECT_FALSE(f.Dir.Exists("pelmora.dat"));
    // Only the catalogues about to be written count as obstacles: animals.dat still exists, but
    // this run does not touch it. It leaves a monsters.dat, which the --force run then has to
    // replace along with animals.dat.
    EXPECT_EQ(RunCommand({"--game", f.Dir.Path(), "--kind", "monsters"}), 0);
    EXPECT_EQ(RunCommand({"--game", f.Dir.Path(), "--force"}), 0);
    EXPECT_NE(f.Dir.ReadText("animals.dat"), "mine\r\n");
}

namespace {

// Action a, facing s of a creature: a frame whose size and colours tell both apart.
std::vector<std::uint8_t> CreatureEntry(int action, int step) {
    TAnimEntryData entry;
    entry.Palette = fixture::TestPalette();
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(3 + action % 7),
                                       std::vector<int>(static_cast<std::size_t>(4 + step)));
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            rows[y][x] = 40 + (action * 5 + step + static_cast<int>(x + y)) % 200;
    entry.Frames.push_back(FrameFromIndexes(rows, 1 + action % 3));
    return BuildAnimEntry(entry);
}

} // namespace

TEST(CreatureCatalogues, TheViewDrawsAMadeCreatureLineAsItsLayoutPlacesItsActions) {
    // Monster 10 in anim.mul and monster 1100 converted to anim2's body 20, every action and
    // facing a frame of its own; the view of each action, drawn from the made monsters.dat,
    // equals the same entries drawn from a line set by hand at the High layout's block.
    fixture::TGameFolder game;
    TIndexedFileBuilder anim2;
    const auto block = [](std::int32_t body) {
        return static_cast<std::int32_t>(LayoutBlock(TBodyLayout::High, body));
    };
    // 22 actions of 5 facings fill all 110 entries of a High block.
    for (int action = 0; action < 22; ++action)
        for (int step = 0; step < 5; ++step) {
            game.Anims.SetEntry(block(10) + action * 5 + step, CreatureEntry(action, step));
            // The actions are stored in reverse, so body 1100 has a different frame from body 10
            // for each action and a line drawn from the wrong body cannot pass.
            anim2.SetEntry(block(20) + action * 5 + step, CreatureEntry(21 - action, step));
        }
    game.Write();
    anim2.Write(game.Dir() / "anim2.idx", game.Dir() / "anim2.mul");
    game.Dir().WriteText("bodyconv.def", "1100 20 -1 -1 -1\n");
    WriteTileData(game.Dir() / "tiledata.mul", {});
    WriteMobTypes(game.Dir() / "mobtypes.txt",
                  {{10, TMobType::Monster, 0}, {1100, TMobType::Monster, 0}});
    ASSERT_EQ(RunCommand({"--game", game.Path(), "--kind", "monsters"}), 0);
    TCatalogue made;
    ParseCatalogue(ReadLines(game.Dir() / "monsters.dat"), made);
    ASSERT_EQ(made.Groups.at(0).Animations.size(), 2u);

    const TUOData data(game.Path());
    TCatalogue byHand;
    for (int action = 0; action < 22; ++action)
        byHand.Actions.push_back({"action", action * 5, -1});
    // The lines stand in the order the command writes them, 10 and then 1100, because one index
    // selects the same body in both catalogues.
    byHand.Groups.push_back(
        {"Body",
         "",
         {{"10", block(10), 10, TAnimFile::Anim}, {"1100", block(20), 1100, TAnimFile::Anim2}},
         {},
         {}});
    // Draws one line of a catalogue on a bitmap of its own. The data and view state are the same
    // for both catalogues, so a difference in the pictures can come only from the catalogue.
    const auto render = [&](const TCatalogue& catalogue, int shown, int action, int direction) {
        TSelection selection = StartSelection(catalogue);
        selection[0].ItemIndex = shown;
        TBitmap24 picture(128, 128);
        RenderView(picture,
                   TViewSource{*data.AnimEntries, catalogue, selection, nullptr,
                               data.AnimationFiles.get()},
                   TViewState{action, direction, 0, 0x102030, 0});
        return picture;
    };
    for (int shown = 0; shown < 2; ++shown)
        for (int action = 0; action < 22; ++action)
            for (int direction : {1, 6}) {
                const TBitmap24 expected = render(byHand, shown, action, direction);
                const TBitmap24 drawn = render(made, shown, action, direction);
                // A bare background in the colour the view is given, for telling whether anything
                // was drawn.
                TBitmap24 empty(128, 128);
                empty.Fill(0x102030);
                // Equality is not enough: if neither catalogue drew anything, two blank pictures
                // would match. At least one pixel has to differ from the background.
                bool same = true, anything = false;
                for (int y = 0; y < 128; ++y)
                    for (int x = 0; x < 128; ++x) {
                        same = same && drawn.Pixel(x, y) == expected.Pixel(x, y);
                        anything = anything || drawn.Pixel(x, y) != empty.Pixel(x, y);
                    }
                EXPECT_TRUE(same && anything)
                    << "body " << shown << " action " << action << " direction " << direction;
            }
}

// The two ways a line came to draw another line's pictures, each as the game client settles it:
//   116, 117  ANIMALs below 200: the Low formula puts their blocks inside the High block of
//             body 150 (here with data wherever they would look). Body.def draws 116 as 226, so
//             it is offered as that, dyed; 117 has no line and is not offered.
//   721       a MONSTER flagged for the AnimationFrame containers, which lack it: drawn from
//             nothing, though anim.mul has data at its number and Body.def names another;
//   722       the same flag, in the containers: offered from them;
//   723       flagged, and the folder has no containers at all.
TEST(CreatureCatalogues, LinesTheGameDrawsFromNothingOrAsAnotherAreOfferedAsItDoesNotAnother) {
    TTempDir dir;
    TIndexedFileBuilder anims;
    // Fills all of body 150's entries, 16500 to 16609. The Low formula, 22000 + (body - 200) * 65,
    // puts 116 at 16540 and 117 at 16605, so both would find 150's data there if trusted.
    for (std::int32_t entry = 150 * 110; entry < 151 * 110; ++entry)
        anims.SetRaw(entry, 0, 100);
    anims.SetRaw(static_cast<std::int32_t>(LayoutBlock(TBodyLayout::Low, 226)), 0, 100);
    // These entries are bait: going by anim.idx alone, all three bodies would be offered as
    // monsters from anim.mul.
    for (std::int32_t body : {721, 722, 723})
        anims.SetRaw(body * 110, 0, 100);
    dir.WriteText("uo.cfg", "; settings\r\n");
    WriteTileData(dir / "tiledata.mul", TTileData{});
    WriteWholeFile(dir / "anim.idx", anims.IndexBytes(), "anim.idx");
    WriteMobTypes(dir / "mobtypes.txt", {{116, TMobType::Animal, 0},
                                         {117, TMobType::Animal, 0},
                                         {150, TMobType::SeaMonster, 0},
                                         {226, TMobType::Animal, 0},
                                         {721, TMobType::Monster, 0x10000},
                                         {722, TMobType::Monster, 0x10000},
                                         {723, TMobType::Monster, 0x10000}});
    // The two lines are treated differently: 116 follows its line to 226, while 721 is not offered
    // as 150, because its flag sends it to the containers.
    dir.WriteText("Body.def", "116 {226} 1109\n721 {150} 0\n");
    std::array<TAnimEntryData, 5> facings;
    for (auto& facing : facings) {
        facing.Palette = fixture::TestPalette();
        facing.Frames.push_back(FrameFromIndexes({{40, 40}, {40, 40}}, 1));
    }
    TPackedFileBuilder frames;
    // A packed action holds all five facings together. This single action of 722 is enough for the
    // body to be offered.
    frames.Add(PackedActionName(722, 0), BuildPackedAction(PackedFramesOf(facings)));
    frames.Write(dir / "AnimationFrame1.uop");

    ASSERT_EQ(RunCommand({"--game", dir.Path()}), 0);
    const auto read = [&](const std::string& file) {
        TCatalogue catalogue;
        ParseCatalogue(ReadLines(dir / file), catalogue);
        return Lines(catalogue.Groups.at(0));
    };
    using L = TBodyLayout;
    // 116 comes after 226 despite its lower number, as bodies drawn through Body.def follow those
    // with data of their own. 117 is missing.
    EXPECT_EQ(read("animals.dat"),
              (std::vector<TLine>{At("Body 226", L::Low, 226), At("Body 116", L::Low, 226, 116)}));
    // A single line shows that neither the animals inside its block nor 721, which Body.def points
    // at 150, were taken for sea monsters.
    EXPECT_EQ(read("sea.dat"), (std::vector<TLine>{At("Body 150", L::Sea, 150)}));
    EXPECT_EQ(read("monsters.dat"),
              (std::vector<TLine>{{"Body 722", 722 * kPackedBlock, 722, TAnimFile::Packed}}));

    // Without the containers the flagged bodies are not offered at all.
    std::filesystem::remove(dir / "AnimationFrame1.uop");
    // The earlier monsters.dat has to go, or the last check would find it even though this run
    // writes none. --force is there for animals.dat and sea.dat, which remain from the first run.
    std::filesystem::remove(dir / "monsters.dat");
    ASSERT_EQ(RunCommand({"--game", dir.Path(), "--force"}), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "monsters.dat"));
}
