#pragma once

#include <cstdint>
#include <string>

namespace pelmora {

// The animation files a game folder may hold. Anim is anim.mul, which every folder has; Anim2
// to Anim5 are the later index and data pairs (anim2.idx and anim2.mul and so on) whose entries
// have anim.mul's layout; Packed is the AnimationFrame containers. Unknown is no file at all
// (bodyconv.def's lines that move a body nowhere): nothing is ever drawn from it.
enum class TAnimFile : std::uint8_t { Anim, Anim2, Anim3, Anim4, Anim5, Packed, Unknown };

// The catalogue's name of a file: "" for anim.mul, "anim2" to "anim5", "uop"; "" for Unknown.
const char* AnimFileTag(TAnimFile file);

// The file a catalogue tag names, in any letter case. Any other text (empty, a note, a number)
// is anim.mul, as every fourth field meant before the field named a file. Never Unknown; never
// fails.
TAnimFile AnimFileOfTag(const std::string& tag);

// In the packed containers a body's block is 1000 entries: action a, facing step s is entry
// body * 1000 + a * 5 + s, so up to 200 actions.
inline constexpr std::int64_t kPackedBlock = 1000;

// The first entry of a body's block in the file's own numbering; -1 for Unknown. Each file
// sizes its blocks by body range (the number of actions differs: 22 for monsters, 13 for
// animals, 35 for people):
//   anim.mul, anim4, anim5: below 200 * 110, below 400 22000 + (b - 200) * 65, else
//                           35000 + (b - 400) * 175
//   anim2:                  below 200 * 110, else 22000 + (b - 200) * 65
//   anim3:                  below 300 * 65, below 400 33000 + (b - 300) * 110, else
//                           35000 + (b - 400) * 175
//   packed:                 b * 1000
std::int64_t BodyBlockIn(TAnimFile file, std::int32_t body);

// The entries of a body's block in that file: its actions times five (0 for Unknown).
std::int64_t BlockSizeIn(TAnimFile file, std::int32_t body);

} // namespace pelmora
