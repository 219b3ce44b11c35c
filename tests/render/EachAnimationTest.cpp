#include "EachAnimation.h"
#include "RenderFixture.h"
#include "export/Naming.h"
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <set>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {

// Two actions; a cloak group whose first three names collide once made safe, one animation
// ("Half") with entries for the first action only and one ("Short") with none at all.
const char* const kBatchCatalogue = "+\r\n"
                                    "Walk,0,-1\r\n"
                                    "Run,5,-1\r\n"
                                    "+\r\n"
                                    "; Body,\"\"\r\n"
                                    "\"Body one\",100,0\r\n"
                                    "; Cloak,\"\"\r\n"
                                    "\"Long cloak\",200,0\r\n"
                                    "\"Long?cloak\",300,0\r\n"
                                    "Long_cloak,400,0\r\n"
                                    "Half,405,0\r\n"
                                    "Short,900,0\r\n";

// Per animation 2 actions x 8 directions; Short's 16 and Half's 8 of Run are absent.
constexpr int kWritten = 4 * 16 - 8;
constexpr int kAbsent = 16 + 8;

struct TBatchFixture {
    TGameFolder Game;
    TBatchFixture() {
        AddBlockAnimations(Game.Anims, {100, 200, 300, 400}, 10, 6, -6);
        Game.Dir().WriteText("pelmora.dat", kBatchCatalogue);
        Game.Write();
    }
    std::string operator/(const std::string& name) const { return Game.Dir() / name; }

    TRunResult Run(const std::string& output, std::vector<std::string> extra) const {
        std::vector<std::string> args = {"--game", Game.Path(),     "--each-animation",
                                         "cloak",  "--all-actions", "--all-directions",
                                         "-o",     *this / output};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunRender(args);
    }

    // The files in the folder whose names start with `prefix`, each with its bytes.
    std::map<std::string, std::string> Files(const std::string& prefix) const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(Game.Path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) != 0 || name.ends_with(".json")) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files[name.substr(prefix.size())] = {std::istreambuf_iterator<char>(in), {}};
        }
        return files;
    }
};

} // namespace

