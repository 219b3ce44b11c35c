/*
 * Reads the import options, checks what the parser cannot, and either lists free body blocks or
 * fills a TImportJob for RunImport. The file tag is settled first because both paths need it;
 * listing then returns before the options that only an import requires are checked. Bad usage
 * returns 2 with one line on `err`, a failed import or listing returns 1, and success returns 0.
 * Values reach the job only after their own check, so RunImport is not called with a malformed
 * point or colour.
 */
#include "ImportCommand.h"

#include "CommandLine.h"
#include "core/base/Error.h"
#include "core/data/BodyLayout.h"
#include "core/data/UOData.h"
#include "import/ImportJob.h"

#include <cstdio>
#include <new>

namespace pelmora::import {

namespace {

constexpr char kDescription[] =
    "Imports frames drawn in any editor into a body's animation: PNG or BMP frame files, an\n"
    "animated GIF or WebP per facing, or a sprite sheet with its JSON index as Pelmora writes\n"
    "it. Writes into OUT a copy of the animation file pair with the new entries appended (for\n"
    "uop a new AnimationFrame container) and lines.txt, the lines that make the animation\n"
    "appear; the game folder is only read.";

constexpr char kFooter[] =
    "Frame files named as an export names them (walk_a2_d3_000.png) go to that action and\n"
    "direction; others sharing a name (walk_000.png, walk_001.png) make one facing each,\n"
    "directions 0, 1 ... in the order given. Directions 5 to 7 are mirrors and are skipped.";

struct TImportLine {
    std::string Game, Out, File = "anim", Json, Centre, Key, ListFree;
    // Zero is a valid body and a valid action, so -1 stands for "not given" in both.
    int Body = -1;
    int Action = -1;
    bool Replace = false;
    std::vector<std::string> Frames;
    cli::TCommandLine Line{"pelmora-import", "[OPTIONS] FRAMES...", kDescription, kFooter};

