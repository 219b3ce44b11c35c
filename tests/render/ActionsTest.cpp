/*
 * Drives the renderer through RunRender and checks its exit code, its two output streams and the
 * files it leaves, for listing actions and hues and for choosing an action by index or name. Each
 * run works on a game folder that a TRenderFixture writes, with a file in it replaced where a case
 * needs other data. Exit code 2 stands for a usage error and 1 for data that yields nothing to
 * list.
 */
#include "RenderFixture.h"
#include "writers/HueWriter.h"

#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

TEST(Actions, ListActionsPrintsIndexAndNameAndDrawsNothing) {
    TRenderFixture f;
    f.Game.Write();
    const TRunResult r = RunRender({"--game", f.Path(), "--list-actions"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "0 Walk\n1 Ride \"fast\"\n2 Caf\xC3\xA9\n");
    EXPECT_EQ(r.Err, "");

    // The listing takes neither an output file nor a value; both runs end as usage errors without
    // naming a game folder.
    EXPECT_EQ(RunRender({"--list-actions", "-o", "a.png"}).Code, 2);
    EXPECT_EQ(RunRender({"--list-actions=yes"}).Code, 2);
}

TEST(Actions, AnActionTheCatalogueLacksIsAUsageErrorNamingWhatThereIs) {
    const struct {
        const char* what;
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {"index beyond the actions",
         {"--action", "99", "-o", "@/a.png"},
         "--action: 99 is out of range: the catalogue's actions are 0 to 2"},
        {"one past the last",
         {"--action", "3", "--sheet", "@/s.png"},
         "--action: 3 is out of range: the catalogue's actions are 0 to 2"},
        {"unknown name",
         {"--action", "Fly", "--export", "@/w.bmp"},
         "--action: the catalogue has no action named 'Fly' (--list-actions lists them)"},
        {"name less its quotes",
         {"--action", "Ride fast", "-o", "@/a.png"},
         "--action: the catalogue has no action named 'Ride fast' (--list-actions lists them)"},
        {"negative index",
         {"--action", "-1", "-o", "@/a.png"},
         "--action: the index cannot be negative"},
    };
    // A fresh folder for each case keeps the check for absent pictures from depending on an
    // earlier run.
    for (const auto& c : cases) {
        TRenderFixture f;
        f.Game.Write();
        std::vector<std::string> args = {"--game", f.Path()};
        for (std::string a : c.args) {
            // A leading "@/" stands for the case's own folder, which does not exist yet when the
            // table is built: "@/a.png" becomes f / "a.png".
            if (a[0] == '@') a = f / a.substr(2);
            args.push_back(a);
        }
        const TRunResult r = RunRender(args);
        EXPECT_EQ(r.Code, 2) << c.what;
        EXPECT_EQ(r.Err,
                  std::string("pelmora-render: ") + c.says + " (see pelmora-render --help)\n")
            << c.what;
        // The error has to come before any output is created, whichever of the three output
        // options was used.
        EXPECT_FALSE(f.Game.Dir().Exists("a.png") || f.Game.Dir().Exists("s.png") ||
                     f.Game.Dir().Exists("w.bmp"))
            << c.what;
    }
}

// Real tables carry BEL, CR and VT in their names: listed raw they ring, overwrite the line or
// break it. A table too short for one group of hues holds none, which is a failure like no table.
TEST(Actions, ListHuesShowsControlBytesAsQuestionMarksAndFailsWithoutAHue) {
    // Eight hues fill exactly one group, so cutting a single byte off the table leaves no complete
    // group.
    std::vector<THue> hues(8);
    const char* const names[] = {"Plain",   "Bell\x07",     "Back\rline", "Tab\x0B\x0C",
                                 "Caf\xE9", "\x81\x9D odd", "Del\x7F",    "Twenty bytes, no NUL"};
    for (std::size_t i = 0; i < hues.size(); ++i)
        hues[i].Name = names[i];
    const std::vector<std::uint8_t> table = BuildHueTable(hues);
    const struct {
        const char* what;
        std::size_t bytes; // of the table written as hues.mul; npos: no file
        int code;
        const char* out;
        const char* err;
    } cases[] = {
        {"names with control bytes", table.size(), 0,
         "1 0x0001 Plain\n2 0x0002 Bell?\n3 0x0003 Back?line\n4 0x0004 Tab??\n"
         "5 0x0005 Caf\xC3\xA9\n6 0x0006 ?? odd\n7 0x0007 Del?\n8 0x0008 Twenty bytes, no NUL\n",
         ""},
        {"an empty file", 0, 1, "", "hues.mul holds no hue.\n"},
        {"less than a group", table.size() - 1, 1, "", "hues.mul holds no hue.\n"},
        {"no file", std::string::npos, 1, "", "hues.mul not found.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TRenderFixture f;
        f.Game.Write();
        // Writing zero bytes and writing no file are separate cases, because the renderer reports
        // an empty table and a missing one differently.
        if (c.bytes != std::string::npos)
            f.Game.Dir().WriteText("hues.mul", std::string(table.begin(), table.begin() + c.bytes));
        const TRunResult r = RunRender({"--game", f.Path(), "--list-hues"});
        EXPECT_EQ(r.Code, c.code);
        EXPECT_EQ(r.Out, c.out);
        EXPECT_EQ(r.Err, c.err);
    }
}

TEST(Actions, NamesAreWindows1252BothInTheListAndWhenChosen) {
    // 0x80 is the euro sign, 0x8A and 0x9A a capital and small S with caron: not Latin-1.
    TRenderFixture f;
    // The last letter is written as \x61 because a plain "a" after \x8A would be read as another
    // hex digit of the escape.
    f.Game.Dir().WriteText("pelmora.dat", "+\r\nWalk,0,-1\r\n\"\x80 \x8A\x61\",10,-1\r\n+\r\n"
                                          "; Body,\"\"\r\n\"Body one\",100,0\r\n");
    f.Game.Write();
    const TRunResult list = RunRender({"--game", f.Path(), "--list-actions"});
    EXPECT_EQ(list.Out, "0 Walk\n1 \u20AC \u0160a\n");

    // The letters are in the opposite case to the catalogue's, so the match must ignore case for
    // the caron letter as well as for the ASCII one.
    const TRunResult byName =
        RunRender({"--game", f.Path(), "--action", "\u20AC \u0161A", "-o", f / "name.bmp"});
    ASSERT_EQ(byName.Code, 0) << byName.Err;
    ASSERT_EQ(RunRender({"--game", f.Path(), "--action", "1", "-o", f / "index.bmp"}).Code, 0);
    EXPECT_EQ(f.Game.Dir().ReadText("name.bmp"), f.Game.Dir().ReadText("index.bmp"));
    // Read as Latin-1, byte 0x80 would be U+0080 and this name would match; as Windows-1252 it is
    // the euro sign, so the name is unknown.
    EXPECT_EQ(
        RunRender({"--game", f.Path(), "--action", "\xC2\x80 \u0160a", "-o", f / "x.bmp"}).Code, 2)
        << "U+0080 is not the byte 0x80";
}
