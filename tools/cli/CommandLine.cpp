#include "CommandLine.h"

#include <memory>
#include <sstream>

// PELMORA_VERSION comes from the project's version in the build.

namespace pelmora::cli {

namespace {

// Help in the tools' own layout: the usage line first, then the description, then each group of
// options with its note, then the footer, blocks parted by one blank line. A name too long for
// its column puts its description on the next line.
class TFormatter : public CLI::Formatter {
public:
    TFormatter(std::string synopsis, const std::map<std::string, std::string>& notes)
        : FSynopsis(std::move(synopsis)), FNotes(notes) {}

    std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode) const override {
        std::string text = "Usage: " + app->get_name() + " " + FSynopsis + "\n";
        const auto block = [&](const std::string& part) {
            if (part.empty()) return;
            text += "\n" + part;
            if (part.back() != '\n') text += "\n";
        };
        block(app->get_description());
        for (const std::string& group : app->get_groups()) {
            if (group.empty()) continue;
            std::string lines;
            for (const CLI::Option* opt : app->get_options([&](const CLI::Option* o) {
                     return o->get_group() == group && o->nonpositional();
                 }))
                lines += make_option(opt, false);
            if (lines.empty()) continue;
            if (const auto note = FNotes.find(group); note != FNotes.end())
                lines += note->second + (note->second.back() == '\n' ? "" : "\n");
            block(group + ":\n" + lines);
        }
        block(app->get_footer());
        return text;
    }

    std::string make_option_name(const CLI::Option* opt, bool) const override {
        std::string names;
        for (const std::string& s : opt->get_snames())
            names += (names.empty() ? "-" : ", -") + s;
        for (const std::string& l : opt->get_lnames())
            names += (names.empty() ? "--" : ", --") + l;
        return names;
    }

    std::string make_option_opts(const CLI::Option* opt) const override {
        return opt->get_type_size() == 0 ? std::string() : " " + opt->get_type_name();
    }

    std::string make_option_desc(const CLI::Option* opt) const override {
        return opt->get_description();
    }

private:
    std::string FSynopsis;
    const std::map<std::string, std::string>& FNotes;
};

// CLI11 names a flag given a value without its dashes.
std::string DashedName(const CLI::App& app, const std::string& name) {
    for (const CLI::Option* option : app.get_options()) {
        for (const std::string& l : option->get_lnames())
            if (l == name) return "--" + l;
        for (const std::string& s : option->get_snames())
            if (s == name) return "-" + s;
    }
    return name;
}

// The name of an unknown option as given, without a value after '='.
std::string OptionName(const std::string& arg) {
    return arg.substr(0, arg.find('='));
}

} // namespace

const char* ProjectVersion() {
    return PELMORA_VERSION;
}

TCommandLine::TCommandLine(std::string tool, std::string synopsis, std::string description,
                           std::string footer)
    : FTool(std::move(tool)), FApp(std::move(description), FTool) {
    FApp.formatter(std::make_shared<TFormatter>(
        synopsis.empty() ? std::string("[OPTIONS]") : std::move(synopsis), FNotes));
    FApp.footer(std::move(footer));
    // Unknown options are reported here, in the house's words, not by CLI11.
    FApp.allow_extras();
    FApp.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    FApp.set_help_flag();
}

void TCommandLine::GroupNote(const std::string& group, std::string note) {
    FNotes[group] = std::move(note);
}

void TCommandLine::Complete() {
    if (FComplete) return;
    FComplete = true;
    // Help and version close the last group of the table; a positional that takes whatever the
    // tool's own do not (none, for a tool without any) stays out of the help.
    std::string last = "Options";
    for (const std::string& group : FApp.get_groups())
        if (!group.empty()) last = group;
    FApp.set_help_flag("-h,--help", "this text")->group(last);
    FApp.set_version_flag("--version", Version(), "the version")->group(last);
    if (FApp.get_options([](const CLI::Option* o) { return o->get_positional(); }).empty())
        FApp.add_option("stray", FStray)->group("");
}

TOutcome TCommandLine::Parse(const std::vector<std::string>& args) {
    Complete();
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        FApp.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return TOutcome::Help;
    } catch (const CLI::CallForVersion&) {
        return TOutcome::Version;
    } catch (const CLI::ArgumentMismatch& e) {
        // "NAME: 1 required TYPE missing" for a value that is missing.
        const std::string what = e.what();
        const std::size_t colon = what.find(": ");
        if (colon != std::string::npos && what.find(" required ", colon) != std::string::npos)
            throw TUsageError(what.substr(0, colon) + " needs a value");
        if (const std::size_t flag = what.find(" was given a disallowed flag override");
            flag != std::string::npos)
            throw TUsageError(DashedName(FApp, what.substr(0, flag)) + " takes no value");
        throw TUsageError(what);
    } catch (const CLI::ParseError& e) {
        throw TUsageError(e.what());
    }
    // CLI11 keeps the "--" that ends the options among the arguments it did not take.
    for (const std::string& unknown : FApp.remaining())
        if (unknown != "--") throw TUsageError("unknown option " + OptionName(unknown));
    if (!FStray.empty()) throw TUsageError("unexpected argument '" + FStray.front() + "'");
    return TOutcome::Run;
}

std::optional<int> TCommandLine::ParseOrExit(const std::vector<std::string>& args,
                                             std::ostream& out, std::ostream& err) {
    try {
        switch (Parse(args)) {
        case TOutcome::Help:
            out << Help();
            return 0;
        case TOutcome::Version:
            out << Version();
            return 0;
        case TOutcome::Run:
            return std::nullopt;
        }
    } catch (const TUsageError& e) {
        err << UsageLine(e.what());
    }
    return 2;
}

std::string TCommandLine::Help() {
    Complete();
    return FApp.help();
}

std::string TCommandLine::Version() const {
    return FTool + " " + ProjectVersion() + "\n";
}

std::string TCommandLine::UsageLine(const std::string& message) const {
    return cli::UsageLine(FTool, message);
}

std::string UsageLine(const std::string& tool, const std::string& message) {
    return tool + ": " + message + " (see " + tool + " --help)\n";
}

} // namespace pelmora::cli
