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
TRun RunMkdemo(const std::vector<std::string>& args) {
    fixture::TTempDir dir;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    std::ostringstream out, err;
    TRun run{mkdemo::MkdemoCommand(args, out, err), out.str(), err.str(), {}};
    std::filesystem::current_path(previous);
    for (const auto& item : std::filesystem::directory_iterator(dir.Path()))
        run.Written.push_back(item.path().filename().string());
    return run;
}

TEST(MkdemoCommand, UsageErrorsPrintTheUsageWriteNothingAndExitWithTwo) {
    const struct {
        const char* what;
        std::vector<std::string> args;
        bool onOut;
        const char* says;
    } cases[] = {
        {"help", {"--help"}, true, ""},
        {"short help", {"-h"}, true, ""},
        {"help after a folder", {"demo", "--help"}, true, ""},
        {"unknown option", {"--bogus", "demo"}, false, "unknown option --bogus"},
        {"no folder", {}, false, "give exactly one folder"},
        {"two folders", {"a", "b"}, false, "give exactly one folder"},
        {"empty folder name", {""}, false, "give exactly one folder"},
    };
    for (const auto& c : cases) {
        const TRun run = RunMkdemo(c.args);
        EXPECT_EQ(run.Code, 2) << c.what;
        EXPECT_TRUE(run.Written.empty()) << c.what;
        const std::string& shown = c.onOut ? run.Out : run.Err;
        EXPECT_NE(shown.find(mkdemo::kUsage), std::string::npos) << c.what;
        EXPECT_NE(shown.find(c.says), std::string::npos) << c.what;
        EXPECT_EQ(c.onOut ? run.Err : run.Out, "") << c.what;
    }
}

TEST(MkdemoCommand, WritesTheFolderNamedAfterTheOptionsEnd) {
    for (const std::string name : {"demo", "-demo"}) {
        const TRun run = RunMkdemo(name == "demo" ? std::vector<std::string>{name}
                                                  : std::vector<std::string>{"--", name});
        EXPECT_EQ(run.Code, 0) << run.Err;
        EXPECT_EQ(run.Written, std::vector<std::string>{name});
    }
}

TEST(MkdemoCommand, AFolderThatCannotBeWrittenExitsWithOne) {
    fixture::TTempDir dir;
    dir.WriteText("taken", "a file");
    std::ostringstream out, err;
    EXPECT_EQ(mkdemo::MkdemoCommand({dir / "taken"}, out, err), 1);
    EXPECT_EQ(err.str().rfind("pelmora-mkdemo: Cannot create file ", 0), 0u) << err.str();
}

} // namespace
} // namespace pelmora
