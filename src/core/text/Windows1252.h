#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// The game's own names (tiledata and other tables) are single-byte text in Windows-1252.
// Decoding never fails: the five bytes that code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) become the control characters of the same number, as the system's own conversion does,
// so every byte string survives the round trip.
std::string Windows1252ToUtf8(std::string_view bytes);

// The reverse, for writers: a character the code page cannot hold, or a malformed UTF-8
// sequence, becomes '?'.
std::string Utf8ToWindows1252(std::string_view text);

} // namespace pelmora
