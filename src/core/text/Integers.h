#pragma once

#include <cstdint>
#include <string>

namespace pelmora {

// Decimal ("+7", "-0", "007") or hexadecimal ("$1F", "x1f", "0X1F", at most 8 digits, read as a
// 32-bit pattern) after spaces; anything else fails with "'%s' is not a valid integer value".
std::int32_t ParseInteger(const std::string& text);

std::string FormatInteger(std::int32_t value);

} // namespace pelmora
