#include "catalogue/Catalogue.h"

#include "catalogue/ColorLists.h"
#include "core/base/Error.h"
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

void ReadGroup(std::string_view line, TCatalogue& catalogue) {
    const TFields fields = SplitFields(TrimBlanks(line.substr(1)), 2);
    TAnimationGroup& group = catalogue.Groups.emplace_back();
    group.Name = fields.At(0);
    group.ColorFile = fields.At(1);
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

void ParseCatalogue(const TStrings& lines, TCatalogue& catalogue) {
    int section = -1;
    // The current group is the last one appended by this reading, none before its first group
    // line even when the catalogue passed in was not empty.
    const std::size_t groupsBefore = catalogue.Groups.size();
    // The groups are counted first, so a long list is not moved as it grows.
    std::size_t groupLines = 0;
    for (int counted = -1; const std::string& raw : lines) {
        const std::string_view line = TrimBlanks(raw);
        if (!line.empty() && line.front() == '+') ++counted;
        groupLines += counted == GroupSection && !line.empty() && line.front() == ';';
        if (counted > GroupSection) break;
    }
    catalogue.Groups.reserve(groupsBefore + groupLines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = TrimBlanks(lines[i]);
        if (!line.empty() && line.front() == '+') {
            if (section < IgnoredSection) ++section;
        } else if (section == ActionSection && !line.empty()) {
            ReadAction(line, catalogue);
        } else if (section == GroupSection && !line.empty() && line.front() == ';') {
            ReadGroup(line, catalogue);
        } else if (section == GroupSection && !line.empty()) {
            if (catalogue.Groups.size() == groupsBefore)
                throw Error("Animation line " + std::to_string(i + 1) + " of " + CatalogueFileName +
                            " comes before any group line");
            ReadAnimation(line, catalogue.Groups.back());
        }
    }
}

void LoadCatalogue(TCatalogue& catalogue, const std::string& dir, const std::string& fileName) {
    ParseCatalogue(ReadLines(fileName, dir), catalogue);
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
    ParseCatalogue(ReadLines(TFileStream(file, file)), catalogue);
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
