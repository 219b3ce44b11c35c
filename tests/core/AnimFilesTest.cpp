#include "core/data/AnimFileKind.h"
#include "core/data/AnimSequence.h"
#include "core/data/BodyConv.h"
#include "writers/PackedAnimWriter.h"

#include <gtest/gtest.h>

using namespace pelmora;

TEST(AnimFiles, EachFileNumbersItsBodiesBlocksByItsOwnRanges) {
    const struct {
        TAnimFile File;
        std::int32_t Body;
        std::int64_t Block, Size;
    } rows[] = {
        {TAnimFile::Anim, 0, 0, 110},        {TAnimFile::Anim, 199, 21890, 110},
        {TAnimFile::Anim, 200, 22000, 65},   {TAnimFile::Anim, 399, 34935, 65},
        {TAnimFile::Anim, 400, 35000, 175},  {TAnimFile::Anim4, 250, 25250, 65},
        {TAnimFile::Anim5, 401, 35175, 175}, {TAnimFile::Anim2, 199, 21890, 110},
        {TAnimFile::Anim2, 200, 22000, 65},  {TAnimFile::Anim2, 500, 41500, 65}, // no third range
        {TAnimFile::Anim3, 299, 19435, 65},  {TAnimFile::Anim3, 300, 33000, 110},
        {TAnimFile::Anim3, 399, 43890, 110}, {TAnimFile::Anim3, 400, 35000, 175},
        {TAnimFile::Packed, 0, 0, 1000},     {TAnimFile::Packed, 666, 666000, 1000},
        {TAnimFile::Unknown, 400, -1, 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(BodyBlockIn(row.File, row.Body), row.Block)
            << AnimFileTag(row.File) << " " << row.Body;
        EXPECT_EQ(BlockSizeIn(row.File, row.Body), row.Size)
            << AnimFileTag(row.File) << " " << row.Body;
    }
}

TEST(AnimFiles, TagsNameTheFilesInAnyLetterCaseAndAnyOtherTextIsAnimMul) {
    EXPECT_EQ(AnimFileOfTag("ANIM2"), TAnimFile::Anim2);
    EXPECT_EQ(AnimFileOfTag("anim5"), TAnimFile::Anim5);
    EXPECT_EQ(AnimFileOfTag("Uop"), TAnimFile::Packed);
    for (const char* other : {"", "anim", "anim6", "anim2 ", "2", "uop.", "shirt and sleeves"})
        EXPECT_EQ(AnimFileOfTag(other), TAnimFile::Anim) << other;
    for (TAnimFile file : {TAnimFile::Anim2, TAnimFile::Anim3, TAnimFile::Anim4, TAnimFile::Anim5,
                           TAnimFile::Packed})
        EXPECT_EQ(AnimFileOfTag(AnimFileTag(file)), file);
}

TEST(BodyConv, TakesTheFirstFileWithANumberPastCommentsAndExtraColumns) {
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
                                            "6 x 4\n");
    const struct {
        std::int32_t Body;
        std::optional<TBodyPlace> Place;
    } rows[] = {
        {2, std::nullopt},
        {3, TBodyPlace{TAnimFile::Anim4, 7}},
        {150, TBodyPlace{TAnimFile::Anim2, 68}}, // its first line counts
        {400, TBodyPlace{TAnimFile::Anim3, 12}},
        {401, TBodyPlace{TAnimFile::Anim3, 301}},
        {5, std::nullopt},
        {6, TBodyPlace{TAnimFile::Anim3, 4}}, // a column that is no number counts as -1
        {7, std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(conv.Find(row.Body), row.Place) << row.Body;
}

TEST(AnimSequence, ReplacesTheActionsOfRecordsWithoutFrames) {
    const std::vector<TSequenceRecord> records = {{4, 0, 21}, {5, 12, 22}, {4, 0, 23}, {-2, 0, 7}};
    const auto bytes = BuildAnimSequence(666, records);
    const std::map<std::int32_t, std::int32_t> expected = {{4, 21}, {-2, 7}};
    EXPECT_EQ(ReadAnimSequence(bytes.data(), bytes.size()), expected);

    // Counts of 48 and 68 mark entries without records; records past the end are not read.
    for (std::int32_t count : {48, 68, -5, 0}) {
        const auto marked = BuildAnimSequence(666, records, count);
        EXPECT_TRUE(ReadAnimSequence(marked.data(), marked.size()).empty()) << count;
    }
    const auto cut = BuildAnimSequence(666, records, 1000);
    EXPECT_EQ(ReadAnimSequence(cut.data(), cut.size() - 1),
              (std::map<std::int32_t, std::int32_t>{{4, 21}}));
    EXPECT_TRUE(ReadAnimSequence(bytes.data(), 55).empty());
}
