#pragma once

#include "catalogue/Catalogue.h"
#include "core/data/GameFileLookup.h"
#include "maker/BodyFiles.h"
#include "maker/CatalogueKind.h"
#include "maker/CatalogueMaker.h"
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
// of the lookup's game folder and makes every kind's catalogue (MakeCatalogues); `sources` gets
// the names found. Fails as TGameFileLookup::Find ("<name> not found"), the table readers,
// ReadWholeFile and TPackedFile do. `progress` hears of each step; nothing when it asked to stop.
std::optional<TGameCatalogues> MakeGameCatalogues(const TGameFileLookup& lookup,
                                                  TCatalogueSources& sources,
                                                  const TMakerProgress& progress);
TGameCatalogues MakeGameCatalogues(const TGameFileLookup& lookup, TCatalogueSources& sources);
// The people's catalogue (pelmora.dat's) of MakeGameCatalogues; fails as it does.
TCatalogue MakeGameCatalogue(const TGameFileLookup& lookup, TCatalogueSources& sources);
// The same for the game folder `dir`, looked up as the catalogue maker does (uo.cfg optional);
// also fails as reading uo.cfg fails.
TCatalogue MakeGameCatalogue(const std::string& dir, TCatalogueSources& sources);

// Where a kind's catalogue is written when the people's is `people`: that file for the people,
// the kind's file (monsters.dat, animals.dat, sea.dat) in its folder for the creatures.
std::string CatalogueKindTarget(const std::string& people, TCatalogueKind kind);
// Whether a made catalogue of `kind` is written: the people's always, a creature kind's only
// when it offers an animation.
bool CatalogueKindWritten(TCatalogueKind kind, const TCatalogue& made);

// What pelmora-catalogue does, for the game folder `dir`: makes its catalogues and writes those
// of `kinds` that CatalogueKindWritten lets through, the people's to `file` (empty: pelmora.dat
// in `dir`) and the creatures' beside it, each through a temporary file renamed over it. The
// game's own files are refused before anything is made. Fails as MakeGameCatalogues,
// CheckTarget and WriteLines do; nothing written when `progress` asked to stop.
std::optional<TGameCatalogues> WriteGameCatalogues(const std::string& dir, std::string file,
                                                   const std::vector<TCatalogueKind>& kinds,
                                                   TCatalogueSources& sources,
                                                   const TMakerProgress& progress = {});

} // namespace pelmora
