/*
 * Pins down how the catalogue text is parsed and how LoadCatalogue reads it together with the
 * colour lists. Most tests are tables of input lines with the expected error message and a
 * one-line dump of the catalogue; checking both shows what a failed parse leaves behind. Lines
 * starting with + divide the text: actions follow the first, groups and their animations the
 * second, and what stands before the first or after the third is ignored.
 */
#include "catalogue/Catalogue.h"
#include "catalogue/ColorLists.h"
#include "core/base/Error.h"
#include "fixture/ErrorText.h"
#include "fixture/TempDir.h"

#include <gtest/gtest.h>

using namespace pelmora;
using pelmora::fixture::ErrorText;
using pelmora::fixture::TTempDir;

namespace {

// The whole catalogue in one line: A:action/offset/mount, G:group/colour file, N:animation/
// base/extra, in file order.
std::string Dump(const TCatalogue& c) {
    std::string out;
    // The blank goes between items only, so an empty catalogue dumps as "". Names are not escaped,
    // and a blank inside one looks just like a separator.
    auto add = [&](const std::string& item) { out += (out.empty() ? "" : " ") + item; };
    for (const auto& a : c.Actions)
        add("A:" + a.Name + "/" + std::to_string(a.Offset) + "/" + std::to_string(a.MountOffset));
    for (const auto& g : c.Groups) {
        add("G:" + g.Name + "/" + g.ColorFile);
        // Animations follow their own group, so the dump also shows which group each one was put
        // in.
        for (const auto& n : g.Animations)
            add("N:" + n.Name + "/" + std::to_string(n.BaseIndex) + "/" + std::to_string(n.Extra));
    }
    return out;
}

// Parses into a fresh catalogue; returns the failure's message, or "" when there is none.
std::string Parse(const TStrings& lines, TCatalogue& c) {
    // The catalogue belongs to the caller, so what was read before a failure can still be
    // examined.
    return ErrorText([&] { ParseCatalogue(lines, c); });
}

} // namespace

// Each row adds one line to the text and gives the dump expected for everything up to there, so a
// wrong result points at the line that caused it. The first row has a + in its middle, which does
// not open a section, and the last would fail as numbers if it were still parsed.
TEST(Catalogue, SampleLineByLine) {
    const struct {
        std::string line;
        std::string after;
    } lines[] = {
        {"a note before the first + line, 1, 2", ""},
        {"+", ""},
        {"\"First action\",0,-1", "A:First action/0/-1"},
        {"\"Mounted action\",5,3", "A:First action/0/-1 A:Mounted action/5/3"},
        {"+ groups follow", "A:First action/0/-1 A:Mounted action/5/3"},
        {"; Body, body.txt", "A:First action/0/-1 A:Mounted action/5/3 G:Body/body.txt"},
        {"\"Body one\",100,0",
         "A:First action/0/-1 A:Mounted action/5/3 G:Body/body.txt N:Body one/100/0"},
        {"; Hat, \"\"",
         "A:First action/0/-1 A:Mounted action/5/3 G:Body/body.txt N:Body one/100/0 G:Hat/"},
        {"\"Hat one\",$3E8,0", "A:First action/0/-1 A:Mounted action/5/3 G:Body/body.txt "
                               "N:Body one/100/0 G:Hat/ N:Hat one/1000/0"},
        {"", "A:First action/0/-1 A:Mounted action/5/3 G:Body/body.txt N:Body one/100/0 G:Hat/ "
             "N:Hat one/1000/0"},
        {"+", "A:First action/0/-1 A:Mounted action/5/3 G:Body/body.txt N:Body one/100/0 G:Hat/ "
              "N:Hat one/1000/0"},
        {"after the third +, not even, numbers", "A:First action/0/-1 A:Mounted action/5/3 "
                                                 "G:Body/body.txt N:Body one/100/0 G:Hat/ "
                                                 "N:Hat one/1000/0"},
    };
    TStrings sofar;
    for (const auto& l : lines) {
        sofar.push_back(l.line);
        // A new catalogue for every prefix, so nothing carries over from the shorter text before
        // it.
        TCatalogue c;
        EXPECT_EQ(Parse(sofar, c), "") << l.line;
        EXPECT_EQ(Dump(c), l.after) << l.line;
    }
}

