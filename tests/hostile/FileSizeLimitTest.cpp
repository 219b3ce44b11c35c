#include "MkdemoCommand.h"
#include "fixture/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

using pelmora::fixture::TTempDir;

namespace {

// Runs a program under a file-size limit of one block, as `ulimit -f 1` sets it, with its
// standard error in a file. Returns the wait status.
int RunLimited(const std::string& program, const std::string& args, const std::string& errFile) {
    const std::string command =
        "ulimit -f 1 && exec '" + program + "' " + args + " > /dev/null 2> '" + errFile + "'";
    return std::system(command.c_str());
}

} // namespace

// A write past the limit fails as a full disk fails: the message of a failed write and exit
// code 1, not a death by signal; nothing is left where the file was to go.
TEST(FileSizeLimit, EveryToolReportsTheFailedWriteInsteadOfDying) {
    TTempDir dir;
    const std::string game = dir / "game";
    std::ostringstream out, err;
    ASSERT_EQ(pelmora::mkdemo::MkdemoCommand({game}, out, err), 0);
    const struct {
        const char* Name;
        std::string Program;
        std::string Args;
        std::string Output;
    } rows[] = {
        {"picture", PELMORA_RENDER_BINARY, "--game '" + game + "' -o '" + dir / "a.bmp'", "a.bmp"},
        {"catalogue", PELMORA_CATALOGUE_BINARY, "--game '" + game + "' -o '" + dir / "c.dat'",
         "c.dat"},
        {"demo folder", PELMORA_MKDEMO_BINARY, "'" + dir / "demo'", "demo/anim.mul"},
    };
    for (const auto& row : rows) {
        const int status = RunLimited(row.Program, row.Args, dir / "err.txt");
        ASSERT_TRUE(WIFEXITED(status)) << row.Name << ": ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 1) << row.Name;
        EXPECT_NE(dir.ReadText("err.txt").find("Stream write error"), std::string::npos)
            << row.Name << ": " << dir.ReadText("err.txt");
        EXPECT_FALSE(dir.Exists(row.Output)) << row.Name;
    }
}
