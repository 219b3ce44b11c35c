#pragma once

#include "maker/BodyFiles.h"
#include "catalogue/Catalogue.h"
#include "core/tables/MobTypes.h"
#include "core/tables/TileData.h"

#include <string>
#include <vector>

namespace pelmora {

// The catalogue a game folder supports, made from its tables and its animation index:
//  - the 35 actions of the people's blocks, in the game's order, the mounted ones riding the
//    horse's walk, run or stand;
//  - group 0, the character bodies: the HUMAN bodies of mobtypes.txt (a fixed list without
//    it) whose first entry has data;
//  - one group per worn layer, in drawing order, offering the wearable items of tiledata whose
//    animation body has data, one animation per body.
// Each body is read from the file `bodies` locates it in, its block in that file's numbering.
// Groups name no colour file. Never fails.
TCatalogue MakeCatalogue(const TTileDataView& tiles, const std::vector<TMobTypeLine>* mobTypes,
                         const TBodyFiles& bodies);

// The bodies offered when there is no mobtypes.txt.
const std::vector<std::int32_t>& DefaultHumanBodies();

} // namespace pelmora
