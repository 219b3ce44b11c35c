#include "compose/View.h"
#include "core/data/UOData.h"
#include "fixture/GameFolder.h"
#include "writers/HueWriter.h"

#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {

// anim.mul with the people's blocks of a man (400), a woman (401), a male breastplate (500)
// and a female one (501), each a block of its own colour and place; Equipconv.def dresses the
// woman in 501 where she wears 500, Body.def draws body 999 as the woman with hue 2.
struct TTablesFolder {
    TGameFolder Game;
    std::unique_ptr<TUOData> Data;

    explicit TTablesFolder(bool withTables = true) {
        for (const auto& [body, index, dx] :
             {std::tuple{400, 40, -6}, {401, 44, -5}, {500, 60, -3}, {501, 70, 1}})
            for (int n = 0; n < 15; ++n)
                Game.Anims.SetEntry(35000 + (body - 400) * 175 + n,
                                    BlockEntry(2, 6 + n % 5, 9, dx, index));
        Game.Write();
        THue red;
        red.Colors.fill(0x7C00);
        red.Name = "red";
        WriteHueTable(Game.Dir() / "hues.mul", {red, red});
        if (withTables) {
            Game.Dir().WriteText("equipconv.def", "# body item converted gump hue\r\n"
                                                  "401\t500\t501\t0\t0\r\n"
                                                  "400 501 -1 0 0 # keeps its own\r\n");
            Game.Dir().WriteText("BODY.DEF", "999 {1200, 401} 2\r\n");
        }
        Data = std::make_unique<TUOData>(Game.Path());
    }
};

TCatalogue Catalogue(std::int32_t bodyBlock, std::int32_t bodyExtra, std::int32_t item) {
    TCatalogue c;
    c.Actions = {{"walk", 0, -1}, {"run", 5, -1}};
    TAnimationGroup body, chest;
    body.Name = "Body";
    body.Animations.push_back({"figure", bodyBlock, bodyExtra});
    chest.Name = "Chest";
    chest.Animations.push_back({"plate", 35000 + (item - 400) * 175, item});
    c.Groups = {body, chest};
    return c;
}

TBitmap24 Render(const TTablesFolder& f, const TCatalogue& catalogue, int action = 0) {
    TSelection selection = StartSelection(catalogue);
    selection[1].ItemIndex = 0; // the item worn
    TBitmap24 picture(128, 128);
    TViewState view;
    view.Action = action;
    RenderView(picture,
               TViewSource{*f.Data->AnimEntries, catalogue, selection, f.Data->Hues.get(),
                           f.Data->AnimationFiles.get()},
               view);
    return picture;
}

bool Same(const TBitmap24& a, const TBitmap24& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

constexpr std::int32_t kWoman = 35175, kMan = 35000;

} // namespace

TEST(GameTables, AWomanWearingAConvertedItemShowsExactlyTheConvertedItem) {
    const TTablesFolder f, plain(false);
    for (int action : {0, 1}) {
        SCOPED_TRACE(action);
        const TBitmap24 converted = Render(f, Catalogue(kWoman, 401, 500), action);
        EXPECT_TRUE(Same(converted, Render(plain, Catalogue(kWoman, 401, 501), action)));
        EXPECT_FALSE(Same(converted, Render(plain, Catalogue(kWoman, 401, 500), action)));
        // The man wears the item as it is; a conversion to -1 keeps the item's own.
        EXPECT_TRUE(Same(Render(f, Catalogue(kMan, 400, 500), action),
                         Render(plain, Catalogue(kMan, 400, 500), action)));
        EXPECT_TRUE(Same(Render(f, Catalogue(kMan, 400, 501), action),
                         Render(plain, Catalogue(kMan, 400, 501), action)));
    }
}

TEST(GameTables, ABodyDefBodyDrawsAsItsAlternativeWithTheHue) {
    const TTablesFolder f, plain(false);
    // The catalogue draws body 999 from the woman's block, as the maker writes it.
    TCatalogue substitute = Catalogue(kWoman, 999, 500);
    TCatalogue hued = Catalogue(kWoman, 401, 500);
    hued.Groups[0].Color = TLayerColor::Hued(2);
    EXPECT_TRUE(Same(Render(f, substitute), Render(plain, hued)));
    EXPECT_FALSE(Same(Render(f, substitute), Render(plain, Catalogue(kWoman, 401, 500))));
    // The woman herself, and a body drawn from its own block, keep their colours.
    EXPECT_TRUE(
        Same(Render(f, Catalogue(kWoman, 401, 400)), Render(plain, Catalogue(kWoman, 401, 400))));
    // A colour the group has chosen is kept.
    substitute.Groups[0].Color = TLayerColor(0x3080F0);
    hued.Groups[0].Color = TLayerColor(0x3080F0);
    EXPECT_TRUE(Same(Render(f, substitute), Render(plain, hued)));
}
