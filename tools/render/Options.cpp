/*
 * Turns the renderer's arguments into one checked TRenderOptions and formats the catalogue's lists
 * as text. A single table holds each option's help text and reader: TRenderLine registers the rows
 * with CLI11, and ParseRenderArgs then walks the parsed options in command-line order, letting
 * each row's reader fill a shared TParse. What depends on several options, such as forbidden
 * combinations and default sizes, is settled only after the last reader has run. Action and group
 * names need a loaded catalogue, so they stay as text until ResolveAction and ResolveGroup are
 * called in a second step. Faults in what the user typed are thrown as UsageError, with the option
 * named in the message.
 */
#include "Options.h"

#include "CommandLine.h"

#include "codec/Format.h"
#include "compose/View.h"
#include "core/base/Error.h"
#include "core/text/Integers.h"
#include "core/text/Windows1252.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <set>

namespace pelmora::render {

namespace {

// Wraps ParseInteger so that a bad number is reported as a usage error naming the option, instead
// of as the parser's own Error. Ranges are left to the callers, since each option has its own.
std::int32_t Number(const std::string& option, const std::string& text) {
    // ParseInteger also skips leading blanks; an option value with them is a typing slip.
    if (text.empty() || text.front() == ' ')
        throw UsageError(option + ": '" + text + "' is not a number");
    // The text is kept out of ParseInteger's own message: the catch below builds the same wording
    // as the check above, so both kinds of slip read alike to the user.
    try {
        return ParseInteger(text);
    } catch (const Error&) {
        throw UsageError(option + ": '" + text + "' is not a number");
    }
}

// The text in the catalogue's code page, when that holds every character of it.
std::optional<std::string> InCatalogueCodePage(const std::string& utf8) {
    // The conversion itself is not asked whether it lost anything. Converting back and comparing
    // shows it: a character the code page lacks does not survive the round trip, and the result is
    // then nullopt.
    std::string bytes = Utf8ToWindows1252(utf8);
    if (Windows1252ToUtf8(bytes) != utf8) return std::nullopt;
    return bytes;
}

// Digits, perhaps after a sign: an index rather than a name.
bool IsDecimal(const std::string& text) {
    // Reading text[0] is valid for an empty string too, where it yields the terminating null; from
    // is then 0, equals the size, and the next line answers false.
    const std::size_t from = text[0] == '-' || text[0] == '+' ? 1 : 0;
    // A lone "-" or "+" has no digits after the sign and so counts as a name.
    if (from == text.size()) return false;
    for (std::size_t i = from; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// Names are tried before numbers, so Number's "is not a number" message appears only for text that
// matches no direction name either.
int ParseDirection(const std::string& text) {
    for (int d = 0; d < 8; ++d)
        if (SameIgnoringCase(text, kDirectionNames[d])) return d;
    const std::int32_t d = Number("--direction", text);
    // Reached with numbers only: "8" or "-1" parses well but names no direction, and gets a
    // message that gives both accepted forms.
    if (d < 0 || d > 7)
        throw UsageError("--direction: " + text + " is not 0 to 7 nor a direction name");
    return d;
}

// Returns the position in the list of scales, not the factor: "4" gives 2. ScaleFactor turns the
// index back into a factor when ParseRenderArgs works out a size.
int ParseScaleIndex(const std::string& text) {
    if (text == "1") return 0;
    if (text == "2") return 1;
    if (text == "4") return 2;
    throw UsageError("--scale: '" + text + "' is not 1, 2 or 4");
}

// Tiles and pictures beyond this are refused before anything is allocated.
constexpr std::int32_t kMaxSide = 16384;

// Accepts two unsigned decimal numbers parted by an x in either case. The outputs are written
// before the range check, so they mean something only when the function returns normally.
void ParseSize(const std::string& text, int& width, int& height) {
    // The split is at the first x. A second one stays in the height and fails the digit test:
    // "10x20x30" leaves "20x30" there.
    const std::size_t x = text.find_first_of("xX");
    // This lambda throws by itself, so nothing after a call to fail() runs. The checks below rely
    // on that, for example x is a real position once the npos test is passed.
    const auto fail = [&] { throw UsageError("--size: '" + text + "' is not WIDTHxHEIGHT"); };
    if (x == std::string::npos) fail();
    const std::string w = text.substr(0, x), h = text.substr(x + 1);
    for (const std::string* part : {&w, &h}) {
        if (part->empty()) fail();
        for (char c : *part)
            if (c < '0' || c > '9') fail();
    }
    // Six digits at most keep std::stoi from overflowing, so it cannot throw its own exception
    // past the usage errors. Leading zeros count as digits: "0000128" is refused.
    if (w.size() > 6 || h.size() > 6) fail();
    width = std::stoi(w);
    height = std::stoi(h);
    // Zero passes the digit test and is caught here, as is a well-formed number that is too large,
    // such as 16385.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        throw UsageError("--size: each side must be 1 to " + std::to_string(kMaxSide));
}

// The two notations put the colour bytes in opposite order: red is the high byte of #RRGGBB but
// the low byte of the decimal form, so #FF0000 and 255 ask for the same colour. Empty text goes on
// to Number, which refuses it.
TColor ParseBackground(const std::string& text) {
    if (!text.empty() && text.front() == '#') {
        const auto fail = [&] { throw UsageError("--background: '" + text + "' is not #RRGGBB"); };
        if (text.size() != 7) fail();
        // Each digit is tested because std::stoul stops at the first character it cannot use and
        // would take "#12G456" as 0x12. The cast to unsigned char is needed since isxdigit is
        // undefined for negative values.
        for (std::size_t i = 1; i < 7; ++i)
            if (!std::isxdigit(static_cast<unsigned char>(text[i]))) fail();
        const unsigned long rgb = std::stoul(text.substr(1), nullptr, 16);
        // The wanted component is the low byte of each argument, with others possibly above it:
        // #FF8000 passes 0xFF, 0xFF80 and 0xFF8000, whose low bytes are FF, 80 and 00.
        return RGBColor(static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8),
                        static_cast<int>(rgb));
    }
    const std::int32_t color = Number("--background", text);
    if (color < 0 || color > 0xFFFFFF)
        throw UsageError("--background: " + text + " is not a colour 0 to 16777215");
    return color;
}

// Checks the form and the 16-bit range of the value. The group's index is not compared with a
// catalogue, as none is at hand here. "2:0x8001" gives group 2 and value 32769.
THueChoice ParseHue(const std::string& text) {
    // Unlike the lambda in ParseSize, this one returns the exception, so each use has to be
    // written "throw fail()"; a bare call would let the fault pass.
    const auto fail = [&] {
        return UsageError("--hue: '" + text +
                          "' is not GROUP:VALUE (a group index from 0, a hue value 0 to 65535 in "
                          "decimal or 0x hexadecimal)");
    };
    const std::size_t colon = text.find(':');
    // A colon at position 6 or less leaves at most six group digits, which std::stoi can hold.
    if (colon == std::string::npos || colon == 0 || colon > 6) throw fail();
    const std::string group = text.substr(0, colon), value = text.substr(colon + 1);
    for (char c : group)
        if (c < '0' || c > '9') throw fail();
    // The length test makes a bare "0x" count as decimal, where its x then fails the digit check.
    const bool hex = value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X');
    const std::string digits = hex ? value.substr(2) : value;
    // Four hexadecimal digits reach exactly 65535, and five decimal digits are what 65535 needs.
    // The limit also bounds leading zeros: "0x00001" is refused.
    if (digits.empty() || digits.size() > (hex ? 4u : 5u)) throw fail();
    for (char c : digits)
        if (hex ? !std::isxdigit(static_cast<unsigned char>(c)) : (c < '0' || c > '9'))
            throw fail();
    const unsigned long v = std::stoul(digits, nullptr, hex ? 16 : 10);
    // Only the decimal form can fail here, for instance with 70000, because four hexadecimal
    // digits cannot exceed 0xFFFF.
    if (v > 0xFFFF) throw fail();
    return {std::stoi(group), static_cast<std::uint16_t>(v)};
}

// K/N, both decimal without a sign, 1 <= K <= N <= kMaxShards.
void ParseShard(TRenderOptions& o, const std::string& text) {
    const auto fail = [&] {
        return UsageError("--shard: '" + text + "' is not K/N, share K of N (1 <= K <= N <= " +
                          std::to_string(kMaxShards) + ")");
    };
    // Splitting at the first slash leaves further ones in the second part, so "1/2/3" fails the
    // digit test on "2/3".
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) throw fail();
    const std::string k = text.substr(0, slash), n = text.substr(slash + 1);
    for (const std::string* part : {&k, &n}) {
        // The limit of six digits is for std::stoi, which must not overflow before the values are
        // compared with kMaxShards.
        if (part->empty() || part->size() > 6) throw fail();
        for (char c : *part)
            if (c < '0' || c > '9') throw fail();
    }
    const int shard = std::stoi(k), count = std::stoi(n);
    if (shard < 1 || shard > count || count > kMaxShards) throw fail();
    // Stored only once all checks have passed. The flag is set for "1/1" as well, so naming the
    // sole share of a batch still counts as giving --shard in the later checks.
    o.ShardGiven = true;
    o.ShardIndex = shard;
    o.ShardCount = count;
}

// The first colon ends the group, so colons in the file names survive: "0:C:/a.png" gives group
// "0" and file "C:/a.png". A group whose name holds a colon has to be given by its index. The
// group stays as text and the files are not opened here.
TTryChoice ParseTry(const std::string& text) {
    const std::size_t colon = text.find(':');
    // The last test refuses "cloak:", which has a group but no files, before the loop starts.
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
        throw UsageError("--try: '" + text +
                         "' is not GROUP:FRAMES (a group's index or name, then frame files "
                         "separated by commas)");
    TTryChoice choice{text.substr(0, colon), {}};
    // Walks the comma-separated list and leaves from inside. For "0:a.png,b.png" the start is 2,
    // then 8 after the comma, and the second pass finds no further comma and ends.
    for (std::size_t from = colon + 1;;) {
        const std::size_t comma = text.find(',', from);
        // With no comma left, npos is passed as the length, which makes substr take the rest of
        // the text.
        std::string file = text.substr(from, comma == std::string::npos ? comma : comma - from);
        // Catches doubled commas and a trailing one. After a trailing comma, from equals the
        // text's size, where substr is still allowed and returns an empty string.
        if (file.empty()) throw UsageError("--try: an empty file name in '" + text + "'");
        choice.Files.push_back(std::move(file));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return choice;
}

// The longest frame time both animated formats hold: GIF's 65535 hundredths.
constexpr std::int32_t kMaxDelayMs = 655350;

bool IsAnimationName(const std::string& name);

// Combinations that make no sense are refused rather than silently ignored.
void CheckCombination(const TRenderOptions& o, int outputs, bool frameGiven, bool animationGiven,
                      bool trimGiven) {
    // The listing is dealt with first because it has no output file: the checks below would refuse
    // it for having none.
    if (o.Job == TJob::ListHues) {
        if (outputs != 0)
            throw UsageError("--list-hues writes no picture: give no -o, --export or --sheet");
        if (o.ShardGiven) throw UsageError("--shard needs --each-animation");
        return;
    }
    // ListHues has returned by now, and ParseRenderArgs handles the other listings and
    // --merge-index before it calls this function, so what remains has to write a picture.
    if (outputs == 0) throw UsageError("no output: give -o, --frames, --export or --sheet");
    // Occurrences are counted, not kinds, so "-o a.png -o b.png" is refused too. Outputs are thus
    // an exception to the rule that the last value given wins.
    if (outputs > 1) throw UsageError("give only one of -o, --frames, --export and --sheet");
    const bool animation = o.Job == TJob::Animation;
    // The codec's registry knows each format by its name's ending, in any letter case.
    const TImageFormat* format = FormatOfFile(o.Output);
    // FormatOfFile gives null for an ending it does not know, so each test below looks at format
    // before asking what it can do. EndingList(0) asks for no ability in particular, matching a
    // single picture, which takes any known format.
    if (o.Job == TJob::Single && !format)
        throw UsageError("-o: the file name must end in " + EndingList(0));
    // The same flag is used for the test and for the message, so the endings named to the user are
    // those the check accepts. Keep the two alike when changing either.
    if (o.Job == TJob::Sheet && !(format && format->Has(kRows)))
        throw UsageError("--sheet: the file name must end in " + EndingList(kRows));
    if (o.Job == TJob::Frames && !(format && format->Has(kSequence)))
        throw UsageError("--frames: the file name must end in " + EndingList(kSequence));
    // An export is refused whatever its file's ending. For other outputs the ending decides.
    if (o.Transparent && (o.Job == TJob::Export || !format || !format->Has(kTransparency)))
        throw UsageError("--transparent needs " + EndingList(kTransparency) + " output");
    const bool each = !o.EachAnimation.empty();
    // Zero stands for "not given" in Jobs, which works because the --jobs reader refuses values
    // below 1.
    if (!each && (o.Resume || o.Jobs != 0))
        throw UsageError("--jobs and --resume need --each-animation");
    if (!each && o.ShardGiven) throw UsageError("--shard needs --each-animation");
    if (!o.JsonOutput.empty() && o.Job != TJob::Sheet && !each)
        throw UsageError("--json needs --sheet or --each-animation");
    // One still picture cannot hold several actions or directions. With --each-animation the same
    // flags are allowed, because a batch writes many files.
    if (o.Job == TJob::Single && !each && (o.AllActions || o.AllDirections))
        throw UsageError("--all-actions and --all-directions need --export, --frames, --sheet or "
                         "an animated -o (" +
                         EndingList(kAnimation) + ")");
    // frameGiven is tested and not the frame's value, so "--frame 0" is refused as well, although
    // 0 is the default. The delay, loop and trim checks use such flags for the same reason.
    if (animation && frameGiven)
        throw UsageError("--frame is for single pictures: an animation goes through every frame");
    if (o.Job != TJob::Single && !animation && frameGiven)
        throw UsageError("--frame is for -o: exports and sheets go through every frame");
    if (!animation && animationGiven)
        throw UsageError("--delay and --loop need an animated -o (" + EndingList(kAnimation) + ")");
    // Wider than the check for --delay and --loop: numbered frames and sheet tiles share one crop
    // as well, though they have no timing.
    if (trimGiven && o.Job != TJob::Animation && o.Job != TJob::Frames && o.Job != TJob::Sheet)
        throw UsageError("--trim needs an animated -o (" + EndingList(kAnimation) +
                         "), --frames or --sheet");
    // This tests the value, not whether the option was given, so "--margin 0" without --trim
    // passes and means the same as leaving it out.
    if (o.Margin != 0 && !o.Trim) throw UsageError("--margin needs --trim");
}

// An unknown ending gives false here. It is reported later, by the check in CheckCombination for
// single pictures.
bool IsAnimationName(const std::string& name) {
    const TImageFormat* format = FormatOfFile(name);
    return format && format->Has(kAnimation);
}

// What the options read, beyond the options themselves: checked once all are read.
struct TParse {
    // The result under construction. The readers write straight into it, and ParseRenderArgs
    // adjusts it further before returning a copy.
    TRenderOptions o;
    // Raised by Output for each output option met, repeated ones included.
    int outputs = 0;
    // These tell a value the user typed from a default that happens to be equal. Sheets need this
    // for scale and size, whose defaults differ from those of other outputs.
    bool frameGiven = false, sizeGiven = false, scaleGiven = false, fit = false;
    bool listActions = false, animationGiven = false, trimGiven = false;
    bool listAnimations = false;
    bool listMounts = false;
    std::set<std::string> given; // the options on the line
};

// One option of the table: its help and how it reads its value (flags read "").
struct TOptionRow {
    // The heading in the help. Rows belong together by equal text, and "Batches" and "Every
    // animation of a group" are spelled again in TRenderLine for their notes, so a renamed heading
    // has to be changed there too.
    const char* Group;
    // Both the name registered with CLI11 and the key by which RowOf finds the row again, so it
    // has to be unique in the table.
    const char* Name;
    const char* Value; // the value's label; nullptr for a flag
    const char* Help;
    // A plain function pointer, so the table's lambdas cannot capture anything: all they learn or
    // change goes through p and value. A reader may throw UsageError, which ends the parse.
    void (*Read)(TParse& p, const std::string& value);
    bool Many = false; // takes every value up to the next option
};

// Shared by the output options. A later output overwrites Job and Output of an earlier one, which
// does no harm because the count then exceeds 1 and the line is refused.
void Output(TParse& p, TJob job, const char* name, const std::string& value) {
    p.o.Job = job;
    p.o.Output = value;
    if (p.o.Output.empty()) throw UsageError(std::string(name) + " needs a file name");
    ++p.outputs;
}

// The options in the help's order; the value given last wins, repeatable ones keep all.
const TOptionRow kOptionRows[] = {
    {"Game and character", "--game", "DIR",
     "the game folder, opened as the viewer opens its own: uo.cfg, the\n"
     "game files, pelmora.dat and its colour files (default: the current\n"
     "folder)",
     [](TParse& p, const std::string& v) { p.o.Game = v; }},
    {"Game and character", "--catalogue", "FILE",
     "the catalogue read instead of the game folder's pelmora.dat (such as\n"
     "the maker's monsters.dat, animals.dat or sea.dat); FILE is taken from\n"
     "the working folder, and its colour files from the folder that holds it",
     [](TParse& p, const std::string& v) {
         // An empty value is refused after it is stored. The order does not matter, as the
         // exception discards the whole TParse.
         p.o.Catalogue = v;
         if (v.empty()) throw UsageError("--catalogue needs a file name");
     }},
    {"Game and character", "--character", "FILE",
     "a character file applied as \"&Load Character\" applies it (default:\n"
     "group 0 on its first animation, the other groups on \"none\", no tints)",
     [](TParse& p, const std::string& v) { p.o.Character = v; }},

    {"View", "--action", "N|NAME",
     "an action: its index in the catalogue (default 0) or its name in\n"
     "any letter case, as --list-actions shows them; an index or name\n"
     "the catalogue does not have is a usage error",
     [](TParse& p, const std::string& v) {
         // The name is cleared on each occurrence so that the last one wins: in "--action walk
         // --action 3" a leftover "walk" would otherwise take precedence in ResolveAction.
         p.o.ActionGiven = true;
         p.o.ActionName.clear();
         if (v.empty()) throw UsageError("--action needs an index or a name");
         // Anything that looks like a number is an index, so an action whose name consists of
         // digits can be reached by its index only.
         if (IsDecimal(v)) {
             p.o.Action = Number("--action", v);
             if (p.o.Action < 0) throw UsageError("--action: the index cannot be negative");
         } else {
             p.o.ActionName = v;
         }
     }},
    {"View", "--direction", "N",
     "0 to 7, or a name: Down, Down-Left, Left, Up-Left, Up, Up-Right,\n"
     "Right, Down-Right (any letter case); default 1, Down-Left",
     [](TParse& p, const std::string& v) { p.o.Direction = ParseDirection(v); }},
    {"View", "--scale", "1|2|4", "enlargement of the 128x128 canvas (default 2; sheets: 1)",
     [](TParse& p, const std::string& v) {
         // The flag keeps ParseRenderArgs from putting the sheet default over a scale that was
         // asked for, even if that scale equals the general default.
         p.o.ScaleIndex = ParseScaleIndex(v);
         p.scaleGiven = true;
     }},
    {"View", "--frame", "N",
     "the frame counter, 0 or more (default 0); each layer shows frame N\n"
     "modulo its own frame count. For -o with a single picture only",
     [](TParse& p, const std::string& v) {
         // Only negative counters are refused. There is no upper limit, since each layer takes the
         // counter modulo its own frame count.
         p.o.Frame = Number("--frame", v);
         if (p.o.Frame < 0) throw UsageError("--frame: the frame counter cannot be negative");
         p.frameGiven = true;
     }},
    {"View", "--size", "WxH|fit",
     "the picture's size, the enlarged canvas centred in it (default\n"
     "338x256, the viewer's start view, which is too small for x4: its\n"
     "512x512 canvas is cut off on every side; sheet tiles: 128x128 times\n"
     "the scale, so a tile holds exactly the enlarged canvas). fit: 128x128\n"
     "times the scale, the whole enlarged canvas, for -o as for sheets",
     [](TParse& p, const std::string& v) {
         // "fit" is only noted, because --scale may still follow on the line; the size is worked
         // out once all options are read. Assigning the flag each time lets a later "--size
         // 200x100" undo an earlier "fit".
         p.fit = SameIgnoringCase(v, "fit");
         if (!p.fit) ParseSize(v, p.o.Width, p.o.Height);
         p.sizeGiven = true;
     }},
    {"View", "--background", "COLOR",
     "a decimal colour 0x00BBGGRR (red in the low byte, e.g. 255 is red)\n"
     "or #RRGGBB (default 0, black)",
     [](TParse& p, const std::string& v) { p.o.Background = ParseBackground(v); }},
    {"View", "--mount", "BODY",
     "the body ridden in mounted actions, in decimal or 0x hexadecimal\n"
     "(default 226, the horse), or the mount item a server puts on the\n"
     "mount layer, a graphic of the game's mount table (0x3EA2 rides body\n"
     "204); it shows its own walk, run and idle, and the rider sits as the\n"
     "game seats it on that mount (a body takes the first graphic's\n"
     "height). A mount without data in the game folder is a usage error",
     [](TParse& p, const std::string& v) {
         // Only the 16-bit range is checked. Whether the number is a body or a mount graphic, and
         // whether the game folder has data for it, cannot be told here.
         const std::int32_t body = Number("--mount", v);
         if (body < 0 || body > 0xFFFF)
             throw UsageError("--mount: " + v + " is not a body 0 to 65535");
         p.o.Mount = body;
     }},

    {"Output, exactly one of", "-o", "FILE",
     "one picture: FILE.bmp as a 24-bit BMP in the export's layout, or\n"
     "FILE.png; or, for FILE.gif and FILE.webp, the animated picture of\n"
     "the action and direction: frames 0 to n-1, n being the largest\n"
     "frame count among the layers drawn (as for --sheet), looping. A\n"
     "GIF frame holds at most 255 colours: a frame with more has them\n"
     "reduced (a note on standard error says by how much at most); WebP\n"
     "is lossless",
     [](TParse& p, const std::string& v) {
         // Output has to come first, since it sets the job to Single and stores the name that the
         // next line examines. FILE.gif then becomes an animation, while FILE.png stays a single
         // picture.
         Output(p, TJob::Single, "-o", v);
         if (IsAnimationName(p.o.Output)) p.o.Job = TJob::Animation;
     }},
    {"Output, exactly one of", "--frames", "FIRST",
     "the frames an animated -o holds, one picture each: FIRST less its\n"
     "extension followed by _000, _001, ... (as many digits as the last\n"
     "frame needs, at least three) and FIRST's format's ending; the\n"
     "window's \"PNG frames\" export",
     [](TParse& p, const std::string& v) { Output(p, TJob::Frames, "--frames", v); }},
    {"Output, exactly one of", "--export", "FIRST",
     "the series the viewer's \"&Export Animation...\" writes on a 24-bit\n"
     "screen: FIRST, then FIRST less its last four characters followed by\n"
     "-1.bmp, -2.bmp, ... As in the viewer, the number of files is the\n"
     "frame count of the entry of the first group's first animation\n"
     "(no action or direction added), whatever the action shown",
     [](TParse& p, const std::string& v) { Output(p, TJob::Export, "--export", v); }},
    {"Output, exactly one of", "--sheet", "FILE.png",
     "every frame of the action side by side in one row. A row holds\n"
     "frames 0 to n-1, n being the largest frame count among the layers\n"
     "drawn for that action and direction (the mount of a mounted action\n"
     "and each group's shown animation; at least 1). The sheet is as wide\n"
     "as its longest row; shorter rows end in background tiles",
     [](TParse& p, const std::string& v) { Output(p, TJob::Sheet, "--sheet", v); }},
    {"Output, exactly one of", "--json", "FILE",
     "with --sheet: a JSON description of the sheet: each tile's x, y, w,\n"
     "h with its action (index, name), direction (index, name) and frame,\n"
     "the names of all actions and directions, and the anchor point (the\n"
     "feet) within a tile. With --each-animation: an index of the files\n"
     "written: group, animation, action, direction, file, frames and,\n"
     "where known, the bounds of the figure",
     [](TParse& p, const std::string& v) {
         // Not counted as an output: the description accompanies a sheet or a batch, and
         // CheckCombination requires one of those.
         p.o.JsonOutput = v;
         if (p.o.JsonOutput.empty()) throw UsageError("--json needs a file name");
     }},

    {"Batches", "--all-actions", nullptr,
     "every action of the catalogue: a sheet stacks one block of rows per\n"
     "action, top to bottom; --export writes one series per action",
     [](TParse& p, const std::string&) { p.o.AllActions = true; }},
    {"Batches", "--all-directions", nullptr,
     "all eight directions, 0 to 7: one sheet row per direction within\n"
     "each block; --export writes one series per direction",
     [](TParse& p, const std::string&) { p.o.AllDirections = true; }},

    {"Every animation of a group", "--each-animation", "GROUP",
     "GROUP (its index from 0 or its name, any letter case) shows each of\n"
     "its animations in turn, the other groups as --character and --hue\n"
     "have them, and the output (-o, --export or --sheet, with\n"
     "--all-actions and --all-directions) is written for each. Names gain\n"
     "the animation's name made safe (ASCII letters, digits, - and _ kept,\n"
     "every other byte _) before any _aA_dD tag: out.gif gives\n"
     "out_Long_cloak_a0_d1.gif; a safe name already taken gets -2, -3, ...\n"
     "An animation with no entry for an action and direction is skipped and\n"
     "counted, never drawn as an empty picture. Repeatable",
     [](TParse& p, const std::string& v) {
         // Kept as typed, index or name, until ResolveGroup can look it up in a catalogue. Repeats
         // are appended in the order given.
         p.o.EachAnimation.push_back(v);
         if (v.empty()) throw UsageError("--each-animation needs a group's index or name");
     }},
    {"Every animation of a group", "--jobs", "N",
     "draws and encodes N files at once (default: one per core); the files\n"
     "are the same whatever N",
     [](TParse& p, const std::string& v) {
         // The lower bound also keeps 0 free to mean that no number of jobs was given.
         p.o.Jobs = Number("--jobs", v);
         if (p.o.Jobs < 1 || p.o.Jobs > 256) throw UsageError("--jobs: give 1 to 256 workers");
     }},
    {"Every animation of a group", "--shard", "K/N",
     "draws only share K of N shares of the batch (1 <= K <= N), for N\n"
     "machines or jobs. The batch's items (its files, a series counting as\n"
     "one, those found absent too) are dealt out in their order: item i\n"
     "(from 0) to share i mod N + 1, so the shares differ by one item at\n"
     "most and are the same on every machine. Names are the whole batch's;\n"
     "the --json index lists the share's files with their item's place in\n"
     "the batch, for --merge-index",
     [](TParse& p, const std::string& v) { ParseShard(p.o, v); }},
    {"Every animation of a group", "--merge-index", "INDEX...",
     "merges the --json indexes of batches into the one -o names, and draws\n"
     "nothing: the indexes of all N shares of one batch (each once, in any\n"
     "order) give exactly the index one run of the whole batch writes;\n"
     "indexes of whole batches are joined in the order given",
     [](TParse& p, const std::string& v) {
         // Called once for each file name, as the row takes many values. A list that is not empty
         // is what later selects the merge job.
         if (v.empty()) throw UsageError("--merge-index needs file names");
         p.o.MergeInputs.push_back(v);
     },
     true},
    {"Every animation of a group", "--resume", nullptr,
     "files that exist are not drawn again (every file is written under a\n"
     "temporary name and renamed, so one that exists is whole; an export\n"
     "series only when all of its files exist)",
     [](TParse& p, const std::string&) { p.o.Resume = true; }},

    {"Animations (-o FILE.gif or FILE.webp; --trim and --margin also --frames, --sheet)", "--delay",
     "MS",
     "each frame's time in milliseconds, 0 to 655350 (default 150, the\n"
     "viewer's pace); GIF keeps hundredths of a second, so 80 is 8",
     [](TParse& p, const std::string& v) {
         // Stored in milliseconds as typed, without rounding to the hundredths that GIF keeps.
         p.o.DelayMs = Number("--delay", v);
         if (p.o.DelayMs < 0 || p.o.DelayMs > kMaxDelayMs)
             throw UsageError("--delay: each frame's time must be 0 to " +
                              std::to_string(kMaxDelayMs) + " milliseconds");
         p.animationGiven = true;
     }},
    {"Animations (-o FILE.gif or FILE.webp; --trim and --margin also --frames, --sheet)", "--loop",
     "N", "the file's loop count, 0 to 65535; 0 (the default) loops for ever",
     [](TParse& p, const std::string& v) {
         // 0xFFFF is the largest count accepted; 0 is valid and means looping for ever, so it
         // cannot serve as a sign that the option is missing. That is why animationGiven is set.
         p.o.Loops = Number("--loop", v);
         if (p.o.Loops < 0 || p.o.Loops > 0xFFFF)
             throw UsageError("--loop: the loop count must be 0 (for ever) to 65535");
         p.animationGiven = true;
     }},
    {"Animations (-o FILE.gif or FILE.webp; --trim and --margin also --frames, --sheet)", "--trim",
     nullptr,
     "one crop for all frames: the smallest rectangle holding every pixel\n"
     "the layers drew in any frame (the whole picture if none drew any);\n"
     "also for --frames, and for --sheet one crop for all tiles",
     [](TParse& p, const std::string&) { p.o.Trim = p.trimGiven = true; }},
    {"Animations (-o FILE.gif or FILE.webp; --trim and --margin also --frames, --sheet)",
     "--margin", "PX",
     "with --trim: the crop grown by PX pixels (0 to 256, default 0) on\n"
     "each side, within the picture, as the window's trimmed export",
     [](TParse& p, const std::string& v) {
         // Whether --trim is present is not asked here, as it may come later on the line.
         // CheckCombination looks at both together.
         p.o.Margin = Number("--margin", v);
         if (p.o.Margin < 0 || p.o.Margin > 256) throw UsageError("--margin: give 0 to 256 pixels");
     }},

    {"Game hues (the game's hues.mul, found like a game file)", "--hue", "GROUP:VALUE",
     "dyes a group (its index from 0, in catalogue order) with a game hue:\n"
     "VALUE a hue number in decimal or 0x hexadecimal, plus 0x8000 (32768)\n"
     "for a partial hue, which dyes only the greys; 0 takes a hue away. A hue\n"
     "replaces the group's tint, also one from --character; repeatable, the\n"
     "last one for a group wins. A hue the table does not hold is drawn\n"
     "undyed, with a warning",
     [](TParse& p, const std::string& v) { p.o.Hues.push_back(ParseHue(v)); }},
    {"Game hues (the game's hues.mul, found like a game file)", "--list-hues", nullptr,
     "prints every hue of the table: number, hexadecimal number and name",
     [](TParse& p, const std::string&) { p.o.Job = TJob::ListHues; }},

    {"Trying frames", "--try", "GROUP:FRAMES",
     "draws frames in place of GROUP's shown animation (GROUP its index\n"
     "from 0 or its name), in memory only, as pelmora-import would write\n"
     "them: FRAMES are PNG or BMP frame files, an animated GIF or WebP per\n"
     "facing or a sheet with its JSON beside it, separated by commas.\n"
     "Actions they lack show the group's own. Repeatable; a group named\n"
     "again gains the files",
     [](TParse& p, const std::string& v) { p.o.Tries.push_back(ParseTry(v)); }},

    {"Other", "--list-actions", nullptr,
     "prints the catalogue's actions, one \"INDEX NAME\" line each, and\n"
     "draws nothing",
     [](TParse& p, const std::string&) { p.listActions = true; }},
    {"Other", "--list-animations", nullptr,
     "prints the catalogue's animations and draws nothing: one line each,\n"
     "fields parted by a tab: group index, group name, animation index,\n"
     "animation name, file (anim, anim2 to anim5, uop), first entry, body\n"
     "and the tiledata items that show that body (0x1517 0x1518 ..., empty\n"
     "for none)",
     [](TParse& p, const std::string&) { p.listAnimations = true; }},
    {"Other", "--list-mounts", nullptr,
     "prints the mounts the game folder can draw (the Mount row's list) and\n"
     "draws nothing: one line each, fields parted by a tab: the graphic\n"
     "(0x3EA2; empty for a mount only tiledata rides), the body, the\n"
     "rider's drop in pixels (negative: higher) and the name",
     [](TParse& p, const std::string&) { p.listMounts = true; }},
    {"Other", "--transparent", nullptr,
     "PNG, GIF and WebP output: alpha 0 exactly where no layer drew,\n"
     "whatever the colours (a figure pixel of the background's colour stays\n"
     "opaque); the hidden pixels keep the background colour",
     [](TParse& p, const std::string&) { p.o.Transparent = true; }},
    {"Other", "--quiet", nullptr,
     "no progress line (one is shown for exports, sheets and batches only\n"
     "when standard error is a terminal) and no batch summary",
     [](TParse& p, const std::string&) { p.o.Quiet = true; }},
};

// The first usage line leaves out the program's name, which TRenderLine passes separately; the
// lines after it spell the name out. A new job that needs no output option wants a line of its own
// here.
constexpr char kSynopsis[] =
    "[OPTIONS] (-o FILE | --frames FIRST | --export FIRST |\n"
    "                      --sheet FILE.png)\n"
    "       pelmora-render [--game DIR] --list-actions\n"
    "       pelmora-render [--game DIR] [--catalogue FILE] --list-animations\n"
    "       pelmora-render [--game DIR] [--catalogue FILE] --list-mounts\n"
    "       pelmora-render [--game DIR] --list-hues\n"
    "       pelmora-render --merge-index INDEX... -o FILE";

constexpr char kDescription[] =
    "Draws the Pelmora viewer's characters without a window: one view, an animated GIF or\n"
    "WebP, the viewer's BMP export series, or sprite sheets. Pictures are composed exactly as\n"
    "the viewer composes them, so a character looks the same in both.";

// Documents the file names a batch produces. The text is fixed, so it has to be changed by hand
// whenever the naming of series or animations changes.
constexpr char kBatchesNote[] =
    "  With either flag, each --export series is named FIRST with _aA_dD put before its last\n"
    "  four characters (A the action, D the direction): walk.bmp gives walk_a0_d1.bmp,\n"
    "  walk_a0_d1-1.bmp, ..., walk_a0_d2.bmp, ...; an animated -o writes one file per action\n"
    "  and direction, _aA_dD put before its extension: walk.gif gives walk_a0_d1.gif, ...";

constexpr char kEachAnimationNote[] =
    "  A summary follows on standard error (files, bytes, seconds, skipped, absent) unless\n"
    "  --quiet. Ctrl+C stops a batch after the files in hand, with the summary and status 130.";

constexpr char kFooter[] =
    "Exit status: 0 done; 1 a failure, its message on standard error; 2 a usage error;\n"
    "130 a batch stopped by Ctrl+C.";

// A row's help; -o's names the formats of the codec's registry.
std::string RowHelp(const TOptionRow& row) {
    // The std::string makes this a comparison of text; comparing the two char pointers directly
    // would compare addresses.
    if (std::string(row.Name) != "-o") return row.Help;
    return "format by its ending (" + EndingList(0) + "), any case:\n" + row.Help;
}

// The renderer's command line: the table above, its explanations around it.
struct TRenderLine {
    // Declared with its initializer so that it exists before the constructor's body, which fills
    // it from the table.
    cli::TCommandLine Line{"pelmora-render", kSynopsis, kDescription, kFooter};

    TRenderLine() {
        CLI::App& app = Line.App();
        app.get_formatter()->column_width(22);
        // Every occurrence is kept, to be read in the order given.
        for (const TOptionRow& row : kOptionRows) {
            const std::string help = RowHelp(row);
            // A row without a value label becomes a flag. Disabling the override stops CLI11 from
            // accepting forms such as "--quiet=false", which the readers could not honour: they
            // ignore their value and switch the flag on.
            CLI::Option* option = row.Value ? app.add_option(row.Name, help)->type_name(row.Value)
                                            : app.add_flag(row.Name, help)->disable_flag_override();
            // At least one value and no upper limit, so "--merge-index a b c" takes all three
            // names up to the next option.
            if (row.Many) option->expected(1, -1)->allow_extra_args();
            // Without TakeAll, CLI11's default policy refuses an option given more often than
            // expected, and neither repeatable options nor "the last one wins" would work.
            option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)->group(row.Group);
        }
        Line.GroupNote("Batches", kBatchesNote);
        Line.GroupNote("Every animation of a group", kEachAnimationNote);
    }
};

// Finds the table row behind an option CLI11 reports. Null means the option has no row, and the
// caller skips it.
const TOptionRow* RowOf(const CLI::Option* option) {
    for (const TOptionRow& row : kOptionRows)
        if (option->check_name(row.Name)) return &row;
    return nullptr;
}

} // namespace

// Parsing has two passes: CLI11 first splits the line into options and values, then the rows'
// readers interpret the values. Nothing here touches a catalogue, so the result may still hold an
// action index or group name that does not exist.
TRenderOptions ParseRenderArgs(const std::vector<std::string>& args) {
    TRenderLine line;
    cli::TOutcome outcome;
    // Turns the command-line library's error into UsageError, so callers have one type to catch
    // whether the fault lay in the syntax or in a value.
    try {
        outcome = line.Line.Parse(args);
    } catch (const cli::TUsageError& e) {
        throw UsageError(e.what());
    }
    // Help and version leave before any value is interpreted, so a bad value elsewhere on the line
    // does not stand in their way.
    if (outcome != cli::TOutcome::Run) {
        TRenderOptions only;
        only.Job = outcome == cli::TOutcome::Help ? TJob::Help : TJob::Version;
        return only;
    }

    // Read in the order given, so the last of a value wins and the first fault is the one told.
    TParse p;
    // Counts how often each option has been met so far. CLI11 lists an option once per occurrence
    // but keeps its values in one list, so this count says which value belongs to the current
    // occurrence.
    std::map<const CLI::Option*, std::size_t> seen;
    for (const CLI::Option* option : line.Line.App().parse_order()) {
        const TOptionRow* row = RowOf(option);
        if (!row) continue;
        // For "--scale 1 --action 3 --scale 2" the first visit to --scale gets n = 0 and reads
        // "1", the second gets n = 1 and reads "2", with --action read between them.
        const std::size_t n = seen[option]++;
        const std::vector<std::string>& values = option->results();
        p.given.insert(row->Name);
        if (row->Many) {
            // Every occurrence's values lie in one list: read once, in order.
            if (n == 0)
                for (const std::string& value : values)
                    row->Read(p, value);
            continue;
        }
        // A flag's reader gets an empty string, whatever CLI11 stored for it. The bounds test
        // gives an option without a matching value the same empty text instead of reading past the
        // list.
        row->Read(p, row->Value && n < values.size() ? values[n] : std::string());
    }
    TRenderOptions& o = p.o;
    const int outputs = p.outputs;
    const bool frameGiven = p.frameGiven, sizeGiven = p.sizeGiven, scaleGiven = p.scaleGiven,
               fit = p.fit, listActions = p.listActions, animationGiven = p.animationGiven,
               trimGiven = p.trimGiven;

    // Merging is settled before CheckCombination, because the file -o names is an index here and
    // need not have a picture format's ending.
    if (!o.MergeInputs.empty()) {
        // The set is sorted, so with several unsuitable options the message names the first in
        // string order, not the first on the line.
        for (const std::string& name : p.given)
            if (name != "--merge-index" && name != "-o" && name != "--quiet")
                throw UsageError("--merge-index takes only -o FILE (and --quiet), not " + name);
        // The reader of -o refuses an empty name, so an empty Output here means that -o was not
        // given.
        if (o.Output.empty()) throw UsageError("--merge-index needs -o FILE");
        if (outputs > 1) throw UsageError("--merge-index writes one index: give one -o");
        // Replaces the job that reading -o has set.
        o.Job = TJob::MergeIndex;
        return o;
    }
    // Each listing counts once however often its flag is repeated, so "--list-actions
    // --list-actions" is accepted.
    if (int{listActions} + int{p.listAnimations} + int{p.listMounts} > 1)
        throw UsageError(
            p.listMounts ? "give only one of --list-actions, --list-animations and --list-mounts"
                         : "give only one of --list-actions and --list-animations");
    // Listings skip CheckCombination, which would demand an output, so the conflicts with outputs
    // and --shard are checked here.
    if (listActions || p.listAnimations || p.listMounts) {
        const char* name = listActions        ? "--list-actions"
                           : p.listAnimations ? "--list-animations"
                                              : "--list-mounts";
        if (outputs > 0) throw UsageError(std::string(name) + " draws nothing: give no output");
        if (o.ShardGiven) throw UsageError("--shard needs --each-animation");
        o.Job = listActions        ? TJob::ListActions
                : p.listAnimations ? TJob::ListAnimations
                                   : TJob::ListMounts;
        return o;
    }
    CheckCombination(o, outputs, frameGiven, animationGiven, trimGiven);
    // The scale has to be settled before the size, which is computed from it. Both wait until the
    // job is final, as only sheets have these defaults.
    if (o.Job == TJob::Sheet && !scaleGiven) o.ScaleIndex = kSheetDefaultScaleIndex;
    // Width and height become the side of the enlarged canvas: "--scale 4 --size fit" gives 512 by
    // 512. A sheet without --size is treated as if "fit" had been given, while other outputs keep
    // their default size.
    if (fit || (o.Job == TJob::Sheet && !sizeGiven))
        o.Width = o.Height = kCanvasSize * ScaleFactor(o.ScaleIndex);
    return o;
}

// Second step for --action, to be called once the catalogue is loaded. It turns a name into an
// index in options.Action, or checks the index that was typed.
void ResolveAction(TRenderOptions& options, const TCatalogue& catalogue) {
    // Without --action the default index is left as it is and not compared with the catalogue, so
    // a catalogue without actions is no usage error here.
    if (!options.ActionGiven) return;
    const auto& actions = catalogue.Actions;
    if (!options.ActionName.empty()) {
        // The command line is UTF-8 and the catalogue Windows-1252, so "é" is two bytes in one and
        // one byte in the other. The name is compared as typed and in encoded form; if it cannot
        // be encoded, only the first comparison counts.
        const std::optional<std::string> encoded = InCatalogueCodePage(options.ActionName);
        // The first match wins, so of several actions with the same name the later ones can be
        // chosen by index only.
        for (std::size_t a = 0; a < actions.size(); ++a)
            if (SameIgnoringCase(options.ActionName, actions[a].Name) ||
                (encoded && SameIgnoringCase(*encoded, actions[a].Name))) {
                options.Action = static_cast<int>(a);
                return;
            }
        throw UsageError("--action: the catalogue has no action named '" + options.ActionName +
                         "' (--list-actions lists them)");
    }
    // Tested on its own because the range message below computes size() - 1, which would wrap
    // round to a huge number for an empty list.
    if (actions.empty()) throw UsageError("--action: the catalogue has no actions");
    // The cast is sound because the --action reader has already refused negative indexes.
    if (static_cast<std::size_t>(options.Action) >= actions.size())
        throw UsageError("--action: " + std::to_string(options.Action) +
                         " is out of range: the catalogue's actions are 0 to " +
                         std::to_string(actions.size() - 1));
}

// Builds the exception and leaves the throwing to the caller. An empty catalogue gets its own
// wording, since count - 1 would wrap round at 0.
UsageError NoSuchGroup(const std::string& option, const std::string& group, std::size_t count) {
    return UsageError(option + ": the catalogue has no group " + group +
                      (count == 0 ? std::string(" (it has none)")
                                  : " (its groups are 0 to " + std::to_string(count - 1) + ")"));
}

// Shorthand whose errors speak of --each-animation. Callers resolving a group for another option
// should use the overload below, so that the message names the right one.
int ResolveGroup(const std::string& text, const TCatalogue& catalogue) {
    return ResolveGroup("--each-animation", text, catalogue);
}

int ResolveGroup(const std::string& option, const std::string& text, const TCatalogue& catalogue) {
    const auto& groups = catalogue.Groups;
    // Signed digits count as an index, so "-1" is reported as a group that does not exist and is
    // not searched for among the names.
    if (IsDecimal(text)) {
        const std::int32_t g = Number(option, text);
        if (g < 0 || static_cast<std::size_t>(g) >= groups.size())
            throw NoSuchGroup(option, text, groups.size());
        return g;
    }
    // Names are matched as in ResolveAction: as typed or in the catalogue's code page, in any
    // letter case, the first match winning.
    const std::optional<std::string> encoded = InCatalogueCodePage(text);
    for (std::size_t g = 0; g < groups.size(); ++g)
        if (SameIgnoringCase(text, groups[g].Name) ||
            (encoded && SameIgnoringCase(*encoded, groups[g].Name)))
            return static_cast<int>(g);
    throw UsageError(option + ": the catalogue has no group named '" + text + "'");
}

// Converts names to UTF-8 for output. ResolveAction converts back, so a name copied from this list
// can be given to --action.
std::string ActionList(const TCatalogue& catalogue) {
    std::string text;
    for (std::size_t a = 0; a < catalogue.Actions.size(); ++a)
        text += std::to_string(a) + ' ' + Windows1252ToUtf8(catalogue.Actions[a].Name) + '\n';
    return text;
}

// The items pointer may be null; the last field is then empty, but its tab is still written, so
// each line has the same number of fields.
std::string AnimationList(const TCatalogue& catalogue, const TItemIds* items) {
    // Control characters become blanks, because a tab or line break inside a name would split the
    // field or the line for a program reading the list.
    const auto field = [](const std::string& windows1252) {
        std::string text = Windows1252ToUtf8(windows1252);
        // Done on the UTF-8 bytes. The cast matters where char is signed: bytes of 128 and above
        // would be negative, pass as less than 32 and be blanked, ruining accented letters.
        for (char& c : text)
            if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
        return text;
    };
    std::string text;
    for (std::size_t g = 0; g < catalogue.Groups.size(); ++g) {
        const TAnimationGroup& group = catalogue.Groups[g];
        for (std::size_t a = 0; a < group.Animations.size(); ++a) {
            const TAnimation& animation = group.Animations[a];
            const std::int32_t body = AnimationBody(animation);
            // An empty tag is printed as "anim", so the file column is not left blank. The pointer
            // is dereferenced below and therefore has to be valid.
            const char* tag = AnimFileTag(animation.File);
            text += std::to_string(g) + '\t' + field(group.Name) + '\t' + std::to_string(a) + '\t' +
                    field(animation.Name) + '\t' + (*tag ? tag : "anim") + '\t' +
                    std::to_string(animation.BaseIndex) + '\t' + std::to_string(body) + '\t' +
                    (items ? ItemIdText(*items, body) : std::string()) + '\n';
        }
    }
    return text;
}

std::string MountList(const std::vector<TRideable>& mounts) {
    std::string text;
    // "0x", four digits and the terminating null take 7 of these 8 bytes; snprintf is given the
    // size and would cut longer text short.
    char hex[8];
    for (const TRideable& mount : mounts) {
        // A copy, since the list is const and control characters are blanked as in AnimationList.
        // The name is not converted from Windows-1252 here, unlike the catalogue's names.
        std::string name = mount.Name;
        for (char& c : name)
            if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
        std::string graphic;
        // A mount without a graphic leaves the first field empty. The line then starts with the
        // tab, so the other columns keep their places.
        if (mount.Graphic) {
            std::snprintf(hex, sizeof hex, "0x%04X", unsigned{*mount.Graphic});
            graphic = hex;
        }
        text += graphic + '\t' + std::to_string(mount.Body) + '\t' +
                std::to_string(mount.RiderDrop) + '\t' + name + '\n';
    }
    return text;
}

} // namespace pelmora::render

namespace pelmora::render {

// Builds a fresh command line from the same table the parser uses, so the help lists exactly the
// options that are registered. Needs no earlier parse.
std::string HelpText() {
    return TRenderLine().Line.Help();
}

std::string VersionText() {
    return TRenderLine().Line.Version();
}

} // namespace pelmora::render
