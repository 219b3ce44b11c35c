#include "Options.h"

#include "codec/Format.h"
#include "compose/View.h"
#include "core/base/Error.h"
#include "core/text/Integers.h"

#include <cctype>

namespace pelmora::render {

namespace {

std::int32_t Number(const std::string& option, const std::string& text) {
    // ParseInteger also skips leading blanks; an option value with them is a typing slip.
    if (text.empty() || text.front() == ' ')
        throw UsageError(option + ": '" + text + "' is not a number");
    try {
        return ParseInteger(text);
    } catch (const Error&) {
        throw UsageError(option + ": '" + text + "' is not a number");
    }
}

// Lower case for ASCII and the Latin-1 letters (the catalogue's names are Latin-1).
unsigned char Lower(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    return c;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(static_cast<unsigned char>(a[i])) != Lower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Latin1ToUtf8(const std::string& text) {
    std::string out;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The text as Latin-1 when it is UTF-8 of Latin-1 characters only.
std::optional<std::string> Utf8ToLatin1(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += text[i];
            continue;
        }
        if ((c != 0xC2 && c != 0xC3) || i + 1 == text.size()) return std::nullopt;
        const auto next = static_cast<unsigned char>(text[++i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        out += static_cast<char>(((c & 0x03) << 6) | (next & 0x3F));
    }
    return out;
}

// Digits, perhaps after a sign: an index rather than a name.
bool IsDecimal(const std::string& text) {
    const std::size_t from = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (from == text.size()) return false;
    for (std::size_t i = from; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

int ParseDirection(const std::string& text) {
    for (int d = 0; d < 8; ++d)
        if (SameIgnoringCase(text, kDirectionNames[d])) return d;
    const std::int32_t d = Number("--direction", text);
    if (d < 0 || d > 7)
        throw UsageError("--direction: " + text + " is not 0 to 7 nor a direction name");
    return d;
}

int ParseScaleIndex(const std::string& text) {
    if (text == "1") return 0;
    if (text == "2") return 1;
    if (text == "4") return 2;
    throw UsageError("--scale: '" + text + "' is not 1, 2 or 4");
}

// Tiles and pictures beyond this are refused before anything is allocated.
constexpr std::int32_t kMaxSide = 16384;

void ParseSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    const auto fail = [&] { throw UsageError("--size: '" + text + "' is not WIDTHxHEIGHT"); };
    if (x == std::string::npos) fail();
    const std::string w = text.substr(0, x), h = text.substr(x + 1);
    for (const std::string* part : {&w, &h}) {
        if (part->empty()) fail();
        for (char c : *part)
            if (c < '0' || c > '9') fail();
    }
    if (w.size() > 6 || h.size() > 6) fail();
    width = std::stoi(w);
    height = std::stoi(h);
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        throw UsageError("--size: each side must be 1 to " + std::to_string(kMaxSide));
}

TColor ParseBackground(const std::string& text) {
    if (!text.empty() && text.front() == '#') {
        const auto fail = [&] { throw UsageError("--background: '" + text + "' is not #RRGGBB"); };
        if (text.size() != 7) fail();
        for (std::size_t i = 1; i < 7; ++i)
            if (!std::isxdigit(static_cast<unsigned char>(text[i]))) fail();
        const unsigned long rgb = std::stoul(text.substr(1), nullptr, 16);
        return RGBColor(static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8),
                        static_cast<int>(rgb));
    }
    const std::int32_t color = Number("--background", text);
    if (color < 0 || color > 0xFFFFFF)
        throw UsageError("--background: " + text + " is not a colour 0 to 16777215");
    return color;
}

THueChoice ParseHue(const std::string& text) {
    const auto fail = [&] {
        return UsageError("--hue: '" + text +
                          "' is not GROUP:VALUE (a group index from 0, a hue value 0 to 65535 in "
                          "decimal or 0x hexadecimal)");
    };
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 6) throw fail();
    const std::string group = text.substr(0, colon), value = text.substr(colon + 1);
    for (char c : group)
        if (c < '0' || c > '9') throw fail();
    const bool hex = value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X');
    const std::string digits = hex ? value.substr(2) : value;
    if (digits.empty() || digits.size() > (hex ? 4u : 5u)) throw fail();
    for (char c : digits)
        if (hex ? !std::isxdigit(static_cast<unsigned char>(c)) : (c < '0' || c > '9'))
            throw fail();
    const unsigned long v = std::stoul(digits, nullptr, hex ? 16 : 10);
    if (v > 0xFFFF) throw fail();
    return {std::stoi(group), static_cast<std::uint16_t>(v)};
}

// The longest frame time both animated formats hold: GIF's 65535 hundredths.
constexpr std::int32_t kMaxDelayMs = 655350;

bool IsAnimationName(const std::string& name);

// Combinations that make no sense are refused rather than silently ignored.
void CheckCombination(const TRenderOptions& o, int outputs, bool frameGiven, bool animationGiven,
                      bool trimGiven) {
    if (o.Job == TJob::ListHues) {
        if (outputs != 0)
            throw UsageError("--list-hues writes no picture: give no -o, --export or --sheet");
        return;
    }
    if (outputs == 0) throw UsageError("no output: give -o, --frames, --export or --sheet");
    if (outputs > 1) throw UsageError("give only one of -o, --frames, --export and --sheet");
    const bool animation = o.Job == TJob::Animation;
    // The codec's registry knows each format by its name's ending, in any letter case.
    const TImageFormat* format = FormatOfFile(o.Output);
    if (o.Job == TJob::Single && !format)
        throw UsageError("-o: the file name must end in " + EndingList(0));
    if (o.Job == TJob::Sheet && !(format && format->Has(kRows)))
        throw UsageError("--sheet: the file name must end in " + EndingList(kRows));
    if (o.Job == TJob::Frames && !(format && format->Has(kSequence)))
        throw UsageError("--frames: the file name must end in " + EndingList(kSequence));
    if (o.Transparent && (o.Job == TJob::Export || !format || !format->Has(kTransparency)))
        throw UsageError("--transparent needs " + EndingList(kTransparency) + " output");
    const bool each = !o.EachAnimation.empty();
    if (!each && (o.Resume || o.Jobs != 0))
        throw UsageError("--jobs and --resume need --each-animation");
    if (!o.JsonOutput.empty() && o.Job != TJob::Sheet && !each)
        throw UsageError("--json needs --sheet or --each-animation");
    if (o.Job == TJob::Single && !each && (o.AllActions || o.AllDirections))
        throw UsageError("--all-actions and --all-directions need --export, --frames, --sheet or "
                         "an animated -o (" +
                         EndingList(kAnimation) + ")");
    if (animation && frameGiven)
        throw UsageError("--frame is for single pictures: an animation goes through every frame");
    if (o.Job != TJob::Single && !animation && frameGiven)
        throw UsageError("--frame is for -o: exports and sheets go through every frame");
    if (!animation && animationGiven)
        throw UsageError("--delay and --loop need an animated -o (" + EndingList(kAnimation) + ")");
    if (trimGiven && o.Job != TJob::Animation && o.Job != TJob::Frames && o.Job != TJob::Sheet)
        throw UsageError("--trim needs an animated -o (" + EndingList(kAnimation) +
                         "), --frames or --sheet");
    if (o.Margin != 0 && !o.Trim) throw UsageError("--margin needs --trim");
}

bool IsAnimationName(const std::string& name) {
    const TImageFormat* format = FormatOfFile(name);
    return format && format->Has(kAnimation);
}

} // namespace

TRenderOptions ParseRenderArgs(const std::vector<std::string>& args) {
    TRenderOptions o;
    int outputs = 0;
    bool frameGiven = false, sizeGiven = false, scaleGiven = false, fit = false;
    bool listActions = false, animationGiven = false, trimGiven = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (name.rfind("--", 0) == 0) {
            const std::size_t eq = name.find('=');
            if (eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name.resize(eq);
            }
        }
        const auto value = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
            return args[++i];
        };
        const auto flag = [&] {
            if (inlineValue) throw UsageError(name + " takes no value");
            return true;
        };
        const auto output = [&](TJob job) {
            o.Job = job;
            o.Output = value();
            if (o.Output.empty()) throw UsageError(name + " needs a file name");
            ++outputs;
        };

