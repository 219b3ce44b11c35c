#pragma once

#include "core/data/EntryLayout.h"
#include "core/text/TextLines.h"
#include "demo/Motions.h"
#include "demo/Outfit.h"

#include <string>
#include <vector>

namespace pelmora::demo {

// The demo's figures are people: each of its animations is a people body's block of the game's
// numbering (35 actions, 5 entries apart, one entry per direction step). The horse is the
// game's mount block.
inline constexpr int kFirstDemoBody = 400;
inline constexpr int kMountBase = entry::kMountBlock;
inline constexpr int kDirectionSteps = entry::kFacings;

struct TDemoAction {
    const char* Name;
    int Offset;
    int MountOffset; // -1 on foot
    TMotion Motion;
};

struct TDemoAnimation {
    const char* Name;
    int Block; // the body kFirstDemoBody + Block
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
// The sample character: one animation of every group, in offered tints, and one garment in
// a game hue (DemoHues.h).
TStrings CharacterLines();

} // namespace pelmora::demo
