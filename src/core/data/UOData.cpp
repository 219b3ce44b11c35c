/*
 * Opens a game folder, accepting a container where a loose file is missing and throwing when
 * neither is there. The constructor walks kGameFiles in order, keeps the animation pair open,
 * merely tries the other loose files, and then builds the animation sources and the hues.
 * ReadConfig has to run first, because the name searches go through the FLookup it makes. Files
 * opened on the walk leave their identity in FHeldFiles.
 */
#include "core/data/UOData.h"

#include "core/base/Error.h"
#include "core/data/IndexedEntries.h"
#include "core/text/TextLines.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace pelmora {

// The order matters: the constructor steps from an index row straight to the next row for its data
// file. Both rows of a pair name the same container, so one find can serve the two.
const TUOData::TGameFile TUOData::kGameFiles[kGameFileCount] = {
    {"texidx.mul", TRole::TexturesIndex, nullptr},
    {"texmaps.mul", TRole::TexturesData, nullptr},
    {"artidx.mul", TRole::ArtIndex, "artLegacyMUL.uop"},
    {"art.mul", TRole::ArtData, "artLegacyMUL.uop"},
    {"anim.idx", TRole::AnimIndex, nullptr},
    {"anim.mul", TRole::AnimData, nullptr},
    {"staidx0.mul", TRole::StaticsIndex, nullptr},
    {"statics0.mul", TRole::StaticsData, nullptr},
    {"multi.idx", TRole::MultiIndex, "MultiCollection.uop"},
    {"multi.mul", TRole::MultiData, "MultiCollection.uop"},
    {"map0.mul", TRole::Map, "map0LegacyMUL.uop"},
    {"radarcol.mul", TRole::RadarColors, nullptr}};

namespace {
// An index file, which its data file follows in kGameFiles.
bool IsIndex(TUOData::TRole role) {
    using TRole = TUOData::TRole;
    return role == TRole::TexturesIndex || role == TRole::ArtIndex || role == TRole::AnimIndex ||
           role == TRole::StaticsIndex || role == TRole::MultiIndex;
}
} // namespace

// Looks for the configuration file alone, so a folder that passes can still make the constructor
// throw.
bool IsGameFolder(const std::string& dir) {
    return FindFileAnyCase(dir, "uo.cfg").has_value();
}

TUOData::TUOData(const std::string& dir) : FDir(dir) {
    try {
        ReadConfig();
        for (std::size_t i = 0; i < std::size(kGameFiles); ++i) {
            const TGameFile& file = kGameFiles[i];
            const auto name = FindOptionalDataFile(file.Name);
            if (!name) {
                if (HoldPacked(i)) {
                    // With artidx.mul missing and its container found, i moves from row 2 to 3 and
                    // the loop's own step to 4, so art.mul is not looked for.
                    if (IsIndex(file.Role)) ++i; // the container holds the data file too
                    continue;
                }
                throw Error(msg::NotFound(file.Name));
            }
            if (IsIndex(file.Role)) {
                // The data file follows its index: both are found before either is opened.
                const auto dataName = FindOptionalDataFile(kGameFiles[++i].Name);
                // Here i stands on the data row while `file` still refers to the index row. If
                // only the data file is missing, the container takes over both rows and the loose
                // index is left unopened.
                if (!dataName) {
                    if (HoldPacked(i)) continue;
                    throw Error(msg::NotFound(kGameFiles[i].Name));
                }
                // Only this pair stays open, as entries are read from it later; the others are
                // opened once as a test.
                if (file.Role == TRole::AnimIndex) {
                    Anims = std::make_unique<TResource>(*dataName, *name, FDir);
                    FHeldFiles.Add(Anims->IndexId());
                    FHeldFiles.Add(Anims->DataFile().Id());
                } else {
                    Check(*name);
                    Check(*dataName);
                }
            } else {
                Check(*name);
            }
        }
        // Anims is set by now: its two rows name no container, so the loop has either opened the
        // pair or thrown.
        AnimEntries = std::make_unique<TIndexedEntries>(*Anims);
        AnimationFiles = std::make_unique<TAnimationFiles>(
            *AnimEntries, [this](const std::string& name) { return FindOptionalDataFile(name); },
            FDir);
        LoadHues();
        FHeldFiles.Add(FLookup->GameFiles());
    } catch (...) {
        // The destructor does not run for an object whose constructor throws.
        Close();
        throw;
    }
}

