#pragma once

#include "core/data/LayerColor.h"
#include "core/hues/HueTable.h"

#include <array>
#include <cstdint>

namespace pelmora {

// A layer's 256 palette colours as pixels of 4 bytes: blue, green, red in the bitmap's order
// and a spare byte, so that one 32-bit move draws a pixel. Built once per layer, before any
// pixel is drawn, so colouring costs the same whatever the layer's size.
using TColorTable = std::array<std::array<std::uint8_t, 4>, 256>;

// Builds the table of an entry's 512-byte palette (`palette` must hold 512 bytes) coloured by
// `color`. A hue is looked up in `hues`; a hue the table does not hold (or no table) leaves
// the palette as it is. Returns how many palette colours a tint turned almost white (all
// three channels 235 or more): each asks for the desktop's alert sound, which the caller
// plays. Never fails.
int BuildColorTable(const std::uint8_t* palette, const TLayerColor& color, TColorTable& table,
                    const THueTable* hues = nullptr);

} // namespace pelmora
