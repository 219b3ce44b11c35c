/*
 * Decides which file and block a body's animation is taken from. The setters fill the tables
 * first; Locate then reads them, asking Blocks about the indexed files and PackedHas about the
 * containers, so a table set later changes the answers that follow.
 */
#include "maker/BodyFiles.h"

namespace pelmora {

void TBodyFiles::AddIndexed(TAnimFile file, TAnimBlocks blocks) {
    FIndexed.emplace_back(file, std::move(blocks));
}

void TBodyFiles::SetPacked(std::vector<std::unique_ptr<TPackedFile>> frames) {
    FFrames = std::move(frames);
    std::vector<const TPackedFile*> files;
    for (const auto& file : FFrames)
        files.push_back(file.get());
    // FFrames keeps ownership. The pointers address heap objects, so they stay valid when this
    // TBodyFiles is moved.
    FPacked = files.empty() ? nullptr : std::make_unique<TPackedAnimEntries>(files, nullptr);
}

// Null means the file was never added. The pointer leads into FIndexed, so a later AddIndexed may
// invalidate it.
const TAnimBlocks* TBodyFiles::Blocks(TAnimFile file) const {
    if (file == TAnimFile::Anim) return &FAnim;
    for (const auto& [indexed, blocks] : FIndexed)
        if (indexed == file) return &blocks;
    return nullptr;
}

bool TBodyFiles::PackedHas(std::int32_t body, TNeed need) const {
    if (!FPacked || body < 0 || body >= TPackedAnimEntries::kBodies) return false;
    const std::int32_t actions = need == TNeed::FirstEntry ? 1 : TPackedAnimEntries::kActions;
    for (std::int32_t action = 0; action < actions; ++action)
        if (FPacked->HasAction(body, action)) return true;
    return false;
}

std::optional<TBodyBlock> TBodyFiles::Locate(std::int32_t body, TNeed need) const {
    // Widening before multiplying avoids 32-bit overflow: body 400 starts at 400000, but body
    // 3000000 would not fit.
    const TBodyBlock packed{TAnimFile::Packed, body, FTypes.Layout(body),
                            std::int64_t{body} * kPackedBlock, TPackedAnimEntries::kActions};
    // The game draws a body flagged for the containers from them alone: where they lack it, it
    // draws nothing, whatever the index-and-data files hold at its number.
    if ((FTypes.Flags(body) & mobflag::kPreferPacked) != 0)
        return PackedHas(body, need) ? std::optional<TBodyBlock>(packed) : std::nullopt;
    const TBodyBlock block =
        LocateBody(body, FTypes, FBodyConv, [this](TAnimFile file) -> std::int64_t {
            const TAnimBlocks* blocks = Blocks(file);
            return blocks ? blocks->Count() : 0;
        });
    // A failed test here is not final: a body whose first entry is empty still gets its chance in
    // the containers.
    if (const TAnimBlocks* blocks = Blocks(block.File)) {
        const bool has = need == TNeed::FirstEntry
                             ? blocks->HasData(block.First)
                             : blocks->RangeHasData(block.First, LayoutBlockSize(block.Layout));
        if (has) return block;
    }
    if (PackedHas(body, need)) return packed;
    return std::nullopt;
}

} // namespace pelmora