// Each case is a whole text that must parse without error, including those that yield nothing. The
// number forms are worked out in the dumps: $10 is 16, x1f is 31, 0XFF is 255, and $FFFFFFFF wraps
// to -1 in 32 bits. A semicolon opens a group only in the second section; among the actions it is
// part of the name.
TEST(Catalogue, SectionAndFieldRules) {
    const struct {
        const char* what;
        TStrings lines;
        std::string dump;
    } cases[] = {
        {"no + line", {"a,1,2", "; g, f", "b,1,2"}, ""},
        {"a single +: actions only", {"+", "a,1,2", "b,3,4"}, "A:a/1/2 A:b/3/4"},
        {"; in section 0 is an action", {"+", ";a,1,2"}, "A:;a/1/2"},
        {"leading blanks and tabs",
         {"  +", " \t a,1,2", "\t+", "\t; Body , b.txt", "   n,7,8"},
         "A:a/1/2 G:Body/b.txt N:n/7/8"},
        {"hex numbers",
         {"+", "a,$10,x1f", "+", ";g,f", "n,0XFF,$FFFFFFFF"},
         "A:a/16/31 G:g/f N:n/255/-1"},
        {"fields past the third ignored",
         {"+", "a,1,2,junk,\"x y\"", "+", "; g, f, more, junk", "n,3,4,5"},
         "A:a/1/2 G:g/f N:n/3/4"},
        {"empty names", {"+", ",1,2", "+", "; ,f", ",3,4"}, "A:/1/2 G:/f N:/3/4"},
        {"mount offsets kept as written",
         {"+", "a,0,-1", "b,0,0", "c,0,-5"},
         "A:a/0/-1 A:b/0/0 A:c/0/-5"},
        {"empty and blank lines skipped",
         {"+", "", "a,1,2", " \t ", "+", "", ";g,f", "", "n,1,2"},
         "A:a/1/2 G:g/f N:n/1/2"},
        {"animations go to the latest group",
         {"+", "+", ";g,f", "n,1,2", ";h,\"\"", "m,3,4", "o,5,6"},
         "G:g/f N:n/1/2 G:h/ N:m/3/4 N:o/5/6"},
        {"a group without animations", {"+", "+", ";g,f", ";h,f"}, "G:g/f G:h/f"},
        {"+ lines counted in every section", {"+", "+", "+", "+", "+", "a,1,2", ";g,f"}, ""},
    };
    for (const auto& c : cases) {
        TCatalogue cat;
        EXPECT_EQ(Parse(c.lines, cat), "") << c.what;
        EXPECT_EQ(Dump(cat), c.dump) << c.what;
    }
}

// A record joins the catalogue before its fields are read, so a failure leaves it there with the
// fields read so far and zeros for the rest: "a,7" stops at the missing field 2 and leaves a/7/0.
// Lines after the failure are not read. An animation line before any group leaves no record, since
// there is no group to hold it. In "Long Sword,10,0" the unquoted blank splits the name, so Sword
// is taken for the offset.
TEST(Catalogue, FailureKeepsWhatWasReadAndTheFailingRecord) {
    const struct {
        TStrings lines;
        std::string message;
        std::string dump;
    } cases[] = {
        {{"+", "a,1,2", "Long Sword,10,0", "b,1,2"},
         "'Sword' is not a valid integer value",
         "A:a/1/2 A:Long/0/0"},
        {{"+", "a"}, "List index out of bounds (1)", "A:a/0/0"},
        {{"+", "a,7"}, "List index out of bounds (2)", "A:a/7/0"},
        {{"+", "a,7,-"}, "'-' is not a valid integer value", "A:a/7/0"},
        {{"+", "+", ";"}, "List index out of bounds (0)", "G:/"},
        {{"+", "+", ";  \t"}, "List index out of bounds (0)", "G:/"},
        {{"+", "+", "; Body"}, "List index out of bounds (1)", "G:Body/"},
        {{"+", "+", "; Hat,"}, "List index out of bounds (1)", "G:Hat/"},
        {{"+", "a,1,2", "+", ";g,f", "n", "m,1,2"},
         "List index out of bounds (1)",
         "A:a/1/2 G:g/f N:n/0/0"},
        {{"+", "+", ";g,f", "n,5"}, "List index out of bounds (2)", "G:g/f N:n/5/0"},
        {{"+", "+", ";g,f", "n,$,1"}, "'$' is not a valid integer value", "G:g/f N:n/0/0"},
        {{"+", "+", ";g,f", "n,5,1x"}, "'1x' is not a valid integer value", "G:g/f N:n/5/0"},
        {{"+", "a,1,2", "", "+", "n,1,2", ";g,f", "m,1,2"},
         "Animation line 5 of pelmora.dat comes before any group line",
         "A:a/1/2"},
        {{"+", "+", "n"}, "Animation line 3 of pelmora.dat comes before any group line", ""},
    };
    for (const auto& c : cases) {
        TCatalogue cat;
        // The line number in the message counts from 1 and includes blank lines: "n,1,2" is the
        // fifth line although one before it is empty.
        EXPECT_EQ(Parse(c.lines, cat), c.message) << c.lines.back();
        EXPECT_EQ(Dump(cat), c.dump) << c.lines.back();
    }
}

