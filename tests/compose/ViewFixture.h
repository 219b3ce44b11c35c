#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/Selection.h"
#include "compose/View.h"
#include "core/data/AnimFrame.h"
#include "core/data/UOData.h"
#include "fixture/GameFolder.h"

#include <memory>

namespace pelmora::fixture {

// The colour palette index i of the test palette draws as (untinted).
inline TColor PaletteColor(int index) {
    std::uint8_t r, g, b;
    Color15ToRGB(TestPalette()[static_cast<std::size_t>(index)], r, g, b);
    return RGBColor(r, g, b);
}

// A game folder with anim entries, a catalogue built in code and a selection; Compose() draws
// the 128 x 128 canvas.
struct TViewFixture {
    TGameFolder Game;
    TCatalogue Catalogue;
    TSelection Selection;
    TViewState View;
    std::unique_ptr<TUOData> Data;

    // A block entry whose frames draw palette index `index` (+ frame number), `dx` right of
    // the anchor on the row above it.
    void SetBlock(std::int32_t entry, int index, int dx, int width = 4, int frames = 1) {
        Game.Anims.SetEntry(entry, BlockEntry(frames, width, 4, dx, index));
    }

    TAnimationGroup& AddGroup(const std::string& name, std::vector<TAnimation> animations) {
        TAnimationGroup group;
        group.Name = name;
        group.Animations = std::move(animations);
        Catalogue.Groups.push_back(group);
        return Catalogue.Groups.back();
    }

    TBitmap24 Compose() {
        if (!Data) {
            Game.Write();
            Data = std::make_unique<TUOData>(Game.Path());
        }
        if (Selection.empty()) Selection = StartSelection(Catalogue);
        TBitmap24 canvas;
        TMemoryStream entry;
        ComposeCanvas(canvas, entry, TViewSource{*Data->AnimEntries, Catalogue, Selection}, View);
        return canvas;
    }
};

} // namespace pelmora::fixture
