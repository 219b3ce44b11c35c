#include "core/tables/TileData.h"

#include "core/base/Error.h"
#include "core/base/LittleEndian.h"
#include "core/text/Fields.h"
#include "core/text/Windows1252.h"

#include <cstring>

namespace pelmora {

using namespace tiledata;

namespace {

bool Fits(std::size_t size, TTileDataLayout layout) {
    return size >= LandSectionSize(layout) &&
           (size - LandSectionSize(layout)) % ItemGroupSize(layout) == 0;
}

std::string NameAt(const std::uint8_t* p) {
    std::size_t n = 0;
    while (n < kNameSize && p[n] != 0)
        ++n;
    return Windows1252ToUtf8(std::string_view(reinterpret_cast<const char*>(p), n));
}

std::uint64_t FlagsAt(const std::uint8_t* p, TTileDataLayout layout) {
    return layout == TTileDataLayout::Wide ? le::U64(p) : le::U32(p);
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

TTileDataView::TTileDataView(const std::uint8_t* data, std::size_t size,
                             const std::string& shownName)
    : FData(data), FLayout(TileDataLayoutOf(size, shownName)) {
    FItemCount = (size - LandSectionSize(FLayout)) / ItemGroupSize(FLayout) * kGroupEntries;
    FItems = data + LandSectionSize(FLayout);
    FItemSize = ItemEntrySize(FLayout);
}

TTileDataView::TTileDataView(TTileDataLayout layout, const std::uint8_t* data, std::size_t groups,
                             std::size_t firstItem)
    : FItems(data), FItemSize(ItemEntrySize(layout)), FLayout(layout),
      FItemCount(groups * kGroupEntries), FFirstItem(firstItem) {}

const std::uint8_t* TTileDataView::LandAt(std::size_t i) const {
    return FData + (i / kGroupEntries + 1) * kGroupHeaderSize + i * LandEntrySize(FLayout);
}

TLandTile TTileDataView::Land(std::size_t i) const {
    const std::uint8_t* p = LandAt(i);
    const std::size_t flags = FlagsSize(FLayout);
    return {FlagsAt(p, FLayout), le::U16(p + flags), NameAt(p + flags + 2)};
}

TItemTile TTileDataView::Item(std::size_t i) const {
    const std::uint8_t* p = ItemAt(i);
    TItemTile item;
    item.Flags = FlagsAt(p, FLayout);
    const std::uint8_t* q = p + FlagsSize(FLayout);
    item.Weight = q[0];
    item.Quality = q[1];
    item.Misc = le::U16(q + 2);
    item.Unknown2 = q[4];
    item.Quantity = q[5];
    item.Animation = le::U16(q + 6);
    item.Unknown3 = q[8];
    item.Hue = q[9];
    item.StackingOffset = q[10];
    item.Value = q[11];
    item.Height = q[12];
    item.Name = NameAt(q + 13);
    return item;
}

std::string SingularName(std::string_view name) {
    std::string out;
    std::size_t i = 0;
    while (i < name.size()) {
        const std::size_t open = name.find('%', i);
        const std::size_t close = open == std::string_view::npos ? open : name.find('%', open + 1);
        if (close == std::string_view::npos) {
            out.append(name.substr(i));
            break;
        }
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
