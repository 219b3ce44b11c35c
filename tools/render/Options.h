#pragma once

#include "catalogue/Catalogue.h"
#include "compose/Mount.h"
#include "compose/Pace.h"
#include "core/base/Bitmap24.h"
#include "core/tables/ItemIds.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelmora::render {

// A command line that cannot be run as given; the caller prints it with a hint and exits 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Animation: -o with an animated format's name (.gif, .webp); Frames: --frames.
enum class TJob {
    Help,
    Version,
    ListActions,
    ListHues,
    Single,
    Animation,
    Frames,
    Export,
    Sheet,
    ListAnimations,
    ListMounts,
    MergeIndex
};

// --hue GROUP:VALUE: the game hue of a group (its index from 0), bit 0x8000 partial; 0 clears.
struct THueChoice {
    int Group = 0;
    std::uint16_t Value = 0;
};

// --try GROUP:FRAMES: frame files tried in place of a group's shown animation; the group as
// given (an index from 0 or a name), resolved once the catalogue is read.
struct TTryChoice {
    std::string Group;
    std::vector<std::string> Files;
};

struct TRenderOptions {
    TJob Job = TJob::Single;
    std::string Game;       // empty: the current folder
    std::string Character;  // empty: the start selection
    std::string Catalogue;  // --catalogue: empty for the game folder's pelmora.dat
    int Action = 0;         // the index; see ActionName
    std::string ActionName; // --action by name: ResolveAction turns it into Action
    bool ActionGiven = false;
    int Direction = 1;  // index into kDirectionNames
    int ScaleIndex = 1; // 0, 1, 2 for x1, x2, x4
    std::int32_t Frame = 0;
    int Width = 338;
    int Height = 256;
    TColor Background = 0;
    std::string Output;     // -o, --frames, --export or --sheet
    std::string JsonOutput; // --json, sheets only
    bool AllActions = false;
    bool AllDirections = false;
    bool Transparent = false;
    bool Quiet = false;
    std::vector<THueChoice> Hues; // in the order given
    int DelayMs = kNormalPaceMs;  // --delay, animations only: each frame's time
    int Loops = 0;                // --loop, animations only: the file's loop count, 0 for ever
    bool Trim = false;            // --trim: animations, PNG frames and sheets
    int Margin = 0;               // --margin: around a trimmed figure, within the picture
    // --each-animation: groups (an index from 0 or a name) whose every animation is drawn in
    // turn; ResolveGroup turns each into an index once the catalogue is read.
    std::vector<std::string> EachAnimation;
    int Jobs = 0;        // --jobs: workers of a batch over animations; 0 for one per core
    bool Resume = false; // --resume: files of the batch that exist are not drawn again
    // --shard K/N: the batch draws share K (from 1) of N, and its index says so.
    bool ShardGiven = false;
    int ShardIndex = 1;
    int ShardCount = 1;
    std::vector<std::string> MergeInputs; // --merge-index: the indexes, in the order given
    // --mount: the body ridden in mounted actions, or a graphic of the client's mount table;
    // none: the catalogue's horse.
    std::optional<std::int32_t> Mount;
    std::vector<TTryChoice> Tries; // --try, in the order given
};

// Tiles of a sheet default to the canvas enlarged by the scale, and sheets to scale 1.
inline constexpr int kSheetDefaultScaleIndex = 0;

// Reads the arguments after the program name. Throws UsageError for anything it cannot take;
// "--help" and "--version" win over everything after them. An --action that is not a number
// is kept as a name until the catalogue is read.
TRenderOptions ParseRenderArgs(const std::vector<std::string>& args);

// Sets options.Action from an --action given by name (letter case ignored, Latin-1 letters
// included; the catalogue's Latin-1 name or its UTF-8 spelling) and checks an --action given
// by index against the catalogue. Throws UsageError naming the valid range or the unknown
// name. Without --action nothing is checked: a catalogue without actions fails later with the
// viewer's own message.
void ResolveAction(TRenderOptions& options, const TCatalogue& catalogue);

// The group a --each-animation value names: its index from 0, or its name in any letter case
// (Latin-1 letters included, the name in Latin-1 or UTF-8). Throws UsageError naming the valid
// range or the unknown name.
// The usage error for a group index the catalogue of `count` groups does not have.
UsageError NoSuchGroup(const std::string& option, const std::string& group, std::size_t count);

int ResolveGroup(const std::string& text, const TCatalogue& catalogue);
// The same for another option, named in its usage errors.
int ResolveGroup(const std::string& option, const std::string& text, const TCatalogue& catalogue);

// The shares --shard may cut a batch into at most.
inline constexpr int kMaxShards = 100000;

// The --list-actions text: one line "INDEX NAME" per action, the name in UTF-8.
std::string ActionList(const TCatalogue& catalogue);

// The --list-animations text: one line per animation of every group, in catalogue order, its
// fields parted by tabs: group index, group name, animation index, animation name, file ("anim",
// "anim2" to "anim5", "uop"), first entry, body (AnimationBody) and the ids of the items that
// show the body (ItemIdText; empty without `items` or for none). Names are UTF-8, a tab or any
// other control character in one shown as a space, so every line has eight fields.
std::string AnimationList(const TCatalogue& catalogue, const TItemIds* items);

// The --list-mounts text: one line per mount, its fields parted by tabs: the graphic as
// 0x%04X (empty for a mount only tiledata rides), the body in decimal, the rider's drop and the
// name (UTF-8, a control character in it shown as a space).
std::string MountList(const std::vector<TRideable>& mounts);

std::string HelpText();
std::string VersionText();

} // namespace pelmora::render
