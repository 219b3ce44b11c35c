#pragma once

#include <CLI/CLI.hpp>

#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelmora::cli {

// A command line the tool cannot take; its text is one line that names the option or argument.
class TUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TOutcome { Run, Help, Version };

// One tool's command line, with the conventions every tool keeps: -h and --help print the usage
// made from the option table, --version prints "<tool> <version>", --opt=value equals
// --opt value, "--" ends the options, and a usage error is one line naming the option.
// The tool declares its options on App(); a value option keeps the last value given unless the
// tool says otherwise.
class TCommandLine {
public:
    // `synopsis` follows "Usage: <tool> [OPTIONS]" (e.g. "[--] DIR"); `description` follows the
    // usage line, `footer` closes the help.
    TCommandLine(std::string tool, std::string synopsis, std::string description,
                 std::string footer = "");

    CLI::App& App() { return FApp; }
    const std::string& Tool() const { return FTool; }

    // Text printed under a group's options, indented as the group's names are.
    void GroupNote(const std::string& group, std::string note);

    // Help, version and the check for stray arguments are added after the tool's options, in
    // the last group the tool declared (calling Parse or Help ends the declarations).
    // Reads `args` (without the program name) into the declared options. Help and version win
    // over anything else on the line but a value that is missing. Throws TUsageError for an
    // unknown option, a missing value, a flag given a value, or an argument no positional takes
    // (also one after "--").
    TOutcome Parse(const std::vector<std::string>& args);

    // Parse for a tool's command function: nothing when the tool should run; otherwise the exit
    // code after the help or version on `out` (0) or the usage line on `err` (2).
    std::optional<int> ParseOrExit(const std::vector<std::string>& args, std::ostream& out,
                                   std::ostream& err);

    std::string Help();
    std::string Version() const; // "<tool> <project version>\n"
    // "<tool>: <message> (see <tool> --help)\n": the one line of a usage error.
    std::string UsageLine(const std::string& message) const;

private:
    void Complete();

    std::string FTool;
    CLI::App FApp;
    std::vector<std::string> FStray; // arguments no positional of the tool takes
    std::map<std::string, std::string> FNotes;
    bool FComplete = false;
};

// "<tool>: <message> (see <tool> --help)\n": the one line of a usage error, also for one found
// after the options were read.
std::string UsageLine(const std::string& tool, const std::string& message);

// The project's version, as the build has it.
const char* ProjectVersion();

} // namespace pelmora::cli
