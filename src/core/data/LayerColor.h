#pragma once

#include "core/base/Bitmap24.h"

#include <ostream>

namespace pelmora {

// How a layer is coloured when its palette becomes pixels: not at all, or tinted by an RGB
// colour (0 is no tint). A tint converts implicitly, since every tint is a layer colour.
class TLayerColor {
public:
    constexpr TLayerColor() = default;
    constexpr TLayerColor(TColor tint) : FTint(tint) {}

    constexpr bool IsNone() const { return FTint == 0; }
    // The tint, or 0 for an uncoloured layer.
    constexpr TColor Tint() const { return FTint; }

    friend constexpr bool operator==(const TLayerColor&, const TLayerColor&) = default;
    friend std::ostream& operator<<(std::ostream& out, const TLayerColor& color) {
        return out << "tint " << color.FTint;
    }

private:
    TColor FTint = 0;
};

} // namespace pelmora
