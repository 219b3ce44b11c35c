#pragma once

#include "catalogue/Catalogue.h"
#include "core/tables/MobTypes.h"
#include "core/tables/TileData.h"
#include "maker/BodyFiles.h"
#include "maker/CatalogueKind.h"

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

// Every catalogue of a game folder, by kind.
struct TGameCatalogues {
    std::array<TCatalogue, kCatalogueKinds.size()> Kinds;
    TCatalogue& operator[](TCatalogueKind kind) { return Kinds[static_cast<std::size_t>(kind)]; }
    const TCatalogue& operator[](TCatalogueKind kind) const {
        return Kinds[static_cast<std::size_t>(kind)];
    }
};

// MakeCatalogue's people, and the creatures: a body is a creature when mobtypes.txt calls it a
// MONSTER, SEA_MONSTER or ANIMAL, or does not list it and its number is below 400; one that a
// wearable item of a drawn layer shows is worn, not a creature. Each creature with data in its
// block is offered once, in the catalogue of its layout (High: Monsters, 22 actions; Low:
// Animals, 13; Sea: Sea, 13; People: the people's body group, after the HUMAN bodies), named
// "Body N", with the name of the game's mount item that rides it in brackets where there is
// one. A Body.def body the files lack is offered in the catalogue of the layout of the
// alternative it is drawn as. The creatures' catalogues have one group, "Body", and their
// actions ride no mount. Never fails.
TGameCatalogues MakeCatalogues(const TTileDataView& tiles,
                               const std::vector<TMobTypeLine>* mobTypes, const TBodyFiles& bodies);

// The bodies offered when there is no mobtypes.txt.
const std::vector<std::int32_t>& DefaultHumanBodies();

} // namespace pelmora