        if ((name == "--help" || name == "--version") && flag()) {
            TRenderOptions only;
            only.Job = name == "--help" ? TJob::Help : TJob::Version;
            return only;
        } else if (name == "--game")
            o.Game = value();
        else if (name == "--character")
            o.Character = value();
        else if (name == "--action") {
            const std::string text = value();
            o.ActionGiven = true;
            o.ActionName.clear();
            if (text.empty()) throw UsageError("--action needs an index or a name");
            if (IsDecimal(text)) {
                o.Action = Number(name, text);
                if (o.Action < 0) throw UsageError("--action: the index cannot be negative");
            } else {
                o.ActionName = text;
            }
        } else if (name == "--list-actions")
            listActions = flag();
        else if (name == "--direction")
            o.Direction = ParseDirection(value());
        else if (name == "--scale") {
            o.ScaleIndex = ParseScaleIndex(value());
            scaleGiven = true;
        } else if (name == "--frame") {
            o.Frame = Number(name, value());
            if (o.Frame < 0) throw UsageError("--frame: the frame counter cannot be negative");
            frameGiven = true;
        } else if (name == "--size") {
            const std::string text = value();
            fit = SameIgnoringCase(text, "fit");
            if (!fit) ParseSize(text, o.Width, o.Height);
            sizeGiven = true;
        } else if (name == "--background")
            o.Background = ParseBackground(value());
        else if (name == "-o") {
            output(TJob::Single);
            if (IsAnimationName(o.Output)) o.Job = TJob::Animation;
        } else if (name == "--delay") {
            o.DelayMs = Number(name, value());
            if (o.DelayMs < 0 || o.DelayMs > kMaxDelayMs)
                throw UsageError("--delay: each frame's time must be 0 to " +
                                 std::to_string(kMaxDelayMs) + " milliseconds");
            animationGiven = true;
        } else if (name == "--loop") {
            o.Loops = Number(name, value());
            if (o.Loops < 0 || o.Loops > 0xFFFF)
                throw UsageError("--loop: the loop count must be 0 (for ever) to 65535");
            animationGiven = true;
        } else if (name == "--trim") {
            o.Trim = trimGiven = flag();
        } else if (name == "--margin") {
            o.Margin = Number(name, value());
            if (o.Margin < 0 || o.Margin > 256) throw UsageError("--margin: give 0 to 256 pixels");
        } else if (name == "--frames")
            output(TJob::Frames);
        else if (name == "--export")
            output(TJob::Export);
        else if (name == "--sheet")
            output(TJob::Sheet);
        else if (name == "--json") {
            o.JsonOutput = value();
            if (o.JsonOutput.empty()) throw UsageError("--json needs a file name");
        } else if (name == "--each-animation") {
            o.EachAnimation.push_back(value());
            if (o.EachAnimation.back().empty())
                throw UsageError("--each-animation needs a group's index or name");
        } else if (name == "--jobs") {
            o.Jobs = Number(name, value());
            if (o.Jobs < 1 || o.Jobs > 256) throw UsageError("--jobs: give 1 to 256 workers");
        } else if (name == "--resume")
            o.Resume = flag();
        else if (name == "--all-actions")
            o.AllActions = flag();
        else if (name == "--all-directions")
            o.AllDirections = flag();
        else if (name == "--transparent")
            o.Transparent = flag();
        else if (name == "--quiet")
            o.Quiet = flag();
        else if (name == "--hue")
            o.Hues.push_back(ParseHue(value()));
        else if (name == "--list-hues" && flag())
            o.Job = TJob::ListHues;
        else if (!name.empty() && name.front() == '-')
            throw UsageError("unknown option " + name);
        else
            throw UsageError("unexpected argument '" + name + "'");
    }

