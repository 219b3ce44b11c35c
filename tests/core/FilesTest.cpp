#include "core/base/Files.h"
#include "core/data/UOData.h"
#include "fixture/ErrorText.h"
#include "fixture/GameFolder.h"
#include "fixture/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pelmora;
using pelmora::fixture::ErrorText;
using pelmora::fixture::TGameFolder;
namespace fs = std::filesystem;

namespace {

void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string Read(const std::string& path) {
    const auto bytes = ReadWholeFile(path, path);
    return {bytes.begin(), bytes.end()};
}

std::string Write(const std::string& path, const TFileSet& keep) {
    return ErrorText([&] { WriteWholeFile(path, {'n', 'e', 'w'}, path, keep); });
}

// Root may write any file whatever its permission bits, so the write is run by a child process
// that has given up root for the "nobody" account; its outcome comes back through a pipe.
std::string AsOrdinaryUser(const std::function<std::string()>& run) {
    if (::geteuid() != 0) return run();
    int channel[2];
    if (::pipe(channel) != 0) return "<no pipe>";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const std::string out = ::setgid(65534) == 0 && ::setuid(65534) == 0
                                    ? run()
                                    : std::string("<cannot leave root>");
        [[maybe_unused]] const ssize_t n = ::write(channel[1], out.data(), out.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string out;
    char piece[256];
    for (ssize_t n; (n = ::read(channel[0], piece, sizeof piece)) > 0;)
        out.append(piece, static_cast<std::size_t>(n));
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return out;
}

std::size_t Entries(const std::string& dir) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

} // namespace

// What the readers and the writers make of names that are not plain files of their own. A pipe
// must never stall them, and no write may leave a torn, misplaced or forbidden file.
// A folder's names are listed once for many lookups, yet a name added, renamed or removed
// since is found as the folder is now; among names differing in case only the smallest wins,
// and the exact spelling before any.
TEST(TFolderNames, FindsNamesInAnyCaseAsTheFolderIsNow) {
    fixture::TTempDir dir;
    const TFolderNames names(dir.Path());
    EXPECT_EQ(names.Find("anim.idx"), std::nullopt);
    Put(dir / "ANIM.IDX", "x");
    EXPECT_EQ(names.Find("anim.idx"), "ANIM.IDX") << "added after the first listing";
    // A folder changed long ago keeps its listing until it changes again.
    fs::last_write_time(dir.Path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(names.Find("anim.idx"), "ANIM.IDX");
    Put(dir / "Anim.idx", "x");
    EXPECT_EQ(names.Find("anim.idx"), "ANIM.IDX") << "the smallest of two";
    Put(dir / "anim.idx", "x");
    EXPECT_EQ(names.Find("anim.idx"), "anim.idx") << "the exact spelling";
    fs::remove(dir / "anim.idx");
    fs::remove(dir / "ANIM.IDX");
    EXPECT_EQ(names.Find("anim.idx"), "Anim.idx");
    fs::rename(dir / "Anim.idx", dir / "anim.IDX");
    EXPECT_EQ(names.Find("ANIM.idx"), "anim.IDX") << "renamed";
    fs::remove(dir / "anim.IDX");
    fs::create_directory(dir / "Anim.idx");
    EXPECT_EQ(names.Find("anim.idx"), std::nullopt) << "a folder is no file";
    EXPECT_EQ(names.Find("sub/anim.idx"), std::nullopt);
    EXPECT_EQ(TFolderNames(dir / "missing").Find("anim.idx"), std::nullopt);
}

TEST(Files, OpenAndCreateRefuseWhatIsNoPlainFileOfTheirs) {
    TGameFolder game;
    game.Write();
    const TUOData data(game.Path());
    const std::string gameDir = game.Path();
    const std::string name250(250, 'n');

    const struct {
        const char* what;
        std::function<std::string(const std::string& dir)> make; // returns the name to use
        std::string read;    // the content read, or "!" for "Cannot open file <name>"
        std::string created; // "" when the write succeeds, "!" for "Cannot create file <name>"
        std::function<void(const std::string& dir, const std::string& name)> after;
        bool ordinaryUser = false;
    } cases[] = {
        {"named pipe",
         [](const std::string& dir) {
             ::mkfifo((dir + "/pipe").c_str(), 0666);
             return dir + "/pipe";
         },
         "!", "!",
         [](const std::string&, const std::string& name) { EXPECT_TRUE(fs::is_fifo(name)); }},
        {"folder",
         [](const std::string& dir) {
             fs::create_directory(dir + "/folder");
             return dir + "/folder";
         },
         "!", "!",
         [](const std::string&, const std::string& name) { EXPECT_TRUE(fs::is_directory(name)); }},
        {"write-protected file",
         [](const std::string& dir) {
             Put(dir + "/ro.plm", "old");
             ::chmod((dir + "/ro.plm").c_str(), 0444);
             ::chmod(dir.c_str(), 0777); // the folder itself may be written by anyone
             return dir + "/ro.plm";
         },
         "old", "!",
         [](const std::string&, const std::string& name) {
             EXPECT_EQ(Read(name), "old");
             EXPECT_EQ(fs::status(name).permissions(), fs::perms(0444));
         },
         true},
        {"name of 250 bytes",
         [&](const std::string& dir) {
             Put(dir + "/" + name250, "old");
             return dir + "/" + name250;
         },
         "old", "",
         [](const std::string& dir, const std::string& name) {
             EXPECT_EQ(Read(name), "new");
             EXPECT_EQ(Entries(dir), 1u);
         }},
        {"symbolic link",
         [](const std::string& dir) {
             fs::create_directory(dir + "/real");
             Put(dir + "/real/file.bmp", "old");
             fs::create_symlink("real/file.bmp", dir + "/link.bmp");
             return dir + "/link.bmp";
         },
         "old", "",
         [](const std::string& dir, const std::string& name) {
             EXPECT_TRUE(fs::is_symlink(name));
             EXPECT_EQ(Read(dir + "/real/file.bmp"), "new");
             EXPECT_EQ(Entries(dir + "/real"), 1u);
         }},
        {"dangling link",
         [](const std::string& dir) {
             fs::create_symlink("nowhere.bmp", dir + "/link.bmp");
             return dir + "/link.bmp";
         },
         "!", "!",
         [](const std::string& dir, const std::string& name) {
             EXPECT_TRUE(fs::is_symlink(name));
             EXPECT_FALSE(fs::exists(dir + "/nowhere.bmp"));
         }},
        {"game data file held open", [&](const std::string&) { return gameDir + "/anim.mul"; }, "",
         "!",
         [&](const std::string&, const std::string& name) { EXPECT_EQ(fs::file_size(name), 0u); }},
        {"link to a game index file, read and closed",
         [&](const std::string& dir) {
             fs::create_symlink(gameDir + "/anim.idx", dir + "/walk.bmp");
             return dir + "/walk.bmp";
         },
         "", "!",
         [&](const std::string&, const std::string& name) {
             EXPECT_TRUE(fs::is_symlink(name));
             EXPECT_EQ(fs::file_size(gameDir + "/anim.idx"), 0u);
         }},
    };
    ::alarm(60); // a reader or writer stalled on the pipe ends the test instead of hanging
    for (const auto& c : cases) {
        const fixture::TTempDir dir;
        const std::string name = c.make(dir.Path());
        std::string content;
        const std::string failure = ErrorText([&] { content = Read(name); });
        EXPECT_EQ(failure.empty() ? content : failure,
                  c.read == "!" ? "Cannot open file " + name : c.read)
            << c.what;
        const auto write = [&] { return Write(name, data.HeldFiles()); };
        EXPECT_EQ(c.ordinaryUser ? AsOrdinaryUser(write) : write(),
                  c.created == "!" ? "Cannot create file " + name : c.created)
            << c.what;
        c.after(dir.Path(), name);
    }
    ::alarm(0);
}

TEST(TSafeFile, AnUncommittedFileLeavesTheTargetAndNoTemporary) {
    const fixture::TTempDir dir;
    dir.WriteText("c.plm", "old");
    {
        TSafeFile file(dir / "c.plm", "c.plm");
        file.Write("new", 3);
    }
    EXPECT_EQ(dir.ReadText("c.plm"), "old");
    EXPECT_EQ(Entries(dir.Path()), 1u);
}

// A file for a name no file had takes that name at once; when another file took the name
// meanwhile, that one is replaced as any old file is. Nothing shows before the commit and no
// temporary stays.
TEST(TSafeFile, ANewNameIsTakenWholeAlsoWhenAnotherFileTookItMeanwhile) {
    for (const bool taken : {false, true}) {
        const fixture::TTempDir dir;
        TSafeFile file(dir / "n.bmp", "n.bmp");
        file.Write("new", 3);
        EXPECT_EQ(Entries(dir.Path()), 0u) << taken;
        if (taken) dir.WriteText("n.bmp", "other");
        file.Commit();
        EXPECT_EQ(dir.ReadText("n.bmp"), "new") << taken;
        EXPECT_EQ(Entries(dir.Path()), 1u) << taken;
    }
}

// Targets checked together fail at the first one CheckTarget refuses, with its message,
// whichever folder it lies in; nothing is created.
TEST(CheckTargets, FailsAtTheFirstTargetCheckTargetRefuses) {
    const struct {
        const char* What;
        std::vector<std::string> Names; // in a/ and b/; a name ending in '/' is a folder
        std::string Refused;            // none: all pass
    } cases[] = {
        {"all fine", {"a/x", "a/y", "b/z"}, ""},
        {"a folder in the way", {"a/x", "a/y/", "a/z/"}, "a/y"},
        {"a missing folder after a good one", {"a/x", "missing/y", "a/y/"}, "missing/y"},
    };
    for (const auto& c : cases) {
        const fixture::TTempDir dir;
        dir.MakeDir("a");
        dir.MakeDir("b");
        std::vector<std::string> paths;
        std::size_t folders = 0;
        for (const std::string& name : c.Names) {
            if (name.back() == '/') dir.MakeDir(name), ++folders;
            paths.push_back(dir / (name.back() == '/' ? name.substr(0, name.size() - 1) : name));
        }
        EXPECT_EQ(ErrorText([&] { CheckTargets(paths, {}); }),
                  c.Refused.empty() ? "" : "Cannot create file " + dir / c.Refused)
            << c.What;
        EXPECT_EQ(Entries(dir / "a") + Entries(dir / "b"), folders) << c.What;
    }
}
