#pragma once

#include "core/base/Bitmap24.h"

#include <cstdint>
#include <optional>
#include <span>

namespace pelmora {

// How many colours the picture's drawn pixels show (every pixel when `coverage` is empty, else
// those whose coverage is not 0), counted up to `limit` + 1: a larger count is cut there.
int CountColours(const TBitmap24& pixels, std::span<const std::uint8_t> coverage, int limit);

// Brings the drawn pixels (as CountColours counts them) down to at most `most` (1 or more)
// colours, in place, when they show more; otherwise leaves them as they are and returns 0.
//
// The reduction is deterministic and has a stated maximum error: the colours are split into
// boxes, always cutting the box of the widest red, green or blue range at the middle of that
// range, until there are `most` boxes; each pixel then takes the middle of its own box. So no
// channel of any pixel moves by more than half the widest range left in any box, rounded up,
// which is what this returns (0 when nothing changed). Undrawn pixels are left alone.
//
// `exact` (with `most` 2 or more), when the drawn pixels show it, keeps its value: it takes one
// of the `most` colours by itself and the boxes share the others, so a background stays the
// background the user chose.
int ReduceColours(TBitmap24& pixels, std::span<const std::uint8_t> coverage, int most,
                  std::optional<TColor> exact = std::nullopt);

} // namespace pelmora
