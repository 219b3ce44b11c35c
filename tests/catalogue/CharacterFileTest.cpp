/*
 * Checks how a catalogue's shown animations and tints are written as text lines and read back. The
 * tests build a catalogue and a selection with one choice per group, save or apply lines, and
 * compare the outcome as one string from State. The selection holds the chosen entries while the
 * tint or hue sits in the catalogue's groups, so a load changes both objects. For failures, the
 * message is checked together with the state or file left behind.
 */
#include "catalogue/CharacterFile.h"
#include "catalogue/ColorLists.h"
#include "core/base/Error.h"
#include "fixture/ErrorText.h"
#include "fixture/FileSizeLimit.h"
#include "fixture/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

using namespace pelmora;
using pelmora::fixture::ErrorText;
using pelmora::fixture::TFileSizeLimit;
using pelmora::fixture::TTempDir;

namespace {

// The expected entry numbers follow from these lists. Hat's animations are entries 0 and 1, so 2
// is its added "none". Cape's tint entries are 0 for blank, 1 for "5", 2 for "7" and 3 for a tint
// that is not listed.
TCatalogue Sample() {
    TCatalogue c;
    c.Groups.push_back({.Name = "Body", .Animations = {{"Body one"}, {"Body two"}}});
    c.Groups.push_back(
        {.Name = "Hat", .Animations = {{"Hat one"}, {"Hat two"}}, .Colors = DefaultColors()});
    c.Groups.push_back({.Name = "Cape", .Animations = {{"Cape"}}, .Colors = {"5", "7"}});
    return c;
}

// Per group: selected animation entry, selected tint entry, tint, and "h" and the hue value
// for a hued group.
std::string State(const TCatalogue& c, const TSelection& s) {
    // A group on its second animation with hue 33921 reads 1/0/0h33921. The selection must have a
    // choice for every group.
    std::string out;
    for (std::size_t g = 0; g < c.Groups.size(); ++g) {
        const TLayerColor& color = c.Groups[g].Color;
        out += (g ? " " : "") + std::to_string(s[g].ItemIndex) + "/" +
               std::to_string(s[g].ColorIndex) + "/" + std::to_string(color.Tint());
        if (color.IsHued()) out += "h" + std::to_string(color.Hue());
    }
    return out;
}

// Applies the lines to a catalogue whose groups all show something tinted, so the reset shows.
std::string Apply(const TStrings& lines, TCatalogue& c, TSelection& s) {
    // Tint entry 1 and tint 99 differ from the 0 and 0 a reset leaves. An empty result means that
    // no error was raised.
    s = TSelection(c.Groups.size(), TGroupChoice{0, 1});
    for (auto& g : c.Groups)
        g.Color = 99;
    return ErrorText([&] { ApplyCharacterLines(lines, c, s); });
}

} // namespace

// Ring sits on an animation that is itself called "none" and Cape on the added "none" entry, so
// neither gets a line although both have a tint. Tint 0 is still written out.
TEST(CharacterLines, OneLinePerGroupThatShowsAnAnimation) {
    TCatalogue c;
    c.Groups.push_back({.Name = "Body", .Animations = {{"Body one"}}});
    c.Groups.push_back({.Name = "Hat", .Animations = {{"Hat one"}}, .Color = 255});
    c.Groups.push_back({.Name = "Cape", .Animations = {{"Cape"}}, .Color = 7});
    c.Groups.push_back({.Name = "Ring", .Animations = {{"none"}, {"Gold"}}, .Color = 7});
    TSelection s = StartSelection(c);
    s[1].ItemIndex = 0;
    s[3].ItemIndex = 0;
    EXPECT_EQ(CharacterLines(c, s), (TStrings{"Body,\"Body one\",0", "Hat,\"Hat one\",255"}));

    TCatalogue bare;
    bare.Groups.push_back({.Name = "Body"});
    bare.Groups.push_back({.Name = "Hat", .Animations = {{"Hat one"}}});
    TTempDir dir;
    SaveCharacter(dir / "empty.plm", bare, StartSelection(bare));
    EXPECT_EQ(dir.ReadText("empty.plm"), "");
}

