/*
 * Reads a 32-bit integer by skipping spaces, choosing the base from the prefix and then taking
 * digits to the end of the text. A character that is no digit of that base fails, trailing blanks
 * included.
 */
#include "core/text/Integers.h"

#include "core/base/Error.h"

namespace pelmora {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::int32_t ParseInteger(const std::string& text) {
    // Throws each time; the return type only lets callers write it as a return statement.
    const auto fail = [&]() -> std::int32_t { throw Error(msg::NotAValidInteger(text)); };
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    if (i == n) return fail();

    // Zero can mean "no prefix", since a prefix puts the first digit at index 1 or later.
    std::size_t hexStart = 0;
    if (text[i] == '$' || text[i] == 'x' || text[i] == 'X')
        hexStart = i + 1;
    else if (text[i] == '0' && i + 1 < n && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        hexStart = i + 2;
    if (hexStart != 0) {
        if (hexStart == n) return fail();
        std::uint32_t value = 0;
        int significant = 0;
        for (std::size_t k = hexStart; k < n; ++k) {
            const int d = HexDigit(text[k]);
            if (d < 0) return fail();
            // Leading zeros are not counted, so "$00000000FF" is 255, while a ninth significant
            // digit fails. "$FFFFFFFF" gives -1.
            if (significant > 0 || d != 0) ++significant;
            if (significant > 8) return fail();
            value = (value << 4) | static_cast<std::uint32_t>(d);
        }
        return static_cast<std::int32_t>(value);
    }

    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    if (i == n) return fail();
    std::int64_t value = 0;
    for (; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9') return fail();
        value = value * 10 + (text[i] - '0');
        // Lets 2147483648 through because "-2147483648" is valid; the positive one is refused
        // after the loop. Testing at each digit also keeps the 64-bit value from overflowing.
        if (value > 2147483648LL) return fail();
    }
    if (negative) value = -value;
    if (value > 2147483647LL) return fail();
    return static_cast<std::int32_t>(value);
}

std::string FormatInteger(std::int32_t value) {
    return std::to_string(value);
}

} // namespace pelmora
