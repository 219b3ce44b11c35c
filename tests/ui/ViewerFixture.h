#pragma once

#include "FakeDialogs.h"
#include "compose/View.h"
#include "core/data/AnimFrame.h"
#include "fixture/GameFolder.h"
#include "ui/ColorCombo.h"
#include "ui/ImageView.h"
#include "ui/MainForm.h"
#include "ui/StatusText.h"

#include <QComboBox>
#include <memory>

namespace pelmora::fixture {

// A small game: a body with two animations, a hat group with its own colour file (colours
// 255 and 65280) and a cloak group on the default colours; two actions, one mounted.
inline const char* const kCatalogue = "; test catalogue\r\n"
                                      "+\r\n"
                                      "Walk,0,-1\r\n"
                                      "\"Ride along\",5,0\r\n"
                                      "+\r\n"
                                      "; Body,\"\"\r\n"
                                      "\"Body one\",100,0\r\n"
                                      "\"Body two\",200,0\r\n"
                                      "; Hat, hat.txt\r\n"
                                      "\"Red, hat\",300,0\r\n"
                                      "; Cloak\t,\"\"\r\n"
                                      "Cloak,400,0\r\n"
                                      "+\r\n";

struct TViewerFixture {
    TGameFolder Game;
    TFakeDialogs Dialogs;
    std::unique_ptr<TMainForm> Form;

    TViewerFixture() {
        // Every block's entries draw their own palette index, so pictures tell them apart.
        AddBlockAnimations(Game.Anims, {100, 200, 300, 400}, 10, 4, -8);
        AddBlockMount(Game.Anims, 2, 32);
        Game.Dir().WriteText("pelmora.dat", kCatalogue);
        Game.Dir().WriteText("hat.txt", "colours\r\n(255,0,0)\r\n(0,0,0)\r\n(0,255,0)\r\n");
    }

    TMainForm& Open() {
        Game.Write();
        Form = std::make_unique<TMainForm>(Dialogs, Game.Path());
        return *Form;
    }

    // What the user does: pick an entry of a list.
    static void Pick(QComboBox* combo, int index) {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    std::vector<std::uint8_t> PictureBytes() const {
        const TBitmap24& p = Form->Picture();
        return {p.Bits(), p.Bits() + p.Stride() * static_cast<std::size_t>(p.Height())};
    }
};

} // namespace pelmora::fixture

namespace pelmora::fixture {
inline TColor PaletteColor(int index) {
    std::uint8_t r, g, b;
    Color15ToRGB(TestPalette()[static_cast<std::size_t>(index)], r, g, b);
    return RGBColor(r, g, b);
}
} // namespace pelmora::fixture
