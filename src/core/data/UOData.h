#pragma once

#include "core/base/MemoryStream.h"
#include "core/data/AnimationFiles.h"
#include "core/data/EntrySource.h"
#include "core/data/Resource.h"
#include "core/hues/HueTable.h"

#include <memory>
#include <optional>
#include <string>

namespace pelmora {

// The start-up refusal outside a game folder.
inline const char* const kNotAGameFolder =
    "You must run the Pelmora from within your UO directory.";

// The game's hue table; optional.
inline const char* const kHuesFile = "hues.mul";

// A game folder holds a regular file uo.cfg (in any letter case); a folder of that name does
// not count.
bool IsGameFolder(const std::string& dir);

// The open set of the game's files. Only Anims is read after opening; the other files are
// opened and held so that a game folder missing any of them is refused as a whole.
class TUOData {
public:
    // Opens the data set in `dir` (empty: the working directory), in the fixed order of
    // kGameFiles. Fails with "<name> not found", "Cannot open file %s" or "Stream read error";
    // whatever was opened before the failure is closed again.
    explicit TUOData(const std::string& dir = {});
    ~TUOData();
    TUOData(const TUOData&) = delete;
    TUOData& operator=(const TUOData&) = delete;

    // What a game file is to the data set. An index and its data file make one resource.
    enum class TRole {
        TexturesIndex,
        TexturesData,
        ArtIndex,
        ArtData,
        AnimIndex,
        AnimData,
        StaticsIndex,
        StaticsData,
        MultiIndex,
        MultiData,
        Map,
        RadarColors
    };
    struct TGameFile {
        const char* Name;
        TRole Role;
    };
    // The twelve game files in the order they are looked up and opened; each index file comes
    // right before its data file.
    static const TGameFile kGameFiles[12];

    std::string DataPath;
    std::unique_ptr<TResource> Textures;
    std::unique_ptr<TResource> Art;
    std::unique_ptr<TResource> Anims;
    // The animation entries as composition reads them.
    std::unique_ptr<TEntrySource> AnimEntries;
    // The later animation files (anim2 to anim5, bodyconv.def, the AnimationFrame containers),
    // each optional; anim.mul's entries are its default.
    std::unique_ptr<TAnimationFiles> AnimationFiles;
    std::unique_ptr<TResource> Statics;
    std::unique_ptr<TResource> Multis;
    std::unique_ptr<TFileStream> Map;
    TMemoryStream RadarColorStream;
    std::int32_t RadarColorCount = 0;

    // The game's hue table, when the folder has a readable hues.mul; without one the program
    // works as it does without hues, and HuesProblem says why there is none.
    std::unique_ptr<THueTable> Hues;
    std::string HuesProblem;

    std::uint16_t RadarColor(std::int32_t index) const;

    // Sets DataPath from the last "CdRomDataPath=" line of uo.cfg.
    void ReadConfig();

    // The name under which a game file is opened: the working folder's copy, else DataPath's;
    // either found whatever the letter case of its name.
    std::string FindDataFile(const std::string& name) const;
    // As FindDataFile, but nothing when neither folder has the file.
    std::optional<std::string> FindOptionalDataFile(const std::string& name) const;

    void ReadEntry(TMemoryStream& buffer, const TResource& resource, std::int32_t index) const {
        pelmora::ReadEntry(buffer, resource, index);
    }

private:
    void Close();
    void LoadHues();
    // The resource an index file's role fills; nullptr for any other role.
    std::unique_ptr<TResource>* ResourceOf(TRole indexRole);
    std::string FDir;
};

} // namespace pelmora
