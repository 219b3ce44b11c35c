/*
 * Checks how a composed figure is stacked and shifted, by building the expected canvas a second
 * way and comparing it byte for byte with what ComposeCanvas draws. The rider test draws mount and
 * rider in separate actions and joins them by hand; the layer tests compare a catalogue with layer
 * numbers to one whose groups already stand in the wanted order. Entries are set before the game
 * folder is written, as later ones would not reach it.
 */
#include "ViewFixture.h"
#include "compose/LayerOrder.h"
#include "compose/Mount.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {

// A canvas with the coverage of the same draw, since only the coverage tells a drawn pixel from
// the background whatever its colour.
struct TDrawn {
    TBitmap24 Canvas;
    TCoverage Coverage;
};

// Draws with the fixture's catalogue and selection, the remaining view fields at 0. An empty mount
// leaves the catalogue's own horse block in use.
TDrawn Draw(TViewFixture& f, const std::optional<TMountBlock>& mount, int action, int direction) {
    f.Compose(); // writes the folder once
    TDrawn drawn;
    TMemoryStream entry;
    TViewSource source{*f.Data->AnimEntries, f.Catalogue, f.Selection};
    source.Mount = mount;
    ComposeCanvas(drawn.Canvas, &drawn.Coverage, entry, source,
                  TViewState{action, direction, 0, 0, 0});
    return drawn;
}

} // namespace

// The rider's drop moves the body and what it wears, never the mount: a mounted view is the
// mount alone with the rider alone laid over it, shifted by hand by the drop.
TEST(Rider, SitsTheMountsDropLowerWhileTheMountStaysAtTheAnchor) {
    TViewFixture f;
    // The numbers are the offset added to an animation's base entry and the mount's offset, -1 for
    // no mount. Offset 50 sends body and hat to entries 150 to 154 and 250 to 254, which hold
    // nothing, so that action shows the mount alone.
    f.Catalogue.Actions = {{"Ride", 0, 0}, {"Mount alone", 50, 0}, {"Rider alone", 0, -1}};
    f.AddGroup("Body", {{"Body", 100, 0}});
    f.AddGroup("Hat", {{"Hat", 200, 0}});
    // Five steps serve eight directions, as the last three mirror steps 3, 2 and 1.
    for (int step = 0; step < 5; ++step) {
        f.Game.Anims.SetEntry(kMountBlock + step, BlockEntry(1, 30, 12, -15, 60 + step));
        f.Game.Anims.SetEntry(100 + step, BlockEntry(1, 8, 20, -3, 41));
        f.Game.Anims.SetEntry(200 + step, BlockEntry(1, 4, 4, 1, 45));
    }
    // Opens the game data, which LocateMount needs: f.Data is null until the first Compose().
    f.Compose();
    std::optional<TMountBlock> horse =
        LocateMount(*f.Data->AnimEntries, f.Data->AnimationFiles.get(), kHorseBody);
    ASSERT_TRUE(horse);
    for (const int drop : {-9, -4, 3, 18}) {
        horse->RiderDrop = drop;
        for (int direction = 0; direction < 8; ++direction) {
            SCOPED_TRACE(testing::Message() << "drop " << drop << ", direction " << direction);
            const TDrawn ridden = Draw(f, horse, 0, direction);
            const TDrawn mount = Draw(f, horse, 1, direction);
            const TDrawn rider = Draw(f, horse, 2, direction);
            TBitmap24 expected = mount.Canvas;
            for (int y = 0; y < kCanvasSize; ++y)
                for (int x = 0; x < kCanvasSize; ++x) {
                    // Row y takes the rider's row y - drop: with drop 3, row 63 comes from row 60,
                    // and with drop -9, row 51 does. Rows whose source lies outside the canvas
                    // keep the mount's pixels, so a rider pushed past an edge is cut and does not
                    // wrap.
                    const int from = y - drop;
                    if (from >= 0 && from < kCanvasSize && rider.Coverage.Row(from)[x])
                        std::memcpy(expected.Row(y) + 3 * x, rider.Canvas.Row(from) + 3 * x, 3);
                }
            EXPECT_EQ(0, std::memcmp(expected.Bits(), ridden.Canvas.Bits(),
                                     expected.Stride() * kCanvasSize));
        }
    }
    // A drop of 0 draws what the catalogue's horse draws.
    horse->RiderDrop = 0;
    for (int direction = 0; direction < 8; ++direction) {
        const TDrawn chosen = Draw(f, horse, 0, direction);
        const TDrawn plain = Draw(f, std::nullopt, 0, direction);
        EXPECT_EQ(0, std::memcmp(chosen.Canvas.Bits(), plain.Canvas.Bits(),
                                 plain.Canvas.Stride() * kCanvasSize))
            << direction;
    }
}

