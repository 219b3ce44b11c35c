#pragma once

#include "core/base/Files.h"
#include "core/tables/MobTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// The game folder's settings file and the tables the catalogue maker reads.
inline const char* const kConfigFile = "uo.cfg";
inline const char* const kTileDataFile = "tiledata.mul";

// The data folder uo.cfg's lines name: the text after the last "CdRomDataPath=" line's key;
// nothing without such a line.
std::optional<std::string> DataPathLine(const std::vector<std::string>& lines);

// Where the game's files of a game folder are found, the one rule of every part of the
// program: first in the folder itself, then in the data folder that uo.cfg's last
// "CdRomDataPath=" line names (relative to the folder; a line with nothing after the key, or
// no such line, names the root folder), either whatever the letter case of the name. Names
// found are relative to the folder.
class TGameFileLookup {
public:
    // Whether the folder must have a uo.cfg: the data set refuses a folder without one; the
    // catalogue maker looks in the folder alone then.
    enum class TConfig { Required, Optional };

    // Reads the folder's uo.cfg (empty `dir`: the working folder). Fails with "Cannot open
    // file uo.cfg" (under the name the folder has it) when a required one cannot be opened, or
    // "Stream read error".
    explicit TGameFileLookup(const std::string& dir, TConfig config = TConfig::Required);

    const std::string& Dir() const { return FDir; }
    // As uo.cfg names it; empty also without uo.cfg (then no second folder is looked in).
    const std::string& DataPath() const { return FDataPath; }

    // The name under which `name` is opened, relative to the folder; nothing when neither
    // folder has it. Never fails.
    std::optional<std::string> FindOptional(const std::string& name) const;
    // As FindOptional, failing with "<name> not found".
    std::string Find(const std::string& name) const;
    // A found name as it is opened from the working folder.
    std::string Path(const std::string& found) const { return InDir(FDir, found); }
    // Reads a found file whole, shown by its found name, into a buffer not cleared first; fails
    // as ReadWholeFileBytes does.
    TFileBytes ReadWholeBytes(const std::string& found) const;

    // Every file of the game the program reads that this lookup finds (uo.cfg, the twelve
    // files and the containers standing in for them, the later animation files, the tables,
    // the hue table), by identity, whatever reaches it: what no writer of the program may
    // replace. A file that is not there cannot be replaced and is not in it. Never fails.
    TFileSet GameFiles() const;

    // The names GameFiles looks up besides uo.cfg, in no particular order.
    static std::vector<std::string> GameFileNames();

private:
    std::string FDir;
    std::string FConfigName; // uo.cfg as the folder has it; empty: none
    std::string FDataPath;
    bool FHasDataFolder = false;
};

} // namespace pelmora
