/*
 * Reads the JSON index of a sprite sheet and cuts the sheet into the frames it lists.
 * ParseSheetIndex validates the fields and gathers any failure into one Error; CutSheet relies on
 * the scale and the positive tile sizes it establishes. An enlarged tile is brought back by
 * sampling one pixel per square, on a grid aligned with the anchor, and its rows pass through a
 * TKeptRows that keeps only the figure.
 */
#include "import/SheetIndex.h"

#include "core/base/Error.h"
#include "import/PictureReaders.h"

#include <cstring>
#include <nlohmann/json.hpp>

namespace pelmora {

namespace {
using nlohmann::json;

// Throws std::invalid_argument, which ParseSheetIndex turns into an Error with the index's name. A
// number written as 1.0 is refused too, being no integer to the JSON library. Both ends of the
// range, minus and plus 2^30, are accepted.
int Int(const json& object, const char* field) {
    const auto it = object.find(field);
    if (it == object.end() || !it->is_number_integer())
        throw std::invalid_argument(std::string("\"") + field + "\" is no integer");
    const auto value = it->get<std::int64_t>();
    if (value < -(std::int64_t{1} << 30) || value > (std::int64_t{1} << 30))
        throw std::invalid_argument(std::string("\"") + field + "\" is out of range");
    return static_cast<int>(value);
}

// The first square's corner at or below `at` that lines up with the anchor's square.
int Aligned(int anchor, int scale) {
    return ((anchor % scale) + scale) % scale;
}
} // namespace

TSheetIndex ParseSheetIndex(const std::string& text, const std::string& name) {
    try {
        const json root = json::parse(text);
        if (!root.is_object()) throw std::invalid_argument("no object");
        TSheetIndex index;
        // The image name is optional: if absent or not a string, it stays empty.
        if (const auto image = root.find("image"); image != root.end() && image->is_string())
            index.Image = image->get<std::string>();
        index.Scale = Int(root, "scale");
        if (index.Scale != 1 && index.Scale != 2 && index.Scale != 4)
            throw std::invalid_argument("a scale of " + std::to_string(index.Scale));
        const auto anchor = root.find("anchor");
        if (anchor == root.end() || !anchor->is_object())
            throw std::invalid_argument("no \"anchor\"");
        index.Anchor = {Int(*anchor, "x"), Int(*anchor, "y")};
        const auto frames = root.find("frames");
        if (frames == root.end() || !frames->is_array())
            throw std::invalid_argument("no \"frames\"");
        for (const json& tile : *frames) {
            if (!tile.is_object()) throw std::invalid_argument("a frame is no object");
            TSheetTile t{Int(tile, "x"),    Int(tile, "y"),      Int(tile, "w"),
                         Int(tile, "h"),    Int(tile, "action"), Int(tile, "direction"),
                         Int(tile, "frame")};
            if (t.W <= 0 || t.H <= 0) throw std::invalid_argument("a tile of no pixels");
            index.Tiles.push_back(t);
        }
        return index;
    } catch (const std::exception& e) {
        throw Error(name + " is not a sheet index (" + e.what() + ")");
    }
}

std::vector<TImportFrame> CutSheet(const TRgbaPicture& sheet, const TSheetIndex& index,
                                   const std::string& sheetName, std::int64_t maxPixels,
                                   const TKeeping& keeping) {
    std::vector<TImportFrame> frames;
    const int s = index.Scale;
    std::int64_t total = 0;
    for (const TSheetTile& tile : index.Tiles) {
        const std::string name = sheetName + " tile " + std::to_string(tile.Action) + "/" +
                                 std::to_string(tile.Direction) + "/" + std::to_string(tile.Frame);
        // The sums are made in 64 bits, since two values of up to 2^30 can exceed an int.
        if (tile.X < 0 || tile.Y < 0 || std::int64_t{tile.X} + tile.W > sheet.Width ||
            std::int64_t{tile.Y} + tile.H > sheet.Height)
            throw Error(sheetName + ": " + name.substr(sheetName.size() + 1) +
                        " lies outside the sheet of " + std::to_string(sheet.Width) + " x " +
                        std::to_string(sheet.Height) + " pixels");
        // Counts pixels after the reduction, so an 8 x 8 tile at scale 2 adds 16. The running
        // total is checked before anything is allocated for the tile.
        total += std::int64_t{tile.W} * tile.H / (s * s);
        if (total > 8 * maxPixels)
            throw Error(sheetName + ": the tiles hold more than " + std::to_string(8 * maxPixels) +
                        " pixels");
        const int left = Aligned(index.Anchor.X, s), top = Aligned(index.Anchor.Y, s);
        TImportFrame frame;
        frame.Name = name;
        // Rounds up, so a square cut off by the tile's edge still gives a pixel. With W 10, left 1
        // and scale 4, the columns 1, 5 and 9 are taken: (10 - 1 + 3) / 4 = 3. A tile that ends
        // before its first sample gives 0.
        const int width = std::max(0, (tile.W - left + s - 1) / s);
        const int height = std::max(0, (tile.H - top + s - 1) / s);
        // Only the rows that cross what the sheet kept can hold the figure.
        TKeptRows rows(width, height, name, keeping);
        std::vector<std::uint8_t> line(static_cast<std::size_t>(width) * 4);
        for (int y = 0; y < height; ++y) {
            const int sy = tile.Y + top + y * s;
            if (sy < sheet.Top || sy >= sheet.Top + sheet.KeptH()) continue;
            for (int x = 0; x < width; ++x)
                std::memcpy(line.data() + static_cast<std::size_t>(x) * 4,
                            sheet.At(tile.X + left + x * s, sy), 4);
            rows.Row(y, line.data());
        }
        frame.Picture = rows.Take();
        // The subtraction leaves an exact multiple of the scale: an anchor at 5 with left 1 and
        // scale 4 becomes column 1.
        frame.Anchor = TPoint{(index.Anchor.X - left) / s, (index.Anchor.Y - top) / s};
        frames.push_back(std::move(frame));
    }
    return frames;
}

} // namespace pelmora
