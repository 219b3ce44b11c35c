/*
 * Checks how colour lists are made from lines, from one file, and from the files named by a set of
 * groups, with default colours where a file cannot be opened. Colours are kept as decimal strings
 * of red + 256 * green + 65536 * blue. A bad number ends the reading with an error but keeps the
 * colours already taken, so the tests look at both the message and the lists.
 */
#include "catalogue/ColorLists.h"
#include "core/base/Error.h"
#include "core/text/Integers.h"
#include "fixture/ErrorText.h"
#include "fixture/TempDir.h"

#include <gtest/gtest.h>

using namespace pelmora;
using pelmora::fixture::ErrorText;
using pelmora::fixture::TTempDir;

// Order and repeats matter, as a colour's place decides its entry number in a group's list:
// 8421504 stands 4th and 6th, 12632256 stands 9th and 15th.
TEST(DefaultColors, AreTheEighteenNamedColours) {
    // aqua, black (1), blue, dark grey, fuchsia, grey, green, lime, light grey, maroon, navy,
    // olive, purple, red, silver, teal, white, yellow, as red, green, blue.
    const int rgb[18][3] = {{0, 255, 255},   {1, 0, 0},       {0, 0, 255},     {128, 128, 128},
                            {255, 0, 255},   {128, 128, 128}, {0, 128, 0},     {0, 255, 0},
                            {192, 192, 192}, {128, 0, 0},     {0, 0, 128},     {128, 128, 0},
                            {128, 0, 128},   {255, 0, 0},     {192, 192, 192}, {0, 128, 128},
                            {255, 255, 255}, {255, 255, 0}};
    TStrings expected;
    for (const auto& c : rgb)
        expected.push_back(FormatInteger(RGBColor(c[0], c[1], c[2])));
    EXPECT_EQ(DefaultColors(), expected);
}

TEST(ReadColorLines, TakesTheFirstColourAfterEachZero) {
    // Reading works like a switch that starts on: a positive colour is taken if it is on and turns
    // it off, a zero turns it on, and a negative sum leaves it alone. In the sample (10,20,30)
    // gives 10 + 5120 + 1966080 = 1971210, (40,50,60) finds the switch off, and 255 is taken after
    // the next zeros. (300,-1,0) gives 300 - 256 = 44, and a blue of 32768 wraps to a negative
    // 32-bit sum.
    const struct {
        const char* what;
        TStrings lines;
        TStrings colors;
    } cases[] = {
        {"sample",
         {"(0,0,0)", "(10,20,30)", "(40,50,60)", "(0,0,0)", "(0,0,0)", "(255,0,0)"},
         {"1971210", "255"}},
        {"the first line is taken at once", {"(10,20,30)", "(40,50,60)"}, {"1971210"}},
        {"blanks separate fields", {"[1 2 3]"}, {"197121"}},
        {"first and last byte dropped even without brackets", {"1, 2, 3", "(5,0,0)"}, {"5"}},
        {"line trimmed before the bytes are dropped", {" \t(1,2,3)\t "}, {"197121"}},
        {"blanks around fields", {"(1, 2 ,3 )"}, {"197121"}},
        {"components carry", {"(256,0,0)"}, {"256"}},
        {"a component borrows", {"(300,-1,0)"}, {"44"}},
        {"blue past 255 still positive", {"(0,0,256)"}, {"16777216"}},
        {"a negative sum changes nothing", {"(-1,0,0)", "(7,0,0)"}, {"7"}},
        {"a wrapped sum is negative", {"(0,0,32768)", "(9,0,0)"}, {"9"}},
        {"a negative colour does not set take-next", {"(1,0,0)", "(-1,0,0)", "(2,0,0)"}, {"1"}},
        {"headers and short lines skipped",
         {"[Hat colours]", "()", "x", "(1,2)", "(4,0,0)"},
         {"4"}},
        {"hex components and extra fields", {"($FF,x0,0,junk)"}, {"255"}},
        {"duplicates kept", {"(3,0,0)", "(0,0,0)", "(3,0,0)"}, {"3", "3"}},
        {"only zero colours", {"(0,0,0)", "(0,0,0)"}, {}},
        {"only short lines", {"red green", "(1 2)"}, {}},
        {"empty file", {}, {}},
    };
    for (const auto& c : cases) {
        TStrings colors;
        ReadColorLines(c.lines, colors);
        EXPECT_EQ(colors, c.colors) << c.what;
    }
}

TEST(ReadColorLines, StopsAtABadNumberKeepingWhatWasTaken) {
    // Without its first and last byte "# red green blue" still has three fields, so it is read as
    // numbers and fails, where a header of two words is skipped as too short.
    const struct {
        TStrings lines;
        std::string message;
        TStrings colors;
    } cases[] = {
        {{"(5,0,0)", "(0,0,0)", "(6,0,0)", "(a,b,c)", "(0,0,0)", "(7,0,0)"},
         "'a' is not a valid integer value",
         {"5", "6"}},
        {{"(1,2,x)"}, "'x' is not a valid integer value", {}},
        {{"# red green blue"}, "'red' is not a valid integer value", {}},
    };
    for (const auto& c : cases) {
        TStrings colors;
        const std::string message = ErrorText([&] { ReadColorLines(c.lines, colors); });
        EXPECT_EQ(message, c.message) << c.lines.back();
        EXPECT_EQ(colors, c.colors) << c.lines.back();
    }
}

