#pragma once

#include "catalogue/Catalogue.h"
#include "core/data/GameFileLookup.h"
#include "maker/BodyFiles.h"
#include "maker/CatalogueText.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// How far the maker is: `done` of `total` steps. Returning false asks it to stop before it
// writes anything.
using TMakerProgress = std::function<bool(int done, int total)>;

// Adds to `bodies` what the lookup's folder has of the later animation files (anim2.idx to
// anim5.idx, bodyconv.def, Body.def, AnimationFrame1.uop to AnimationFrame6.uop), each optional;
// `found` gets the names of those used, `problems` a line for each that could not be read
// (left out) and each data file shorter than its index reaches. Never fails.
void AddLaterAnimationFiles(const TGameFileLookup& lookup, TBodyFiles& bodies,
                            std::vector<std::string>& found, std::vector<std::string>& problems);

// Reads tiledata.mul, mobtypes.txt (when there is one), anim.idx and the later animation files
// of the lookup's game folder and makes its catalogue; `sources` gets the names found. Fails
// as TGameFileLookup::Find ("<name> not found"), the table readers, ReadWholeFile and
// TPackedFile do. `progress` hears of each step; nothing when it asked to stop.
std::optional<TCatalogue> MakeGameCatalogue(const TGameFileLookup& lookup,
                                            TCatalogueSources& sources,
                                            const TMakerProgress& progress);
TCatalogue MakeGameCatalogue(const TGameFileLookup& lookup, TCatalogueSources& sources);
// The same for the game folder `dir`, looked up as the catalogue maker does (uo.cfg optional);
// also fails as reading uo.cfg fails.
TCatalogue MakeGameCatalogue(const std::string& dir, TCatalogueSources& sources);

// What pelmora-catalogue does without options, for the game folder `dir`: makes its catalogue
// and writes it to `file` (empty: pelmora.dat in `dir`) through a temporary file renamed over
// it. One of the game's own files is refused before anything is made. Fails as
// MakeGameCatalogue, CheckTarget and WriteLines do; nothing written when `progress` asked to
// stop.
std::optional<TCatalogue> WriteGameCatalogue(const std::string& dir, std::string file,
                                             TCatalogueSources& sources,
                                             const TMakerProgress& progress = {});

} // namespace pelmora
