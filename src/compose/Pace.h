#pragma once

namespace pelmora {

// How long a frame is shown while the view animates, in milliseconds. The normal pace is the
// viewer's own from its start, and every animated export's delay unless another is asked for;
// the View menu offers the three presets; the strip's speed may set any pace from the fastest a
// timer delivers to one frame a second.
inline constexpr int kNormalPaceMs = 150;
inline constexpr int kSlowestPaceMs = 1000;
inline constexpr int kFastestPaceMs = 16;

struct TPacePreset {
    int Ms;
    const char* Caption; // the View menu's item
};
inline constexpr TPacePreset kPacePresets[] = {
    {300, "&Slow Animation (300 ms)"},
    {kNormalPaceMs, "&Normal Animation (150 ms)"},
    {75, "&Fast Animation (75 ms)"},
};

} // namespace pelmora
