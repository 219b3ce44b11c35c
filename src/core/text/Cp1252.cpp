/*
 * Decodes Windows-1252 in one pass: each byte becomes a code point, which is appended as UTF-8.
 * Only 0x80 to 0x9F goes through the table, since the other bytes already equal their Latin-1 code
 * points.
 */
#include "core/text/Cp1252.h"

#include <cstdint>

namespace pelmora {

namespace {
// 0x80 to 0x9F, where Windows-1252 differs from Latin-1; 0 marks the undefined ones.
constexpr std::uint16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Stops at three bytes because the largest code passed in is 0xFFFD. Byte 0x80 gives 0x20AC, which
// takes the last branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}
} // namespace

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Without the cast a signed char would turn 0x80 and above negative and miss the table.
        const auto b = static_cast<std::uint8_t>(c);
        std::uint32_t code = b;
        if (b >= 0x80 && b < 0xA0) code = kHigh[b - 0x80] ? kHigh[b - 0x80] : 0xFFFD;
        AppendUtf8(out, code);
    }
    return out;
}

} // namespace pelmora
