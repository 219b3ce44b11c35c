#pragma once

#include "BodyFiles.h"
#include "CatalogueText.h"
#include "catalogue/Catalogue.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace pelmora {

// Finds the game files of the folder `Dir` as the data set does: the folder itself, then the
// data folder that uo.cfg's last "CdRomDataPath=" line names (read once, here), either in any
// letter case. Names are relative to `Dir`. Fails as reading uo.cfg fails.
class TGameFileLookup {
public:
    explicit TGameFileLookup(const std::string& dir);
    // Fails with "<name> not found".
    std::string Find(const std::string& name) const;
    std::optional<std::string> FindOptional(const std::string& name) const;

    std::string Dir;

private:
    std::string FDataDir; // with its trailing separator; empty: no second folder
};

// The name under which a game file of `dir` is opened, relative to `dir`: found as the data
// set finds its files (the folder itself, then the data folder that uo.cfg's last
// "CdRomDataPath=" line names, either in any letter case). Fails with "<name> not found", or
// as reading uo.cfg fails.
std::string FindGameFile(const std::string& dir, const std::string& name);

// As FindGameFile, but nothing when the folder has no such file.
std::optional<std::string> FindOptionalGameFile(const std::string& dir, const std::string& name);

// Adds to `bodies` what the lookup's folder has of the later animation files (anim2.idx to
// anim5.idx, bodyconv.def, AnimationFrame1.uop to AnimationFrame6.uop), each optional; `found` gets
// their names. Fails as ReadWholeFile and TPackedFile do.
void AddLaterAnimationFiles(const TGameFileLookup& lookup, TBodyFiles& bodies,
                            std::vector<std::string>& found);

// Reads tiledata.mul, mobtypes.txt (when there is one), anim.idx and the later animation files
// of the game folder `dir` and makes its catalogue; `sources` gets the names found. Fails as
// FindGameFile, the table readers, ReadWholeFile and TPackedFile do.
TCatalogue MakeGameCatalogue(const std::string& dir, TCatalogueSources& sources);

// pelmora-catalogue [--game DIR] [-o FILE] [--force]: writes the catalogue of DIR (default the
// working folder) to FILE (default DIR/pelmora.dat) through a temporary file renamed over it.
// Returns 0 when written, 1 when the file exists without --force or making or writing it
// fails (a message on `err`), 2 for a usage error (one line on `err`); -h and --help print the
// usage, --version the version, on `out`, and return 0.
int RunCatalogueCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace pelmora