TEST(CharacterFile, SaveAndLoadRoundTrip) {
    TCatalogue c;
    c.Groups.push_back(
        {.Name = "Body \"main\"", .Animations = {{"Body one"}, {"Body, two"}}, .Color = 255});
    c.Groups.push_back({.Name = "Hat",
                        .Animations = {{"Hat one"}, {"Hat \"two\""}},
                        .Color = 8421504,
                        .Colors = DefaultColors()});
    // Cloak has no colour list, so its tint entries are just the blank one and the one for
    // unlisted tints. That is why -3 comes back as entry 1.
    c.Groups.push_back({.Name = "Cloak, long", .Animations = {{"Cloak"}}, .Color = -3});
    c.Groups.push_back({.Name = "Empty"});
    TSelection s = StartSelection(c);
    s[0].ItemIndex = 1;
    s[1].ItemIndex = 1;
    s[2].ItemIndex = 0;

    TTempDir dir;
    // Bytes of the longer old file left past the new end would show in the comparison below.
    dir.WriteText("c.plm", "older content that is longer than the new one\r\n");
    SaveCharacter(dir / "c.plm", c, s);
    EXPECT_EQ(dir.ReadText("c.plm"), "\"Body \"\"main\"\"\",\"Body, two\",255\r\n"
                                     "Hat,\"Hat \"\"two\"\"\",8421504\r\n"
                                     "\"Cloak, long\",Cloak,-3\r\n");

    TCatalogue loaded = c;
    TSelection t;
    Apply({}, loaded, t); // from the reset state, tints cleared
    LoadCharacter(dir / "c.plm", loaded, t);
    // 8421504 stands in the default colours twice, at entries 4 and 6, and the later one is
    // selected. Group "Empty" has no line and stays on its "none", entry 0.
    EXPECT_EQ(State(loaded, t), "1/1/255 1/6/8421504 0/1/-3 0/0/0");
    EXPECT_EQ(CharacterLines(loaded, t), CharacterLines(c, s));
}

TEST(CharacterFile, HuesRoundTripInAFourthFieldThatTheOlderRulesPassOver) {
    TCatalogue c = Sample();
    TSelection s = StartSelection(c);
    s[1].ItemIndex = 1;
    s[2].ItemIndex = 0;
    // The partial bit 0x8000 and hue number 1153 make 32768 + 1153 = 33921, the value saved in the
    // fourth field beside a tint of 0.
    c.Groups[1].Color = TLayerColor::Hued(0x8000 | 1153);
    c.Groups[2].Color = 7;
    TTempDir dir;
    SaveCharacter(dir / "h.plm", c, s);
    EXPECT_EQ(dir.ReadText("h.plm"),
              "Body,\"Body one\",0\r\nHat,\"Hat two\",0,33921\r\nCape,Cape,7\r\n");

    TCatalogue loaded = Sample();
    TSelection t;
    LoadCharacter(dir / "h.plm", loaded, t);
    EXPECT_EQ(State(loaded, t), "0/0/0 1/0/0h33921 0/2/7");
    EXPECT_EQ(CharacterLines(loaded, t), CharacterLines(c, s));

    // Read by the rules of a file without hues, the hued group shows its item untinted.
    TCatalogue old = Sample();
    TSelection u;
    ApplyCharacterLines({"Hat,\"Hat two\",0"}, old, u);
    EXPECT_EQ(State(old, u), "0/0/0 1/0/0 1/0/0");
}

