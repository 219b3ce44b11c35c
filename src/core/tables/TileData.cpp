/*
 * Finds a tiledata file's layout from its size and decodes land and item entries from the raw
 * bytes. TTileDataView computes where an entry lies and decodes it on request; ParseTileData runs
 * through such a view and copies every entry out. Each field read moves the cursor on, so the
 * reads in Land and Item must keep the order of the fields in the file.
 */
#include "core/tables/TileData.h"

#include "core/base/ByteCursor.h"
#include "core/base/Error.h"
#include "core/text/Fields.h"
#include "core/text/Windows1252.h"

#include <cstring>

namespace pelmora {

using namespace tiledata;

namespace {

// The first test keeps the unsigned subtraction from wrapping. A narrow land section takes 512 *
// (4 + 32 * 26) = 428032 bytes and an item group 1188, so 430408 bytes fit as narrow with two
// groups. A file of land alone fits too, with no items.
bool Fits(std::size_t size, TTileDataLayout layout) {
    return size >= LandSectionSize(layout) &&
           (size - LandSectionSize(layout)) % ItemGroupSize(layout) == 0;
}

// The NUL-padded name field at the cursor.
std::string ReadName(TByteCursor& in) {
    // Takes all 20 bytes wherever the NUL stands, leaving the cursor past the field. A name that
    // fills the field has no NUL and is kept whole.
    const auto field = in.Bytes(kNameSize);
    std::size_t n = 0;
    while (n < field.size() && field[n] != 0)
        ++n;
    return Windows1252ToUtf8(std::string_view(reinterpret_cast<const char*>(field.data()), n));
}

} // namespace

bool TileDataLayoutOf(std::size_t size, TTileDataLayout& layout) {
    if (Fits(size, TTileDataLayout::Wide)) {
        layout = TTileDataLayout::Wide;
        return true;
    }
    if (Fits(size, TTileDataLayout::Narrow)) {
        layout = TTileDataLayout::Narrow;
        return true;
    }
    return false;
}

TTileDataLayout TileDataLayoutOf(std::size_t size, const std::string& shownName) {
    TTileDataLayout layout{};
    if (!TileDataLayoutOf(size, layout))
        throw Error(shownName + " is not a tiledata file of either layout (" +
                    std::to_string(size) + " bytes)");
    return layout;
}

// The layout is found, and a size that fits neither rejected, before the body runs; the
// subtraction and division there rely on it. A narrow file of 430408 bytes gives 2 groups, so 64
// items.
TTileDataView::TTileDataView(const std::uint8_t* data, std::size_t size,
                             const std::string& shownName)
    : FData(data), FLayout(TileDataLayoutOf(size, shownName)) {
    FItemCount = (size - LandSectionSize(FLayout)) / ItemGroupSize(FLayout) * kGroupEntries;
    FItems = data + LandSectionSize(FLayout);
    FItemSize = ItemEntrySize(FLayout);
}

// FData stays null, which is how LandCount knows to give 0; Land must not be called on such a
// view.
TTileDataView::TTileDataView(TTileDataLayout layout, const std::uint8_t* data, std::size_t groups,
                             std::size_t firstItem)
    : FItems(data), FItemSize(ItemEntrySize(layout)), FLayout(layout),
      FItemCount(groups * kGroupEntries), FFirstItem(firstItem) {}

// The + 1 counts the header of the entry's own group. Narrow entry 33 lies in the second group: 2
// * 4 + 33 * 26 = 866.
const std::uint8_t* TTileDataView::LandAt(std::size_t i) const {
    return FData + (i / kGroupEntries + 1) * kGroupHeaderSize + i * LandEntrySize(FLayout);
}

// Land entry: flags (uint32 narrow, uint64 wide), uint16 texture, char[20] name.
TLandTile TTileDataView::Land(std::size_t i) const {
    TByteCursor in(LandAt(i), LandEntrySize(FLayout));
    TLandTile land;
    land.Flags = ReadFlags(in);
    land.Texture = in.U16();
    land.Name = ReadName(in);
    return land;
}

// Item entry: flags, uint8 weight, uint8 quality, uint16 misc, uint8, uint8 quantity,
// uint16 animation, uint8, uint8 hue, uint8 stacking offset, uint8 value, uint8 height,
// char[20] name.
TItemTile TTileDataView::Item(std::size_t i) const {
    TByteCursor in = ItemCursor(i);
    TItemTile item;
    item.Flags = ReadFlags(in);
    item.Weight = in.U8();
    item.Quality = in.U8();
    item.Misc = in.U16();
    item.Unknown2 = in.U8();
    item.Quantity = in.U8();
    item.Animation = in.U16();
    item.Unknown3 = in.U8();
    item.Hue = in.U8();
    item.StackingOffset = in.U8();
    item.Value = in.U8();
    item.Height = in.U8();
    item.Name = ReadName(in);
    return item;
}

std::string SingularName(std::string_view name) {
    std::string out;
    std::size_t i = 0;
    while (i < name.size()) {
        const std::size_t open = name.find('%', i);
        // When no '%' is left, npos is passed on as it is, since npos + 1 would wrap to 0 and
        // search from the start again.
        const std::size_t close = open == std::string_view::npos ? open : name.find('%', open + 1);
        if (close == std::string_view::npos) {
            out.append(name.substr(i));
            break;
        }
        // For "kni%ves/fe%" this adds "kni", the markup is "ves/fe", and the part after its slash
        // makes "knife". Markup without a slash is plural only and adds nothing.
        out.append(name.substr(i, open - i));
        const std::string_view markup = name.substr(open + 1, close - open - 1);
        if (const std::size_t slash = markup.find('/'); slash != std::string_view::npos)
            out.append(markup.substr(slash + 1));
        i = close + 1;
    }
    return std::string(TrimBlanks(out));
}

TTileData ParseTileData(const std::uint8_t* data, std::size_t size, const std::string& shownName) {
    const TTileDataView view(data, size, shownName);
    TTileData table;
    table.Layout = view.Layout();
    table.Land.reserve(view.LandCount());
    for (std::size_t i = 0; i < view.LandCount(); ++i)
        table.Land.push_back(view.Land(i));
    table.Items.reserve(view.ItemCount());
    for (std::size_t i = 0; i < view.ItemCount(); ++i)
        table.Items.push_back(view.Item(i));
    return table;
}

} // namespace pelmora
