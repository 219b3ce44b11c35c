#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pelmora {

// Bob Jenkins' lookup3 "hashlittle2" (public domain): hashes `length` bytes with the two seeds
// `primary` and `secondary` and returns the two 32-bit results in them, as the original does
// with its *pc and *pb.
void HashLittle2(const void* data, std::size_t length, std::uint32_t& primary,
                 std::uint32_t& secondary);

// The name hash of a packed container's entry: hashlittle2 over the lower-case name with both
// seeds 0 (so every state word starts at 0xDEADBEEF + length), the secondary result in the
// high half and the primary in the low half.
std::uint64_t PackedNameHash(std::string_view name);

} // namespace pelmora