TEST(CharacterFile, LinesSelectAnimationsAndTints) {
    // Tint entries count from 1 because entry 0 is blank: 255 is the 14th default colour and gives
    // 14, while -5 is not among the 18 and gives 19. A valid hue sets the tint and its entry to 0.
    // The values 0, 70000 and -2 are passed over as hues, and so is 32768, whose number below the
    // 0x8000 bit is 0, so the third field's tint stays in force.
    const struct {
        const char* what;
        TStrings lines;
        std::string state;
    } cases[] = {
        {"empty file: the reset state", {}, "0/0/0 2/0/0 1/0/0"},
        {"sample", {"Body,\"Body two\",0", "Hat,\"Hat one\",255"}, "1/0/0 0/14/255 1/0/0"},
        {"a tint listed twice selects the later entry",
         {"Hat,\"Hat one\",8421504", "Cape,Cape,12632256"},
         "0/0/0 0/6/8421504 0/3/12632256"},
        {"the other duplicate", {"Hat,\"Hat two\",12632256"}, "0/0/0 1/15/12632256 1/0/0"},
        {"a tint not in the list", {"Cape,Cape,6", "Hat,\"Hat one\",-5"}, "0/0/0 0/19/-5 0/3/6"},
        {"tint in the list", {"Cape,Cape,7"}, "0/0/0 2/0/0 0/2/7"},
        {"tint 0", {"Cape,Cape,0"}, "0/0/0 2/0/0 0/0/0"},
        {"hexadecimal tint", {"Cape,Cape,$FF"}, "0/0/0 2/0/0 0/3/255"},
        {"unknown names and other letter case ignored",
         {"Body,\"Body three\",5", "body,\"Body two\",5", "Body,\"body two\",5", "Nobody"},
         "0/0/0 2/0/0 1/0/0"},
        {"last line for a group wins", {"Cape,Cape,5", "Cape,Cape,0"}, "0/0/0 2/0/0 0/0/0"},
        {"fields past the third and blanks ignored",
         {"  Cape , Cape ,  7 , x, y"},
         "0/0/0 2/0/0 0/2/7"},
        {"a hue in the fourth field replaces the tint",
         {"Cape,Cape,7,1153"},
         "0/0/0 2/0/0 0/0/0h1153"},
        {"a partial hue, in hexadecimal", {"Hat,\"Hat one\",0,$8481"}, "0/0/0 0/0/0h33921 1/0/0"},
        {"a fourth field that is no hue is ignored",
         {"Cape,Cape,7,0", "Hat,\"Hat one\",255,70000", "Body,\"Body two\",0,-2"},
         "1/0/0 0/14/255 0/2/7"},
        {"a partial hue of number 0 is none", {"Cape,Cape,5,32768"}, "0/0/0 2/0/0 0/1/5"},
        {"a later line without a hue clears it",
         {"Cape,Cape,0,12", "Cape,Cape,7"},
         "0/0/0 2/0/0 0/2/7"},
    };
    for (const auto& c : cases) {
        TCatalogue cat = Sample();
        TSelection s;
        EXPECT_EQ(Apply(c.lines, cat, s), "") << c.what;
        EXPECT_EQ(State(cat, s), c.state) << c.what;
    }
}

