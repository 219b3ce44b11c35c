#include "core/packed/Lookup3.h"

#include "core/text/Windows1252.h"

#include <string>

namespace pelmora {

namespace {

constexpr std::uint32_t Rot(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// The reversible mix applied after every 12 bytes but the last.
void Mix(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c) {
    a -= c, a ^= Rot(c, 4), c += b;
    b -= a, b ^= Rot(a, 6), a += c;
    c -= b, c ^= Rot(b, 8), b += a;
    a -= c, a ^= Rot(c, 16), c += b;
    b -= a, b ^= Rot(a, 19), a += c;
    c -= b, c ^= Rot(b, 4), b += a;
}

// The final avalanche of the last block into c (and b).
void Final(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c) {
    c ^= b, c -= Rot(b, 14);
    a ^= c, a -= Rot(c, 11);
    b ^= a, b -= Rot(a, 25);
    c ^= b, c -= Rot(b, 16);
    a ^= c, a -= Rot(c, 4);
    b ^= a, b -= Rot(a, 14);
    c ^= b, c -= Rot(b, 24);
}

// Bytes k[at .. at + 3] as a little-endian word, missing bytes counting as zero.
std::uint32_t Word(const std::uint8_t* k, std::size_t left) {
    std::uint32_t w = 0;
    for (std::size_t i = 0; i < 4 && i < left; ++i)
        w |= static_cast<std::uint32_t>(k[i]) << (8 * i);
    return w;
}

} // namespace

void HashLittle2(const void* data, std::size_t length, std::uint32_t& primary,
                 std::uint32_t& secondary) {
    const auto* k = static_cast<const std::uint8_t*>(data);
    std::uint32_t a = 0xDEADBEEFu + static_cast<std::uint32_t>(length) + primary;
    std::uint32_t b = a;
    std::uint32_t c = a + secondary;
    // Every full 12-byte block but the last is mixed in; the last (1 to 12 bytes, zero-padded)
    // goes through the final avalanche. No bytes at all skip it.
    while (length > 12) {
        a += Word(k, 4);
        b += Word(k + 4, 4);
        c += Word(k + 8, 4);
        Mix(a, b, c);
        k += 12;
        length -= 12;
    }
    if (length > 0) {
        a += Word(k, length);
        if (length > 4) b += Word(k + 4, length - 4);
        if (length > 8) c += Word(k + 8, length - 8);
        Final(a, b, c);
    }
    primary = c;
    secondary = b;
}

std::uint64_t PackedNameHash(std::string_view name) {
    const std::string lower = AsciiLower(name);
    std::uint32_t primary = 0, secondary = 0;
    HashLittle2(lower.data(), lower.size(), primary, secondary);
    return (std::uint64_t{secondary} << 32) | primary;
}

} // namespace pelmora
