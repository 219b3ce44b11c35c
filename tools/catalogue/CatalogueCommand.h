#pragma once

#include "maker/GameCatalogue.h"

#include <ostream>
#include <string>
#include <vector>

namespace pelmora {

// pelmora-catalogue [--game DIR] [-o FILE] [--kind KIND] [--force]: writes the catalogue of DIR
// (default the working folder) to FILE (default DIR/pelmora.dat) and the creature kinds'
// catalogues (monsters.dat, animals.dat, sea.dat) in FILE's folder, each through a temporary
// file renamed over it (WriteGameCatalogues); KIND (people, monsters, animals, sea or all, the
// default) chooses which. A creature kind without a body is not written (told on `out` when
// asked by name). Returns 0 when written, 1 when a file to write exists without --force, is one
// of the game's files the program reads (TGameFileLookup::GameFiles, by any name or link: never
// replaced, even with --force), or making or writing it fails (a message on `err`), 2 for a
// usage error (one line on `err`); -h and --help print the usage, --version the version, on
// `out`, and return 0.
int RunCatalogueCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace pelmora
