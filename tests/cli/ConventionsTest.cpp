/*
 * Runs the command-line tools in-process and checks that they agree on help, version, errors, exit
 * codes and option syntax. A table pairs a tool's name and entry function with an option and a
 * flag of its own; RunTool calls that function in a scratch folder and collects the exit code,
 * both output streams and the names of what was left there. Expected texts are templates that Fill
 * turns into one tool's wording, so one set of cases serves the whole table. The working folder
 * belongs to the whole process, so runs must not overlap.
 */
#include "CatalogueCommand.h"
#include "Command.h"
#include "CommandLine.h"
#include "MkdemoCommand.h"
#include "fixture/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace pelmora {
namespace {

using TCommand = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

struct TTool {
    std::string Name;
    TCommand Command;
    std::string ValueOption; // an option that takes a value; empty: the tool has none
    std::string Flag;
};

// Fits the four-argument render function to TCommand, so the table can call it like the other two.
int Render(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return render::RenderCommand(args, out, err, false);
}

// The order matters: the last test picks the render tool as kTools[0] and the catalogue tool as
// kTools[1].
const TTool kTools[] = {
    {"pelmora-render", Render, "--game", "--quiet"},
    {"pelmora-catalogue", RunCatalogueCommand, "--game", "--force"},
    {"pelmora-mkdemo", mkdemo::MkdemoCommand, "", "--packed"},
};

struct TResult {
    int Code;
    std::string Out, Err;
    std::vector<std::string> Written; // in the working folder
};

// Runs the command in a fresh working folder, so whatever it writes there shows.
TResult RunTool(const TTool& tool, const std::vector<std::string>& args) {
    fixture::TTempDir dir;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    std::ostringstream out, err;
    // A braced list is evaluated from left to right, so the command has finished before out.str()
    // and err.str() take their copies.
    TResult result{tool.Command(args, out, err), out.str(), err.str(), {}};
    std::filesystem::current_path(previous);
    for (const auto& item : std::filesystem::directory_iterator(dir.Path()))
        result.Written.push_back(item.path().filename().string());
    return result;
}

// Searches again from the start after each replacement, so a placeholder may occur twice, as
// {tool} does in the error texts. A value must not contain its own placeholder, or the loop would
// never end. An empty value just removes the placeholder.
std::string Fill(std::string text, const TTool& tool) {
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"{tool}", tool.Name},
                                     {"{value}", tool.ValueOption},
                                     {"{flag}", tool.Flag}})
        for (std::size_t at; (at = text.find(key)) != std::string::npos;)
            text.replace(at, key.size(), value);
    return text;
}

