// The readers on bytes assembled here from the formats' published descriptions, not by the
// project's writers (which share the readers' layout constants and so could share a mistake).
#include "core/data/AnimFrame.h"
#include "core/data/Resource.h"
#include "core/hues/HueTable.h"
#include "core/tables/ItemIds.h"
#include "core/tables/TileData.h"
#include "fixture/TempDir.h"

#include <cstring>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

using namespace pelmora;
using pelmora::fixture::TTempDir;

namespace {

using TBytes = std::vector<std::uint8_t>;

// Little-endian pokes and appends; nothing here knows a format.
void Put(TBytes& b, std::size_t at, std::uint64_t value, int size) {
    if (b.size() < at + static_cast<std::size_t>(size))
        b.resize(at + static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}
void Append(TBytes& b, std::uint64_t value, int size) {
    Put(b, b.size(), value, size);
}
void PutText(TBytes& b, std::size_t at, const char* text) {
    std::memcpy(b.data() + at, text, std::strlen(text));
}

} // namespace

// anim.idx: records of 12 bytes, no header, a trailing part ignored:
//   +0 int32 start in anim.mul   +4 int32 length (-1: absent)   +8 int32 extra
TEST(HandBytes, AnimIdxRecordsFindTheirBytesInTheDataFile) {
    TTempDir dir;
    TBytes idx;
    for (std::uint32_t v : {0u, 6u, 0x11u,                // record 0: bytes 0-5
                            0xFFFFFFFFu, 0xFFFFFFFFu, 0u, // record 1: absent
                            6u, 4u, 0x00200010u})         // record 2: bytes 6-9
        Append(idx, v, 4);
    for (int i = 0; i < 5; ++i)
        idx.push_back(0xEE); // not a whole record
    dir.WriteBytes("anim.idx", idx);
    dir.WriteBytes("anim.mul", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'});

    const TResource resource("anim.mul", "anim.idx", dir.Path());
    ASSERT_EQ(resource.Count(), 3);
    EXPECT_EQ(resource.Entry(2).Start, 6);
    EXPECT_EQ(resource.Entry(2).Length, 4);
    EXPECT_EQ(resource.Entry(2).Info, 0x00200010);
    const struct {
        const char* Name;
        std::int32_t Index;
        std::string Bytes;
    } rows[] = {
        {"first", 0, "abcdef"}, {"absent keeps the last", 1, "abcdef"}, {"last", 2, "ghij"}};
    TMemoryStream buffer;
    for (const auto& row : rows) {
        ReadEntry(buffer, resource, row.Index);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.Data()), buffer.Size()),
                  row.Bytes)
            << row.Name;
    }
}

// An anim.mul entry:
//   0    uint16[256] palette, 5-5-5 (red bits 10-14)
//   512  int32 frame count
//   516  uint32 offset[count], from byte 512
//   frame: int16 centre x, int16 centre y, uint16 width, uint16 height, then runs, each a
//          uint32 header (bits 22-31 x, bits 12-21 y, each a signed 10-bit offset from the
//          anchor; bits 0-11 the pixel count) and that many palette indexes; 0x7FFF7FFF ends.
// The frame's top row lies centre y + height above the anchor.
TEST(HandBytes, AnimMulEntryDrawsItsRunsAroundTheAnchor) {
    TBytes entry(512, 0);
    Put(entry, 2 * 1, 0x7C00, 2); // red
    Put(entry, 2 * 2, 0x03E0, 2); // green
    Put(entry, 2 * 3, 0x001F, 2); // blue
    Append(entry, 1, 4);          // one frame
    Append(entry, 8, 4);          // its header at 512 + 8
    for (std::uint16_t v : {2, 3, 4, 2})
        Append(entry, v, 2); // centre (2, 3), 4 x 2
    const auto run = [&](int x, int y, std::initializer_list<std::uint8_t> pixels) {
        Append(entry,
               (std::uint32_t(x & 0x3FF) << 22) | (std::uint32_t(y & 0x3FF) << 12) | pixels.size(),
               4);
        entry.insert(entry.end(), pixels);
    };
    run(-2, -5, {1, 2, 3}); // the top row: 3 + 2 above the anchor
    run(1, -4, {2});
    run(-1, -4, {3}); // a second run on the same row
    Append(entry, 0x7FFF7FFF, 4);

    TMemoryStream buffer;
    buffer.SetSize(entry.size());
    std::memcpy(buffer.Data(), entry.data(), entry.size());
    TBitmap24 canvas(10, 10);
    canvas.Fill(RGBColor(1, 2, 3));
    DrawAnimFrame(buffer, canvas, 5, 8, false, 0, 0);

    const TColor red = RGBColor(255, 0, 0), green = RGBColor(0, 255, 0), blue = RGBColor(0, 0, 255);
    const struct {
        int X, Y;
        TColor Color;
    } pixels[] = {{3, 3, red}, {4, 3, green}, {5, 3, blue}, {6, 4, green}, {4, 4, blue}};
    int drawn = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            drawn += canvas.Pixel(x, y) != RGBColor(1, 2, 3);
    EXPECT_EQ(drawn, 5);
    for (const auto& p : pixels)
        EXPECT_EQ(canvas.Pixel(p.X, p.Y), p.Color) << p.X << "," << p.Y;
}

