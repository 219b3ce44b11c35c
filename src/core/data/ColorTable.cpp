#include "core/data/ColorTable.h"

#include "core/base/ByteCursor.h"
#include "core/base/LittleEndian.h"
#include "core/data/EntryLayout.h"
#include "core/data/Expand5.h"

#include <array>

namespace pelmora {

namespace {

// A tinted colour this light in all three channels sounds the alert.
constexpr int kAlertLevel = 235;

// The game's tint arithmetic is signed 32-bit: division truncates toward zero, the remainder
// keeps the dividend's sign, and only the low byte of the product survives. For a tint of
// 0x00BBGGRR this is channel * byte >> 8; negative tints give odd colours, kept as they are.
// Worked out once for each of the 32 values a 5-bit channel can take.
struct TTint {
    std::array<std::uint8_t, 32> Red, Green, Blue;

    explicit TTint(TColor tint) {
        const std::int32_t red = tint % 256;
        const std::int32_t green = (tint / 256) % 256;
        const std::int32_t blue = (tint / 65536) % 256;
        for (std::size_t v = 0; v < 32; ++v) {
            Red[v] = static_cast<std::uint8_t>(kExpand5[v] * red / 256);
            Green[v] = static_cast<std::uint8_t>(kExpand5[v] * green / 256);
            Blue[v] = static_cast<std::uint8_t>(kExpand5[v] * blue / 256);
        }
    }
};

} // namespace

namespace {
// The entry's 256 colours, decoded in one go before any is worked on.
std::array<std::uint16_t, 256> PaletteOf(const std::uint8_t* palette) {
    std::array<std::uint16_t, 256> colours;
    TByteCursor(palette, entry::kPaletteSize).U16s(colours);
    return colours;
}

// A hue replaces a colour by the hue's colour at the colour's red level, widened to pixels as
// any 15-bit colour is; a partial hue dyes only the greys. The hue's 32 colours are widened
// once, so a dyed palette colour costs one copy.
void BuildHuedTable(const std::uint8_t* palette, const THue& hue, bool partial,
                    TColorTable& table) {
    const auto colours = PaletteOf(palette);
    // Pixels as 32-bit words whose little-endian bytes are blue, green, red and the spare.
    const auto pixel = [](unsigned r, unsigned g, unsigned b) {
        return static_cast<std::uint32_t>(kExpand5[b] | (kExpand5[g] << 8) | (kExpand5[r] << 16));
    };
    std::array<std::uint32_t, 32> dyed;
    for (std::size_t k = 0; k < dyed.size(); ++k) {
        const std::uint16_t c = hue.Colors[k];
        dyed[k] = pixel((c >> 10) & 31, (c >> 5) & 31, c & 31);
    }
    for (std::size_t i = 0; i < 256; ++i) {
        const std::uint16_t c = colours[i];
        const unsigned r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
        // Both colours are worked out and one is kept: palettes mix greys and colours too
        // freely for a branch to guess.
        const bool dye = !partial || (r == g && g == b);
        le::PutU32(table[i].data(), dye ? dyed[r] : pixel(r, g, b));
    }
}
} // namespace

int BuildColorTable(const std::uint8_t* palette, const TLayerColor& color, TColorTable& table,
                    const THueTable* hues) {
    if (color.IsHued()) {
        if (const THue* hue = hues ? hues->Find(color.HueNumber()) : nullptr) {
            BuildHuedTable(palette, *hue, color.IsPartial(), table);
            return 0;
        }
    }
    const TColor tint = color.Tint();
    const TTint tinted(tint);
    int alerts = 0;
    const auto colours = PaletteOf(palette);
    for (std::size_t i = 0; i < 256; ++i) {
        const std::uint16_t c = colours[i];
        const unsigned r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
        // Only colours whose red equals green take the tint (greys, and the skin, hair and
        // cloth colours made to be tinted); blue is not compared. The expansion keeps
        // distinct values distinct, so comparing the 5-bit fields is the same test.
        if (tint != 0 && r == g) {
            table[i] = {tinted.Blue[b], tinted.Green[g], tinted.Red[r], 0};
            if (tinted.Red[r] >= kAlertLevel && tinted.Green[g] >= kAlertLevel &&
                tinted.Blue[b] >= kAlertLevel)
                ++alerts;
        } else {
            table[i] = {kExpand5[b], kExpand5[g], kExpand5[r], 0};
        }
    }
    return alerts;
}

} // namespace pelmora
