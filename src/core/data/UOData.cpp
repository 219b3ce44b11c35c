#include "core/data/UOData.h"

#include "core/base/Error.h"
#include "core/base/LittleEndian.h"
#include "core/data/IndexedEntries.h"
#include "core/text/TextLines.h"

#include <cstring>

namespace pelmora {

const char* const TUOData::kGameFiles[12] = {
    "texidx.mul",  "texmaps.mul",  "artidx.mul", "art.mul",   "anim.idx", "anim.mul",
    "staidx0.mul", "statics0.mul", "multi.idx",  "multi.mul", "map0.mul", "radarcol.mul"};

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
        auto open = [&](std::unique_ptr<TResource>& field, const char* index, const char* data) {
            const std::string indexName = FindDataFile(index);
            const std::string dataName = FindDataFile(data);
            field = std::make_unique<TResource>(dataName, indexName, FDir);
        };
        open(Textures, "texidx.mul", "texmaps.mul");
        open(Art, "artidx.mul", "art.mul");
        open(Anims, "anim.idx", "anim.mul");
        AnimEntries = std::make_unique<TIndexedEntries>(*Anims);
        open(Statics, "staidx0.mul", "statics0.mul");
        open(Multis, "multi.idx", "multi.mul");
        const std::string mapName = FindDataFile("map0.mul");
        Map = std::make_unique<TFileStream>(InDir(FDir, mapName), mapName);
        const std::string radarName = FindDataFile("radarcol.mul");
        const auto radar = ReadWholeFile(InDir(FDir, radarName), radarName);
        RadarColorStream.SetSize(radar.size());
        if (!radar.empty()) std::memcpy(RadarColorStream.Data(), radar.data(), radar.size());
        RadarColorCount = static_cast<std::int32_t>(radar.size() / 2);
    } catch (...) {
        Close();
        throw;
    }
}

TUOData::~TUOData() {
    Close();
}

void TUOData::Close() {
    Textures.reset();
    Art.reset();
    AnimEntries.reset();
    Anims.reset();
    Statics.reset();
    Multis.reset();
    Map.reset();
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
    if (auto here = FindFileAnyCase(FDir, name)) return *here;
    // Joined with exactly one separator and nothing normalised: an empty DataPath names the
    // root folder, as an empty path names the root of the drive on the game's own system.
    const std::string dataDir = DataPath + "/";
    if (auto there = FindFileAnyCase(InDir(FDir, dataDir), name)) return dataDir + *there;
    throw Error(msg::NotFound(name));
}

} // namespace pelmora
