#pragma once

#include "core/base/Bitmap24.h"
#include "core/data/AnimFileKind.h"
#include "core/data/LayerColor.h"
#include "core/text/TextLines.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// One action: the entry drawn for a layer is BaseIndex + Offset + the direction step; a
// MountOffset of -1 means no mount, any other value (0 and other negatives too) names one.
struct TAnimationAction {
    std::string Name;
    std::int32_t Offset = 0;
    std::int32_t MountOffset = 0;
};

// One animation a group offers. Extra is the catalogue line's third number, kept but unused.
// File is the animation file its entries are read from, named by the line's fourth field
// ("anim2" to "anim5", "uop"); without one, anim.mul. BaseIndex is in that file's numbering.
struct TAnimation {
    std::string Name;
    std::int32_t BaseIndex = 0;
    std::int32_t Extra = 0;
    TAnimFile File = TAnimFile::Anim;
};

// The game's body number an animation shows: the line's third field, which the maker and the
// demo write as the body. A line with 0 there (catalogues written by hand before the field
// was used) names its body by its first entry alone: in anim.mul the body whose block starts
// there in the game's numbering, in the packed containers the entry over 1000; 0 when it is no
// block's first entry. Never fails.
std::int32_t AnimationBody(const TAnimation& animation);

// A group's offered tints (decimal TColor texts), shared by every group that names the same
// colour file, so a group costs the same few bytes whatever its list holds. Read like the
// list it holds; an assignment replaces the list, never changes a shared one.
class TColorList {
public:
    TColorList() = default;
    TColorList(TStrings colors) : FColors(std::make_shared<const TStrings>(std::move(colors))) {}
    TColorList(std::initializer_list<std::string> colors) : TColorList(TStrings(colors)) {}
    explicit TColorList(std::shared_ptr<const TStrings> colors) : FColors(std::move(colors)) {}

    const TStrings& Items() const { return FColors ? *FColors : Empty(); }
    operator const TStrings&() const { return Items(); }
    std::size_t size() const { return Items().size(); }
    bool empty() const { return Items().empty(); }
    const std::string& operator[](std::size_t i) const { return Items()[i]; }
    const std::string& at(std::size_t i) const { return Items().at(i); }
    TStrings::const_iterator begin() const { return Items().begin(); }
    TStrings::const_iterator end() const { return Items().end(); }
    // Whether two groups hold the very same list (not only equal ones).
    bool SharesWith(const TColorList& other) const { return FColors == other.FColors; }

    friend bool operator==(const TColorList& a, const TColorList& b) {
        return a.Items() == b.Items();
    }
    friend bool operator==(const TColorList& a, const TStrings& b) { return a.Items() == b; }

private:
    static const TStrings& Empty();
    std::shared_ptr<const TStrings> FColors;
};

struct TAnimationGroup {
    std::string Name;
    std::string ColorFile;
    std::vector<TAnimation> Animations;
    TLayerColor Color; // how the group's layer is coloured
    TColorList Colors; // offered tints
    // The tiledata layer the group's items are worn on (0: the body), from a third field of
    // exactly "layer=N"; none when the line has no such field.
    std::optional<int> Layer = std::nullopt;
};

struct TCatalogue {
    std::vector<TAnimationAction> Actions; // FActions
    std::vector<TAnimationGroup> Groups;   // FGroups
};

// The catalogue's file name, opened in the working directory (or the folder given).
inline const char* const CatalogueFileName = "pelmora.dat";

// Reads the lines of pelmora.dat into `catalogue` (expected empty). On a failing line the records
// appended before it stay, and so does the record that line appended, with the fields set
// before the failure.
void ParseCatalogue(const TStrings& lines, TCatalogue& catalogue);

// Reads pelmora.dat (or the catalogue `fileName`, in the same format) from `dir` (empty =
// working directory), then each group's colour list, found beside it.
void LoadCatalogue(TCatalogue& catalogue, const std::string& dir = {},
                   const std::string& fileName = CatalogueFileName);

// The files LoadCatalogue reads from `dir` for `catalogue` (the catalogue file and the colour
// files its groups name), by identity: files no writer of the program may replace. Never fails;
// a file that is not there is not in it.
TFileSet CatalogueFiles(const TCatalogue& catalogue, const std::string& dir = {},
                        const std::string& fileName = CatalogueFileName);

// The folder a catalogue file's colour files are read from: the one that holds it ("" for a
// bare name, the working directory).
std::string CatalogueFolder(const std::string& file);

// Reads the catalogue at the path `file` (shown as given in a failure) into `catalogue`, then
// each group's colour list from CatalogueFolder(file). Fails as LoadCatalogue does, a file that
// cannot be opened with "Cannot open file <file>".
void LoadCatalogueFile(TCatalogue& catalogue, const std::string& file);

// As CatalogueFiles, for a catalogue read with LoadCatalogueFile. Never fails.
TFileSet CatalogueFileSet(const TCatalogue& catalogue, const std::string& file);

} // namespace pelmora
