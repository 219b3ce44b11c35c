#pragma once

#include "core/data/BodyConv.h"
#include "core/data/BodyLayout.h"
#include "core/data/DefFiles.h"
#include "core/data/PackedAnimEntries.h"
#include "core/packed/PackedFile.h"
#include "maker/AnimBlocks.h"

#include <memory>
#include <optional>
#include <vector>

namespace pelmora {

// Where the catalogue maker finds each body's animations in a game folder, as the game does:
// the index-and-data block LocateBody names (bodyconv.def's file when the body's block starts
// inside that file's index, else anim.mul; laid out by the body's mobtypes.txt type), or the
// AnimationFrame containers. A body whose mobtypes.txt flags ask for the containers (0x10000) is
// drawn from them alone, as the game draws it; any other body from the index-and-data files,
// else from the containers.
class TBodyFiles {
public:
    explicit TBodyFiles(TAnimBlocks anim) : FAnim(std::move(anim)) {}
    TBodyFiles(TBodyFiles&&) = default;

    // anim2 to anim5's index.
    void AddIndexed(TAnimFile file, TAnimBlocks blocks);
    void SetBodyConv(TBodyConv conv) { FBodyConv = std::move(conv); }
    void SetTypes(TBodyTypes types) { FTypes = std::move(types); }
    const TBodyTypes& Types() const { return FTypes; }
    void SetBodyDef(TBodyDef table) { FBodyDef = std::move(table); }
    const TBodyDef& BodyDef() const { return FBodyDef; }
    // The AnimationFrame containers, in the order they are searched.
    void SetPacked(std::vector<std::unique_ptr<TPackedFile>> frames);

    // Where `body` is drawn from, when it has data there: as a body (its first entry, the walk
    // facing the first direction; a packed body its action 0) or as worn equipment (any entry
    // of its block; a packed body any action). A packed body's block is body * 1000 with up to
    // 200 actions. Never fails.
    enum class TNeed { FirstEntry, AnyEntry };
    std::optional<TBodyBlock> Locate(std::int32_t body, TNeed need) const;

private:
    const TAnimBlocks* Blocks(TAnimFile file) const;
    bool PackedHas(std::int32_t body, TNeed need) const;
    TAnimBlocks FAnim;
    std::vector<std::pair<TAnimFile, TAnimBlocks>> FIndexed;
    TBodyConv FBodyConv;
    TBodyTypes FTypes;
    TBodyDef FBodyDef;
    std::vector<std::unique_ptr<TPackedFile>> FFrames;
    std::unique_ptr<TPackedAnimEntries> FPacked;
};

} // namespace pelmora
