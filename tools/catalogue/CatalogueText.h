#pragma once

#include "catalogue/Catalogue.h"
#include "core/text/TextLines.h"

#include <string>

namespace pelmora {

// The game files a catalogue was made from, as they were found; MobTypes empty when the
// folder has none.
struct TCatalogueSources {
    std::string TileData;
    std::string MobTypes;
    std::string AnimIdx;
};

// pelmora.dat's lines for `catalogue`: a comment saying how it was made, the actions, then
// each group (no colour file) with its animations. Names that would read back as something
// else (blanks, commas, quotes, or a leading '+' or ';') are quoted. Never fails.
TStrings CatalogueLines(const TCatalogue& catalogue, const TCatalogueSources& sources);

} // namespace pelmora
