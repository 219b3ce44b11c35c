#pragma once

#include "core/base/MemoryStream.h"
#include "core/data/AnimationFiles.h"
#include "core/data/EntrySource.h"
#include "core/data/GameFileLookup.h"
#include "core/data/Resource.h"
#include "core/hues/HueTable.h"
#include "core/packed/PackedFile.h"
#include "core/text/TextLines.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// The start-up refusal outside a game folder.
inline const char* const kNotAGameFolder =
    "You must run the Pelmora from within your UO directory.";

// The game's hue table; optional.
inline const char* const kHuesFile = "hues.mul";

// A game folder holds a regular file uo.cfg (in any letter case); a folder of that name does
// not count.
bool IsGameFolder(const std::string& dir);

// The open set of the game's files. Only the animation files are read; the other files are
// opened once at the start, to see that they can be, and their identities held (HeldFiles), so
// that a game folder missing any of them is refused as a whole and no writer replaces them.
//
// Clients since 7.0.24 keep some of these files packed in containers (kGameFiles names each
// one's counterpart). A file whose own name is not found is stood in for by its counterpart,
// when that is found: the container is opened, its header checked, and held open in the file's
// place. For an index and its data file the one container stands in for both: when either
// name is missing and the container is there, the pair is held as the container (a stray file
// of the pair is then left alone); the MUL files are held only when both are found.
class TUOData {
public:
    // Opens the data set in `dir` (empty: the working directory), in the fixed order of
    // kGameFiles; a missing file's counterpart is looked up right after the file itself. Fails
    // with "<name> not found" for the first name found neither as itself nor as a counterpart,
    // "Cannot open file %s" or "Stream read error", or TPackedFile's messages for a container
    // whose header or block table is bad; whatever was opened before the failure is closed
    // again.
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
        // The packed container a current client has in its place, or nullptr when the file
        // is never packed. Both files of a pair name the same container.
        const char* Packed;
    };
    static constexpr std::size_t kGameFileCount = 12;
    // The twelve game files in the order they are looked up and opened; each index file comes
    // right before its data file.
    static const TGameFile kGameFiles[kGameFileCount];

    std::string DataPath;
    std::unique_ptr<TResource> Anims;
    // The animation entries as composition reads them.
    std::unique_ptr<TEntrySource> AnimEntries;
    // The later animation files (anim2 to anim5, bodyconv.def, the AnimationFrame containers),
    // each optional; anim.mul's entries are its default.
    std::unique_ptr<TAnimationFiles> AnimationFiles;
    // What is wrong with the animation files, to be told once: anim.mul shorter than anim.idx
    // reaches, then AnimationFiles' problems. Never fails.
    std::vector<std::string> AnimationProblems() const;
    // The container held in place of the file of `role` (of both files, for a pair), or
    // nullptr when the file is held as itself. Never fails.
    const TPackedFile* PackedFor(TRole role) const;

    // The game's hue table, when the folder has a readable hues.mul that holds a hue; without
    // one the program works as it does without hues, and HuesProblem says why there is none.
    std::unique_ptr<THueTable> Hues;
    std::string HuesProblem;

    // Sets DataPath from the last "CdRomDataPath=" line of uo.cfg.
    void ReadConfig();

    // How this data set finds the game's files (see TGameFileLookup); every tool finds them
    // through one.
    const TGameFileLookup& Lookup() const { return *FLookup; }
    // The name under which a game file is opened: the working folder's copy, else DataPath's;
    // either found whatever the letter case of its name.
    std::string FindDataFile(const std::string& name) const;
    // As FindDataFile, but nothing when neither folder has the file.
    std::optional<std::string> FindOptionalDataFile(const std::string& name) const;
    // The game folder the names FindDataFile gives are relative to.
    const std::string& Folder() const { return FDir; }

    void ReadEntry(TMemoryStream& buffer, const TResource& resource, std::int32_t index) const {
        pelmora::ReadEntry(buffer, resource, index);
    }

    // Every game file of the folder the program reads (TGameFileLookup::GameFiles, and what
    // this data set opened), by identity, and whatever Hold added: the writers are given them
    // so that no save or export ever replaces one, by any name or link.
    const TFileSet& HeldFiles() const { return FHeldFiles; }
    // Adds files read beside the data set (the catalogue and its colour files) to HeldFiles.
    void Hold(const TFileSet& files) { FHeldFiles.Add(files); }

private:
    void Close();
    void LoadHues();
    // Opens the file found as `name` to see that it can be read, and holds its identity.
    void Check(const std::string& name);
    // Opens and holds the counterpart of row `row` of kGameFiles in place of that row's file
    // (and its partner, for a pair). False when the file has no counterpart or it is not
    // found; fails as TPackedFile does.
    bool HoldPacked(std::size_t row);
    std::string FDir;
    std::unique_ptr<TGameFileLookup> FLookup;
    TFileSet FHeldFiles;
    std::vector<std::unique_ptr<TPackedFile>> FContainers;
    // Per row of kGameFiles, the container standing in for that file.
    std::array<const TPackedFile*, kGameFileCount> FStandIns{};
};

} // namespace pelmora