TEST(LoadCatalogue, ReadsPelmoraDatThenTheColourLists) {
    TTempDir dir;
    // The line ends are mixed on purpose: a bare LF follows the second + and a bare CR follows
    // body.txt, and both must end a line just as CR LF does.
    dir.WriteText("pelmora.dat", "Sample\r\n+\r\n\"First action\",0,-1\r\n+\n; Body, body.txt\r"
                                 "\"Body one\",100,0\r\n; Hat, \"\"\r\n\"Hat one\",$3E8,0\r\n");
    dir.WriteText("body.txt", "(0,0,0)\r\n(10,20,30)\r\n");
    TCatalogue c;
    LoadCatalogue(c, dir.Path());
    EXPECT_EQ(Dump(c), "A:First action/0/-1 G:Body/body.txt N:Body one/100/0 G:Hat/ "
                       "N:Hat one/1000/0");
    ASSERT_EQ(c.Groups.size(), 2u);
    // Colours are held as decimal text with red in the lowest byte: 10 + 20 * 256 + 30 * 65536 =
    // 1971210. The list's (0,0,0) line does not appear among them.
    EXPECT_EQ(c.Groups[0].Colors, TStrings{"1971210"});
    // An empty colour file name gives the group the default list.
    EXPECT_EQ(c.Groups[1].Colors, DefaultColors());
    EXPECT_EQ(c.Groups[0].Color, 0);
}

// First the catalogue file cannot be opened, then it opens but does not parse. In both cases the
// error must arrive before any group is given colours.
TEST(LoadCatalogue, FailuresNameTheFileAndReadNoColourFile) {
    TTempDir missing;
    TTempDir folder;
    folder.MakeDir("pelmora.dat");
    // A missing file and a folder of the same name must give the same message, which holds the
    // bare file name without its path.
    for (const auto* dir : {&missing, &folder}) {
        TCatalogue c;
        EXPECT_EQ(ErrorText([&] { LoadCatalogue(c, dir->Path()); }),
                  "Cannot open file pelmora.dat");
        EXPECT_EQ(Dump(c), "");
    }

    TTempDir dir;
    // The last line lacks its third number. The group g needs no colour file and would get the
    // default list, so its empty list shows that the colour step was not reached for any group.
    dir.WriteText("pelmora.dat", "+\r\n+\r\n;g,\"\"\r\nn,1,2\r\n;h,h.txt\r\nm,1\r\n");
    TCatalogue c;
    EXPECT_EQ(ErrorText([&] { LoadCatalogue(c, dir.Path()); }), "List index out of bounds (2)");
    // Stops the test here if a group is missing, as the lines below index both.
    ASSERT_EQ(c.Groups.size(), 2u);
    EXPECT_TRUE(c.Groups[0].Colors.empty());
    EXPECT_TRUE(c.Groups[1].Colors.empty());
}

