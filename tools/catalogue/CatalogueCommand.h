#pragma once

#include "catalogue/Catalogue.h"
#include "core/data/GameFileLookup.h"
#include "maker/BodyFiles.h"
#include "maker/CatalogueMaker.h"
#include "maker/CatalogueText.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace pelmora {

// Adds to `bodies` what the lookup's folder has of the later animation files (anim2.idx to
// anim5.idx, bodyconv.def, Body.def, AnimationFrame1.uop to AnimationFrame6.uop), each optional;
// `found` gets the names of those used, `problems` a line for each that could not be read
// (left out) and each data file shorter than its index reaches. Never fails.
void AddLaterAnimationFiles(const TGameFileLookup& lookup, TBodyFiles& bodies,
                            std::vector<std::string>& found, std::vector<std::string>& problems);

// Reads tiledata.mul, mobtypes.txt (when there is one), anim.idx and the later animation files
// of the lookup's game folder and makes its catalogue; `sources` gets the names found. Fails
// as TGameFileLookup::Find ("<name> not found"), the table readers, ReadWholeFile and
// TPackedFile do.
TCatalogue MakeGameCatalogue(const TGameFileLookup& lookup, TCatalogueSources& sources);
// Every kind's catalogue of the folder (MakeCatalogues); fails as MakeGameCatalogue does.
TGameCatalogues MakeGameCatalogues(const TGameFileLookup& lookup, TCatalogueSources& sources);
// The same for the game folder `dir`, looked up as the catalogue maker does (uo.cfg optional);
// also fails as reading uo.cfg fails.
TCatalogue MakeGameCatalogue(const std::string& dir, TCatalogueSources& sources);

// pelmora-catalogue [--game DIR] [-o FILE] [--kind KIND] [--force]: writes the catalogue of DIR
// (default the working folder) to FILE (default DIR/pelmora.dat) and the creature kinds'
// catalogues (monsters.dat, animals.dat, sea.dat) in FILE's folder, each through a temporary
// file renamed over it; KIND (people, monsters, animals, sea or all, the default) chooses
// which. A creature kind without a body is not written (told on `out` when asked by name).
// Returns 0 when written, 1 when a file to write exists without --force, is one of the game's files
// the program reads (TGameFileLookup::GameFiles, by any name or link: never replaced, even
// with --force), or making or writing it fails (a message on `err`), 2 for a usage error (one
// line on `err`); -h and --help print the usage, --version the version, on `out`, and return 0.
int RunCatalogueCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace pelmora
