#pragma once

#include "catalogue/Catalogue.h"
#include "core/data/AnimFileKind.h"
#include "core/data/AnimationFiles.h"
#include "core/data/BodyLayout.h"
#include "core/data/EntrySource.h"
#include "core/tables/Mounts.h"
#include "core/tables/TileData.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// The body the catalogue's mounted actions were made for: the horse, whose block in anim.mul
// (Low layout) starts at entry::kMountBlock.
inline constexpr std::int32_t kHorseBody = 226;

// The walk, run and idle actions of a ridden mount in its own block. The catalogue's mount
// offsets 0, 5 and 10 are Low-layout actions 0, 1 and 2 (walk, run, idle); a mount laid out
// otherwise shows its own:
//   Low, Sea                     0, 1, 2
//   High                         0, 0, 1   (the layout has no run: the walk stands in)
//   People                       0, 2, 4   (walk, run and stand, unarmed)
//   packed, mobtypes flag 0x10000, a High-layout or plain ANIMAL body   22, 24, 25
// (the client's choice for such bodies in the AnimationFrame containers).
struct TMountActions {
    int Walk = 0;
    int Run = 1;
    int Idle = 2;
    bool operator==(const TMountActions&) const = default;
};
TMountActions MountActionsOf(TBodyLayout layout, TMobType type, std::uint32_t flags, bool packed);

// Where a mount is drawn from: its file, the first entry of its block in that file's numbering
// and the actions it shows for the catalogue's walk, run and idle.
struct TMountBlock {
    std::int32_t Body = kHorseBody;
    TAnimFile File = TAnimFile::Anim;
    std::int64_t First = 0;
    TMountActions Actions;
    // A Low-layout block of the index-and-data files takes the catalogue's offsets as they are,
    // whatever they are (the horse's case: its pictures are those the catalogue was made for).
    bool OffsetsAsGiven = true;
    // The mount's item, when it was chosen by one (none: by its body), and how many pixels lower
    // than the mount the rider and its worn layers are drawn (negative: higher).
    std::optional<std::uint16_t> Graphic = std::nullopt;
    int RiderDrop = 0;
    // The game hue the mount is dyed with (0: none): Body.def's, for a body drawn as another.
    std::uint16_t Hue = 0;
    bool operator==(const TMountBlock&) const = default;
};

// The block `body` is ridden from, found as the game finds a body (mobtypes.txt's layout,
// bodyconv.def's file, the AnimationFrame containers where the other files lack the body; only
// the containers where mobtypes.txt's flag 0x10000 asks for them), else as the first of its
// Body.def alternatives found so, dyed with Body.def's hue: nothing when the mount's walk has no
// entry with data in any facing. Without `files`, only anim.mul is looked in, with the layouts
// by range. Never fails.
std::optional<TMountBlock> LocateMount(const TEntrySource& anims, const TAnimationFiles* files,
                                       std::int32_t body);

// The entry drawn for a mounted action's offset and a facing step. Where the offsets are not
// taken as given, offsets 0 to 14 are a Low-layout action (offset / 5: walk, run, idle) mapped
// to the mount's own with the rest (offset % 5) kept; any other offset draws the walk. Never
// fails; the number may lie outside the file's index (the layer is then absent).
std::int64_t MountEntry(const TMountBlock& mount, std::int32_t offset, int step);

// A mount the game rides: the item a server puts on the mount layer (none for a body only
// tiledata's own mount items ride), the body drawn for it, the rider's drop, and the name its
// catalogue line or tiledata gives it, in UTF-8 (empty: none).
struct TRideable {
    std::int32_t Body = 0;
    std::string Name;
    std::optional<std::uint16_t> Graphic = std::nullopt;
    int RiderDrop = 0;
    bool operator==(const TRideable&) const = default;
};

// The mounts the folder can draw (those whose body LocateMount finds), one per item of the
// client's table (its body the item's own tiledata animation where it has one, as the client
// has it) and one per body only tiledata's mount-layer items ride: the first table line riding
// the horse first (the horse alone, as the catalogue's, when no line does and it has data), then
// the table's lines in its order, then the tiledata-only bodies by number. A name is the first
// catalogue animation of a body group (group 0) drawing that body (its third field), else the
// first mount item's tiledata name riding it as a player reads it. Never fails.
std::vector<TRideable> RideableBodies(const TTileDataView* tiles,
                                      const std::vector<const TCatalogue*>& catalogues,
                                      const TEntrySource& anims, const TAnimationFiles* files);
// RideableBodies from the gathered items (none: the table alone, as without tiledata).
std::vector<TRideable> RideableBodies(const TRiddenItems& ridden,
                                      const std::vector<const TCatalogue*>& catalogues,
                                      const TEntrySource& anims, const TAnimationFiles* files);

// How a mount is offered: "0x3EA2 · Body 204" (the graphic in four capital hexadecimal digits,
// when it has one) and its name, unless the name already starts with "Body N".
std::string RideableLabel(const TRideable& mount);

} // namespace pelmora
