/*
 * Turns a sheet's layout and its catalogue into a JSON text: first the values of the whole
 * picture, then the action and direction names, then one pass over the layout's rows that fills
 * the row list and the frame list together. Members are written in the order they are set here, so
 * moving an assignment changes the file. Rows index into the catalogue, so both must describe the
 * same animation.
 */
#include "export/SheetJson.h"

#include "export/Json.h"

#include <cstdio>

namespace pelmora {

std::string SheetJson(const TSheetLayout& layout, const TCatalogue& catalogue, TColor background,
                      bool transparent, const std::string& imageName) {
    // '#', six digits and the closing zero fill the eight bytes exactly: 24, 0, 255 gives
    // "#1800FF".
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02X%02X%02X", RedOf(background), GreenOf(background),
                  BlueOf(background));
    TJson j;
    j["image"] = PathJson(imageName);
    j["width"] = layout.Width();
    j["height"] = layout.Height();
    j["tileWidth"] = layout.TileWidth;
    j["tileHeight"] = layout.TileHeight;
    j["scale"] = layout.Scale;
    j["anchor"] = {{"x", layout.AnchorX}, {"y", layout.AnchorY}};
    j["background"] = colour;
    j["transparent"] = transparent;
    // Made an array first, so a catalogue without actions is written as [] and not null.
    TJson& actions = j["actions"] = TJson::array();
    for (const TAnimationAction& action : catalogue.Actions)
        actions.push_back(NameJson(action.Name));
    TJson& directions = j["directions"] = TJson::array();
    for (int d = 0; d < 8; ++d)
        directions.push_back(kDirectionNames[d]);
    TJson& rows = j["rows"] = TJson::array();
    TJson& frames = j["frames"] = TJson::array();
    for (std::size_t r = 0; r < layout.Rows.size(); ++r) {
        const TSheetRow& row = layout.Rows[r];
        // Rows are stacked without gaps: row 3 of tiles 64 high starts at 192.
        const std::int64_t y = static_cast<std::int64_t>(r) * layout.TileHeight;
        rows.push_back({{"action", row.Action},
                        {"direction", row.Direction},
                        {"y", y},
                        {"frames", row.Frames}});
        // Converted once a row, as the row's frames all repeat it.
        const TJson actionName =
            NameJson(catalogue.Actions[static_cast<std::size_t>(row.Action)].Name);
        for (std::int32_t n = 0; n < row.Frames; ++n)
            frames.push_back({{"x", std::int64_t{n} * layout.TileWidth},
                              {"y", y},
                              {"w", layout.TileWidth},
                              {"h", layout.TileHeight},
                              {"action", row.Action},
                              {"actionName", actionName},
                              {"direction", row.Direction},
                              {"directionName", kDirectionNames[row.Direction]},
                              {"frame", n}});
    }
    return JsonText(j);
}

} // namespace pelmora