TEST(Conventions, EveryToolReadsItsCommandLineTheSameWay) {
    const std::string usage = "Usage: {tool} ";
    const struct {
        const char* what;
        std::vector<std::string> args;
        int code;
        const char* err; // the whole of standard error; on 0 the output starts with `usage`
        bool needsValueOption = false;
    } rows[] = {
        {"short help", {"-h"}, 0, ""},
        {"long help", {"--help"}, 0, ""},
        {"help wins over an unknown option", {"--bogus", "--help"}, 0, ""},
        {"version", {"--version"}, 0, ""},
        {"unknown option", {"--bogus"}, 2, "{tool}: unknown option --bogus (see {tool} --help)\n"},
        {"unknown option with a value",
         {"--bogus=1"},
         2,
         "{tool}: unknown option --bogus (see {tool} --help)\n"},
        {"unknown short option", {"-q"}, 2, "{tool}: unknown option -q (see {tool} --help)\n"},
        {"a flag given a value",
         {"{flag}=yes"},
         2,
         "{tool}: {flag} takes no value (see {tool} --help)\n"},
        {"missing value",
         {"{value}"},
         2,
         "{tool}: {value} needs a value (see {tool} --help)\n",
         true},
    };
    for (const TTool& tool : kTools) {
        // Serves as the reference for the help rows: -h, --help and --bogus --help must all print
        // this same text.
        const std::string help = RunTool(tool, {"--help"}).Out;
        EXPECT_NE(help.find("\n  -h, --help "), std::string::npos) << tool.Name;
        EXPECT_NE(help.find("\n  --version "), std::string::npos) << tool.Name;
        for (const auto& row : rows) {
            // With an empty ValueOption, "{value}" would become an empty argument, which tests
            // something other than a missing value.
            if (row.needsValueOption && tool.ValueOption.empty()) continue;
            std::vector<std::string> args;
            for (const std::string& a : row.args)
                args.push_back(Fill(a, tool));
            const TResult r = RunTool(tool, args);
            const std::string what = tool.Name + ", " + row.what;
            EXPECT_EQ(r.Code, row.code) << what;
            EXPECT_EQ(r.Err, Fill(row.err, tool)) << what;
            // Neither help, version nor a refused command line may leave a file behind.
            EXPECT_TRUE(r.Written.empty()) << what;
            if (row.code != 0) {
                EXPECT_EQ(r.Out, "") << what;
            } else if (args.front() == "--version") {
                EXPECT_EQ(r.Out, tool.Name + " " + cli::ProjectVersion() + "\n") << what;
            } else {
                EXPECT_EQ(r.Out, help) << what;
                // rfind with position 0 can match only at the start, so this means "begins with".
                EXPECT_EQ(r.Out.rfind(Fill(usage, tool), 0), 0u) << what;
            }
        }
    }
}

// After "--" the text "-x" is a plain argument. The mkdemo tool takes it as the folder to create,
// while the other two accept no such argument and must name it in their error.
TEST(Conventions, AfterTheOptionsEndAnArgumentStartingWithADashIsNoOption) {
    for (const TTool& tool : kTools) {
        const TResult r = RunTool(tool, {"--", "-x"});
        if (tool.Name == "pelmora-mkdemo") {
            EXPECT_EQ(r.Code, 0) << r.Err; // the folder to write
            EXPECT_EQ(r.Written, std::vector<std::string>{"-x"});
        } else {
            EXPECT_EQ(r.Code, 2) << tool.Name;
            EXPECT_EQ(r.Err, Fill("{tool}: unexpected argument '-x' (see {tool} --help)\n", tool));
            EXPECT_TRUE(r.Written.empty()) << tool.Name;
        }
    }
}

TEST(Conventions, AValueAfterAnEqualsSignIsTheValueAfterASpace) {
    fixture::TTempDir dir;
    std::ostringstream ignored;
    ASSERT_EQ(mkdemo::MkdemoCommand({dir / "game"}, ignored, ignored), 0);
    // The path has to hold from any folder, since RunTool changes the working folder before the
    // command sees it.
    const std::string game = dir / "game";

    const TResult spaced = RunTool(kTools[0], {"--game", game, "--list-actions"});
    const TResult joined = RunTool(kTools[0], {"--game=" + game, "--list-actions"});
    EXPECT_EQ(spaced.Code, 0) << spaced.Err;
    // Without this, two runs that both printed nothing would pass the comparisons below.
    EXPECT_NE(spaced.Out, "");
    EXPECT_EQ(joined.Code, spaced.Code);
    EXPECT_EQ(joined.Out, spaced.Out);
    EXPECT_EQ(joined.Err, spaced.Err);

    // The people's catalogue only: the creatures' would go beside both, under the same names.
    ASSERT_EQ(
        RunTool(kTools[1], {"--game", game, "-o", dir / "spaced.dat", "--kind", "people"}).Code, 0);
    ASSERT_EQ(
        RunTool(kTools[1], {"--game=" + game, "-o", dir / "joined.dat", "--kind=people"}).Code, 0);
    // The two spellings must agree in the file's bytes, not just in the exit code.
    EXPECT_EQ(dir.ReadText("joined.dat"), dir.ReadText("spaced.dat"));
}

} // namespace
} // namespace pelmora
