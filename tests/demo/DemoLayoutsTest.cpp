/*
 * Checks a freshly written demo folder in both of its layouts. The first test makes a catalogue
 * from the folder, compares its groups and animations with a fixed list, then loads the demo
 * character and compares what it wears with the demo's sample. Offered and Dressed reduce a
 * catalogue and a character to standard containers, so that one comparison covers everything. The
 * second test takes the packed layout alone: which loose files must be absent, which roles a
 * container must serve, and the size at which the map chunk reads back.
 */
#include "CatalogueCommand.h"
#include "DemoFolder.h"
#include "catalogue/CharacterFile.h"
#include "catalogue/Selection.h"
#include "core/data/AnimFileKind.h"
#include "core/data/UOData.h"
#include "demo/DemoCatalogue.h"
#include "demo/LaterFiles.h"
#include "fixture/TempDir.h"

#include <gtest/gtest.h>

#include <map>

namespace pelmora {
namespace {

using TOffered = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Keeps the catalogue's order of groups and of animations within them, so a comparison also fails
// when the drawing order changes.
TOffered Offered(const TCatalogue& catalogue) {
    TOffered offered;
    for (const auto& group : catalogue.Groups) {
        auto& [name, animations] = offered.emplace_back(group.Name, std::vector<std::string>{});
        for (const auto& animation : group.Animations)
            animations.push_back(animation.Name);
    }
    return offered;
}

// The body each group of a loaded character shows, with the group's tint.
std::map<int, TColor> Dressed(const std::string& dir, const TCatalogue& made) {
    // A copy, because the load takes the catalogue along with the selection and the tints are read
    // back from it afterwards; the caller's catalogue stays as it was made.
    TCatalogue catalogue = made;
    TSelection selection = StartSelection(catalogue);
    LoadCharacter(dir + "/demo.plm", catalogue, selection);
    // Keyed by the animation's Extra, not by group, so characters loaded through differently
    // grouped catalogues compare equal. Groups that show nothing leave no entry.
    std::map<int, TColor> dressed;
    for (std::size_t g = 0; g < catalogue.Groups.size(); ++g)
        if (const TAnimation* shown = ShownAnimation(catalogue, selection, static_cast<int>(g)))
            dressed[shown->Extra] = catalogue.Groups[g].Color.Tint();
    return dressed;
}

TEST(DemoLayouts, TheCatalogueMakerOffersTheDemoOutfitsOnBothLayouts) {
    // The items by the game's layers, in the maker's drawing order.
    const TOffered expected = {
        {"Body", {"Man", "Woman"}},
        {"Trousers", {"Trousers"}},
        {"Leg armour", {"Plate leggings"}},
        {"Skirt and kilt", {"Kilt"}},
        {"Chest armour", {"Plate armour"}},
        {"Tunic and sash", {"Tunic"}},
        {"Robe", {"Robe"}},
        {"Cloak", {"Long cloak", "Short cape"}},
        {"Head gear", {"Wizard hat", "Plumed helm", "Feathered cap"}},
        {"One-handed weapon", {"Long sword"}},
        {"Two-handed weapon and shield", {"War axe", "Magic staff"}},
    };
    // The same key as in Dressed: body number to tint.
    std::map<int, TColor> sample;
    for (const demo::TWorn& worn : demo::SampleCharacter())
        sample[demo::BodyOf(*worn.Animation)] = worn.Tint;

    for (TDemoLayout layout : {TDemoLayout::Mul, TDemoLayout::Packed}) {
        SCOPED_TRACE(layout == TDemoLayout::Packed ? "packed" : "mul");
        fixture::TTempDir dir;
        WriteDemoFolder(dir.Path(), layout);
        TCatalogueSources sources;
        const TCatalogue made = MakeGameCatalogue(dir.Path(), sources);
        EXPECT_EQ(sources.TileData, "tiledata.mul");
        EXPECT_EQ(sources.MobTypes, "mobtypes.txt");
        // The packed folder has the figure again in the later animation files.
        TOffered offered = expected;
        // The extra figures join the first group, so Body becomes Man, Woman, Body 1000, Body 1001
        // while the other groups stay equal in both layouts.
        if (layout == TDemoLayout::Packed)
            offered.front().second.insert(offered.front().second.end(), {"Body 1000", "Body 1001"});
        EXPECT_EQ(Offered(made), offered);
        // Every animation of the maker's catalogue is one the demo drew, in the file that has it.
        for (const auto& group : made.Groups)
            for (const auto& animation : group.Animations) {
                // Bodies below kConvertedBody must come from Anim, that body itself from Anim2,
                // and those above it from Packed.
                const bool later = animation.Extra >= demo::kConvertedBody;
                EXPECT_EQ(animation.File, !later ? TAnimFile::Anim
                                          : animation.Extra == demo::kConvertedBody
                                              ? TAnimFile::Anim2
                                              : TAnimFile::Packed)
                    << animation.Name;
                // The block formula is checked only for bodies in the first animation file.
                if (!later)
                    EXPECT_EQ(animation.BaseIndex, entry::BodyBlock(animation.Extra))
                        << animation.Name;
            }
        if (layout == TDemoLayout::Packed) {
            // The character file is written in the maker's names, and dresses the figure as the
            // demo's own catalogue does.
            EXPECT_FALSE(dir.Exists("pelmora.dat"));
            EXPECT_EQ(Dressed(dir.Path(), made), sample);
        } else {
            // This layout is also loaded through the folder's own catalogue, which must dress the
            // figure just as the sample does.
            TCatalogue own;
            LoadCatalogue(own, dir.Path());
            EXPECT_EQ(Dressed(dir.Path(), own), sample);
        }
    }
}

TEST(DemoLayouts, ThePackedFolderHoldsContainersInPlaceOfTheArtMapAndMultiFiles) {
    fixture::TTempDir dir;
    WriteDemoFolder(dir.Path(), TDemoLayout::Packed);
    // With the loose files gone, the roles checked below can't be met by a leftover copy.
    for (const char* name : {"artidx.mul", "art.mul", "map0.mul", "multi.idx", "multi.mul",
                             "pelmora.dat", "hair.txt", "cloth.txt", "metal.txt"})
        EXPECT_FALSE(dir.Exists(name)) << name;
    TUOData data(dir.Path());
    using TRole = TUOData::TRole;
    for (TRole role :
         {TRole::ArtIndex, TRole::ArtData, TRole::MultiIndex, TRole::MultiData, TRole::Map})
        EXPECT_NE(data.PackedFor(role), nullptr) << static_cast<int>(role);
    // The map keeps its bytes, in the chunk a client names.
    const TPackedFile& map = *data.PackedFor(TRole::Map);
    const TPackedEntry* chunk = map.FindName("build/map0legacymul/00000000.dat");
    // Fatal, unlike the checks above, because the chunk is dereferenced next.
    ASSERT_NE(chunk, nullptr);
    TMemoryStream bytes;
    map.Read(*chunk, bytes);
    EXPECT_EQ(bytes.Size(), 196u);
}

} // namespace
} // namespace pelmora
