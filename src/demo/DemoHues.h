#pragma once

#include "core/hues/HueTable.h"

#include <cstdint>
#include <vector>

namespace pelmora::demo {

// The demo's hue table: a few hundred named hues in the families a player knows (reds,
// yellows, greens, blues, purples, browns, greys, metals and a few bright ones), each a ramp of
// 32 colours from dark to light. Hue 1 comes first.
const std::vector<THue>& DemoHues();

// The group the sample character wears a hue on, and the hue value it wears (a partial hue,
// so only the garment's greys take it).
inline const char* const kSampleHuedGroup = "Cloak";
std::uint16_t SampleHueValue();

} // namespace pelmora::demo