    TImportLine() {
        CLI::App& app = Line.App();
        app.get_formatter()->column_width(18);
        app.add_option("--game", Game, "the game folder, only read (default: the working folder)")
            ->type_name("DIR")
            ->group("Options");
        app.add_option("--out", Out, "the folder the patched copies and lines.txt go to")
            ->type_name("OUTDIR")
            ->group("Options");
        app.add_option("--body", Body, "the body whose block takes the frames")
            ->type_name("N")
            ->group("Options");
        app.add_option("--file", File,
                       "the animation file: anim (default), anim2 to anim5, or uop: a new\n"
                       "AnimationFrame container holding the body's actions")
            ->type_name("FILE")
            ->group("Options");
        app.add_option("--action", Action,
                       "the game's action number: every frame goes to entries 5A to 5A + 4 of "
                       "the block")
            ->type_name("A")
            ->group("Options");
        app.add_option("--json", Json, "a sprite sheet's index (default: the sheet's name .json)")
            ->type_name("FILE")
            ->group("Options");
        app.add_option("--centre", Centre,
                       "the point the figure stands on in every frame (default: the sheet's\n"
                       "anchor, else the bottom centre of the figure)")
            ->type_name("X,Y")
            ->group("Options");
        app.add_option("--key", Key,
                       "a colour that is background, as #RRGGBB (default: alpha below 128 is)")
            ->type_name("COLOUR")
            ->group("Options");
        app.add_flag("--replace", Replace,
                     "writes into a block of anim2 to anim5 that bodyconv.def already gives\n"
                     "another body (that body's animations change)")
            ->group("Options");
        // The value is optional: a bare --list-free means anim. An argument that follows it is
        // taken as its value, so a frame name there would be read as a file tag.
        app.add_option("--list-free", ListFree,
                       "lists the empty body blocks of anim (or anim2 ...) and exits")
            ->type_name("FILE")
            ->expected(0, 1)
            ->default_str("anim")
            ->group("Options");
        // The empty group keeps the positional out of the option table; the synopsis shows it
        // instead. As the tool has a positional of its own, TCommandLine adds no catch-all for
        // stray arguments, and they land in Frames.
        app.add_option("FRAMES", Frames)->group("");
    }
};

// %n stores how many characters were read and is not counted in sscanf's result, hence the 2.
// Comparing it with the length rejects trailing text: "3,4x" reads 3 of 4 characters and fails.
// `point` is changed only on success.
bool ParsePoint(const std::string& text, TPoint& point) {
    int x = 0, y = 0, used = 0;
    if (std::sscanf(text.c_str(), "%d,%d%n", &x, &y, &used) != 2 ||
        used != static_cast<int>(text.size()))
        return false;
    point = {x, y};
    return true;
}

bool ParseColour(const std::string& text, TColor& colour) {
    unsigned value = 0;
    int used = 0;
    // The length and '#' are tested first, then all six characters must be used up: "#12G456"
    // stops at the G with `used` at 2 and is refused.
    if (text.size() != 7 || text[0] != '#' ||
        std::sscanf(text.c_str() + 1, "%6x%n", &value, &used) != 1 || used != 6)
        return false;
    // Only red is fully isolated by its shift. For #FF8000 red is 0xFF, but green is passed as
    // 0xFF80, so this counts on RGBColor taking the low byte.
    colour = RGBColor(static_cast<int>(value >> 16), static_cast<int>(value >> 8),
                      static_cast<int>(value));
    return true;
}

} // namespace

int ImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    TImportLine line;
    if (const auto code = line.Line.ParseOrExit(args, out, err)) return *code;
    // Gives errors found after parsing the same form and exit code as the parser's own, so a check
    // can end with `return usage(...)`.
    const auto usage = [&](const std::string& message) {
        err << line.Line.UsageLine(message);
        return 2;
    };
    // Asks whether the option was given, since its value may be empty. When it was, its tag is
    // used and --file is ignored.
    const bool listing = line.Line.App().count("--list-free") > 0;
    const std::string fileTag =
        listing ? (line.ListFree.empty() ? "anim" : line.ListFree) : line.File;
    // The catalogue's reading of a tag takes any unknown text for anim.mul; a command line
    // names one of the files exactly.
    const std::optional<TAnimFile> named = AnimFileNamed(fileTag);
    if (!named) return usage("--file names anim, anim2 to anim5 or uop, not '" + fileTag + "'");
    const TAnimFile file = *named;
    try {
        if (listing) {
            const TUOData data(line.Game);
            for (const std::string& free : ListFreeBlocks(data, file))
                out << free << '\n';
            return 0;
        }
        if (line.Out.empty()) return usage("--out is required");
        // Catches a missing --body, still at -1, as well as a negative one.
        if (line.Body < 0) return usage("--body is required (0 or more)");
        if (line.Body > kLastBody)
            return usage("--body takes 0 to " + std::to_string(kLastBody) +
                         ", the bodies the game can name");
        // A sheet's index alone is enough, so frames may be left out when --json is given.
        if (line.Frames.empty() && line.Json.empty()) return usage("give the frames to import");
        TImportJob job;
        job.Game = line.Game;
        job.Out = line.Out;
        job.Body = line.Body;
        job.File = file;
        job.Frames = line.Frames;
        job.Json = line.Json;
        job.Replace = line.Replace;
        // The job's action is set only for a usable number. The count tells a typed negative,
        // which is an error, from the untouched default, which leaves the job without an action.
        if (line.Action >= 0) job.Action = line.Action;
        if (line.Line.App().count("--action") && line.Action < 0)
            return usage("--action takes 0 or more");
        if (!line.Centre.empty()) {
            TPoint centre;
            if (!ParsePoint(line.Centre, centre)) return usage("--centre takes X,Y");
            job.Look.Centre = centre;
        }
        // The key is set in the job only when given, so without --key the import goes by alpha, as
        // the option's help says.
        if (!line.Key.empty()) {
            TColor key = 0;
            if (!ParseColour(line.Key, key)) return usage("--key takes a colour as #RRGGBB");
            job.Look.Key = key;
        }
        // The callback prints each message as the import sends it, ahead of the list of written
        // files and the lines for the game.
        const TImportResult result =
            RunImport(job, [&](const std::string& text) { out << text << '\n'; });
        for (const std::string& written : result.Written)
            out << "wrote " << written << '\n';
        out << result.Lines;
    } catch (const Error& e) {
        err << "pelmora-import: " << ErrorBoxText(e.message()) << '\n';
        return 1;
    } catch (const std::bad_alloc&) {
        err << "pelmora-import: Out of memory\n";
        return 1;
    }
    return 0;
}

} // namespace pelmora::import