namespace {

// Six worn groups over a body, each a block of its own colour and size overlapping all the
// others, so any change of order shows: the backpack's layer (21) is not in the client's order.
const char* const kLayered = "+\n"
                             "Walk,0,-1\n"
                             "Ride,5,0\n"
                             "+\n"
                             "; Body, \"\", layer=0\n"
                             "Body,100,400\n"
                             "; Backpack, \"\", layer=21\n"
                             "Pack,200,0\n"
                             "; Cloak, \"\", layer=20\n"
                             "Cloak,300,0\n"
                             "; Torso, \"\", layer=13\n"
                             "Tunic,400,0\n"
                             "; Weapon, \"\", layer=1\n"
                             "Sword,500,0\n"
                             "; Helm, \"\", layer=6\n"
                             "Helm,600,0\n"
                             "; Shield, \"\", layer=2\n"
                             "Shield,700,0\n";

TCatalogue Read(const std::string& text) {
    TCatalogue catalogue;
    TStrings lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ParseCatalogue(lines, catalogue);
    return catalogue;
}

// The same groups without layer fields, in the order given (group names).
TCatalogue ReorderedByHand(const TCatalogue& layered, const std::vector<std::string>& names) {
    TCatalogue plain;
    plain.Actions = layered.Actions;
    for (const std::string& name : names)
        for (const TAnimationGroup& group : layered.Groups)
            if (group.Name == name) {
                plain.Groups.push_back(group);
                // Without layer numbers the copy is drawn in the order its groups stand in, which
                // is what makes it the yardstick.
                plain.Groups.back().Layer.reset();
            }
    return plain;
}

} // namespace

TEST(LayerOrder, ALayeredCatalogueDrawsAsItsGroupsReorderedByHandForEachDirection) {
    const TCatalogue layered = Read(kLayered);
    // The client's order per facing, written out: the cloak first facing the viewer, last
    // facing up-right, elsewhere between the weapon and the helm; the pack after all of them.
    const std::vector<std::string> down = {"Body",   "Cloak",  "Torso",   "Helm",
                                           "Weapon", "Shield", "Backpack"};
    const std::vector<std::string> upRight = {"Body",   "Torso", "Weapon",  "Helm",
                                              "Shield", "Cloak", "Backpack"};
    const std::vector<std::string> other = {"Body", "Torso",  "Weapon",  "Cloak",
                                            "Helm", "Shield", "Backpack"};
    const std::vector<std::string>* byDirection[8] = {&down,  &other,   &other, &other,
                                                      &other, &upRight, &other, &other};
    TViewFixture f;
    int size = 0;
    // Ten entries per group cover five steps for Walk and five for Ride at offset 5. The running
    // count gives the seven groups seven different sizes at any one offset: at offset 0 it is 0,
    // 10, 20 and so on, which modulo 7 gives 0, 3, 6, 2, 5, 1, 4.
    for (int base : {100, 200, 300, 400, 500, 600, 700})
        for (int offset = 0; offset < 10; ++offset, ++size)
            f.Game.Anims.SetEntry(base + offset,
                                  BlockEntry(1, 30 - 3 * (size % 7), 24 - 2 * (size % 7),
                                             -15 + 2 * (size % 7), 40 + base / 100));
    // Only step 1 of the mount gets an entry, so Ride shows it in directions 1 and 7 and skips it
    // in the others.
    f.Game.Anims.SetEntry(kMountBlock + 1, BlockEntry(1, 40, 6, -20, 60));
    // Compose() would draw the fixture's own catalogue, which stays empty here, so the folder is
    // written and opened by hand.
    f.Game.Write();
    f.Data = std::make_unique<TUOData>(f.Game.Path());
    TMemoryStream entry;
    for (int direction = 0; direction < 8; ++direction) {
        SCOPED_TRACE(kDirectionNames[direction]);
        const TCatalogue plain = ReorderedByHand(layered, *byDirection[direction]);
        for (int action : {0, 1}) {
            const TSelection selection = StartSelection(layered);
            std::vector<std::int64_t> drawnLayered, drawnPlain;
            // Collecting the numbers handed to the callback catches a swap even between layers
            // that do not overlap, which the pixel comparison below would miss.
            ForEachLayer(TViewSource{*f.Data->AnimEntries, layered, selection},
                         layered.Actions[static_cast<std::size_t>(action)], direction,
                         [&](const TEntrySource&, std::int64_t n, const TLayerColor&) {
                             drawnLayered.push_back(n);
                         });
            const TSelection plainSelection = StartSelection(plain);
            ForEachLayer(TViewSource{*f.Data->AnimEntries, plain, plainSelection},
                         plain.Actions[static_cast<std::size_t>(action)], direction,
                         [&](const TEntrySource&, std::int64_t n, const TLayerColor&) {
                             drawnPlain.push_back(n);
                         });
            EXPECT_EQ(drawnLayered, drawnPlain);
            TBitmap24 a, b;
            ComposeCanvas(a, entry, TViewSource{*f.Data->AnimEntries, layered, selection},
                          TViewState{action, direction, 0, 0, 0});
            ComposeCanvas(b, entry, TViewSource{*f.Data->AnimEntries, plain, plainSelection},
                          TViewState{action, direction, 0, 0, 0});
            EXPECT_EQ(0, std::memcmp(a.Bits(), b.Bits(), a.Stride() * kCanvasSize));
        }
    }
}

TEST(LayerOrder, ACatalogueWithAGroupWithoutItsLayerKeepsItsOwnOrder) {
    TCatalogue catalogue = Read(kLayered);
    std::vector<std::size_t> order;
    LayeredOrder(catalogue, 0, order);
    // Indices into Groups, bottom layer first: Body, Cloak, Torso, Helm, Weapon, Shield, Backpack,
    // the same as the down order above.
    EXPECT_EQ(order, (std::vector<std::size_t>{0, 2, 3, 5, 4, 6, 1}));
    catalogue.Groups[3].Layer.reset();
    for (int direction = 0; direction < 8; ++direction) {
        // On the first turn order still holds the seven indices from above, so LayeredOrder has to
        // empty it and not merely leave it alone.
        LayeredOrder(catalogue, direction, order);
        EXPECT_TRUE(order.empty()) << direction;
    }
    LayeredOrder(TCatalogue{}, 0, order);
    EXPECT_TRUE(order.empty());
}
