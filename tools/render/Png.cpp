/*
 * Writes a picture as PNG row by row through the codec's writer, deriving alpha from a key colour
 * when one is given. Finish must follow the last row.
 */
#include "Png.h"

namespace pelmora::render {

TKeyedPng::TKeyedPng(const std::string& path, int width, int height,
                     std::optional<TColor> transparent, const TFileSet& keep)
    : FWriter(path, width, height, transparent.has_value(), keep), FKey(transparent) {
    if (FKey) FAlpha.resize(static_cast<std::size_t>(width));
}

void TKeyedPng::WriteRow(const std::uint8_t* bgr) {
    if (!FKey) {
        FWriter.WriteRow(bgr);
        return;
    }
    const std::uint8_t blue = BlueOf(*FKey), green = GreenOf(*FKey), red = RedOf(*FKey);
    const std::uint8_t* p = bgr;
    for (std::uint8_t& alpha : FAlpha) {
        // All three channels must match: with blue 10, green 20, red 30 as the key, bytes 10, 20,
        // 30 get 0 but 10, 20, 31 get 255.
        alpha = p[0] == blue && p[1] == green && p[2] == red ? 0 : 255;
        p += 3;
    }
    FWriter.WriteRow(bgr, FAlpha.data());
}

void TKeyedPng::Finish() {
    FWriter.Finish();
}

void WritePng(const std::string& path, const TBitmap24& picture, std::optional<TColor> transparent,
              const TFileSet& keep) {
    TKeyedPng png(path, picture.Width(), picture.Height(), transparent, keep);
    for (int y = 0; y < picture.Height(); ++y)
        png.WriteRow(picture.Row(y));
    png.Finish();
}

} // namespace pelmora::render
