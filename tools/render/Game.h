#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/Selection.h"
#include "compose/View.h"
#include "core/data/UOData.h"

#include <memory>
#include <string>

namespace pelmora::render {

// What the viewer holds once its window is up: the open data set, the catalogue with its
// colour lists, and the outfit shown.
struct TRenderGame {
    std::unique_ptr<TUOData> Data;
    TCatalogue Catalogue;
    TSelection Selection;

    TViewSource Source() const {
        return TViewSource{*Data->AnimEntries, Catalogue, Selection, Data->Hues.get()};
    }
};

// Opens `dir` (empty: the current folder) in the viewer's order: the uo.cfg check, the data
// set, the catalogue and colour lists, then the start selection with `characterFile` applied
// when one is given. Any failure is the viewer's own message.
TRenderGame OpenGame(const std::string& dir, const std::string& characterFile);

} // namespace pelmora::render
