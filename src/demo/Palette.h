#pragma once

#include <array>
#include <cstdint>

namespace pelmora::demo {

// The materials of the demo's art. Each has a ramp of shades in the one palette that every
// demo entry carries; the tintable ones are greys (red field equal to green) because the
// viewer tints only those, the others keep red and green apart at every shade.
enum TMaterial : int {
    kSkin,
    kHair,    // tintable: the body's colours are hair colours
    kFeature, // eyes, brows, mouth
    kCloth,   // tintable
    kKhaki,   // tintable, a warm grey for trousers and kilts
    kSteel,   // tintable armour plate
    kLeather,
    kGold,
    kWood,
    kBlade,
    kCoat, // the horse
    kMane,
    kLinen,
    kCrystal,
    kBlanket,
    kFeather,
    kMaterialCount
};

inline constexpr int kShades = 15; // shade 0 is the outline, 14 the brightest highlight

double Shine(int material);

std::uint8_t PaletteIndex(int material, int shade);

// The palette of every demo entry: 5-5-5 colours, index 0 black.
const std::array<std::uint16_t, 256>& DemoPalette();

} // namespace pelmora::demo