// The fourth field names a file only when it is exactly one of the file names (in any letter
// case); any other text there is a note, as it was before the field named files: anim.mul.
TEST(Catalogue, AFourthFieldNamesTheAnimationsFileAndAnyOtherTextIsANote) {
    // Blanks separate fields as commas do, but not inside quotes, so "anim2 " keeps its blank and
    // is no longer an exact name. In "400,,anim2" the fourth field is the empty one and the name
    // comes fifth, where it is ignored. The plain anim row gives the same file as a note does.
    const struct {
        const char* Name;
        const char* Line;
        TAnimFile File;
        std::int32_t Extra;
    } rows[] = {
        {"no fourth field", "Man,35000,400", TAnimFile::Anim, 400},
        {"a trailing comma adds no field", "Man,35000,400,", TAnimFile::Anim, 400},
        {"empty quoted", "Man 35000 400 \"\"", TAnimFile::Anim, 400},
        {"empty between commas", "Man,35000,400,,anim2", TAnimFile::Anim, 400},
        {"a note", "Tunic,0x370,6,more", TAnimFile::Anim, 6},
        {"a quoted note", "Robe,47075,469,\"shirt and sleeves\"", TAnimFile::Anim, 469},
        {"an unquoted note of words", "Robe,47075,469,shirt and sleeves", TAnimFile::Anim, 469},
        {"a note starting with a name", "Robe,47075,469,anim2x", TAnimFile::Anim, 469},
        {"a quoted name with a blank", "Robe,47075,469,\"anim2 \"", TAnimFile::Anim, 469},
        {"a later file number", "Gargoyle,57050,666,anim9", TAnimFile::Anim, 666},
        {"a number", "Gargoyle,57050,666,2", TAnimFile::Anim, 666},
        {"a hexadecimal number", "Gargoyle,57050,666,$3E8", TAnimFile::Anim, 666},
        {"anim", "Gargoyle,57050,666,anim", TAnimFile::Anim, 666},
        {"anim2", "Gargoyle,57050,666,anim2", TAnimFile::Anim2, 666},
        {"anim3", "Gargoyle,57050,666,anim3", TAnimFile::Anim3, 666},
        {"ANIM4", "Gargoyle,57050,666,ANIM4", TAnimFile::Anim4, 666},
        {"Anim2 quoted", "Gargoyle,57050,666,\"Anim2\"", TAnimFile::Anim2, 666},
        {"anim5 and more", "Gargoyle,57050,666,anim5,more fields", TAnimFile::Anim5, 666},
        {"uop", "Gargoyle,666000,666,uop", TAnimFile::Packed, 666},
        {"UOP", "Gargoyle,666000,666,UOP", TAnimFile::Packed, 666},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        TCatalogue c;
        // The action line also carries anim2 as a fourth field, which must neither fail nor show
        // in its dump.
        ASSERT_EQ(Parse({"+", "walk,0,-1,anim2", "+", "; Body, \"\"", row.Line}, c), "");
        ASSERT_EQ(c.Groups.at(0).Animations.size(), 1u);
        EXPECT_EQ(c.Groups[0].Animations[0].File, row.File);
        // The extra number must be the same whatever the fourth field holds.
        EXPECT_EQ(c.Groups[0].Animations[0].Extra, row.Extra);
        // Action lines keep their three fields: the mount stays on anim.mul's horse.
        EXPECT_EQ(Dump(c).substr(0, 12), "A:walk/0/-1 ");
    }
}

// The largest layer is 255, with at most three digits, so 0020 is refused although its value is
// 20. Unlike the file names above, the word must be in small letters. In the row with a blank
// before the number, the blank ends the field, which leaves "layer=" without digits. Text that
// does not match is a note and never an error.
TEST(Catalogue, AGroupLinesThirdFieldGivesItsLayerOnlyAsExactlyLayerEqualsN) {
    const struct {
        const char* Name;
        const char* Line;
        std::optional<int> Layer;
    } rows[] = {
        {"no third field", "; Cloak, \"\"", std::nullopt},
        {"the body's", "; Cloak, \"\", layer=0", 0},
        {"a worn layer", "; Cloak,cloth.txt,layer=20", 20},
        {"quoted", "; Cloak, \"\", \"layer=20\"", 20},
        {"the largest", "; Cloak, \"\", layer=255", 255},
        {"and more fields", "; Cloak, \"\", layer=20, note", 20},
        {"too large", "; Cloak, \"\", layer=256", std::nullopt},
        {"four digits", "; Cloak, \"\", layer=0020", std::nullopt},
        {"empty", "; Cloak, \"\", layer=", std::nullopt},
        {"a blank before the number", "; Cloak, \"\", layer= 20", std::nullopt},
        {"negative", "; Cloak, \"\", layer=-1", std::nullopt},
        {"hexadecimal", "; Cloak, \"\", layer=$14", std::nullopt},
        {"trailing letters", "; Cloak, \"\", layer=20x", std::nullopt},
        {"capitals", "; Cloak, \"\", LAYER=20", std::nullopt},
        {"a note", "; Cloak, \"\", worn over the robe", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        TCatalogue c;
        ASSERT_EQ(Parse({"+", "walk,0,-1", "+", row.Line, "Long,100,0"}, c), "");
        ASSERT_EQ(c.Groups.size(), 1u);
        // The comparison is between optionals, so layer 0 and no layer at all count as different.
        EXPECT_EQ(c.Groups[0].Layer, row.Layer);
        // The name and colour file as ever.
        const bool colours = std::string(row.Line).find("cloth.txt") != std::string::npos;
        // The dump does not show the layer, so it must be the same for every row but for the
        // colour file.
        EXPECT_EQ(Dump(c), std::string("A:walk/0/-1 G:Cloak/") + (colours ? "cloth.txt" : "") +
                               " N:Long/100/0");
    }
}
