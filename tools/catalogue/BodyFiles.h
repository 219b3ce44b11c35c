#pragma once

#include "AnimBlocks.h"
#include "core/data/BodyConv.h"
#include "core/data/PackedAnimEntries.h"
#include "core/packed/PackedFile.h"

#include <memory>
#include <optional>
#include <vector>

namespace pelmora {

// Where the catalogue maker finds each body's animations in a game folder: the file that
// bodyconv.def moves it to (when that file has the body's data), else anim.mul (when it has
// data there), else the AnimationFrame containers (when they hold an action of the body).
class TBodyFiles {
public:
    explicit TBodyFiles(TAnimBlocks anim) : FAnim(std::move(anim)) {}
    TBodyFiles(TBodyFiles&&) = default;

    // anim2 to anim5's index.
    void AddIndexed(TAnimFile file, TAnimBlocks blocks);
    void SetBodyConv(TBodyConv conv) { FBodyConv = std::move(conv); }
    // The AnimationFrame containers, in the order they are searched.
    void SetPacked(std::vector<std::unique_ptr<TPackedFile>> frames);

    // Where `body` is drawn from, when it has data there: as a body (its first entry, the walk
    // facing the first direction; a packed body its action 0) or as worn equipment (any entry
    // of its block; a packed body any action). Never fails.
    enum class TNeed { FirstEntry, AnyEntry };
    std::optional<TBodyPlace> Locate(std::int32_t body, TNeed need) const;

private:
    TAnimBlocks FAnim;
    std::vector<std::pair<TAnimFile, TAnimBlocks>> FIndexed;
    TBodyConv FBodyConv;
    std::vector<std::unique_ptr<TPackedFile>> FFrames;
    std::unique_ptr<TPackedAnimEntries> FPacked;
};

} // namespace pelmora
