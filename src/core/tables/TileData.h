#pragma once

#include "core/base/ByteCursor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// tiledata.mul, the game's table of land and item tiles, in its two layouts. Older clients
// store 32-bit flags; clients since 7.0.9 widen them to 64 bits, making each entry 4 bytes
// longer. Nothing in the file says which layout it has: only one of them divides its size.
//
//   land:  512 groups of { int32 header; land[32] }
//   items: groups of { int32 header; item[32] } to the end of the file
//
//   land entry (26 bytes, 30 wide):   flags (int32 | int64), int16 texture, char[20] name
//   item entry (37 bytes, 41 wide):   flags (int32 | int64), byte weight, byte quality,
//       int16 misc, byte, byte quantity, int16 animation, byte, byte hue,
//       byte stacking offset, byte value, byte height, char[20] name
//
// Names are NUL-padded Windows-1252 text.
enum class TTileDataLayout { Narrow, Wide };

namespace tiledata {
inline constexpr int kLandGroups = 512;
inline constexpr int kGroupEntries = 32;
inline constexpr std::size_t kGroupHeaderSize = 4;
inline constexpr std::size_t kNameSize = 20;
constexpr std::size_t FlagsSize(TTileDataLayout layout) {
    return layout == TTileDataLayout::Wide ? 8 : 4;
}
constexpr std::size_t LandEntrySize(TTileDataLayout layout) {
    return FlagsSize(layout) + 2 + kNameSize;
}
constexpr std::size_t ItemEntrySize(TTileDataLayout layout) {
    return FlagsSize(layout) + 13 + kNameSize;
}
constexpr std::size_t LandSectionSize(TTileDataLayout layout) {
    return kLandGroups * (kGroupHeaderSize + kGroupEntries * LandEntrySize(layout));
}
constexpr std::size_t ItemGroupSize(TTileDataLayout layout) {
    return kGroupHeaderSize + kGroupEntries * ItemEntrySize(layout);
}
// The item flag of things worn on a figure.
inline constexpr std::uint64_t kWearable = 0x00400000;
} // namespace tiledata

// A tiledata name as a player reads it of one thing: the plural markup resolved to the singular
// and the blanks around it trimmed. The markup is "%plural/singular%" or "%plural%": "candle%s%"
// is "candle", "kni%ves/fe%" is "knife". A '%' without a closing one is kept as it is. Never
// fails.
std::string SingularName(std::string_view name);

struct TLandTile {
    std::uint64_t Flags = 0;
    std::uint16_t Texture = 0;
    std::string Name; // UTF-8
};

struct TItemTile {
    std::uint64_t Flags = 0;
    std::uint8_t Weight = 0;
    std::uint8_t Quality = 0; // the layer of a wearable item
    std::uint16_t Misc = 0;
    std::uint8_t Unknown2 = 0;
    std::uint8_t Quantity = 0;
    std::uint16_t Animation = 0; // the animation body of a wearable item
    std::uint8_t Unknown3 = 0;
    std::uint8_t Hue = 0;
    std::uint8_t StackingOffset = 0;
    std::uint8_t Value = 0;
    std::uint8_t Height = 0;
    std::string Name; // UTF-8

    bool Wearable() const { return (Flags & tiledata::kWearable) != 0; }
    int Layer() const { return Quality; }
    int AnimationBody() const { return Animation; }
};

struct TTileData {
    TTileDataLayout Layout = TTileDataLayout::Wide;
    std::vector<TLandTile> Land;  // 512 * 32 entries
    std::vector<TItemTile> Items; // a multiple of 32 entries
};

// The layout whose sizes divide a file of `size` bytes exactly, or false when neither does.
// A size both divide (no client's file has one) is read as the current, wide layout.
bool TileDataLayoutOf(std::size_t size, TTileDataLayout& layout);
// The same for a file shown as `shownName`: fails with "<shownName> is not a tiledata file of
// either layout (<size> bytes)" when neither layout divides the size.
TTileDataLayout TileDataLayoutOf(std::size_t size, const std::string& shownName);

// The table over bytes held elsewhere (which must outlive it), each entry decoded when asked
// for: a reader that wants a few items of a large table need not decode them all.
class TTileDataView {
public:
    // Fails as ParseTileData.
    TTileDataView(const std::uint8_t* data, std::size_t size, const std::string& shownName);
    // A piece of the item table alone: `groups` whole item groups of `layout` at `data`, their
    // first item numbered `firstItem` (a multiple of 32), as a reader going through the file a
    // piece at a time sees it. It holds no land.
    TTileDataView(TTileDataLayout layout, const std::uint8_t* data, std::size_t groups,
                  std::size_t firstItem);

    TTileDataLayout Layout() const { return FLayout; }
    std::size_t LandCount() const {
        return FData ? tiledata::kLandGroups * tiledata::kGroupEntries : 0;
    }
    std::size_t ItemCount() const { return FItemCount; }
    // The items held are FirstItem() .. FirstItem() + ItemCount() - 1: all of the table's
    // (FirstItem() 0) but in a piece.
    std::size_t FirstItem() const { return FFirstItem; }
    std::size_t ItemEnd() const { return FFirstItem + FItemCount; }
    // Entries held (see above); other numbers are not checked.
    TLandTile Land(std::size_t i) const;
    TItemTile Item(std::size_t i) const;
    // Inline: a scan over every item's flags is the common use.
    std::uint64_t ItemFlags(std::size_t i) const {
        TByteCursor in = ItemCursor(i);
        return ReadFlags(in);
    }
    // The item's animation field alone, undecoded (TItemTile::Animation).
    std::uint16_t ItemAnimation(std::size_t i) const {
        TByteCursor in = ItemCursor(i);
        in.Skip(tiledata::FlagsSize(FLayout) + kAnimationAt);
        return in.U16();
    }

    // The item's quality field alone (TItemTile::Quality, a worn item's layer).
    std::uint8_t ItemQuality(std::size_t i) const {
        TByteCursor in = ItemCursor(i);
        in.Skip(tiledata::FlagsSize(FLayout) + kQualityAt);
        return in.U8();
    }

private:
    // Where Item() finds them, after the flags: weight, quality, misc (2), a byte, quantity,
    // animation.
    static constexpr std::size_t kQualityAt = 1;
    static constexpr std::size_t kAnimationAt = 6;
    const std::uint8_t* LandAt(std::size_t i) const;
    TByteCursor ItemCursor(std::size_t i) const {
        const std::size_t j = i - FFirstItem;
        return TByteCursor(FItems + (j / tiledata::kGroupEntries + 1) * tiledata::kGroupHeaderSize +
                               j * FItemSize,
                           FItemSize);
    }
    std::uint64_t ReadFlags(TByteCursor& in) const {
        return FLayout == TTileDataLayout::Wide ? in.U64() : in.U32();
    }
    const std::uint8_t* FData = nullptr;
    const std::uint8_t* FItems = nullptr;
    std::size_t FItemSize = 0;
    TTileDataLayout FLayout = TTileDataLayout::Wide;
    std::size_t FItemCount = 0;
    std::size_t FFirstItem = 0;
};

// Reads tiledata from its bytes. Fails with "<shownName> is not a tiledata file of either
// layout (<size> bytes)" when neither layout divides the size.
TTileData ParseTileData(const std::uint8_t* data, std::size_t size, const std::string& shownName);

} // namespace pelmora
