#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pelmora {

// Writing the AnimationFrame containers' form of an animation (layouts in
// core/data/PackedFrames.h and core/packed/PackedLayout.h): the importer's own output, never a
// game file changed in place.

// The five facings of one action, each an anim.mul-layout entry as EncodeFacing makes it (empty:
// the facing was not imported), as one action entry of an AnimationFrame container. With n the
// most frames any facing has, facing f's frame k gets the id f * n + k + 1; every frame carries
// its facing's palette, where colour 0x0000 (transparent in these containers) becomes 0x8000,
// the same black with the bit the colour conversion leaves aside. Ids no frame takes stay
// placeholders, but for the last (5n), which gets an empty frame so that the readers count n
// frames a facing. `group` goes in each record's group field. Fails with an Error naming
// `name` when a facing's entry is not a well-formed anim.mul entry, or when no facing has a
// frame.
std::vector<std::uint8_t> PackedActionOf(const std::array<std::vector<std::uint8_t>, 5>& facings,
                                         std::uint16_t group, const std::string& name);

// A container holding each (name, data) entry stored, its name hashed as the readers hash it,
// in blocks of 100 slots (the last block's spare slots empty). Never fails.
std::vector<std::uint8_t>
BuildPackedContainer(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries);

} // namespace pelmora
