#pragma once

#include "core/tables/TileData.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

namespace pelmora {

class TGameFileLookup;

// The layer a rider's mount is worn on: a server puts the mount's item there.
inline constexpr int kMountLayer = 25;

// A line of the game client's own mount table: the item a server puts on the mount layer, the
// body drawn for it, and how many pixels lower than the mount's anchor the rider and everything
// it wears are drawn (negative: higher).
struct TClientMount {
    std::uint16_t Graphic = 0;
    std::int32_t Body = 0;
    int RiderDrop = 0;
    bool operator==(const TClientMount&) const = default;
};

// The table's lines, in the client's order (ascending graphics). Never fails.
std::span<const TClientMount> ClientMounts();
// The line of `graphic`; none for an item the client does not ride. Never fails.
const TClientMount* ClientMountOf(std::int64_t graphic);
// The drop of the first line riding `body`; 0 when no line rides it. Never fails.
int RiderDropOf(std::int32_t body);

// The body an item on the mount layer is drawn as, by the client's rule: the item's tiledata
// animation field when it is not 0, else the table's body for its graphic; none when neither
// names one. Never fails.
std::optional<std::int32_t> RiddenBody(std::uint16_t graphic, std::uint16_t animation);

// What the folder's tiledata says of mounts, gathered a piece of the table at a time:
//   Bodies   every body a mount-layer item (its quality field 25, whatever its flags: the client
//            asks only which layer an item is worn on) rides by RiddenBody, each with its first
//            such item's name as a player reads it (empty when that item has none and no later
//            one names it);
//   Animated the table's graphics whose own tiledata item carries an animation, which the
//            client draws in place of the table's body.
struct TRiddenItems {
    std::map<std::int32_t, std::string> Bodies;
    std::map<std::uint16_t, std::uint16_t> Animated;
    bool operator==(const TRiddenItems&) const = default;
};
// Adds the items of `tiles` (the whole table or its next piece). Never fails.
void AddRiddenItems(TRiddenItems& ridden, const TTileDataView& tiles);
// The folder's tiledata.mul read into TRiddenItems; nothing when the folder has none. Fails as
// ScanTileDataItems does.
std::optional<TRiddenItems> ReadRiddenItems(const TGameFileLookup& lookup);

} // namespace pelmora
