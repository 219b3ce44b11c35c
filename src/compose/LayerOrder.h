#pragma once

#include "catalogue/Catalogue.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pelmora {

// The order in which the game client draws a figure's worn layers over its body, for a view
// direction (the viewer's index, 0 Down to 7 Down-Right): tiledata layer numbers, lowest first.
// Empty for a direction outside 0 to 7. Never fails.
std::span<const std::uint8_t> ClientLayerOrder(int direction);

// The order the groups of `catalogue` are drawn in for `direction`, into `order` (group
// indexes). When every group carries a layer: the body groups (layer 0), then the groups of
// each layer in ClientLayerOrder's order, then the groups of layers it lacks; groups of one
// layer keep their catalogue order. Otherwise, or without groups, `order` is left empty and the
// catalogue's order stands. Never fails.
void LayeredOrder(const TCatalogue& catalogue, int direction, std::vector<std::size_t>& order);

} // namespace pelmora
