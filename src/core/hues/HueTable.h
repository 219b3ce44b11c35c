#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

// hues.mul, the game's table of dye colours, little-endian, in groups of 708 bytes:
//
//   group:  uint32  header (not read)
//           hue[8]  88 bytes each
//   hue:    uint16[32]  Colors      15-bit, blue bits 0-4, green 5-9, red 10-14; bit 15 ignored
//           uint16      TableStart
//           uint16      TableEnd
//           char[20]    Name        NUL-padded (a name of 20 bytes has no NUL), Windows-1252
//
// Hue number N (from 1) is hue (N - 1) mod 8 of group (N - 1) div 8; 0 is no hue. A partial
// hue value carries bit 15 (kPartialHue) over the number.
struct THue {
    std::array<std::uint16_t, 32> Colors{};
    std::uint16_t TableStart = 0;
    std::uint16_t TableEnd = 0;
    std::string Name; // UTF-8
};

inline constexpr std::uint16_t kPartialHue = 0x8000;
inline constexpr std::size_t kHueGroupSize = 708;
inline constexpr std::size_t kHueSize = 88;
// The game's table never grows past this; anything after it is not read.
inline constexpr int kMaxHues = 3000;

class THueTable {
public:
    THueTable() = default;
    explicit THueTable(std::vector<THue> hues) : FHues(std::move(hues)) {}

    // The hues of `size` bytes: every whole group up to kMaxHues hues; a trailing part of a
    // group is ignored. Never fails.
    static THueTable Parse(const std::uint8_t* bytes, std::size_t size);

    // Reads and parses a file. Fails with "Cannot open file <shownName>" or "Stream read error".
    static THueTable Read(const std::string& path, const std::string& shownName);

    int Count() const { return static_cast<int>(FHues.size()); }
    // Hue `number` from 1; nullptr for 0 and for numbers the table does not hold.
    const THue* Find(int number) const;
    const std::vector<THue>& Hues() const { return FHues; }

private:
    std::vector<THue> FHues;
};

} // namespace pelmora
