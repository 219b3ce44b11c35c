#include "demo/Palette.h"

#include <algorithm>

namespace pelmora::demo {

namespace {

struct TMaterialColour {
    int R, G, B;
    bool Tintable;
    double Shine;
};

// Base colours at full light, before shading.
constexpr TMaterialColour kColours[kMaterialCount] = {
    {228, 170, 128, false, 0.10}, // skin
    {196, 196, 170, true, 0.35},  // hair
    {70, 36, 30, false, 0.0},     // features
    {206, 206, 206, true, 0.05},  // cloth
    {196, 196, 150, true, 0.05},  // khaki
    {186, 186, 206, true, 0.90},  // steel
    {128, 80, 44, false, 0.15},   // leather
    {232, 184, 64, false, 0.80},  // gold
    {166, 118, 70, false, 0.10},  // wood
    {176, 188, 204, false, 1.00}, // blade
    {168, 104, 58, false, 0.20},  // horse coat
    {66, 44, 34, false, 0.20},    // mane
    {222, 206, 170, false, 0.05}, // linen
    {120, 214, 255, false, 1.00}, // crystal
    {184, 40, 44, false, 0.05},   // blanket
    {244, 232, 214, false, 0.10}, // feather
};

int Five(double v) {
    return std::clamp(static_cast<int>(v * 31.0 / 255.0 + 0.5), 0, 31);
}

double Brightness(int shade) {
    return 0.18 + 1.1 * shade / (kShades - 1);
}

std::uint16_t Shade(const TMaterialColour& m, int shade) {
    const double k = Brightness(shade);
    const auto channel = [k](int c) {
        // Above full light the colour blends towards white, for highlights.
        return k <= 1.0 ? c * k : c + (255 - c) * (k - 1.0) * 2.0;
    };
    int r = Five(channel(m.R)), g = Five(channel(m.G)), b = Five(channel(m.B));
    if (m.Tintable) {
        g = r;
    } else if (r == g) {
        // A shade that rounds to equal red and green would take tints: push them apart.
        int& up = m.R >= m.G ? r : g;
        int& down = m.R >= m.G ? g : r;
        if (up < 31)
            ++up;
        else
            --down;
    }
    return static_cast<std::uint16_t>((r << 10) | (g << 5) | b);
}

std::array<std::uint16_t, 256> BuildPalette() {
    std::array<std::uint16_t, 256> palette{};
    for (int m = 0; m < kMaterialCount; ++m)
        for (int s = 0; s < kShades; ++s)
            palette[PaletteIndex(m, s)] = Shade(kColours[m], s);
    return palette;
}

} // namespace

double Shine(int material) {
    return kColours[material].Shine;
}

std::uint8_t PaletteIndex(int material, int shade) {
    return static_cast<std::uint8_t>(16 + material * kShades + shade);
}

const std::array<std::uint16_t, 256>& DemoPalette() {
    static const std::array<std::uint16_t, 256> palette = BuildPalette();
    return palette;
}

} // namespace pelmora::demo
