#pragma once

#include "catalogue/Catalogue.h"
#include "core/data/GameFileLookup.h"
#include "maker/GameCatalogue.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace pelmora {

// pelmora-catalogue [--game DIR] [-o FILE] [--force]: writes the catalogue of DIR (default the
// working folder) to FILE (default DIR/pelmora.dat) through a temporary file renamed over it.
// Returns 0 when written, 1 when the file exists without --force, is one of the game's files
// the program reads (TGameFileLookup::GameFiles, by any name or link: never replaced, even
// with --force), or making or writing it fails (a message on `err`), 2 for a usage error (one
// line on `err`); -h and --help print the usage, --version the version, on `out`, and return 0.
int RunCatalogueCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace pelmora
