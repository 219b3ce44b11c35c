/*
 * Checks how a body number is turned into a file and a block of entries. Type and flags give a
 * layout, which gives the block's start and its count of actions; a conversion may move the body
 * to another file, but only if the block starts inside that file's index. The rest covers file
 * tags, the conversion text and the sequence data, where a later line or record for the same
 * number replaces an earlier one.
 */
#include "core/data/AnimFileKind.h"
#include "core/data/AnimSequence.h"
#include "core/data/BodyConv.h"
#include "core/data/BodyLayout.h"
#include "writers/PackedAnimWriter.h"

#include <gtest/gtest.h>

using namespace pelmora;

TEST(BodyLayouts, TypeAndFlagsPickTheLayoutAndItsBlock) {
    using L = TBodyLayout;
    using T = TMobType;
    // High and Sea blocks start at body * 110, Low at 22000 + (body - 200) * 65 and People at
    // 35000 + (body - 400) * 175; body 250 in Low gives 22000 + 3250 = 25250. Flag 0x400 wins over
    // 0x40 for monsters. Animals heed both only when 0x20 is set, and the rows for the sea monster
    // and the human expect their flags to change nothing.
    const struct {
        const char* Name;
        T Type;
        std::uint32_t Flags;
        std::int32_t Body;
        L Layout;
        std::int64_t Block;
        int Actions;
    } rows[] = {
        {"monster", T::Monster, 0, 1, L::High, 110, 22},
        {"monster, people flag", T::Monster, 0x400, 401, L::People, 35175, 35},
        {"monster, people over low", T::Monster, 0x440, 401, L::People, 35175, 35},
        {"monster, low flag", T::Monster, 0x40, 250, L::Low, 25250, 13},
        {"monster above 400", T::Monster, 0x10000, 700, L::High, 77000, 22},
        {"sea monster", T::SeaMonster, 0x400, 150, L::Sea, 16500, 13},
        {"animal", T::Animal, 0, 200, L::Low, 22000, 13},
        {"animal ignores layout flags", T::Animal, 0x440, 399, L::Low, 34935, 13},
        {"extended animal", T::Animal, 0x20, 100, L::High, 11000, 22},
        {"extended animal, low", T::Animal, 0x60, 300, L::Low, 28500, 13},
        {"extended animal, people", T::Animal, 0x420, 400, L::People, 35000, 35},
        {"human", T::Human, 0x40, 987, L::People, 137725, 35},
        {"equipment", T::Equipment, 0, 420, L::People, 38500, 35},
        {"people below 400", T::Human, 0, 399, L::People, 34825, 35},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const L layout = LayoutOfType(row.Type, row.Flags);
        EXPECT_EQ(layout, row.Layout);
        EXPECT_EQ(LayoutBlock(layout, row.Body), row.Block);
        EXPECT_EQ(LayoutActions(layout), row.Actions);
        EXPECT_EQ(LayoutBlockSize(layout), row.Actions * 5);
    }
    // 35000 - 250 * 175 = -8750: the start is not clamped to 0, so a negative one has to be
    // rejected by whoever uses it.
    EXPECT_LT(LayoutBlock(L::People, 150), 0); // no entry at all
}

TEST(BodyLayouts, BodiesMobTypesLacksAreTypedByRangeAndLaterLinesWin) {
    // Body 300 is listed twice on purpose: by the first line it would be People, by the later one
    // it is Low.
    const TBodyTypes types({{5, TMobType::Animal, 0},
                            {300, TMobType::Monster, 0x400},
                            {300, TMobType::Monster, 0x40},
                            {900, TMobType::SeaMonster, 0}});
    // Bodies not listed are monsters below 200, animals from 200 to 399 and people from 400 up, so
    // the rows sit on both sides of each limit.
    const struct {
        std::int32_t Body;
        TMobType Type;
        TBodyLayout Layout;
    } rows[] = {
        {0, TMobType::Monster, TBodyLayout::High},     {5, TMobType::Animal, TBodyLayout::Low},
        {199, TMobType::Monster, TBodyLayout::High},   {200, TMobType::Animal, TBodyLayout::Low},
        {300, TMobType::Monster, TBodyLayout::Low},    {399, TMobType::Animal, TBodyLayout::Low},
        {400, TMobType::Human, TBodyLayout::People},   {899, TMobType::Human, TBodyLayout::People},
        {900, TMobType::SeaMonster, TBodyLayout::Sea}, {5000, TMobType::Human, TBodyLayout::People},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(types.Type(row.Body), row.Type) << row.Body;
        EXPECT_EQ(types.Layout(row.Body), row.Layout) << row.Body;
    }
    EXPECT_EQ(types.Flags(300), 0x40u);
    EXPECT_EQ(types.Flags(301), 0u);
    EXPECT_FALSE(types.Listed(-1));
}

