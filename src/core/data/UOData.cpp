#include "core/data/UOData.h"

#include "core/base/Error.h"
#include "core/base/LittleEndian.h"
#include "core/data/IndexedEntries.h"
#include "core/text/TextLines.h"

#include <cstring>

namespace pelmora {

const TUOData::TGameFile TUOData::kGameFiles[12] = {{"texidx.mul", TRole::TexturesIndex},
                                                    {"texmaps.mul", TRole::TexturesData},
                                                    {"artidx.mul", TRole::ArtIndex},
                                                    {"art.mul", TRole::ArtData},
                                                    {"anim.idx", TRole::AnimIndex},
                                                    {"anim.mul", TRole::AnimData},
                                                    {"staidx0.mul", TRole::StaticsIndex},
                                                    {"statics0.mul", TRole::StaticsData},
                                                    {"multi.idx", TRole::MultiIndex},
                                                    {"multi.mul", TRole::MultiData},
                                                    {"map0.mul", TRole::Map},
                                                    {"radarcol.mul", TRole::RadarColors}};

namespace {
constexpr char kDataPathKey[] = "CdRomDataPath=";
constexpr std::size_t kDataPathKeyLength = 14;
} // namespace

bool IsGameFolder(const std::string& dir) {
    return FindFileAnyCase(dir, "uo.cfg").has_value();
}

TUOData::TUOData(const std::string& dir) : FDir(dir) {
    try {
        ReadConfig();
        for (std::size_t i = 0; i < std::size(kGameFiles); ++i) {
            const TGameFile& file = kGameFiles[i];
            const std::string name = FindDataFile(file.Name);
            if (std::unique_ptr<TResource>* resource = ResourceOf(file.Role)) {
                // The data file follows its index: both are found before either is opened.
                const std::string dataName = FindDataFile(kGameFiles[++i].Name);
                *resource = std::make_unique<TResource>(dataName, name, FDir);
            } else if (file.Role == TRole::Map) {
                Map = std::make_unique<TFileStream>(InDir(FDir, name), name);
            } else {
                const auto radar = ReadWholeFile(InDir(FDir, name), name);
                RadarColorStream.SetSize(radar.size());
                if (!radar.empty())
                    std::memcpy(RadarColorStream.Data(), radar.data(), radar.size());
                RadarColorCount = static_cast<std::int32_t>(radar.size() / 2);
            }
        }
        AnimEntries = std::make_unique<TIndexedEntries>(*Anims);
        AnimationFiles = std::make_unique<TAnimationFiles>(
            *AnimEntries, [this](const std::string& name) { return FindOptionalDataFile(name); },
            FDir);
        LoadHues();
    } catch (...) {
        Close();
        throw;
    }
}

std::unique_ptr<TResource>* TUOData::ResourceOf(TRole indexRole) {
    switch (indexRole) {
    case TRole::TexturesIndex:
        return &Textures;
    case TRole::ArtIndex:
        return &Art;
    case TRole::AnimIndex:
        return &Anims;
    case TRole::StaticsIndex:
        return &Statics;
    case TRole::MultiIndex:
        return &Multis;
    default:
        return nullptr;
    }
}

TUOData::~TUOData() {
    Close();
}

void TUOData::Close() {
    Textures.reset();
    Art.reset();
    AnimationFiles.reset();
    AnimEntries.reset();
    Anims.reset();
    Statics.reset();
    Multis.reset();
    Map.reset();
    Hues.reset();
    RadarColorStream.SetSize(0);
}

std::uint16_t TUOData::RadarColor(std::int32_t index) const {
    return le::U16(RadarColorStream.Data() + 2 * static_cast<std::size_t>(index));
}

void TUOData::ReadConfig() {
    const auto found = FindFileAnyCase(FDir, "uo.cfg");
    const TStrings lines = ReadLines(found.value_or("uo.cfg"), FDir);
    for (const auto& line : lines) {
        if (line.size() >= kDataPathKeyLength &&
            line.compare(0, kDataPathKeyLength, kDataPathKey) == 0)
            DataPath = line.substr(kDataPathKeyLength);
    }
}

std::string TUOData::FindDataFile(const std::string& name) const {
    if (auto found = FindOptionalDataFile(name)) return *found;
    throw Error(msg::NotFound(name));
}

std::optional<std::string> TUOData::FindOptionalDataFile(const std::string& name) const {
    if (auto here = FindFileAnyCase(FDir, name)) return *here;
    // Joined with exactly one separator and nothing normalised: an empty DataPath names the
    // root folder, as an empty path names the root of the drive on the game's own system.
    const std::string dataDir = DataPath + "/";
    if (auto there = FindFileAnyCase(InDir(FDir, dataDir), name)) return dataDir + *there;
    return std::nullopt;
}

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
    }
}

} // namespace pelmora