TEST(EachAnimation, NamesAreMadeSafeAndCollisionsNumbered) {
    const struct {
        const char* name;
        const char* safe;
    } cases[] = {
        {"Long cloak", "Long_cloak"}, {"Caf\xE9", "Caf_"}, {"a/b\\c.d", "a_b_c_d"},
        {"ok-_09AZaz", "ok-_09AZaz"}, {"", "_"},           {"caf\xC3\xA9", "caf__"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafeFileName(c.name), c.safe) << c.name;
    EXPECT_EQ(UniqueSafeNames({"Long cloak", "Long?cloak", "Long_cloak", "Long_cloak-2", "Other"}),
              (std::vector<std::string>{"Long_cloak", "Long_cloak-2", "Long_cloak-3",
                                        "Long_cloak-2-2", "Other"}));
    EXPECT_EQ(ExtensionNaming().Tagged("dir.x/out", "A"), "dir.x/out_A");
    EXPECT_EQ(ExtensionNaming().Tagged("out.gif", "A"), "out_A.gif");
}

// Every animation of the group, named with its safe name before the action and direction, the
// absent ones counted and never drawn; the index lists exactly the files written; two workers
// write the same bytes as one.
TEST(EachAnimation, WritesEveryAnimationTheSameWithOneWorkerOrTwo) {
    TBatchFixture f;
    const TRunResult one = f.Run("a.gif", {"--jobs", "1", "--json", f / "a.json"});
    ASSERT_EQ(one.Code, 0) << one.Err;
    EXPECT_NE(one.Err.find(std::to_string(kWritten) + " files written"), std::string::npos)
        << one.Err;
    EXPECT_NE(one.Err.find("0 skipped by --resume; " + std::to_string(kAbsent) + " absent"),
              std::string::npos)
        << one.Err;
    const auto files = f.Files("a_");
    EXPECT_EQ(files.size(), static_cast<std::size_t>(kWritten));
    for (const char* name : {"Long_cloak_a0_d0.gif", "Long_cloak-2_a1_d7.gif",
                             "Long_cloak-3_a1_d3.gif", "Half_a0_d4.gif"})
        EXPECT_EQ(files.count(name), 1u) << name;
    EXPECT_EQ(files.count("Half_a1_d0.gif"), 0u) << "no entry: no picture";
    EXPECT_EQ(files.count("Short_a0_d0.gif"), 0u);

    const nlohmann::json index = nlohmann::json::parse(f.Game.Dir().ReadText("a.json"));
    std::set<std::string> listed;
    for (std::size_t i = 0; i < index["files"].size(); ++i) {
        const nlohmann::json& entry = index["files"][i];
        listed.insert(entry["file"].get<std::string>());
        EXPECT_EQ(entry["frames"].get<int>(), 5)
            /* the body's */ << entry["file"].get<std::string>();
        EXPECT_GT(entry["bounds"]["w"].get<int>(), 0) << entry["file"].get<std::string>();
    }
    std::set<std::string> written;
    for (const auto& [name, bytes] : files)
        written.insert(f / ("a_" + name));
    EXPECT_EQ(listed, written);
    EXPECT_EQ(index["files"][std::size_t{0}]["animation"].get<std::string>(), "Long cloak");

    const TRunResult two = f.Run("b.gif", {"--jobs", "2", "--quiet"});
    ASSERT_EQ(two.Code, 0) << two.Err;
    EXPECT_EQ(two.Err, "");
    EXPECT_EQ(f.Files("b_"), files);
}

// An interrupted batch resumed: the files left out are drawn, the others skipped, and the
// result is the uninterrupted batch byte for byte, its index too: it lists every file of the
// batch, those kept from the first run included.
TEST(EachAnimation, ResumeDrawsOnlyWhatIsMissing) {
    TBatchFixture f;
    ASSERT_EQ(f.Run("full.png", {"--quiet", "--json", f / "full.json"}).Code, 0);
    ASSERT_EQ(f.Run("part.png", {"--quiet"}).Code, 0);
    const auto full = f.Files("full_");
    ASSERT_EQ(full.size(), static_cast<std::size_t>(kWritten));
    const std::vector<std::string> lost = {"Long_cloak-2_a0_d3.png", "Half_a0_d7.png",
                                           "Long_cloak_a1_d0.png"};
    for (const std::string& name : lost)
        ASSERT_TRUE(std::filesystem::remove(f / ("part_" + name)));

    const TRunResult again = f.Run("part.png", {"--resume", "--json", f / "part.json"});
    ASSERT_EQ(again.Code, 0) << again.Err;
    EXPECT_NE(again.Err.find("3 files written"), std::string::npos) << again.Err;
    EXPECT_NE(again.Err.find(std::to_string(kWritten - 3) + " skipped by --resume; " +
                             std::to_string(kAbsent) + " absent"),
              std::string::npos)
        << again.Err;
    EXPECT_EQ(f.Files("part_"), full);
    std::string index = f.Game.Dir().ReadText("full.json");
    for (std::size_t at = index.find("/full_"); at != std::string::npos;
         at = index.find("/full_", at))
        index.replace(at, 6, "/part_");
    EXPECT_EQ(f.Game.Dir().ReadText("part.json"), index);
    EXPECT_EQ(nlohmann::json::parse(index)["files"].size(), static_cast<std::size_t>(kWritten));
}

// A sheet per animation and an export series per animation, action and direction.
TEST(EachAnimation, SheetsAndExportsGainTheAnimationsName) {
    TBatchFixture f;
    const TRunResult sheets = RunRender(
        {"--game", f.Game.Path(), "--each-animation", "1", "--sheet", f / "s.png", "--quiet"});
    ASSERT_EQ(sheets.Code, 0) << sheets.Err;
    for (const char* name : {"s_Long_cloak.png", "s_Long_cloak-2.png", "s_Half.png"})
        EXPECT_TRUE(std::filesystem::exists(f / name)) << name;
    EXPECT_FALSE(std::filesystem::exists(f / "s_Short.png"));

    const TRunResult series = RunRender({"--game", f.Game.Path(), "--each-animation", "Cloak",
                                         "--action", "1", "--export", f / "e.bmp", "--quiet"});
    ASSERT_EQ(series.Code, 0) << series.Err;
    // As in the viewer, a series has the first group's first animation's frame count (5). The
    // second "Long cloak" cannot be "Long_cloak-2", which is frame 2 of the first one's series,
    // nor -3 or -4: each of the three series keeps its five files.
    for (const char* name : {"e_Long_cloak.bmp", "e_Long_cloak-4.bmp", "e_Long_cloak-5.bmp",
                             "e_Long_cloak-5-4.bmp", "e_Long_cloak-6-4.bmp"})
        EXPECT_TRUE(std::filesystem::exists(f / name)) << name;
    EXPECT_EQ(f.Files("e_").size(), 15u);
    EXPECT_FALSE(std::filesystem::exists(f / "e_Half.bmp")) << "Half has no Run";
}

// The format is the registry's for the name, in any letter case, for a batch as for one picture.
TEST(EachAnimation, AnyLetterCaseNamesTheFormat) {
    TBatchFixture f;
    const TRunResult r =
        RunRender({"--game", f.Game.Path(), "--each-animation", "0", "-o", f / "x.pNG", "--quiet"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(f.Game.Dir().ReadText("x_Body_one.pNG").substr(1, 3), "PNG");
}

TEST(EachAnimation, UsageErrors) {
    TBatchFixture f;
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--each-animation", "Hat", "-o", "x.gif"}, "no group named 'Hat'"},
        {{"--each-animation", "2", "-o", "x.gif"}, "no group 2 (its groups are 0 to 1)"},
        {{"--jobs", "2", "-o", "x.gif"}, "--jobs and --resume need --each-animation"},
        {{"--each-animation", "1", "--jobs", "0", "-o", "x.gif"}, "--jobs: give 1 to 256"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--game", f.Game.Path()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const TRunResult r = RunRender(args);
        EXPECT_EQ(r.Code, 2) << c.message;
        EXPECT_NE(r.Err.find(c.message), std::string::npos) << r.Err;
    }
}

namespace {
// Asks for a stop as the first file is done, as Ctrl+C would.
class TStopAfterFirst : public render::TProgress {
public:
    void Step(const char*, std::int64_t, std::int64_t) override {
        render::BatchStopRequest().store(true);
    }
};
} // namespace

// A stopped batch ends with what its workers had in hand written whole, a summary saying so,
// and nothing half written in the folder.
TEST(EachAnimation, AStopEndsAfterTheFilesInHand) {
    TBatchFixture f;
    const render::TRenderOptions options =
        render::ParseRenderArgs({"--game", f.Game.Path(), "--each-animation", "1", "--all-actions",
                                 "--all-directions", "--jobs", "2", "-o", f / "c.gif"});
    TStopAfterFirst stop;
    std::ostringstream out, err;
    EXPECT_THROW(render::RunJob(options, stop, out, err), render::TBatchInterrupted);
    EXPECT_FALSE(render::BatchRunning().load());
    const auto files = f.Files("c_");
    EXPECT_GE(files.size(), 1u);
    EXPECT_LE(files.size(), 2u);
    EXPECT_NE(err.str().find("interrupted: " + std::to_string(files.size()) + " files written"),
              std::string::npos)
        << err.str();
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(f.Game.Path()))
        ++entries;
    TBatchFixture clean;
    std::size_t before = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(clean.Game.Path()))
        ++before;
    EXPECT_EQ(entries, before + files.size()) << "no temporary left behind";
}

namespace {
// The "file" of every entry of an index.
std::set<std::string> ListedFiles(const std::string& text) {
    std::set<std::string> files;
    const nlohmann::json index = nlohmann::json::parse(text);
    for (const auto& entry : index["files"])
        files.insert(entry["file"].get<std::string>());
    return files;
}
} // namespace

// Three shares drawn one after another under the whole batch's names: each file of the whole
// batch is drawn by exactly one share, with the whole batch's bytes, and the shares' indexes
// merged in any order are the whole batch's index byte for byte.
TEST(EachAnimation, SharesDrawEveryFileOnceAndTheirIndexesMergeIntoTheWholeOne) {
    TBatchFixture f;
    ASSERT_EQ(f.Run("w.gif", {"--quiet", "--json", f / "whole.json"}).Code, 0);
    const auto whole = f.Files("w_");
    ASSERT_EQ(whole.size(), static_cast<std::size_t>(kWritten));
    const std::string wholeIndex = f.Game.Dir().ReadText("whole.json");
    for (const auto& [name, bytes] : whole)
        ASSERT_TRUE(std::filesystem::remove(f / ("w_" + name)));

    std::set<std::string> drawn;
    std::size_t listed = 0;
    for (const char* share : {"3/3", "1/3", "2/3"}) {
        const std::string index = f / ("s" + std::string(1, share[0]) + ".json");
        const TRunResult r = f.Run("w.gif", {"--jobs", "2", "--shard", share, "--json", index});
        ASSERT_EQ(r.Code, 0) << r.Err;
        const std::set<std::string> files =
            ListedFiles(f.Game.Dir().ReadText(std::filesystem::path(index).filename().string()));
        EXPECT_FALSE(files.empty()) << share;
        for (const std::string& file : files)
            EXPECT_TRUE(drawn.insert(file).second) << file << " drawn again by " << share;
        listed += files.size();
        EXPECT_EQ(f.Files("w_").size(), drawn.size()) << share << ": only its own files";
        EXPECT_NE(r.Err.find(std::to_string(files.size()) + " files written"), std::string::npos)
            << r.Err;
    }
    EXPECT_EQ(listed, static_cast<std::size_t>(kWritten));
    EXPECT_EQ(f.Files("w_"), whole);

    const TRunResult merged = RunRender(
        {"--merge-index", f / "s2.json", f / "s3.json", f / "s1.json", "-o", f / "all.json"});
    ASSERT_EQ(merged.Code, 0) << merged.Err;
    EXPECT_EQ(merged.Err, "");
    EXPECT_EQ(f.Game.Dir().ReadText("all.json"), wholeIndex);

    // Whole indexes are joined in the order given.
    const TRunResult joined =
        RunRender({"--merge-index", f / "whole.json", f / "all.json", "-o", f / "twice.json"});
    ASSERT_EQ(joined.Code, 0) << joined.Err;
    EXPECT_EQ(nlohmann::json::parse(f.Game.Dir().ReadText("twice.json"))["files"].size(),
              2u * kWritten);
}

// Shares that do not make one batch are refused, naming the files, and nothing is written.
TEST(EachAnimation, MergingSharesOfNoOneBatchFails) {
    TBatchFixture f;
    for (const char* share : {"1/2", "2/2"})
        ASSERT_EQ(f.Run("w.png", {"--quiet", "--shard", share, "--json",
                                  f / ("s" + std::string(1, share[0]) + ".json")})
                      .Code,
                  0);
    ASSERT_EQ(f.Run("o.png", {"--quiet", "--shard", "2/2", "--json", f / "other.json"}).Code, 0);
    ASSERT_EQ(f.Run("w.png", {"--quiet", "--json", f / "whole.json"}).Code, 0);
    f.Game.Dir().WriteText("bad.json", "{\"files\": [");
    const struct {
        const char* name;
        std::vector<std::string> inputs;
        std::string message;
    } cases[] = {
        {"a share missing", {"s2.json"}, "share 1 of 2 is missing"},
        {"a share twice", {"s1.json", "s2.json", "s1.json"}, "are both share 1 of 2"},
        {"another batch", {"s1.json", "other.json"}, "are shares of different batches"},
        {"a whole index too", {"whole.json", "s1.json", "s2.json"}, "a whole batch's index"},
        {"no JSON", {"s1.json", "bad.json"}, "bad.json is not a batch index"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--merge-index"};
        for (const std::string& input : c.inputs)
            args.push_back(f / input);
        args.insert(args.end(), {"-o", f / "all.json"});
        const TRunResult r = RunRender(args);
        EXPECT_EQ(r.Code, 1) << c.name;
        EXPECT_NE(r.Err.find(c.message), std::string::npos) << c.name << ": " << r.Err;
        EXPECT_FALSE(std::filesystem::exists(f / "all.json")) << c.name;
    }
}