// hues.mul: groups of 708 bytes, a trailing part ignored:
//   group: uint32 header, hue[8]
//   hue (88 bytes): uint16 colour[32], uint16 table start, uint16 table end, char name[20]
// Hue N (from 1) is hue (N - 1) mod 8 of group (N - 1) div 8.
TEST(HandBytes, HuesMulGroupsHoldEightNamedHues) {
    TBytes bytes(2 * 708 + 100, 0);
    const auto hue = [](int number) {
        return 708 * ((number - 1) / 8) + 4 + 88 * ((number - 1) % 8);
    };
    for (int c = 0; c < 32; ++c)
        Put(bytes, hue(1) + 2 * c, 0x8000 | c, 2);
    Put(bytes, hue(1) + 64, 0x0102, 2);
    Put(bytes, hue(1) + 66, 0x0304, 2);
    PutText(bytes, hue(1) + 68, "Dark \x80");
    PutText(bytes, hue(16) + 68, "twenty bytes of name");
    Put(bytes, hue(16) + 62, 0x7FFF, 2);

    const THueTable table = THueTable::Parse(bytes.data(), bytes.size());
    ASSERT_EQ(table.Count(), 16);
    const THue& first = *table.Find(1);
    EXPECT_EQ(first.Colors[0], 0x8000);
    EXPECT_EQ(first.Colors[31], 0x801F);
    EXPECT_EQ(first.TableStart, 0x0102);
    EXPECT_EQ(first.TableEnd, 0x0304);
    EXPECT_EQ(first.Name, "Dark \xE2\x82\xAC");
    EXPECT_EQ(table.Find(16)->Colors[31], 0x7FFF);
    EXPECT_EQ(table.Find(16)->Name, "twenty bytes of name");
    EXPECT_EQ(table.Find(17), nullptr);
}

// tiledata.mul: 512 land groups, then item groups to the end; a group is a uint32 header and 32
// entries. Flags are uint32 (26/37-byte entries) or, since client 7.0.9, uint64 (30/41):
//   land: flags, uint16 texture, char name[20]
//   item: flags, u8 weight, u8 quality (the layer), u16 misc, u8, u8 quantity,
//         u16 animation, u8, u8 hue, u8 stacking offset, u8 value, u8 height, char name[20]
TEST(HandBytes, TileDataEntriesInBothFlagWidths) {
    const struct {
        const char* Name;
        int FlagBytes;
        TTileDataLayout Layout;
    } rows[] = {{"32-bit flags", 4, TTileDataLayout::Narrow},
                {"64-bit flags", 8, TTileDataLayout::Wide}};
    for (const auto& row : rows) {
        const std::size_t land = 2 + 20 + row.FlagBytes, item = 13 + 20 + row.FlagBytes;
        const std::size_t items = 512 * (4 + 32 * land);
        TBytes bytes(items + 2 * (4 + 32 * item), 0);
        const std::size_t l1 = 4 + land;                                // land 1
        const std::size_t i34 = items + (4 + 32 * item) + 4 + 2 * item; // item 34
        Put(bytes, l1, 0x80, row.FlagBytes);
        Put(bytes, l1 + row.FlagBytes, 0x0003, 2);
        PutText(bytes, l1 + row.FlagBytes + 2, "grass");
        Put(bytes, i34, row.FlagBytes == 8 ? 0x100400000ull : 0x400000ull, row.FlagBytes);
        std::size_t at = i34 + row.FlagBytes;
        for (auto [value, size] : {std::pair{5, 1},
                                   {9, 1},
                                   {0x1234, 2},
                                   {7, 1},
                                   {8, 1},
                                   {0x01F4, 2},
                                   {1, 1},
                                   {2, 1},
                                   {3, 1},
                                   {4, 1},
                                   {6, 1}}) {
            Put(bytes, at, static_cast<std::uint64_t>(value), size);
            at += static_cast<std::size_t>(size);
        }
        PutText(bytes, at, "cloak\x92s");

        const TTileData t = ParseTileData(bytes.data(), bytes.size(), "tiledata.mul");
        EXPECT_EQ(t.Layout, row.Layout) << row.Name;
        ASSERT_EQ(t.Land.size(), 512u * 32) << row.Name;
        ASSERT_EQ(t.Items.size(), 64u) << row.Name;
        EXPECT_EQ(t.Land[1].Flags, 0x80u) << row.Name;
        EXPECT_EQ(t.Land[1].Texture, 3) << row.Name;
        EXPECT_EQ(t.Land[1].Name, "grass") << row.Name;
        const TItemTile& cloak = t.Items[34];
        EXPECT_TRUE(cloak.Wearable()) << row.Name;
        EXPECT_EQ(cloak.Flags, row.FlagBytes == 8 ? 0x100400000ull : 0x400000ull) << row.Name;
        EXPECT_EQ(cloak.Weight, 5) << row.Name;
        EXPECT_EQ(cloak.Layer(), 9) << row.Name;
        EXPECT_EQ(cloak.Misc, 0x1234) << row.Name;
        EXPECT_EQ(cloak.Unknown2, 7) << row.Name;
        EXPECT_EQ(cloak.Quantity, 8) << row.Name;
        EXPECT_EQ(cloak.AnimationBody(), 500) << row.Name;
        EXPECT_EQ(cloak.Unknown3, 1) << row.Name;
        EXPECT_EQ(cloak.Hue, 2) << row.Name;
        EXPECT_EQ(cloak.StackingOffset, 3) << row.Name;
        EXPECT_EQ(cloak.Value, 4) << row.Name;
        EXPECT_EQ(cloak.Height, 6) << row.Name;
        EXPECT_EQ(cloak.Name, "cloak\xE2\x80\x99s") << row.Name;
    }
}