namespace {
std::vector<TAnimationGroup> GroupsWithFiles(const std::vector<std::string>& files) {
    std::vector<TAnimationGroup> groups;
    for (const auto& f : files)
        groups.push_back({.Name = "g", .ColorFile = f});
    return groups;
}
} // namespace

TEST(LoadColorLists, FileOrDefaults) {
    TTempDir dir;
    dir.WriteText("a.txt", "[Colours]\r\n(1,0,0)\r\n(0,0,0)\r\n(2,0,0)\r\n");
    dir.WriteText("zeros.txt", "(0,0,0)\n");
    dir.MakeDir("folder.txt");
    dir.MakeDir("sub");
    dir.WriteText("sub/b.txt", "(3,0,0)");
    // The blank, missing and folder names get the defaults, but zeros.txt opens and holds no
    // colour to take, so its group ends with an empty list. The last two entries name the same
    // file, with and without the folder in the path.
    auto groups = GroupsWithFiles({"a.txt", "", "missing.txt", "folder.txt", "a.txt", "zeros.txt",
                                   "sub/b.txt", dir / "sub/b.txt"});
    LoadColorLists(groups, dir.Path());
    const TStrings a{"1", "2"};
    EXPECT_EQ(groups[0].Colors, a);
    EXPECT_EQ(groups[1].Colors, DefaultColors());
    EXPECT_EQ(groups[2].Colors, DefaultColors());
    EXPECT_EQ(groups[3].Colors, DefaultColors());
    EXPECT_EQ(groups[4].Colors, a);
    EXPECT_TRUE(groups[5].Colors.empty());
    EXPECT_EQ(groups[6].Colors, TStrings{"3"});
    EXPECT_EQ(groups[7].Colors, TStrings{"3"});
}

TEST(LoadColorLists, AFailingFileLeavesTheLaterGroupsEmpty) {
    TTempDir dir;
    dir.WriteText("good.txt", "(1,0,0)\r\n");
    dir.WriteText("bad.txt", "(2,0,0)\r\n(0,0,0)\r\n(3,0,0)\r\n(4,0,zz)\r\n(0,0,0)\r\n(5,0,0)\r\n");
    // Groups are filled in order, so the error in the second leaves the last two empty, even the
    // blank name that needs no file and good.txt, which was already read for the first.
    auto groups = GroupsWithFiles({"good.txt", "bad.txt", "", "good.txt"});
    EXPECT_EQ(ErrorText([&] { LoadColorLists(groups, dir.Path()); }),
              "'zz' is not a valid integer value");
    EXPECT_EQ(groups[0].Colors, TStrings{"1"});
    EXPECT_EQ(groups[1].Colors, (TStrings{"2", "3"}));
    EXPECT_TRUE(groups[2].Colors.empty());
    EXPECT_TRUE(groups[3].Colors.empty());
}

// A colour file named by many groups is read once and its list held once, so a group costs a
// few bytes whatever its file holds; a group given a list of its own changes no other.
TEST(LoadColorLists, GroupsNamingOneFileShareOneList) {
    TTempDir dir;
    dir.WriteText("a.txt", "(1,0,0)\n(0,0,0)\n(2,0,0)\n");
    auto groups = GroupsWithFiles({"a.txt", "", "a.txt", "missing.txt", "a.txt", ""});
    LoadColorLists(groups, dir.Path());
    EXPECT_TRUE(groups[0].Colors.SharesWith(groups[2].Colors));
    EXPECT_TRUE(groups[0].Colors.SharesWith(groups[4].Colors));
    EXPECT_TRUE(groups[1].Colors.SharesWith(groups[3].Colors));
    EXPECT_TRUE(groups[1].Colors.SharesWith(groups[5].Colors));
    EXPECT_FALSE(groups[0].Colors.SharesWith(groups[1].Colors));
    // Groups 0, 2 and 4 hold the same list up to here, and the assignment must detach group 2
    // alone.
    groups[2].Colors = {"9"};
    EXPECT_EQ(groups[0].Colors, (TStrings{"1", "2"}));
    EXPECT_EQ(groups[4].Colors, (TStrings{"1", "2"}));
    EXPECT_EQ(groups[2].Colors, TStrings{"9"});
}

TEST(ReadColorFile, ReadsRelativeToTheFolderAndNamesAMissingFile) {
    TTempDir dir;
    // A lone CR, a lone LF and a CR LF pair each end a line, which makes four lines. A file that
    // cannot be opened is an error here, while LoadColorLists uses the defaults instead.
    dir.WriteText("c.txt", "(0,0,0)\r(10,20,30)\n(0,0,0)\r\n(255,0,0)");
    EXPECT_EQ(ReadColorFile("c.txt", dir.Path()), (TStrings{"1971210", "255"}));
    EXPECT_EQ(ErrorText([&] { ReadColorFile("none.txt", dir.Path()); }),
              "Cannot open file none.txt");
}
