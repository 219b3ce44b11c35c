#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// The game's names are single bytes in Windows-1252. Converts them to UTF-8; the five byte
// values that code page leaves undefined become U+FFFD.
std::string Cp1252ToUtf8(std::string_view text);

} // namespace pelmora
