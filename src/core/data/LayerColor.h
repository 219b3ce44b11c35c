#pragma once

#include "core/base/Bitmap24.h"

#include <cstdint>
#include <ostream>

namespace pelmora {

// How a layer is coloured when its palette becomes pixels: not at all, tinted by an RGB colour
// (0 is no tint), or dyed with a game hue (a number from the hue table, with bit 15 set for a
// partial hue, which dyes only the greys). A layer has a tint or a hue, never both. A tint
// converts implicitly, since every tint is a layer colour.
class TLayerColor {
public:
    constexpr TLayerColor() = default;
    constexpr TLayerColor(TColor tint) : FTint(tint) {}

    // A hue value as stored (number | 0x8000 for partial); a value whose number is 0 is none.
    static constexpr TLayerColor Hued(std::uint16_t value) {
        TLayerColor color;
        if ((value & 0x7FFF) != 0) color.FHue = value;
        return color;
    }

    constexpr bool IsNone() const { return FTint == 0 && FHue == 0; }
    constexpr bool IsHued() const { return FHue != 0; }
    // The tint, or 0 for a layer without one.
    constexpr TColor Tint() const { return FTint; }
    // The hue value as stored, or 0.
    constexpr std::uint16_t Hue() const { return FHue; }
    constexpr int HueNumber() const { return FHue & 0x7FFF; }
    constexpr bool IsPartial() const { return (FHue & 0x8000) != 0; }

    friend constexpr bool operator==(const TLayerColor&, const TLayerColor&) = default;
    friend std::ostream& operator<<(std::ostream& out, const TLayerColor& color) {
        if (color.IsHued()) return out << "hue " << color.FHue;
        return out << "tint " << color.FTint;
    }

private:
    TColor FTint = 0;
    std::uint16_t FHue = 0;
};

} // namespace pelmora
