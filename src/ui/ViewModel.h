#pragma once

#include <cmath>
#include <cstdint>

namespace pelmora {

// What the window shows besides the outfit and the view's lists, in one place: the strip,
// the menus and the settings show and edit it. Free of Qt, so its rules are plain to test.
struct TViewModel {
    static constexpr int kSlowestPaceMs = 1000; // one frame a second
    static constexpr int kFastestPaceMs = 16;   // about the screen's own rate

    int PaceMs = 150; // the time a frame is shown while animating; the export's delay too

    // The pace for a speed in frames per second, kept within what a timer can deliver.
    static int PaceOf(double framesPerSecond) {
        if (!(framesPerSecond > 0)) return kSlowestPaceMs;
        const long pace = std::lround(1000.0 / framesPerSecond);
        return static_cast<int>(pace < kFastestPaceMs   ? kFastestPaceMs
                                : pace > kSlowestPaceMs ? kSlowestPaceMs
                                                        : pace);
    }
    double FramesPerSecond() const { return 1000.0 / PaceMs; }
};

} // namespace pelmora
