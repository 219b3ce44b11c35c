// Writes the seed inputs of import_fuzz (see its layout there): a sheet of two tiles as PNG and
// BMP with its index, and a two-frame GIF and WebP, made by the project's own writers.
//   make_import_seeds <folder>

#include "codec/Bmp.h"
#include "codec/Gif.h"
#include "codec/Png.h"
#include "codec/WebP.h"
#include "core/base/Files.h"

#include <filesystem>
#include <fstream>
#include <iostream>

using namespace pelmora;

namespace {
// Draws one small sheet, encodes it in four formats and puts the same index before each. The sheet
// must stay 16 by 8, since the index cuts two 8 by 8 tiles from it side by side. PNG and BMP are
// encoded in memory, while GIF and WebP go through a scratch file that is read back.
constexpr char kIndex[] =
    R"({"image": "s.png", "scale": 1, "anchor": {"x": 4, "y": 7},
 "frames": [{"x": 0, "y": 0, "w": 8, "h": 8, "action": 0, "direction": 0, "frame": 0},
            {"x": 8, "y": 0, "w": 8, "h": 8, "action": 0, "direction": 0, "frame": 1}]})";

bool WriteSeed(const std::filesystem::path& dir, const std::string& name, int kind,
               const std::vector<std::uint8_t>& picture) {
    const std::string json = kIndex;
    // The length takes two bytes, low first, so the JSON must stay below 65536 bytes: 300 would be
    // stored as 44 and 1.
    std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(kind),
                                       static_cast<std::uint8_t>(json.size()),
                                       static_cast<std::uint8_t>(json.size() >> 8)};
    bytes.insert(bytes.end(), json.begin(), json.end());
    bytes.insert(bytes.end(), picture.begin(), picture.end());
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_import_seeds <folder>\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    TBitmap24 sheet(16, 8);
    std::vector<std::uint8_t> alpha(16 * 8, 0);
    // Each tile gets a block of 4 by 5 opaque pixels, leaving a transparent border around it to
    // trim.
    for (int y = 2; y < 7; ++y)
        for (int x = 0; x < 16; ++x)
            if ((x % 8) > 1 && (x % 8) < 6) {
                // The largest values are 40 * 5 = 200 and 20 * 6 = 120, so every channel fits a
                // byte.
                sheet.SetPixel(x, y, RGBColor(40 * (x % 8), 20 * y, 200));
                alpha[static_cast<std::size_t>(y) * 16 + x] = 255;
            }
    bool ok = WriteSeed(dir, "sheet_png", 0, EncodePng(sheet, alpha)) &&
              WriteSeed(dir, "sheet_bmp", 1, EncodeBmp(sheet, 24));
    const std::vector<TAnimationFrame> frames = {{{sheet, alpha}, 100}, {{sheet, alpha}, 100}};
    const std::filesystem::path scratch = dir / "scratch";
    for (const auto& [kind, format] :
         {std::pair<int, const TImageFormat*>{2, &GifFormat()}, {3, &WebPFormat()}}) {
        // Both formats use the same scratch path, so each file must be read back before the next
        // is written.
        format->WriteAnimation(scratch.string(), frames, 0);
        ok = ok && WriteSeed(dir, std::string("frames_") + std::string(format->Name()), kind,
                             ReadWholeFile(scratch.string(), "scratch"));
    }
    // Left in place, the scratch file would be taken for a seed, though it lacks the kind byte and
    // the index.
    std::filesystem::remove(scratch);
    return ok ? 0 : 1;
}
