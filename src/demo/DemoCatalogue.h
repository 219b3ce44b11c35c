#pragma once

#include "core/text/TextLines.h"
#include "demo/Motions.h"
#include "demo/Outfit.h"

#include <string>
#include <vector>

namespace pelmora::demo {

// The game numbers people's animations in blocks of 175 entries from entry 35000, one entry
// per action and direction step (actions 5 entries apart); the horse's block starts at 23690.
inline constexpr int kPeopleBase = 35000;
inline constexpr int kPeopleBlock = 175;
inline constexpr int kMountBase = 23690;
inline constexpr int kDirectionSteps = 5;

struct TDemoAction {
    const char* Name;
    int Offset;
    int MountOffset; // -1 on foot
    TMotion Motion;
};

struct TDemoAnimation {
    const char* Name;
    int Block; // BaseIndex = kPeopleBase + kPeopleBlock * Block
    TLayerArt Art;
};

struct TDemoColour {
    int R, G, B;
};

struct TDemoColourFile {
    const char* Name;
    const char* Header;
    std::vector<TDemoColour> Colours; // each one offered; written apart by zero colours
};

struct TDemoGroup {
    const char* Name;
    const char* ColourFile; // empty: the viewer's default colours
    std::vector<TDemoAnimation> Animations;
};

const std::vector<TDemoAction>& DemoActions();
// In drawing order, the body first.
const std::vector<TDemoGroup>& DemoGroups();
const std::vector<TDemoColourFile>& DemoColourFiles();

int BaseIndex(const TDemoAnimation& animation);

TStrings CatalogueLines();
TStrings ColourFileLines(const TDemoColourFile& file);
// The sample character: one animation of every group, in offered tints.
TStrings CharacterLines();

} // namespace pelmora::demo
