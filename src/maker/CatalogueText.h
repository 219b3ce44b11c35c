#pragma once

#include "catalogue/Catalogue.h"
#include "core/text/TextLines.h"
#include "maker/CatalogueKind.h"

#include <string>
#include <vector>

namespace pelmora {

// The game files a catalogue was made from, as they were found; MobTypes empty when the
// folder has none.
struct TCatalogueSources {
    std::string TileData;
    std::string MobTypes;
    std::string AnimIdx;
    // The later animation files found (anim2.idx ..., bodyconv.def, AnimationFrame containers).
    std::vector<std::string> Animations;
    // What the maker could not use, or found damaged, one line each (not written to the file).
    std::vector<std::string> Problems;
};

// pelmora.dat's lines for `catalogue`: a comment saying how it was made, the actions, then
// each group (no colour file) with its animations, an animation not in anim.mul with its
// file's tag as a fourth field. Names that would read back as something
// else (blanks, commas, quotes, or a leading '+' or ';') are quoted. A creature kind's comment
// tells its one body group in place of the layer groups. Never fails.
TStrings CatalogueLines(const TCatalogue& catalogue, const TCatalogueSources& sources,
                        TCatalogueKind kind = TCatalogueKind::People);

} // namespace pelmora
