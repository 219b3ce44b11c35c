/*
 * Checks that hues written in the binary table form come back under their own numbers, and that
 * dyeing a palette with them gives the expected colours. Hues carry names, ramps or table starts
 * that tell where they came from, so a misplaced one shows up. The dyeing test skips the file
 * form: it hands a table and a layer colour to BuildColorTable and compares the entries as
 * 0xRRGGBB values.
 */
#include "core/base/Error.h"
#include "core/data/ColorTable.h"
#include "core/data/Expand5.h"
#include "core/hues/HueTable.h"
#include "fixture/TempDir.h"
#include "writers/HueWriter.h"

#include <gtest/gtest.h>

using namespace pelmora;

namespace {

// Each channel must lie in 0 to 31, since nothing is masked: a larger green would spill into red.
// Rgb15(1, 2, 3) is 1024 + 64 + 3 = 0x0443.
std::uint16_t Rgb15(unsigned r, unsigned g, unsigned b) {
    return static_cast<std::uint16_t>(r << 10 | g << 5 | b);
}

// Hue colours that say where they came from: colour k of the ramp is (k, 31 - k, 7).
THue Ramp(std::string name) {
    THue hue;
    for (unsigned k = 0; k < 32; ++k)
        hue.Colors[k] = Rgb15(k, 31 - k, 7);
    hue.Name = std::move(name);
    return hue;
}

TEST(HueTable, ReadsWholeGroupsNamesAndNumbersFromOne) {
    std::vector<THue> hues;
    for (int i = 0; i < 16; ++i)
        hues.push_back(Ramp("hue " + std::to_string(i + 1)));
    hues[0].Colors[5] |= 0x8000; // bit 15 is kept as read and ignored when drawing
    // These 20 characters fill the name field and leave no terminator, so the reader has to stop
    // at the field's width.
    hues[1].Name = "Twenty bytes, no NUL";
    hues[2].Name = "Caf\xE9";
    hues[3].TableStart = 0x1234;
    hues[3].TableEnd = 0xFEDC;
    std::vector<std::uint8_t> bytes = BuildHueTable(hues);
    bytes.resize(bytes.size() - 1); // the second group is short: only the first is read

    const THueTable table = THueTable::Parse(bytes.data(), bytes.size());
    ASSERT_EQ(table.Count(), 8);
    EXPECT_EQ(table.Find(0), nullptr);
    EXPECT_EQ(table.Find(9), nullptr);
    EXPECT_EQ(table.Find(-1), nullptr);
    EXPECT_EQ(table.Find(1)->Name, "hue 1");
    EXPECT_EQ(table.Find(1)->Colors[5], Rgb15(5, 26, 7) | 0x8000);
    EXPECT_EQ(table.Find(2)->Name, "Twenty bytes, no NUL");
    EXPECT_EQ(table.Find(3)->Name, "Caf\xC3\xA9");
    EXPECT_EQ(table.Find(4)->TableStart, 0x1234);
    EXPECT_EQ(table.Find(4)->TableEnd, 0xFEDC);
    EXPECT_EQ(table.Find(8)->Colors[31], Rgb15(31, 0, 7));

    EXPECT_EQ(THueTable::Parse(bytes.data(), 0).Count(), 0);
}

// The file is read a few dozen groups at a time: every hue lands under its own number,
// whichever piece it came in, and the count stops at the table's limit.
TEST(HueTable, StopsAtThreeThousandHuesAndNamesAMissingFile) {
    std::vector<THue> hues;
    // 3008 hues make 376 whole groups of eight, one more than the limit needs, so the count below
    // comes from the cap and not from the file's length.
    for (int i = 0; i < 3008; ++i) {
        hues.push_back(Ramp("hue " + std::to_string(i + 1)));
        hues.back().TableStart = static_cast<std::uint16_t>(i);
    }
    fixture::TTempDir dir;
    WriteHueTable(dir / "hues.mul", hues);
    const THueTable table = THueTable::Read(dir / "hues.mul", "hues.mul");
    ASSERT_EQ(table.Count(), kMaxHues);
    // Hue 512 ends the 64th group and 513 begins the 65th.
    for (int number : {1, 512, 513, 514, 2999, 3000}) {
        EXPECT_EQ(table.Find(number)->Name, "hue " + std::to_string(number)) << number;
        EXPECT_EQ(table.Find(number)->TableStart, number - 1) << number;
    }
    EXPECT_THROW(THueTable::Read(dir / "none.mul", "none.mul"), Error);
}

// The colour table's entry i as 0xRRGGBB.
std::uint32_t Entry(const TColorTable& table, int i) {
    // An entry holds blue first, so byte 2 is the red.
    const auto& p = table[static_cast<std::size_t>(i)];
    return std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

// The masks drop bit 15, and the result has the layout Entry returns, so the two compare directly.
std::uint32_t Widened(std::uint16_t c) {
    return std::uint32_t{kExpand5[(c >> 10) & 31]} << 16 | kExpand5[(c >> 5) & 31] << 8 |
           kExpand5[c & 31];
}

TEST(HueStep, AFullHueDyesEveryColourByItsRedAPartialOneOnlyTheGreys) {
    std::vector<std::uint8_t> palette(512, 0);
    const std::uint16_t colors[] = {
        Rgb15(0, 0, 0),    // colour 0: its red of 0 takes the hue's first colour
        Rgb15(20, 20, 20), // grey
        Rgb15(20, 20, 3),  // red = green only: not a grey
        Rgb15(9, 30, 1),   // no grey at all
        Rgb15(31, 31, 31), // white
    };
    for (int i = 0; i < 5; ++i) {
        palette[2 * i] = static_cast<std::uint8_t>(colors[i]);
        palette[2 * i + 1] = static_cast<std::uint8_t>(colors[i] >> 8);
    }
    std::vector<THue> hues{Ramp("one"), Ramp("two")};
    hues[1].Colors[20] = 0x8000 | Rgb15(1, 2, 3);
    const THueTable table(hues);
    // The lambda counts hues from 0 while Hued counts from 1: ramp(0, 9) is colour 9 of the hue
    // that Hued(1) names.
    const auto ramp = [&](int hue, int k) { return Widened(hues[hue].Colors[k] & 0x7FFF); };

    // A dyed colour is picked by its red alone: (9, 30, 1) under the full hue becomes ramp colour
    // 9, which is (9, 22, 7). With bit 15 set in the hue number, only colours with three equal
    // channels change, black and white among them, so (20, 20, 3) stays.
    const struct {
        const char* what;
        TLayerColor color;
        std::uint32_t expected[5];
    } cases[] = {
        {"full",
         TLayerColor::Hued(1),
         {ramp(0, 0), ramp(0, 20), ramp(0, 20), ramp(0, 9), ramp(0, 31)}},
        {"partial",
         TLayerColor::Hued(0x8000 | 1),
         {ramp(0, 0), ramp(0, 20), Widened(colors[2]), Widened(colors[3]), ramp(0, 31)}},
        {"bit 15 of a hue colour plays no part",
         TLayerColor::Hued(2),
         {ramp(1, 0), Widened(Rgb15(1, 2, 3)), Widened(Rgb15(1, 2, 3)), ramp(1, 9), ramp(1, 31)}},
        {"a hue the table does not hold: undyed",
         TLayerColor::Hued(3),
         {Widened(colors[0]), Widened(colors[1]), Widened(colors[2]), Widened(colors[3]),
          Widened(colors[4])}},
    };
    for (const auto& c : cases) {
        TColorTable out{};
        EXPECT_EQ(BuildColorTable(palette.data(), c.color, out, &table), 0) << c.what;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Entry(out, i), c.expected[i]) << c.what << " colour " << i;
    }
    TColorTable without{};
    // Entry 1 is a grey that hue 1 would turn into (20, 11, 7), so an unchanged value proves that
    // no dyeing took place.
    BuildColorTable(palette.data(), TLayerColor::Hued(1), without, nullptr);
    EXPECT_EQ(Entry(without, 1), Widened(colors[1])) << "no table: undyed";
}

TEST(LayerColor, HoldsATintOrAHueNeverBoth) {
    const TLayerColor tint = 0x123456;
    EXPECT_FALSE(tint.IsHued());
    EXPECT_EQ(tint.Tint(), 0x123456);
    const TLayerColor hue = TLayerColor::Hued(0x8000 | 77);
    EXPECT_EQ(hue.Tint(), 0);
    EXPECT_EQ(hue.HueNumber(), 77);
    EXPECT_TRUE(hue.IsPartial());
    // The partial bit without a hue number still counts as no colour.
    EXPECT_TRUE(TLayerColor::Hued(0x8000).IsNone());
    EXPECT_TRUE(TLayerColor::Hued(0).IsNone());
    EXPECT_NE(hue, TLayerColor::Hued(77));
}

} // namespace
