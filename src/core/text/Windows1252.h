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

// The small letter of a Windows-1252 byte: A-Z, the accented capitals 0xC0-0xDE (but 0xD7, the
// multiplication sign) and the four capitals among 0x80-0x9F (Š Œ Ž Ÿ); any other byte is itself.
char LowerWindows1252(char byte);

// The one case-insensitive comparison of the program, for Windows-1252 text (names from the
// game and the catalogue) and, since ASCII is a part of it, for file names and their endings.
bool SameIgnoringCase(std::string_view a, std::string_view b);
bool EndsWithIgnoringCase(std::string_view text, std::string_view tail);

// `text` with A-Z made small and every other byte kept: the game's own lower-casing (the packed
// containers' entry names are hashed so) and the form of the names the program knows (file
// tags, picture endings).
std::string AsciiLower(std::string_view text);

} // namespace pelmora
