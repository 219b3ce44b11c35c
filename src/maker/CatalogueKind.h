#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pelmora {

// The catalogues the maker makes of a game folder: the people and what they wear (pelmora.dat,
// with the creatures laid out as people in its body group) and one per creature layout.
enum class TCatalogueKind : std::uint8_t { People, Monsters, Animals, Sea };

inline constexpr std::array<TCatalogueKind, 4> kCatalogueKinds = {
    TCatalogueKind::People, TCatalogueKind::Monsters, TCatalogueKind::Animals, TCatalogueKind::Sea};

// "people", "monsters", "animals", "sea".
const char* CatalogueKindName(TCatalogueKind kind);
// "pelmora.dat", "monsters.dat", "animals.dat", "sea.dat".
const char* CatalogueKindFile(TCatalogueKind kind);
// The kind a name of CatalogueKindName stands for; nothing for any other text.
std::optional<TCatalogueKind> CatalogueKindOfName(std::string_view name);

} // namespace pelmora
