#pragma once

#include "core/data/AnimFileKind.h"
#include "core/data/BodyConv.h"
#include "core/data/BodyLayout.h"
#include "core/data/DefFiles.h"
#include "core/data/EntrySource.h"
#include "core/data/IndexedEntries.h"
#include "core/data/PackedAnimEntries.h"
#include "core/data/Resource.h"
#include "core/packed/PackedFile.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// The animation files of a game folder beyond anim.mul, every one optional: anim2.idx and
// anim2.mul to anim5.idx and anim5.mul, bodyconv.def, mobtypes.txt, Equipconv.def, Body.def,
// AnimationFrame1.uop to
// AnimationFrame6.uop and AnimationSequence.uop. A folder without any of them has only
// anim.mul's animations, exactly as before these files existed.
class TAnimationFiles {
public:
    // Finds a game file by name, as the data set does: the name to open relative to the
    // folder, or nothing when the folder has no such file.
    using TFinder = std::function<std::optional<std::string>(const std::string&)>;

    // Opens what `find` turns up in `dir`; `anim` (anim.mul's entries, which must outlive this
    // object) answers for TAnimFile::Anim. Never fails: a file that cannot be opened or read
    // is left out, and Problems() says why ("Cannot open file <name>", "<name> is damaged
    // (...)", "<name> not found" for the missing half of an index and data pair); a data file
    // shorter than its index reaches is kept and told ("<name> is damaged: <size> bytes where its
    // index expects <reach>").
    TAnimationFiles(const TEntrySource& anim, const TFinder& find, const std::string& dir = {});
    ~TAnimationFiles();
    TAnimationFiles(const TAnimationFiles&) = delete;
    TAnimationFiles& operator=(const TAnimationFiles&) = delete;

    // The entries of a file, in its own numbering; nullptr when the folder lacks the file (or
    // for Unknown).
    const TEntrySource* Source(TAnimFile file) const;
    // The packed containers' entries; nullptr without AnimationFrame containers.
    const TPackedAnimEntries* Packed() const { return FPacked.get(); }
    // bodyconv.def's table; empty when the folder has none. The file is read at the first
    // call (safe from several threads), not when the files are opened; a file that cannot be
    // read then gives an empty table and adds its reason to Problems().
    const TBodyConv& BodyConv() const;
    // mobtypes.txt's types, which lay out each body's block; the defaults by range without it.
    const TBodyTypes& Types() const { return FTypes; }
    // Equipconv.def and Body.def; empty when the folder has none.
    const TEquipConv& EquipConv() const { return FEquipConv; }
    const TBodyDef& BodyDef() const { return FBodyDef; }
    // The index-and-data block `body` is drawn from (LocateBody over these files; reads
    // bodyconv.def at the first call). Never fails.
    TBodyBlock Locate(std::int32_t body) const;
    // The first call measures how far the later index files reach (see TResource::Reach).
    const std::vector<std::string>& Problems() const;

    // The files looked for, by name.
    static std::string IndexName(TAnimFile file); // "anim2.idx" ...
    static std::string DataName(TAnimFile file);  // "anim2.mul" ...
    static constexpr int kFrameFiles = 6;
    static std::string FrameFileName(int number); // "AnimationFrame1.uop" ... (1 to 6)
    static constexpr char kSequenceFile[] = "AnimationSequence.uop";

private:
    const TEntrySource& FAnim;
    struct TIndexed {
        std::unique_ptr<TResource> Resource;
        std::unique_ptr<TIndexedEntries> Entries;
    };
    TIndexed FIndexed[4]; // anim2 to anim5
    std::vector<std::unique_ptr<TPackedFile>> FFrames;
    std::unique_ptr<TPackedFile> FSequence;
    std::unique_ptr<TPackedAnimEntries> FPacked;
    std::string FBodyConvName;  // to open; empty: the folder has none
    std::string FBodyConvShown; // as messages name it
    mutable std::once_flag FBodyConvRead;
    mutable TBodyConv FBodyConv;
    TBodyTypes FTypes;
    TEquipConv FEquipConv;
    TBodyDef FBodyDef;
    mutable std::vector<std::string> FProblems;
    // A data file to hold against its index's reach, told at place `At` of the problems.
    struct TShortCheck {
        std::size_t At;
        const TResource* Resource;
        std::string Name;
    };
    std::vector<TShortCheck> FShortChecks;
    mutable std::once_flag FShortChecked;
};

} // namespace pelmora
