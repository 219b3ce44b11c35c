/*
 * Checks reading and writing text files as lists of lines, using real files in a temporary folder
 * that each test makes for itself. Reading is tested against bytes written raw and writing against
 * bytes read back raw, so neither direction vouches for the other. Failures are mostly compared by
 * their message.
 */
#include "core/text/TextLines.h"
#include "core/base/Error.h"
#include "fixture/ErrorText.h"
#include "fixture/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace pelmora;
using pelmora::fixture::ErrorText;
using pelmora::fixture::TTempDir;

TEST(ReadLines, CutsAtEveryKindOfLineEndAndStopsAtNul) {
    // Only CR followed directly by LF is a single line end: "a\n\rb" has two, with an empty line
    // between. A line end closes a line and opens none, so "a\r\n" gives one line, not two.
    const struct {
        std::string bytes;
        TStrings lines;
    } cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\n", {"a", ""}},
        {std::string("a\0b", 3), {"a"}},
        {std::string("\0a", 2), {}},
        {"", {}},
        {"\xEF\xBB\xBFx", {"\xEF\xBB\xBFx"}},
        {"\r\n", {""}},
        // Files are read in pieces of 64 KiB: a line end split between two pieces.
        {std::string(65535, 'a') + "\r\nb", {std::string(65535, 'a'), "b"}},
        {std::string(65536, 'a') + std::string("\0b", 2), {std::string(65536, 'a')}},
    };
    TTempDir dir;
    for (const auto& c : cases) {
        dir.WriteText("t.txt", c.bytes);
        EXPECT_EQ(ReadLines(dir / "t.txt"), c.lines);
    }
}

TEST(ReadLines, MissingFileFailsNamingTheFileAsPassed) {
    TTempDir dir;
    EXPECT_EQ(ErrorText([&] { ReadLines("none.txt", dir.Path()); }), "Cannot open file none.txt");
    dir.MakeDir("folder");
    EXPECT_THROW(ReadLines(dir / "folder"), Error);
}

TEST(WriteLines, EndsEveryLineWithCrLfAndReplacesTheFile) {
    TTempDir dir;
    // Longer than what is written next, so a leftover tail would show.
    dir.WriteText("out.txt", "old content that is longer");
    WriteLines(dir / "out.txt", {"a", "", "b c"});
    EXPECT_EQ(dir.ReadText("out.txt"), "a\r\n\r\nb c\r\n");
    WriteLines(dir / "out.txt", {});
    EXPECT_EQ(dir.ReadText("out.txt"), "");
}

TEST(WriteLines, UncreatableFileFailsNamingIt) {
    TTempDir dir;
    // The parent folder is not made here, so creating the file must fail.
    const std::string name = dir / "missing/out.txt";
    EXPECT_EQ(ErrorText([&] { WriteLines(name, {"x"}); }), "Cannot create file " + name);
}

TEST(WriteLines, LeavesNoTemporaryFileBehind) {
    TTempDir dir;
    dir.WriteText("c.plm", "old\r\n");
    WriteLines(dir / "c.plm", {"new"});
    EXPECT_EQ(dir.ReadText("c.plm"), "new\r\n");
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        (void)e;
        ++files;
    }
    // The one entry left is c.plm itself.
    EXPECT_EQ(files, 1);
}