    if (listActions) {
        if (outputs > 0) throw UsageError("--list-actions draws nothing: give no output");
        o.Job = TJob::ListActions;
        return o;
    }
    CheckCombination(o, outputs, frameGiven, animationGiven, trimGiven);
    if (o.Job == TJob::Sheet && !scaleGiven) o.ScaleIndex = kSheetDefaultScaleIndex;
    if (fit || (o.Job == TJob::Sheet && !sizeGiven))
        o.Width = o.Height = kCanvasSize * ScaleFactor(o.ScaleIndex);
    return o;
}

void ResolveAction(TRenderOptions& options, const TCatalogue& catalogue) {
    if (!options.ActionGiven) return;
    const auto& actions = catalogue.Actions;
    if (!options.ActionName.empty()) {
        const std::optional<std::string> latin1 = Utf8ToLatin1(options.ActionName);
        for (std::size_t a = 0; a < actions.size(); ++a)
            if (SameIgnoringCase(options.ActionName, actions[a].Name) ||
                (latin1 && SameIgnoringCase(*latin1, actions[a].Name))) {
                options.Action = static_cast<int>(a);
                return;
            }
        throw UsageError("--action: the catalogue has no action named '" + options.ActionName +
                         "' (--list-actions lists them)");
    }
    if (actions.empty()) throw UsageError("--action: the catalogue has no actions");
    if (static_cast<std::size_t>(options.Action) >= actions.size())
        throw UsageError("--action: " + std::to_string(options.Action) +
                         " is out of range: the catalogue's actions are 0 to " +
                         std::to_string(actions.size() - 1));
}

UsageError NoSuchGroup(const std::string& option, const std::string& group, std::size_t count) {
    return UsageError(option + ": the catalogue has no group " + group +
                      (count == 0 ? std::string(" (it has none)")
                                  : " (its groups are 0 to " + std::to_string(count - 1) + ")"));
}

int ResolveGroup(const std::string& text, const TCatalogue& catalogue) {
    const auto& groups = catalogue.Groups;
    if (IsDecimal(text)) {
        const std::int32_t g = Number("--each-animation", text);
        if (g < 0 || static_cast<std::size_t>(g) >= groups.size())
            throw NoSuchGroup("--each-animation", text, groups.size());
        return g;
    }
    const std::optional<std::string> latin1 = Utf8ToLatin1(text);
    for (std::size_t g = 0; g < groups.size(); ++g)
        if (SameIgnoringCase(text, groups[g].Name) ||
            (latin1 && SameIgnoringCase(*latin1, groups[g].Name)))
            return static_cast<int>(g);
    throw UsageError("--each-animation: the catalogue has no group named '" + text + "'");
}

std::string ActionList(const TCatalogue& catalogue) {
    std::string text;
    for (std::size_t a = 0; a < catalogue.Actions.size(); ++a)
        text += std::to_string(a) + ' ' + Latin1ToUtf8(catalogue.Actions[a].Name) + '\n';
    return text;
}

} // namespace pelmora::render
