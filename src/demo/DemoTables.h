#pragma once

#include "core/tables/MobTypes.h"
#include "core/tables/TileData.h"

#include <vector>

namespace pelmora::demo {

// The game tables a catalogue is made from, for the demo's animations. tiledata (in the wide
// layout of current clients) lists one wearable item per item animation of the demo groups,
// with its name, its game layer and its animation body; mobtypes names the character bodies
// HUMAN. Never fail.
TTileData DemoTileData();
std::vector<TMobTypeLine> DemoMobTypes();

} // namespace pelmora::demo
