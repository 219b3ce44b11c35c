/*
 * Picks the file a body is drawn from by trying the sources in a fixed order and returning the
 * first that has the needed data, or nothing.
 */
#include "BodyFiles.h"

namespace pelmora {

namespace {
bool Has(const TAnimBlocks& blocks, std::int32_t body, TBodyFiles::TNeed need) {
    return need == TBodyFiles::TNeed::FirstEntry ? blocks.FirstEntryHasData(body)
                                                 : blocks.BlockHasData(body);
}
} // namespace

void TBodyFiles::AddIndexed(TAnimFile file, TAnimBlocks blocks) {
    FIndexed.emplace_back(file, std::move(blocks));
}

void TBodyFiles::SetPacked(std::vector<std::unique_ptr<TPackedFile>> frames) {
    FFrames = std::move(frames);
    std::vector<const TPackedFile*> files;
    for (const auto& file : FFrames)
        files.push_back(file.get());
    // The entries are built on plain pointers to the containers, which FFrames owns and has to
    // keep alive.
    FPacked = files.empty() ? nullptr : std::make_unique<TPackedAnimEntries>(files, nullptr);
}

std::optional<TBodyPlace> TBodyFiles::Locate(std::int32_t body, TNeed need) const {
    // A move to a file that was not added, or that lacks the data, falls through to the body's own
    // number in anim.mul.
    if (const auto moved = FBodyConv.Find(body))
        for (const auto& [file, blocks] : FIndexed)
            if (file == moved->File && Has(blocks, moved->Body, need)) return moved;
    if (Has(FAnim, body, need)) return TBodyPlace{TAnimFile::Anim, body};
    if (FPacked && body >= 0 && body < TPackedAnimEntries::kBodies) {
        const std::int32_t actions = need == TNeed::FirstEntry ? 1 : TPackedAnimEntries::kActions;
        for (std::int32_t action = 0; action < actions; ++action)
            if (FPacked->HasAction(body, action)) return TBodyPlace{TAnimFile::Packed, body};
    }
    return std::nullopt;
}

} // namespace pelmora
