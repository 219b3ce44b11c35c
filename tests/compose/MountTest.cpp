/*
 * Checks how a ridden creature is found, drawn and offered for choice. A folder fixture writes
 * animation entries and the client's text tables to disk and opens them as TUOData; from that data
 * LocateMount turns a body number into a file, a first entry and a hue, or into nothing when there
 * is nothing to draw. The result goes into a TViewSource, where ForEachLayer shows which entries
 * are chosen and RenderView what they look like. RideableBodies lists the bodies that can be
 * ridden, and RideableLabel turns one into a line of text.
 */
#include "compose/Mount.h"
#include "compose/View.h"
#include "core/data/BodyLayout.h"
#include "core/data/UOData.h"
#include "fixture/GameFolder.h"
#include "writers/MobTypesWriter.h"
#include "writers/PackedAnimWriter.h"
#include "writers/PackedWriter.h"
#include "writers/TileDataWriter.h"

#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {

// Mounts of every layout, each action's entries a block of its own size and palette index, so
// a picture tells which action was drawn:
//   226  the horse: Low, anim.mul 23690, actions 0 to 2
//   30   a MONSTER without flags: High, anim.mul 3300, actions 0 and 1
//   450  a MONSTER with flag 0x400: People, anim.mul 43750, actions 0, 2 and 4
//   1100 an ANIMAL that bodyconv.def sends to anim2 as 250: Low, anim2.mul 25250, actions 0 to 2
//   700  a MONSTER with flag 0x10000: High, packed, actions 22, 24 and 25
//   31   listed, without data
constexpr std::int64_t kHigh30 = 30 * 110, kPeople450 = 35000 + 50 * 175, kLow250 = 22000 + 50 * 65,
                       kPacked700 = 700 * kPackedBlock;

// The first size and the palette index grow with the action, the second size with the facing step:
// action 2 at step 1 gives sizes 10 and 4 with index 42.
std::vector<std::uint8_t> MountEntry(int action, int step) {
    return BlockEntry(2, 8 + action, 3 + step, -4, 40 + action);
}

// The packed counterpart: all pixels have index 40, so the action shows in the row length alone,
// 22, 24 or 25 pixels, and the facing step in the number of rows, 3 to 7.
std::array<TAnimEntryData, 5> PackedMount(int action) {
    std::array<TAnimEntryData, 5> facings;
    for (int s = 0; s < 5; ++s) {
        facings[static_cast<std::size_t>(s)].Palette = TestPalette();
        const std::vector<std::vector<int>> rows(
            static_cast<std::size_t>(3 + s),
            std::vector<int>(static_cast<std::size_t>(action), 40));
        facings[static_cast<std::size_t>(s)].Frames.push_back(FrameFromIndexes(rows, 4));
    }
    return facings;
}

struct TMountsFolder {
    TGameFolder Game;
    std::unique_ptr<TUOData> Data;

    TMountsFolder() {
        TIndexedFileBuilder anim2;
        TPackedFileBuilder frames;
        // Generic in its file so that one loop fills both anim.mul and anim2. An action has five
        // facings, so action 2 at step 3 lands on first + 13.
        const auto block = [](auto& file, std::int64_t first, std::initializer_list<int> actions) {
            for (int a : actions)
                for (int s = 0; s < 5; ++s)
                    file.SetEntry(static_cast<std::int32_t>(first + a * 5 + s), MountEntry(a, s));
        };
        block(Game.Anims, entry::kMountBlock, {0, 1, 2});
        block(Game.Anims, kHigh30, {0, 1});
        block(Game.Anims, kPeople450, {0, 2, 4});
        block(anim2, kLow250, {0, 1, 2});
        for (int a : {22, 24, 25})
            frames.Add(PackedActionName(700, a), BuildPackedAction(PackedFramesOf(PackedMount(a))));
        // The rider: body 400's walk.
        for (int s = 0; s < 5; ++s)
            Game.Anims.SetEntry(35000 + s, BlockEntry(1, 3, 12, -1, 33));
        Game.Write();
        anim2.Write(Game.Dir() / "anim2.idx", Game.Dir() / "anim2.mul");
        frames.Write(Game.Dir() / "AnimationFrame1.uop");
        Game.Dir().WriteText("bodyconv.def", "1100\t250\t-1\t-1\t-1\n");
        WriteMobTypes(Game.Dir() / "mobtypes.txt", {{30, TMobType::Monster, 0},
                                                    {31, TMobType::Monster, 0},
                                                    {450, TMobType::Monster, 0x400},
                                                    {1100, TMobType::Animal, 0},
                                                    {700, TMobType::Monster, 0x10000}});
        // Made last, since everything it is to read has to be in the folder by then.
        Data = std::make_unique<TUOData>(Game.Path());
    }
};

