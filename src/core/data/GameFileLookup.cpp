/*
 * Resolves game file names in two stages: the constructor settles once whether a second folder
 * applies and where it is, and each later lookup tries the game folder first, then that one.
 * FindOptional holds this rule; Find turns a miss into an error, and GameFiles applies it to the
 * whole name list. Results stay relative to the game folder, so they pass through Path before a
 * file is opened.
 */
#include "core/data/GameFileLookup.h"

#include "core/base/Error.h"
#include "core/data/AnimationFiles.h"
#include "core/data/BodyConv.h"
#include "core/data/UOData.h"
#include "core/text/TextLines.h"

namespace pelmora {

namespace {
constexpr char kDataPathKey[] = "CdRomDataPath=";
// The key's characters without the terminating zero, so the path starts right after the '='.
constexpr std::size_t kDataPathKeyLength = 14;
} // namespace

// The key must open the line in exactly this letter case; the rest is taken as it stands, blanks
// included.
std::optional<std::string> DataPathLine(const std::vector<std::string>& lines) {
    std::optional<std::string> path;
    for (const auto& line : lines)
        if (line.size() >= kDataPathKeyLength &&
            line.compare(0, kDataPathKeyLength, kDataPathKey) == 0)
            path = line.substr(kDataPathKeyLength);
    return path;
}

TGameFileLookup::TGameFileLookup(const std::string& dir, TConfig config) : FDir(dir) {
    const auto name = FindFileAnyCase(dir, kConfigFile);
    if (!name && config == TConfig::Optional) return;
    // When a required file is missing, the default name is kept so that the open below fails under
    // it.
    FConfigName = name.value_or(kConfigFile);
    const TFileStream file(InDir(dir, FConfigName), FConfigName);
    FDataPath = DataPathLine(ReadLines(file)).value_or("");
    FHasDataFolder = true;
}

std::optional<std::string> TGameFileLookup::FindOptional(const std::string& name) const {
    if (auto here = FindFileAnyCase(FDir, name)) return *here;
    if (!FHasDataFolder) return std::nullopt;
    // Joined with exactly one separator and nothing normalised: an empty DataPath names the
    // root folder, as an empty path names the root of the drive on the game's own system.
    const std::string dataDir = FDataPath + "/";
    // The data folder is put in front of the name found, so with a DataPath of "data" a file
    // "x.mul" comes back as "data/x.mul", ready for Path.
    if (auto there = FindFileAnyCase(InDir(FDir, dataDir), name)) return dataDir + *there;
    return std::nullopt;
}

std::string TGameFileLookup::Find(const std::string& name) const {
    if (auto found = FindOptional(name)) return *found;
    throw Error(msg::NotFound(name));
}

TFileBytes TGameFileLookup::ReadWholeBytes(const std::string& found) const {
    return ReadWholeFileBytes(Path(found), found);
}

std::vector<std::string> TGameFileLookup::GameFileNames() {
    std::vector<std::string> names{kTileDataFile,
                                   kMobTypesFile,
                                   kHuesFile,
                                   kBodyConvFile,
                                   kEquipConvFile,
                                   kBodyDefFile,
                                   TAnimationFiles::kSequenceFile};
    for (const TUOData::TGameFile& file : TUOData::kGameFiles) {
        names.emplace_back(file.Name);
        // Packed is null for a file that has no container to stand in for it.
        if (file.Packed) names.emplace_back(file.Packed);
    }
    for (TAnimFile file :
         {TAnimFile::Anim2, TAnimFile::Anim3, TAnimFile::Anim4, TAnimFile::Anim5}) {
        names.push_back(TAnimationFiles::IndexName(file));
        names.push_back(TAnimationFiles::DataName(file));
    }
    for (int number = 1; number <= TAnimationFiles::kFrameFiles; ++number)
        names.push_back(TAnimationFiles::FrameFileName(number));
    return names;
}

TFileSet TGameFileLookup::GameFiles() const {
    TFileSet files;
    if (!FConfigName.empty()) files.AddFile(Path(FConfigName));
    for (const std::string& name : GameFileNames())
        if (const auto found = FindOptional(name)) files.AddFile(Path(*found));
    return files;
}

} // namespace pelmora
