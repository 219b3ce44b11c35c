/*
 * Runs the mkdemo command in-process and checks its exit code, both output streams and what it
 * leaves on disk. RunMkdemo gives each call its own working folder and returns all of these in a
 * TRun. The tests cover help and usage errors, a successful write, and a target that can't be
 * created, with exit codes 0, 2 and 1 in use.
 */
#include "MkdemoCommand.h"
#include "fixture/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace pelmora {
namespace {

// Runs the command with a fresh temporary folder as the working folder, so anything it writes
// by mistake shows up there.
struct TRun {
    int Code;
    std::string Out, Err;
    std::vector<std::string> Written;
};
// The working folder belongs to the whole process, so it is put back before the temporary folder
// goes away.
TRun RunMkdemo(const std::vector<std::string>& args) {
    fixture::TTempDir dir;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    std::ostringstream out, err;
    // Braced initialisers run left to right, so the command has finished before its streams are
    // read.
    TRun run{mkdemo::MkdemoCommand(args, out, err), out.str(), err.str(), {}};
    std::filesystem::current_path(previous);
    // Lists the top level only: a whole demo folder counts as one name.
    for (const auto& item : std::filesystem::directory_iterator(dir.Path()))
        run.Written.push_back(item.path().filename().string());
    return run;
}

TEST(MkdemoCommand, HelpAndUsageErrorsWriteNothing) {
    const struct {
        const char* what;
        std::vector<std::string> args;
        int code;
        const char* says; // on standard error, the whole of it; empty: the usage on the output
    } cases[] = {
        {"help", {"--help"}, 0, ""},
        {"short help", {"-h"}, 0, ""},
        {"help after a folder", {"demo", "--help"}, 0, ""},
        {"unknown option",
         {"--bogus", "demo"},
         2,
         "pelmora-mkdemo: unknown option --bogus (see pelmora-mkdemo --help)\n"},
        {"no folder",
         {},
         2,
         "pelmora-mkdemo: give exactly one folder (see pelmora-mkdemo --help)\n"},
        {"two folders",
         {"a", "b"},
         2,
         "pelmora-mkdemo: give exactly one folder (see pelmora-mkdemo --help)\n"},
        {"empty folder name",
         {""},
         2,
         "pelmora-mkdemo: give exactly one folder (see pelmora-mkdemo --help)\n"},
    };
    // On success the usage goes to standard output and standard error stays empty; on a usage
    // error it is the reverse.
    for (const auto& c : cases) {
        const TRun run = RunMkdemo(c.args);
        EXPECT_EQ(run.Code, c.code) << c.what;
        EXPECT_TRUE(run.Written.empty()) << c.what;
        EXPECT_EQ(run.Out, c.code == 0 ? mkdemo::Usage() : "") << c.what;
        EXPECT_EQ(run.Err, c.says) << c.what;
    }
    EXPECT_NE(mkdemo::Usage().find("  --packed   the art, map and multi files"), std::string::npos)
        << mkdemo::Usage();
}

TEST(MkdemoCommand, WritesTheFolderNamedAfterTheOptionsEnd) {
    for (const std::string name : {"demo", "-demo"}) {
        // A name that starts with a dash needs the "--" before it, or it would be read as an
        // option.
        const TRun run = RunMkdemo(name == "demo" ? std::vector<std::string>{name}
                                                  : std::vector<std::string>{"--", name});
        EXPECT_EQ(run.Code, 0) << run.Err;
        EXPECT_EQ(run.Written, std::vector<std::string>{name});
    }
}

TEST(MkdemoCommand, AFolderThatCannotBeWrittenExitsWithOne) {
    fixture::TTempDir dir;
    // A plain file already has the folder's name, so nothing can be created beneath it.
    dir.WriteText("taken", "a file");
    std::ostringstream out, err;
    EXPECT_EQ(mkdemo::MkdemoCommand({dir / "taken"}, out, err), 1);
    // A search from position 0 that must return 0 is a prefix test; the path that follows differs
    // from run to run.
    EXPECT_EQ(err.str().rfind("pelmora-mkdemo: Cannot create file ", 0), 0u) << err.str();
}

} // namespace
} // namespace pelmora