std::vector<std::uint8_t> BytesOf(const TBitmap24& picture) {
    return {picture.Bits(),
            picture.Bits() + picture.Stride() * static_cast<std::size_t>(picture.Height())};
}

// The last number of an action is the mount's entry offset, five entries to an action; the one
// before it, 0 throughout, keeps the rider on his walk.
TCatalogue RiderCatalogue() {
    TCatalogue c;
    // ride, gallop and stand: the horse's walk, run and idle; the odd offsets as catalogues
    // may have them.
    c.Actions = {{"ride", 0, 0}, {"gallop", 0, 5}, {"stand", 0, 10},
                 {"odd", 0, 2},  {"eat", 0, 15},   {"walk", 0, -1}};
    TAnimationGroup body;
    body.Name = "Body";
    body.Animations.push_back({"man", 35000, 400});
    c.Groups.push_back(body);
    return c;
}

} // namespace

TEST(Mount, EachLayoutDrawsItsOwnWalkRunAndIdle) {
    const TMountsFolder f;
    const TAnimationFiles* files = f.Data->AnimationFiles.get();
    const TCatalogue catalogue = RiderCatalogue();
    const TSelection selection = StartSelection(catalogue);
    struct TRow {
        const char* Name;
        std::int32_t Body;
        TAnimFile File;
        std::int64_t First;
        // The entries drawn, facing step 1, for ride, gallop, stand, odd (2) and eat (15).
        std::array<std::int64_t, 5> Drawn;
    };
    // Offsets name Low actions, 0 walk, 5 run and 10 idle, and are moved to the layout's own
    // action, plus 1 for the facing step. Gallop in the People layout is action 2, so 2 * 5 + 1 =
    // 11. The High body 30 has no run and repeats its walk. Offset 2 stays two entries into the
    // walk, and 15, none of the three, falls back to the walk except where Low offsets are used as
    // given.
    const std::int64_t h = entry::kMountBlock;
    const TRow rows[] = {
        {"HorseAsGiven", kHorseBody, TAnimFile::Anim, h, {h + 1, h + 6, h + 11, h + 3, h + 16}},
        {"HighMonster",
         30,
         TAnimFile::Anim,
         kHigh30,
         {kHigh30 + 1, kHigh30 + 1, kHigh30 + 6, kHigh30 + 3, kHigh30 + 1}},
        {"PeopleLayout",
         450,
         TAnimFile::Anim,
         kPeople450,
         {kPeople450 + 1, kPeople450 + 11, kPeople450 + 21, kPeople450 + 3, kPeople450 + 1}},
        {"ConvertedLowInAnim2",
         1100,
         TAnimFile::Anim2,
         kLow250,
         {kLow250 + 1, kLow250 + 6, kLow250 + 11, kLow250 + 3, kLow250 + 16}},
        {"PackedFlagged",
         700,
         TAnimFile::Packed,
         kPacked700,
         {kPacked700 + 111, kPacked700 + 121, kPacked700 + 126, kPacked700 + 113,
          kPacked700 + 111}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        const auto mount = LocateMount(*f.Data->AnimEntries, files, row.Body);
        ASSERT_TRUE(mount);
        EXPECT_EQ(mount->File, row.File);
        EXPECT_EQ(mount->First, row.First);
        const TViewSource source{
            *f.Data->AnimEntries, catalogue, selection, nullptr, files, nullptr, mount};
        const TEntrySource* expected = files->Source(row.File);
        for (int action = 0; action < 5; ++action) {
            SCOPED_TRACE(catalogue.Actions[static_cast<std::size_t>(action)].Name);
            std::vector<std::pair<const TEntrySource*, std::int64_t>> drawn;
            ForEachLayer(source, catalogue.Actions[static_cast<std::size_t>(action)], 1,
                         [&](const TEntrySource& anims, std::int64_t n, const TLayerColor&) {
                             drawn.emplace_back(&anims, n);
                         });
            // The mount comes before the rider, and both are reported even where an entry has no
            // data, as with the horse's h + 16.
            ASSERT_EQ(drawn.size(), 2u);
            EXPECT_EQ(drawn[0].first, expected);
            EXPECT_EQ(drawn[0].second, row.Drawn[static_cast<std::size_t>(action)]);
            EXPECT_EQ(drawn[1].second, 35001); // the rider as always
        }
        // The mount's walk, run and idle are drawn, each picture its own.
        std::vector<std::vector<std::uint8_t>> pictures;
        for (int action = 0; action < 3; ++action) {
            TViewState view;
            view.Action = action;
            TBitmap24 picture(128, 128);
            RenderView(picture, source, view);
            // Body 30's gallop is its walk again, so this one pair is left out; the other pairs of
            // pictures must differ.
            for (const auto& earlier : pictures)
                if (row.Body != 30 || action != 1) EXPECT_NE(earlier, BytesOf(picture));
            pictures.push_back(BytesOf(picture));
        }
    }
    EXPECT_FALSE(LocateMount(*f.Data->AnimEntries, files, 31));  // listed, no data
    EXPECT_FALSE(LocateMount(*f.Data->AnimEntries, files, 250)); // anim2's number is not a body
    EXPECT_FALSE(LocateMount(*f.Data->AnimEntries, files, -1));
}

TEST(Mount, TheHorseChosenDrawsAsNoChoice) {
    const TMountsFolder f;
    const TCatalogue catalogue = RiderCatalogue();
    const TSelection selection = StartSelection(catalogue);
    const TAnimationFiles* given = f.Data->AnimationFiles.get();
    // The cast gives both elements one type, without which the list's type could not be deduced.
    // With no files at all the horse must still be found, in anim.mul.
    for (const TAnimationFiles* files : {static_cast<const TAnimationFiles*>(nullptr), given}) {
        const auto horse = LocateMount(*f.Data->AnimEntries, files, kHorseBody);
        ASSERT_TRUE(horse);
        EXPECT_TRUE(horse->OffsetsAsGiven);
        for (int action = 0; action < 5; ++action) {
            TViewState view;
            view.Action = action;
            TBitmap24 chosen(160, 160), plain(160, 160);
            RenderView(chosen,
                       {*f.Data->AnimEntries, catalogue, selection, nullptr, files, nullptr, horse},
                       view);
            // The mount is left empty here, so the action's own offset picks the horse's entries;
            // the pictures must agree even for eat, whose entry has no data.
            RenderView(plain, {*f.Data->AnimEntries, catalogue, selection, nullptr, files}, view);
            EXPECT_EQ(BytesOf(chosen), BytesOf(plain));
        }
    }
}

TEST(Mount, TheRiddenBodiesAreTiledatasMountItemsWithData) {
    const TMountsFolder f;
    TTileData table;
    table.Items.resize(64);
    table.Items[3] = WearableTile("", kMountLayer, 30); // an empty name hides no later one
    table.Items[4] = WearableTile("mount%s%", kMountLayer, 30);
    table.Items[5] = WearableTile("llama", kMountLayer, 1100);
    table.Items[6] = WearableTile("ghost", kMountLayer, 31); // no data
    table.Items[7] = WearableTile("hat", 6, 450);            // not a mount
    table.Items[8] = WearableTile("beetle", kMountLayer, 700);
    table.Items[9] = WearableTile("llama too", kMountLayer, 1100);
    const auto bytes = BuildTileData(table);
    const TTileDataView tiles(bytes.data(), bytes.size(), "tiledata.mul");
    TCatalogue named;
    named.Groups.resize(1);
    // A catalogue's name wins over tiledata's: 700 is listed under this name and not as beetle.
    named.Groups[0].Animations.push_back({"Body 700 Giant Beetle", 700000, 700, TAnimFile::Packed});
    const auto bodies =
        RideableBodies(&tiles, {&named}, *f.Data->AnimEntries, f.Data->AnimationFiles.get());
    // The horse is the client's 0x3EA0; the others only tiledata rides.
    const std::vector<TRideable> expected = {
        {kHorseBody, "", 0x3EA0}, {30, "mount"}, {700, "Body 700 Giant Beetle"}, {1100, "llama"}};
    // Bodies without an item of the client's follow the horse in order of number. 31 is dropped
    // for want of data, 450 for its layer, and 1100 appears once, under the first of its two
    // names.
    EXPECT_EQ(bodies, expected);
    // The item number leads when there is one. C2 B7 is the middle dot in UTF-8, and the space
    // after it ends the hex escape, which would otherwise take in the B of Body.
    EXPECT_EQ(RideableLabel(bodies[0]), "0x3EA0 \xC2\xB7 Body 226");
    EXPECT_EQ(RideableLabel(bodies[1]), "Body 30 mount");
    // A name that already begins with the body number is used as it is.
    EXPECT_EQ(RideableLabel(bodies[2]), "Body 700 Giant Beetle");
    // Without tiledata the table alone: here the horse; without its data, nothing.
    EXPECT_EQ(RideableBodies(nullptr, {}, *f.Data->AnimEntries, nullptr),
              (std::vector<TRideable>{{kHorseBody, "", 0x3EA0}}));
    TGameFolder bare;
    bare.Write();
    const TUOData data(bare.Path());
    EXPECT_TRUE(RideableBodies(&tiles, {}, *data.AnimEntries, data.AnimationFiles.get()).empty());
}

namespace {

// The client's table over a folder: the horse, 204 (the horse's walk at its Low block), 116 and
// 114 (ANIMALs below 200: no block of their own; Body.def draws 116 as the horse, dyed), and
// 793, flagged for the AnimationFrame containers the folder lacks, though anim.mul has a walk
// at its number.
struct TTableFolder {
    TGameFolder Game;
    std::unique_ptr<TUOData> Data;

    explicit TTableFolder(const TTileData* tiles = nullptr) {
        // Just the five facings of the walk are written, and for 204 that is enough to be offered.
        for (std::int64_t first : {std::int64_t{entry::kMountBlock},
                                   LayoutBlock(TBodyLayout::Low, 204), std::int64_t{793 * 110}})
            for (int s = 0; s < 5; ++s)
                Game.Anims.SetEntry(static_cast<std::int32_t>(first + s), MountEntry(0, s));
        Game.Write();
        WriteMobTypes(Game.Dir() / "mobtypes.txt", {{114, TMobType::Animal, 0},
                                                    {116, TMobType::Animal, 0},
                                                    {793, TMobType::Monster, 0x10000}});
        // 793 is given the horse too, but its flag keeps that from being used, whereas 116 takes
        // it.
        Game.Dir().WriteText("Body.def", "116 {226} 1109\n793 {226} 0\n");
        if (tiles) WriteTileData(Game.Dir() / "tiledata.mul", *tiles);
        Data = std::make_unique<TUOData>(Game.Path());
    }

    std::vector<TRideable> Rideable(const TTileDataView* tiles) const {
        return RideableBodies(tiles, {}, *Data->AnimEntries, Data->AnimationFiles.get());
    }
};

} // namespace

TEST(Mount, TheClientsTableOffersEachItemWhoseBodyTheFolderDrawsTheHorseFirst) {
    const TTableFolder f;
    // Rows follow the item numbers and not the bodies, so 204 on 0x3EA2 precedes 116 on 0x3EA7.
    EXPECT_EQ(
        f.Rideable(nullptr),
        (std::vector<TRideable>{{kHorseBody, "", 0x3EA0}, {204, "", 0x3EA2}, {116, "", 0x3EA7}}));
    // 116 is ridden as the horse, dyed as Body.def says; the flagged 793 not at all.
    const auto files = f.Data->AnimationFiles.get();
    const auto dyed = LocateMount(*f.Data->AnimEntries, files, 116);
    ASSERT_TRUE(dyed);
    EXPECT_EQ(dyed->First, entry::kMountBlock);
    EXPECT_EQ(dyed->Hue, 1109);
    EXPECT_EQ(dyed->Body, 116);
    EXPECT_FALSE(LocateMount(*f.Data->AnimEntries, files, 114));
    EXPECT_FALSE(LocateMount(*f.Data->AnimEntries, files, 793));
    TCatalogue catalogue = RiderCatalogue();
    const TSelection selection = StartSelection(catalogue);
    std::vector<TLayerColor> colours;
    ForEachLayer(
        TViewSource{*f.Data->AnimEntries, catalogue, selection, nullptr, files, nullptr, dyed},
        catalogue.Actions[0], 1, [&](const TEntrySource&, std::int64_t, const TLayerColor& colour) {
            colours.push_back(colour);
        });
    // The hue from Body.def reaches the mount's layer alone; the rider keeps the default colour.
    EXPECT_EQ(colours, (std::vector<TLayerColor>{TLayerColor::Hued(1109), TLayerColor{}}));
    EXPECT_EQ(RideableLabel({116, "", 0x3EA7}), "0x3EA7 \xC2\xB7 Body 116");
    EXPECT_EQ(RideableLabel({204, "pinto", 0x3EA2}), "0x3EA2 \xC2\xB7 Body 204 pinto");
}

TEST(Mount, AnItemsOwnTiledataAnimationRidesInPlaceOfTheTablesBodyAndNamesItsLines) {
    TTileData table;
    // Large enough to hold the client's items from 0x3EA0 on. Records not set below stay at their
    // defaults, and 0x3EA2 still takes its body from the client's table.
    table.Items.resize(0x3EC0);
    table.Items[0x3EA4] = WearableTile("", 0, 204); // the table says 218, which has no data
    table.Items[5] = WearableTile("pinto", kMountLayer, 204);
    table.Items[6] = WearableTile("horse", kMountLayer, kHorseBody);
    table.Items[7] = WearableTile("ostard", kMountLayer, 31); // no data
    const TTableFolder f(&table);
    const auto bytes = BuildTileData(table);
    const TTileDataView tiles(bytes.data(), bytes.size(), "tiledata.mul");
    // Rows are kept by item and not merged by body, so 204 stands twice. Item 0x3EA4 has an empty
    // name and layer 0 and still gets a row, named pinto after item 5, which shows the same body
    // on the mount layer. No item shows 116, which stays without a name.
    EXPECT_EQ(f.Rideable(&tiles), (std::vector<TRideable>{{kHorseBody, "horse", 0x3EA0},
                                                          {204, "pinto", 0x3EA2},
                                                          {204, "pinto", 0x3EA4},
                                                          {116, "", 0x3EA7}}));
}
