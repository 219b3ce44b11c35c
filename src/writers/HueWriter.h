#pragma once

#include "core/hues/HueTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

// hues.mul bytes for `hues` (hue 1 first), in whole groups of eight: the last group is filled
// with unnamed black hues. Names longer than 20 bytes are cut; they are written as given
// (single-byte text).
std::vector<std::uint8_t> BuildHueTable(const std::vector<THue>& hues);

// Writes BuildHueTable's bytes: "Cannot create file <path>" or "Stream write error".
void WriteHueTable(const std::string& path, const std::vector<THue>& hues);

} // namespace pelmora
