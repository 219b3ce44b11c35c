#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// The file a command line names: "anim", "anim2" to "anim5" or "uop", in any letter case;
// nothing for any other text. Never fails.
std::optional<TAnimFile> AnimFileNamed(std::string_view name);

// In the packed containers a body's block is 1000 entries: action a, facing step s is entry
// body * 1000 + a * 5 + s, so up to 200 actions.
inline constexpr std::int64_t kPackedBlock = 1000;

} // namespace pelmora
