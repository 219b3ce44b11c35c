#pragma once

#include "Options.h"
#include "SheetLayout.h"
#include "catalogue/Catalogue.h"

#include <string>

namespace pelmora::render {

// `text` as a JSON string literal. The catalogue's names are 8-bit bytes in the game's
// Latin-1: bytes from 0x80 become their UTF-8 forms; quotes, backslashes and control bytes are
// escaped.
std::string JsonString(const std::string& text);

// The sheet's description:
//   { "image", "width", "height", "tileWidth", "tileHeight", "scale",
//     "anchor": {"x", "y"}, "background": "#RRGGBB", "transparent",
//     "actions": [every action's name], "directions": [the eight names],
//     "rows": [{"action", "direction", "y", "frames"}],
//     "frames": [{"x", "y", "w", "h", "action", "actionName", "direction", "directionName",
//                 "frame"}] }
std::string SheetJson(const TSheetLayout& layout, const TCatalogue& catalogue,
                      const TRenderOptions& options, const std::string& imageName);

} // namespace pelmora::render
