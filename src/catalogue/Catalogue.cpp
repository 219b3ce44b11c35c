#include "catalogue/Catalogue.h"

#include "catalogue/ColorLists.h"
#include "core/base/Error.h"
#include "core/base/Files.h"
#include "core/text/Fields.h"
#include "core/text/Integers.h"

namespace pelmora {

namespace {

// Sections are opened by "+" lines: 0 holds the actions, 1 the groups and their animations,
// and everything from the third "+" on is ignored. The counter stops at 2 so that no number
// of "+" lines can make it wrap.
constexpr int ActionSection = 0;
constexpr int GroupSection = 1;
constexpr int IgnoredSection = 2;

// Each reader splits only the fields it takes.
void ReadAction(std::string_view line, TCatalogue& catalogue) {
    const TFields fields = SplitFields(line, 3);
    TAnimationAction& action = catalogue.Actions.emplace_back();
    action.Name = fields.At(0);
    action.Offset = ParseInteger(fields.At(1));
    action.MountOffset = ParseInteger(fields.At(2));
}

// "layer=N", N one to three decimal digits of a value up to 255 (a layer is a byte), else none:
// a third field of any other form is ignored, as readers before it ignored every third field.
std::optional<int> LayerField(std::string_view field) {
    constexpr std::string_view kKey = "layer=";
    if (field.substr(0, kKey.size()) != kKey) return std::nullopt;
    const std::string_view digits = field.substr(kKey.size());
    if (digits.empty() || digits.size() > 3) return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > 255) return std::nullopt;
    return value;
}

void ReadGroup(std::string_view line, TCatalogue& catalogue) {
    const TFields fields = SplitFields(TrimBlanks(line.substr(1)), 3);
    TAnimationGroup& group = catalogue.Groups.emplace_back();
    group.Name = fields.At(0);
    group.ColorFile = fields.At(1);
    if (fields.Count() > 2) group.Layer = LayerField(fields.At(2));
}

void ReadAnimation(std::string_view line, TAnimationGroup& group) {
    const TFields fields = SplitFields(line, 4);
    TAnimation& animation = group.Animations.emplace_back();
    animation.Name = fields.At(0);
    animation.BaseIndex = ParseInteger(fields.At(1));
    animation.Extra = ParseInteger(fields.At(2));
    // Older readers stop at the third field, so the file rides in a fourth.
    if (fields.Count() > 3) animation.File = AnimFileOfTag(fields.At(3));
}

} // namespace

const TStrings& TColorList::Empty() {
    static const TStrings empty;
    return empty;
}

std::int32_t AnimationBody(const TAnimation& animation) {
    if (animation.Extra != 0) return animation.Extra;
    const std::int64_t base = animation.BaseIndex;
    if (base <= 0) return 0;
    if (animation.File == TAnimFile::Packed)
        return base % kPackedBlock == 0 ? static_cast<std::int32_t>(base / kPackedBlock) : 0;
    if (animation.File != TAnimFile::Anim) return 0;
    // The inverse of entry::BodyBlock: 110 entries below body 200, 65 below 400, then 175.
    std::int64_t body = 0;
    if (base < 22000)
        body = base % 110 == 0 ? base / 110 : 0;
    else if (base < 35000)
        body = (base - 22000) % 65 == 0 ? 200 + (base - 22000) / 65 : 0;
    else
        body = (base - 35000) % 175 == 0 ? 400 + (base - 35000) / 175 : 0;
    return body > 0xFFFF ? 0 : static_cast<std::int32_t>(body);
}

namespace {

// Reads a catalogue a line at a time, so a file is never held split into lines.
class TCatalogueParser {
public:
    explicit TCatalogueParser(TCatalogue& catalogue)
        : FCatalogue(catalogue), FGroupsBefore(catalogue.Groups.size()) {}

    // The current group is the last one appended by this reading, none before its first group
    // line even when the catalogue passed in was not empty.
    void Line(std::string_view raw) {
        ++FNumber;
        const std::string_view line = TrimBlanks(raw);
        if (!line.empty() && line.front() == '+') {
            if (FSection < IgnoredSection) ++FSection;
        } else if (FSection == ActionSection && !line.empty()) {
            ReadAction(line, FCatalogue);
        } else if (FSection == GroupSection && !line.empty() && line.front() == ';') {
            ReadGroup(line, FCatalogue);
        } else if (FSection == GroupSection && !line.empty()) {
            if (FCatalogue.Groups.size() == FGroupsBefore)
                throw Error("Animation line " + std::to_string(FNumber) + " of " +
                            CatalogueFileName + " comes before any group line");
            ReadAnimation(line, FCatalogue.Groups.back());
        }
    }

private:
    TCatalogue& FCatalogue;
    const std::size_t FGroupsBefore;
    int FSection = -1;
    std::size_t FNumber = 0;
};

// Counts the group lines as the parser would take them, so the list is made once at its size.
class TGroupCounter {
public:
    void Line(std::string_view raw) {
        const std::string_view line = TrimBlanks(raw);
        if (!line.empty() && line.front() == '+') ++FSection;
        FGroups += FSection == GroupSection && !line.empty() && line.front() == ';';
    }
    std::size_t Groups() const { return FGroups; }

private:
    int FSection = -1;
    std::size_t FGroups = 0;
};

// Reads the file twice, a line at a time: the groups counted, then parsed.
void ParseCatalogueFile(const TFileStream& file, TCatalogue& catalogue) {
    TGroupCounter counter;
    ForEachLine(file, [&](std::string& line) { counter.Line(line); });
    catalogue.Groups.reserve(catalogue.Groups.size() + counter.Groups());
    TCatalogueParser parser(catalogue);
    ForEachLine(file, [&](std::string& line) { parser.Line(line); });
}

} // namespace

void ParseCatalogue(const TStrings& lines, TCatalogue& catalogue) {
    TGroupCounter counter;
    for (const std::string& line : lines)
        counter.Line(line);
    catalogue.Groups.reserve(catalogue.Groups.size() + counter.Groups());
    TCatalogueParser parser(catalogue);
    for (const std::string& line : lines)
        parser.Line(line);
}

void LoadCatalogue(TCatalogue& catalogue, const std::string& dir, const std::string& fileName) {
    ParseCatalogueFile(TFileStream(InDir(dir, fileName), fileName), catalogue);
    LoadColorLists(catalogue.Groups, dir);
}

TFileSet CatalogueFiles(const TCatalogue& catalogue, const std::string& dir,
                        const std::string& fileName) {
    TFileSet files;
    files.AddFile(InDir(dir, fileName));
    for (const TAnimationGroup& group : catalogue.Groups)
        if (!group.ColorFile.empty()) files.AddFile(InDir(dir, group.ColorFile));
    return files;
}

std::string CatalogueFolder(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : file.substr(0, slash);
}

void LoadCatalogueFile(TCatalogue& catalogue, const std::string& file) {
    ParseCatalogueFile(TFileStream(file, file), catalogue);
    LoadColorLists(catalogue.Groups, CatalogueFolder(file));
}

TFileSet CatalogueFileSet(const TCatalogue& catalogue, const std::string& file) {
    TFileSet files;
    files.AddFile(file);
    const std::string dir = CatalogueFolder(file);
    for (const TAnimationGroup& group : catalogue.Groups)
        if (!group.ColorFile.empty()) files.AddFile(InDir(dir, group.ColorFile));
    return files;
}

} // namespace pelmora