// A damaged file is loaded all or nothing: the failing line is named, and the selection and
// every tint stay as they were (Apply leaves every group on entry 0, tint entry 1, tint 99).
TEST(CharacterFile, AFailingLineChangesNothingAndIsNamed) {
    // The number in brackets is the field asked for, counted from 0, while lines count from 1. An
    // empty line lacks field 0, a bare "Hat" lacks field 1, its animation, and a line without a
    // tint lacks field 2. In the last row two good lines come before the bad one, and neither may
    // leave a trace.
    const struct {
        TStrings lines;
        std::string message;
    } cases[] = {
        {{"Cape,Cape,7", ""}, "List index out of bounds (0) (line 2)"},
        {{"Cape,Cape,7", "Hat", "Body,\"Body two\",0"}, "List index out of bounds (1) (line 2)"},
        {{"Hat,\"Hat two\""}, "List index out of bounds (2) (line 1)"},
        {{"Hat,\"Hat one\",255", "Cape,Cape,1153,0", "Hat,\"Hat two\",red", "Cape,Cape,5"},
         "'red' is not a valid integer value (line 3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.back());
        TCatalogue cat = Sample();
        TSelection s;
        EXPECT_EQ(Apply(c.lines, cat, s), c.message);
        EXPECT_EQ(State(cat, s), "0/1/99 0/1/99 0/1/99");
    }

    // Read from a file, the line is named with the file (without its folder).
    TTempDir dir;
    dir.WriteText("cut.plm", "Body,\"Body two\",0\r\nHat,\"Hat one\",255\r\nCape,Cape");
    TCatalogue cat = Sample();
    // A reset or a finished load would alter this hue and, below, the unusual pair of tint entry 1
    // with tint 0, so both show that the failed load wrote nothing.
    cat.Groups[1].Color = TLayerColor::Hued(0x8000 | 1153);
    TSelection s = StartSelection(cat);
    s[2] = {0, 1};
    EXPECT_EQ(ErrorText([&] { LoadCharacter(dir / "cut.plm", cat, s); }),
              "List index out of bounds (2) (cut.plm, line 3)");
    EXPECT_EQ(State(cat, s), "0/0/0 2/0/0h33921 0/1/0");

    // With no animation anywhere no field is ever asked for, so an empty line is no failure.
    TCatalogue none;
    none.Groups.push_back({.Name = "Body"});
    TSelection empty;
    EXPECT_EQ(Apply({"", "Body"}, none, empty), "");
    // Group 0 has no entry to choose here, hence the index -1.
    EXPECT_EQ(State(none, empty), "-1/0/0");
}

TEST(CharacterFile, AFileThatCannotBeOpenedChangesNothing) {
    TTempDir dir;
    dir.MakeDir("folder.plm");
    for (const std::string& name : {dir / "missing.plm", dir / "folder.plm"}) {
        TCatalogue c = Sample();
        c.Groups[2].Color = 5;
        TSelection s = StartSelection(c);
        s[2] = {0, 1};
        EXPECT_EQ(ErrorText([&] { LoadCharacter(name, c, s); }), "Cannot open file " + name);
        EXPECT_EQ(State(c, s), "0/0/0 2/0/0 0/1/5");
    }
}

namespace {
std::string SaveError(const std::string& name, const TCatalogue& c) {
    return ErrorText([&] { SaveCharacter(name, c, StartSelection(c)); });
}
} // namespace

TEST(CharacterFile, AFailedSaveLeavesTheOldFileIntact) {
    TTempDir dir;
    const std::string old = "Body,\"Body one\",0\r\n";
    dir.WriteText("c.plm", old);
    TCatalogue c;
    // The 200-character name makes the new file longer than the 64 bytes allowed, so the write
    // fails, while the old content of 19 bytes is below that limit.
    c.Groups.push_back({.Name = "Body", .Animations = {{std::string(200, 'x')}}});
    {
        TFileSizeLimit limit(64);
        EXPECT_EQ(SaveError(dir / "c.plm", c), "Stream write error");
    }
    EXPECT_EQ(dir.ReadText("c.plm"), old);
    // A single entry means that the failed save left no temporary file beside c.plm.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);

    const std::string inMissingFolder = dir / "missing/c.plm";
    EXPECT_EQ(SaveError(inMissingFolder, c), "Cannot create file " + inMissingFolder);
    dir.MakeDir("folder.plm");
    // The file inside shows whether a save aimed at a folder's name cleared the folder away to
    // make room.
    dir.WriteText("folder.plm/inside", "kept");
    EXPECT_EQ(SaveError(dir / "folder.plm", c), "Cannot create file " + dir / "folder.plm");
    EXPECT_EQ(dir.ReadText("folder.plm/inside"), "kept");
}
