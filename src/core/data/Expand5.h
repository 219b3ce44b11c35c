#pragma once

#include <array>
#include <cstdint>

namespace pelmora {

// A 5-bit colour channel v widened to 8 bits as v * 255 div 31.
inline constexpr std::array<std::uint8_t, 32> kExpand5 = [] {
    std::array<std::uint8_t, 32> table{};
    for (int v = 0; v < 32; ++v)
        table[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(v * 255 / 31);
    return table;
}();

} // namespace pelmora
