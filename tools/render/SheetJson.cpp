#include "SheetJson.h"

#include "compose/View.h"

#include <cstdio>

namespace pelmora::render {

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else if (c >= 0x80) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

namespace {
std::string ColorText(TColor color) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", RedOf(color), GreenOf(color), BlueOf(color));
    return text;
}

std::string Field(const char* name, const std::string& json) {
    return JsonString(name) + ": " + json;
}
std::string Field(const char* name, std::int64_t value) {
    return Field(name, std::to_string(value));
}
} // namespace

std::string SheetJson(const TSheetLayout& layout, const TCatalogue& catalogue,
                      const TRenderOptions& options, const std::string& imageName) {
    std::string j = "{\n";
    j += "  " + Field("image", JsonString(imageName)) + ",\n";
    j += "  " + Field("width", layout.Width()) + ",\n";
    j += "  " + Field("height", layout.Height()) + ",\n";
    j += "  " + Field("tileWidth", layout.TileWidth) + ",\n";
    j += "  " + Field("tileHeight", layout.TileHeight) + ",\n";
    j += "  " + Field("scale", layout.Scale) + ",\n";
    j += "  " +
         Field("anchor",
               "{" + Field("x", layout.AnchorX) + ", " + Field("y", layout.AnchorY) + "}") +
         ",\n";
    j += "  " + Field("background", JsonString(ColorText(options.Background))) + ",\n";
    j += "  " + Field("transparent", options.Transparent ? "true" : "false") + ",\n";

    j += "  \"actions\": [";
    for (std::size_t a = 0; a < catalogue.Actions.size(); ++a)
        j += (a ? ", " : "") + JsonString(catalogue.Actions[a].Name);
    j += "],\n  \"directions\": [";
    for (int d = 0; d < 8; ++d)
        j += (d ? ", " : "") + JsonString(kDirectionNames[d]);
    j += "],\n";

    j += "  \"rows\": [";
    for (std::size_t r = 0; r < layout.Rows.size(); ++r) {
        const TSheetRow& row = layout.Rows[r];
        j += std::string(r ? "," : "") + "\n    {" + Field("action", row.Action) + ", " +
             Field("direction", row.Direction) + ", " +
             Field("y", static_cast<std::int64_t>(r) * layout.TileHeight) + ", " +
             Field("frames", row.Frames) + "}";
    }
    j += "\n  ],\n";

    j += "  \"frames\": [";
    bool first = true;
    for (std::size_t r = 0; r < layout.Rows.size(); ++r) {
        const TSheetRow& row = layout.Rows[r];
        const std::string action =
            Field("action", row.Action) + ", " +
            Field("actionName",
                  JsonString(catalogue.Actions[static_cast<std::size_t>(row.Action)].Name));
        const std::string direction =
            Field("direction", row.Direction) + ", " +
            Field("directionName", JsonString(kDirectionNames[row.Direction]));
        for (std::int32_t n = 0; n < row.Frames; ++n) {
            j += std::string(first ? "" : ",") + "\n    {" +
                 Field("x", std::int64_t{n} * layout.TileWidth) + ", " +
                 Field("y", static_cast<std::int64_t>(r) * layout.TileHeight) + ", " +
                 Field("w", layout.TileWidth) + ", " + Field("h", layout.TileHeight) + ", " +
                 action + ", " + direction + ", " + Field("frame", n) + "}";
            first = false;
        }
    }
    j += "\n  ]\n}\n";
    return j;
}

} // namespace pelmora::render
