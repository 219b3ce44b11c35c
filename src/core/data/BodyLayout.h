#pragma once

#include "core/data/AnimFileKind.h"
#include "core/tables/MobTypes.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace pelmora {

class TBodyConv;

// How a body's block is laid out in the index-and-data animation files (anim.mul to
// anim5.mul). The layout is not a property of the file nor of the body's number alone: the
// game picks it from what mobtypes.txt says of the body being drawn.
//   High   22 actions, block at body * 110
//   Low    13 actions, block at 22000 + (body - 200) * 65
//   People 35 actions, block at 35000 + (body - 400) * 175
//   Sea    13 actions, block at body * 110
// Action a of a block starts at its first entry + a * 5, one entry per facing.
enum class TBodyLayout : std::uint8_t { High, Low, People, Sea };

// The mobtypes.txt flag bits the layouts and file choice depend on.
namespace mobflag {
inline constexpr std::uint32_t kAnimalExtended = 0x20; // an ANIMAL laid out as its other flags say
inline constexpr std::uint32_t kLowLayout = 0x40;
inline constexpr std::uint32_t kPeopleLayout = 0x400;
inline constexpr std::uint32_t kPreferPacked = 0x10000; // packed frames over index-and-data ones
} // namespace mobflag

// The last body the game's tables can name (mobtypes.txt, bodyconv.def, Body.def, the
// AnimationFrame containers all stop there).
inline constexpr std::int32_t kLastBody = 65535;

int LayoutActions(TBodyLayout layout);
// The first entry of the body's block; negative (no entry) for a body below the layout's range
// (People below 200, Low below 200).
std::int64_t LayoutBlock(TBodyLayout layout, std::int32_t body);
// The entries of a block: its actions times five.
std::int64_t LayoutBlockSize(TBodyLayout layout);

// The type a body has when mobtypes.txt does not list it: below 200 MONSTER, below 400 ANIMAL,
// else HUMAN.
TMobType DefaultMobType(std::int32_t body);
// MONSTER: flag 0x400 People, 0x40 Low, else High. SEA_MONSTER: Sea. ANIMAL: Low, unless flag
// 0x20, then as MONSTER. HUMAN and EQUIPMENT: People.
TBodyLayout LayoutOfType(TMobType type, std::uint32_t flags);

// mobtypes.txt's answers per body, with the defaults by range for bodies it does not list (a
// later line for a body replaces an earlier one). Never fails.
class TBodyTypes {
public:
    TBodyTypes() = default;
    explicit TBodyTypes(const std::vector<TMobTypeLine>& lines);

    bool Listed(std::int32_t body) const;
    TMobType Type(std::int32_t body) const;
    std::uint32_t Flags(std::int32_t body) const; // 0 for a body not listed
    TBodyLayout Layout(std::int32_t body) const { return LayoutOfType(Type(body), Flags(body)); }

private:
    struct TEntry {
        bool Listed = false;
        TMobType Type = TMobType::Monster;
        std::uint32_t Flags = 0;
    };
    std::vector<TEntry> FEntries; // by body, as far as the highest body listed
};

// Where a body's drawings lie in the index-and-data files: the file, the body's number there
// (the converted one for a converted body), its layout (always the drawn body's own) and the
// block's first entry and actions.
struct TBodyBlock {
    TAnimFile File = TAnimFile::Anim;
    std::int32_t Body = 0;
    TBodyLayout Layout = TBodyLayout::People;
    std::int64_t First = 0;
    int Actions = 0;
    bool operator==(const TBodyBlock&) const = default;
};

// The entries a file's index holds (0 for a file the folder lacks).
using TIndexCount = std::function<std::int64_t(TAnimFile)>;

// The block `body` is drawn from: bodyconv.def's file and number when the block that number has
// in that file (by the body's own layout) starts inside the file's index; anim.mul and the body
// itself otherwise. Never fails; First may lie outside anim.mul's index.
TBodyBlock LocateBody(std::int32_t body, const TBodyTypes& types, const TBodyConv& conv,
                      const TIndexCount& entries);

} // namespace pelmora