// The first call reads the whole animation index to measure its reach; later calls reuse the
// result.
std::vector<std::string> TUOData::AnimationProblems() const {
    std::vector<std::string> problems;
    if (Anims)
        if (auto problem =
                ShortDataProblem(*Anims, FindOptionalDataFile("anim.mul").value_or("anim.mul")))
            problems.push_back(std::move(*problem));
    if (AnimationFiles)
        problems.insert(problems.end(), AnimationFiles->Problems().begin(),
                        AnimationFiles->Problems().end());
    return problems;
}

// Opening is the test. The stream closes on return and only the file's identity is kept.
void TUOData::Check(const std::string& name) {
    const TFileStream file(InDir(FDir, name), name);
    FHeldFiles.Add(file.Id());
}

// Returns false when the row names no container or the folder lacks it, leaving the caller to
// report the loose file as missing.
bool TUOData::HoldPacked(std::size_t row) {
    const char* packed = kGameFiles[row].Packed;
    if (!packed) return false;
    const auto name = FindOptionalDataFile(packed);
    if (!name) return false;
    FContainers.push_back(std::make_unique<TPackedFile>(InDir(FDir, *name), *name));
    FHeldFiles.Add(FContainers.back()->Id());
    // Marks each row naming this container: for "artLegacyMUL.uop" both the index and the data
    // row. The plain pointers stay valid when FContainers grows, since it holds the containers by
    // unique_ptr.
    for (std::size_t i = 0; i < std::size(kGameFiles); ++i)
        if (kGameFiles[i].Packed && std::strcmp(kGameFiles[i].Packed, packed) == 0)
            FStandIns[i] = FContainers.back().get();
    return true;
}

// Null means no container stands in for the role. A pointer returned here is owned by FContainers
// and ends with Close.
const TPackedFile* TUOData::PackedFor(TRole role) const {
    for (std::size_t i = 0; i < std::size(kGameFiles); ++i)
        if (kGameFiles[i].Role == role) return FStandIns[i];
    return nullptr;
}

TUOData::~TUOData() {
    Close();
}

// Users go before what they use: AnimationFiles was built on AnimEntries, and that on Anims. The
// borrowed pointers in FStandIns are cleared before their containers are released. Works on a
// half-built object too, where some of these are still null.
void TUOData::Close() {
    AnimationFiles.reset();
    AnimEntries.reset();
    Anims.reset();
    FStandIns.fill(nullptr);
    FContainers.clear();
    Hues.reset();
}

void TUOData::ReadConfig() {
    FLookup = std::make_unique<TGameFileLookup>(FDir);
    DataPath = FLookup->DataPath();
}

std::string TUOData::FindDataFile(const std::string& name) const {
    if (auto found = FindOptionalDataFile(name)) return *found;
    throw Error(msg::NotFound(name));
}

std::optional<std::string> TUOData::FindOptionalDataFile(const std::string& name) const {
    return FLookup->FindOptional(name);
}

// Leaves either a table in Hues or the reason in HuesProblem. A missing file is no error here,
// unlike those in kGameFiles.
void TUOData::LoadHues() {
    const auto name = FindOptionalDataFile(kHuesFile);
    if (!name) {
        HuesProblem = std::string(kHuesFile) + " not found.";
        return;
    }
    // A damaged or unreadable table costs the hues, not the viewer.
    try {
        Hues = std::make_unique<THueTable>(THueTable::Read(InDir(FDir, *name), *name));
    } catch (const Error& e) {
        HuesProblem = e.message();
        return;
    }
    // An empty or cut file (less than one group of eight hues) offers nothing to choose.
    if (Hues->Count() == 0) {
        // Dropped so that a Hues that is set has at least one hue.
        Hues.reset();
        HuesProblem = *name + " holds no hue.";
    }
}

} // namespace pelmora
