#pragma once

#include "catalogue/Catalogue.h"
#include "compose/Sheet.h"

#include <string>

namespace pelmora {

// The sheet's description, names in UTF-8:
//   { "image", "width", "height", "tileWidth", "tileHeight", "scale",
//     "anchor": {"x", "y"}, "background": "#RRGGBB", "transparent",
//     "actions": [every action's name], "directions": [the eight names],
//     "rows": [{"action", "direction", "y", "frames"}],
//     "frames": [{"x", "y", "w", "h", "action", "actionName", "direction", "directionName",
//                 "frame"}] }
std::string SheetJson(const TSheetLayout& layout, const TCatalogue& catalogue, TColor background,
                      bool transparent, const std::string& imageName);

} // namespace pelmora
