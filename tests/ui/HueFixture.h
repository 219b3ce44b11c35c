#pragma once

#include "ViewerFixture.h"
#include "core/data/Expand5.h"
#include "writers/HueWriter.h"

#include <QColor>
#include <string>
#include <vector>

namespace pelmora::fixture {

// A hue table of `count` hues: hue n's ramp runs from dark to light in its own mix, so every
// hue dyes to colours of its own; a few carry colour words in their names, the rest none.
inline std::vector<THue> TestHues(int count = 40) {
    static const char* const kNames[] = {"Blood Red", "Sky Blue", "Forest Green", "Pale blue",
                                         "Ash"};
    std::vector<THue> hues(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n) {
        THue& hue = hues[static_cast<std::size_t>(n - 1)];
        for (int k = 0; k < 32; ++k)
            hue.Colors[static_cast<std::size_t>(k)] =
                static_cast<std::uint16_t>((k << 10) | (((k + n) % 32) << 5) | ((n * 7) % 32));
        hue.Name = n <= 5 ? kNames[n - 1] : "Mix";
    }
    return hues;
}

// The colour a hue gives a 5-bit red level, as pixels show it.
inline TColor HuedColor(const THue& hue, int red) {
    const std::uint16_t c = hue.Colors[static_cast<std::size_t>(red)];
    return RGBColor(kExpand5[(c >> 10) & 31], kExpand5[(c >> 5) & 31], kExpand5[c & 31]);
}

inline QColor ToQColor(TColor c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

inline int CountPixels(const TBitmap24& picture, TColor color) {
    int count = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            count += picture.Pixel(x, y) == color;
    return count;
}

} // namespace pelmora::fixture