// The items by the body their animation field names, read from the same layout as above: the
// field is the uint16 six bytes after the flags (weight, quality, misc, a byte, quantity come
// first). Three item groups, so ids past the first group's header are counted right:
//   item  1 (group 0)  wearable   animation 400
//   item 34 (group 1)  no flags   animation 400  (a mount's item carries its body too)
//   item 35 (group 1)  wearable   animation 500
//   item 95 (group 2)  wearable   animation 400  (the last entry of the file)
//   item 40 (group 1)  wearable   animation 0    (no animation: listed nowhere)
TEST(HandBytes, TileDataItemIdsByAnimationBody) {
    const struct {
        const char* Name;
        int FlagBytes;
    } rows[] = {{"32-bit flags", 4}, {"64-bit flags", 8}};
    for (const auto& row : rows) {
        const std::size_t land = 2 + 20 + row.FlagBytes, item = 13 + 20 + row.FlagBytes;
        const std::size_t items = 512 * (4 + 32 * land);
        TBytes bytes(items + 3 * (4 + 32 * item), 0);
        const auto put = [&](std::size_t id, std::uint64_t flags, int animation) {
            const std::size_t at = items + (id / 32 + 1) * 4 + id * item;
            Put(bytes, at, flags, row.FlagBytes);
            Put(bytes, at + row.FlagBytes + 6, static_cast<std::uint64_t>(animation), 2);
            // Every other field set, so a reader one byte off finds another number.
            for (std::size_t b = 0; b < 6; ++b)
                bytes[at + row.FlagBytes + b] = 0xEE;
            bytes[at + row.FlagBytes + 8] = 0xEE;
        };
        put(1, 0x400000, 400);
        put(34, 0, 400);
        put(35, 0x400000, 500);
        put(95, 0x400000, 400);
        put(40, 0x400000, 0);

        const TTileDataView view(bytes.data(), bytes.size(), "tiledata.mul");
        const TItemIds ids = ItemIdsByBody(view);
        EXPECT_EQ(ids.size(), 2u) << row.Name;
        EXPECT_EQ(ids.count(0), 0u) << row.Name;
        EXPECT_EQ(ids.at(400), (std::vector<std::uint32_t>{1, 34, 95})) << row.Name;
        EXPECT_EQ(ItemIdText(ids, 400), "0x0001 0x0022 0x005F") << row.Name;
        EXPECT_EQ(ItemIdText(ids, 500), "0x0023") << row.Name;
        EXPECT_EQ(ItemIdText(ids, 401), "") << row.Name;
        EXPECT_EQ(ItemIdText(ids, 0), "") << row.Name;
    }
}