TEST(BodyLayouts, AConversionCountsOnlyWhereItsBlockStartsInsideThatFilesIndex) {
    const TBodyTypes types({{987, TMobType::Human, 0},
                            {64, TMobType::Monster, 0},
                            {291, TMobType::Animal, 0},
                            {276, TMobType::Monster, 0x400}});
    // Columns after the body are its numbers in anim2, anim3, anim4 and anim5, with -1 for not
    // there. The layout comes from the type of the original body, not from the new number: 64 is a
    // monster, so its 300 in anim3 starts at 300 * 110 = 33000.
    const TBodyConv conv = TBodyConv::Parse("987 420 -1 -1 -1\n"   // people in anim2
                                            "64 -1 300 -1 -1\n"    // a monster in anim3
                                            "291 -1 -1 -1 399\n"   // past anim5's index
                                            "276 -1 -1 150 -1\n"); // people's block below 0
    const auto entries = [](TAnimFile file) -> std::int64_t {
        switch (file) {
        case TAnimFile::Anim2:
            return 38675; // just the end of body 420's people block
        case TAnimFile::Anim3:
            // One entry past 33000: only the start of the block has to lie inside the index, not
            // all of its 110 entries.
            return 33001;
        case TAnimFile::Anim5:
            return 30000; // body 399's animal block starts at 34935
        default:
            return 0;
        }
    };
    const struct {
        std::int32_t Body;
        TBodyBlock Block;
    } rows[] = {
        // The evidence of real files: 35000 + (n - 400) * 175, not 22000 + (n - 200) * 65.
        {987, {TAnimFile::Anim2, 420, TBodyLayout::People, 38500, 35}},
        {64, {TAnimFile::Anim3, 300, TBodyLayout::High, 33000, 22}},
        {291, {TAnimFile::Anim, 291, TBodyLayout::Low, 27915, 13}},
        {276, {TAnimFile::Anim, 276, TBodyLayout::People, 35000 - 124 * 175, 35}},
        {400, {TAnimFile::Anim, 400, TBodyLayout::People, 35000, 35}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LocateBody(row.Body, types, conv, entries), row.Block) << row.Body;
}

TEST(AnimFiles, TagsNameTheFilesInAnyLetterCaseAndAnyOtherTextIsAnimMul) {
    EXPECT_EQ(AnimFileOfTag("ANIM2"), TAnimFile::Anim2);
    EXPECT_EQ(AnimFileOfTag("anim5"), TAnimFile::Anim5);
    EXPECT_EQ(AnimFileOfTag("Uop"), TAnimFile::Packed);
    // The whole text has to match, so a trailing space, a dot or a bare digit falls back to
    // anim.mul and is no error.
    for (const char* other : {"", "anim", "anim6", "anim2 ", "2", "uop.", "shirt and sleeves"})
        EXPECT_EQ(AnimFileOfTag(other), TAnimFile::Anim) << other;
    for (TAnimFile file : {TAnimFile::Anim2, TAnimFile::Anim3, TAnimFile::Anim4, TAnimFile::Anim5,
                           TAnimFile::Packed})
        EXPECT_EQ(AnimFileOfTag(AnimFileTag(file)), file);
}

// A command line names a file exactly: anim.mul by its own name, and no note stands for it.
TEST(AnimFiles, ACommandLineNamesEachFileExactlyInAnyLetterCase) {
    // Unlike a tag, a name that fits nothing gives no value, so a mistyped one is not taken for
    // anim.mul.
    const std::pair<const char*, std::optional<TAnimFile>> rows[] = {
        {"anim", TAnimFile::Anim},   {"ANIM", TAnimFile::Anim},
        {"anim2", TAnimFile::Anim2}, {"Anim5", TAnimFile::Anim5},
        {"uop", TAnimFile::Packed},  {"", std::nullopt},
        {"anim6", std::nullopt},     {"anim2 ", std::nullopt},
        {"mul", std::nullopt},       {"shirt and sleeves", std::nullopt}};
    for (const auto& [name, file] : rows)
        EXPECT_EQ(AnimFileNamed(name), file) << name;
}

TEST(BodyConv, TakesTheFirstFileWithANumberPastCommentsAndExtraColumns) {
    // The first column that is not -1 decides, so body 3 goes to anim4 as 7 and its 8 is ignored.
    // A run of tabs counts as one separator, and a line that does not start with a number does not
    // stop the reading of those after it.
    const TBodyConv conv = TBodyConv::Parse("# original anim2 anim3 anim4 anim5\r\n"
                                            "\r\n"
                                            "2\t-1\t-1\t-1\t-1\r\n"
                                            "3 -1 -1 7 8 9   # a sixth column\r\n"
                                            "150 68 -1 -1 -1 0\n"
                                            "400 -1 12 # 99 9 behind the comment\n"
                                            "401\t\t-1\t301\n"
                                            "150 1 1 1 1\n"
                                            "body 1 2 3 4\n"
                                            "   # 5 1 1 1 1\n"
                                            "8 -1 5\n"
                                            "8 -1 -1 -1 -1\n"
                                            "6 x 4\n");
    const struct {
        std::int32_t Body;
        std::optional<TBodyPlace> Place;
    } rows[] = {
        {2, std::nullopt},
        {3, TBodyPlace{TAnimFile::Anim4, 7}},
        {150, TBodyPlace{TAnimFile::Anim2, 1}}, // its last line counts
        {400, TBodyPlace{TAnimFile::Anim3, 12}},
        {401, TBodyPlace{TAnimFile::Anim3, 301}},
        {5, std::nullopt},
        {6, TBodyPlace{TAnimFile::Anim3, 4}}, // a column that is no number counts as -1
        {7, std::nullopt},
        {8, std::nullopt}, // a last line moving it nowhere
    };
    for (const auto& row : rows)
        EXPECT_EQ(conv.Find(row.Body), row.Place) << row.Body;
}

TEST(AnimSequence, ReplacesTheActionsOfRecordsWithoutFrames) {
    // Each record holds an action, its frame count and the action that replaces it when the count
    // is 0. Action 5 has 12 frames and so is missing from the result.
    const std::vector<TSequenceRecord> records = {{4, 0, 21}, {5, 12, 22}, {4, 0, 23}, {-2, 0, 7}};
    const auto bytes = BuildAnimSequence(666, records);
    const std::map<std::int32_t, std::int32_t> expected = {{4, 23}, {-2, 7}}; // the later record
    EXPECT_EQ(ReadAnimSequence(bytes.data(), bytes.size()), expected);

    // Counts of 48 and 68 mark entries without records; records past the end are not read.
    for (std::int32_t count : {48, 68, -5, 0}) {
        const auto marked = BuildAnimSequence(666, records, count);
        EXPECT_TRUE(ReadAnimSequence(marked.data(), marked.size()).empty()) << count;
    }
    // The count claims 1000 records where four follow, and the last byte is held back below, so
    // the fourth record is incomplete and its -2 is dropped while the ones before it still count.
    const auto cut = BuildAnimSequence(666, records, 1000);
    EXPECT_EQ(ReadAnimSequence(cut.data(), cut.size() - 1),
              (std::map<std::int32_t, std::int32_t>{{4, 23}}));
    // A later record with frames of its own gives the action back its own frames.
    const auto back = BuildAnimSequence(666, {{4, 0, 21}, {4, 9, 30}, {6, 0, 2}});
    EXPECT_EQ(ReadAnimSequence(back.data(), back.size()),
              (std::map<std::int32_t, std::int32_t>{{6, 2}}));
    // Reading keeps to the length passed in, not to the size of the buffer: with 55 bytes no
    // replacement is found.
    EXPECT_TRUE(ReadAnimSequence(bytes.data(), 55).empty());
}
