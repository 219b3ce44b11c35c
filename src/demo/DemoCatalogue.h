#pragma once

#include "core/base/Bitmap24.h"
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
    // The game's layer for an item of this kind (the catalogue maker groups items by it); 0
    // for a character body, which is no item.
    int Layer;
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
// The game's body number of the animation: kFirstDemoBody + Block.
int BodyOf(const TDemoAnimation& animation);

// One group of the sample character: what it wears and in which tint (0: untinted) or game
// hue (0: none).
struct TWorn {
    const TDemoGroup* Group;
    const TDemoAnimation* Animation;
    TColor Tint;
    std::uint16_t Hue = 0;
};
// The sample character: one animation of every group, in offered tints, and one garment in a
// game hue (DemoHues.h).
std::vector<TWorn> SampleCharacter();
// A character file's line for what `worn` shows, under the given group and animation names.
std::string WornLine(const TWorn& worn, const std::string& group, const std::string& animation);

TStrings CatalogueLines();
TStrings ColourFileLines(const TDemoColourFile& file);
// The sample character's lines for the demo catalogue.
TStrings CharacterLines();

} // namespace pelmora::demo
