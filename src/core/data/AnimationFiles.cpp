/*
 * Opens whichever optional animation files a finder turns up and hands out their entries by file
 * kind, turning each Error it catches into a line of the problem list. The constructor opens the
 * containers and reads most tables, but puts off parsing bodyconv.def and measuring data files
 * against their indexes. Each of those two jobs runs behind its own once flag, from a const method
 * that writes mutable members. Body lookup joins the type table, the conversion table and the
 * entry counts of the opened files.
 */
#include "core/data/AnimationFiles.h"

#include "core/base/Error.h"
#include "core/base/Files.h"

namespace pelmora {

namespace {
// Relies on Anim2 to Anim5 being consecutive enumerators: Anim2 gives 0 and Anim5 gives 3, the
// ends of FIndexed.
int IndexedSlot(TAnimFile file) {
    return static_cast<int>(file) - static_cast<int>(TAnimFile::Anim2);
}
} // namespace

const std::vector<std::string>& TAnimationFiles::Problems() const {
    // Checks recorded at the same place come out in file order: if anim2 and anim4 are both short
    // at place 0, anim4's message goes in first and anim2's then lands ahead of it.
    std::call_once(FShortChecked, [this] {
        // From the last, so the places of the earlier ones still hold.
        for (auto check = FShortChecks.rbegin(); check != FShortChecks.rend(); ++check)
            if (auto problem = ShortDataProblem(*check->Resource, check->Name))
                FProblems.insert(FProblems.begin() + static_cast<std::ptrdiff_t>(check->At),
                                 std::move(*problem));
    });
    return FProblems;
}

std::string TAnimationFiles::IndexName(TAnimFile file) {
    return std::string(AnimFileTag(file)) + ".idx";
}

std::string TAnimationFiles::DataName(TAnimFile file) {
    return std::string(AnimFileTag(file)) + ".mul";
}

std::string TAnimationFiles::FrameFileName(int number) {
    return "AnimationFrame" + std::to_string(number) + ".uop";
}

TAnimationFiles::TAnimationFiles(const TEntrySource& anim, const TFinder& find,
                                 const std::string& dir)
    : FAnim(anim) {
    for (TAnimFile file :
         {TAnimFile::Anim2, TAnimFile::Anim3, TAnimFile::Anim4, TAnimFile::Anim5}) {
        const auto index = find(IndexName(file));
        const auto data = find(DataName(file));
        if (!index && !data) continue;
        if (!index || !data) {
            FProblems.push_back(msg::NotFound(index ? DataName(file) : IndexName(file)));
            continue;
        }
        try {
            TIndexed& slot = FIndexed[IndexedSlot(file)];
            slot.Resource = std::make_unique<TResource>(*data, *index, dir);
            slot.Entries = std::make_unique<TIndexedEntries>(*slot.Resource);
            // A short file still serves the entries it holds; the shortfall is told, in this
            // place among the problems, once they are asked for: measuring it reads the whole
            // index, which nothing that draws needs.
            FShortChecks.push_back({FProblems.size(), slot.Resource.get(), *data});
        } catch (const Error& e) {
            // The resource may already be set when building its entries throws, so both are
            // dropped and Source() gives null for this file. The short check is recorded last, so
            // none points at a dropped resource.
            FIndexed[IndexedSlot(file)] = {};
            FProblems.push_back(e.message());
        }
    }

    const auto openPacked = [&](const std::string& name) -> std::unique_ptr<TPackedFile> {
        const auto found = find(name);
        if (!found) return nullptr;
        try {
            return std::make_unique<TPackedFile>(InDir(dir, *found), *found);
        } catch (const Error& e) {
            FProblems.push_back(e.message());
            return nullptr;
        }
    };
    std::vector<const TPackedFile*> frames;
    for (int number = 1; number <= kFrameFiles; ++number)
        if (auto file = openPacked(FrameFileName(number))) {
            // Borrowed pointers, in number order with absent containers skipped; they stay valid
            // because the next line moves the owning pointer, not the file.
            frames.push_back(file.get());
            FFrames.push_back(std::move(file));
        }
    // Without a frame container the sequence file is not looked for, so damage to it goes untold.
    // FSequence may still be null when passed on.
    if (!frames.empty()) {
        FSequence = openPacked(kSequenceFile);
        FPacked = std::make_unique<TPackedAnimEntries>(std::move(frames), FSequence.get());
    }

    // Read when first asked for: nothing that draws from the catalogue needs it, and a long
    // file would otherwise cost every start and every batch worker its reading.
    if (const auto name = find(kBodyConvFile)) {
        FBodyConvName = InDir(dir, *name);
        FBodyConvShown = *name;
    }
    if (const auto name = find(kEquipConvFile)) {
        try {
            // If the read throws, the assignment never happens and the table stays empty.
            FEquipConv = TEquipConv::ReadFile(InDir(dir, *name), *name);
        } catch (const Error& e) {
            FProblems.push_back(e.message());
        }
    }
    if (const auto name = find(kBodyDefFile)) {
        try {
            FBodyDef = TBodyDef::ReadFile(InDir(dir, *name), *name);
        } catch (const Error& e) {
            FProblems.push_back(e.message());
        }
    }
    if (const auto name = find(kMobTypesFile)) {
        try {
            FTypes = TBodyTypes(ReadMobTypes(InDir(dir, *name), *name));
        } catch (const Error& e) {
            FProblems.push_back(e.message());
        }
    }
}

const TBodyConv& TAnimationFiles::BodyConv() const {
    // The Error is caught inside the once-call, so a failed read counts as done: it is told once
    // and not tried again.
    std::call_once(FBodyConvRead, [this] {
        if (FBodyConvShown.empty()) return;
        try {
            FBodyConv = TBodyConv::Read(FBodyConvName, FBodyConvShown);
        } catch (const Error& e) {
            FProblems.push_back(e.message());
        }
    });
    return FBodyConv;
}

TBodyBlock TAnimationFiles::Locate(std::int32_t body) const {
    // The count of 0 for a file without entries fails LocateBody's range test, so a body converted
    // to it falls back to anim.mul.
    return LocateBody(body, FTypes, BodyConv(), [this](TAnimFile file) -> std::int64_t {
        const TEntrySource* source = Source(file);
        return source ? source->Count() : 0;
    });
}

TAnimationFiles::~TAnimationFiles() = default;

const TEntrySource* TAnimationFiles::Source(TAnimFile file) const {
    switch (file) {
    case TAnimFile::Anim:
        return &FAnim;
    case TAnimFile::Anim2:
    case TAnimFile::Anim3:
    case TAnimFile::Anim4:
    case TAnimFile::Anim5:
        return FIndexed[IndexedSlot(file)].Entries.get();
    case TAnimFile::Packed:
        return FPacked.get();
    case TAnimFile::Unknown:
        break;
    }
    return nullptr;
}

} // namespace pelmora
