#pragma once

#include "catalogue/Catalogue.h"
#include "core/text/TextLines.h"
#include "demo/DemoGame.h"

#include <string>

namespace pelmora {

// The sample character's lines (group, animation, tint) for `catalogue`, one made by the
// catalogue maker from a demo folder's tables: each animation the sample wears is found by its
// body number, so the lines name the groups and animations as that catalogue does. Fails with
// "The catalogue offers no animation of body <n>" when one is missing.
TStrings GeneratedCharacterLines(const TCatalogue& catalogue);

// Writes the demo folder `dir` in `layout` (WriteDemoGame). For the Packed layout, which
// brings no catalogue, it then makes the folder's catalogue in memory as pelmora-catalogue
// would (writing no pelmora.dat) and writes demo.plm in that catalogue's names, so the
// character file dresses the figure once pelmora-catalogue has been run there. The Mul layout
// also gets the creatures' catalogues monsters.dat and animals.dat, made as pelmora-catalogue
// makes them. Fails as WriteDemoGame, MakeGameCatalogues, GeneratedCharacterLines and
// WriteLines do.
void WriteDemoFolder(const std::string& dir, TDemoLayout layout);

} // namespace pelmora
