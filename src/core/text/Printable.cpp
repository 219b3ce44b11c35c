/*
 * Copies a UTF-8 name byte by byte, putting one '?' in place of each control character.
 */
#include "core/text/Printable.h"

namespace pelmora {

std::string PrintableName(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x20 || byte == 0x7F) {
            out += '?';
        } else if (byte == 0xC2 && i + 1 < utf8.size() &&
                   static_cast<unsigned char>(utf8[i + 1]) < 0xA0 &&
                   static_cast<unsigned char>(utf8[i + 1]) >= 0x80) {
            // U+0080 to U+009F, two bytes in UTF-8.
            out += '?';
            // Steps over the second byte as well, so C2 85 gives a single '?' and no stray
            // continuation byte is left in the name.
            ++i;
        } else {
            out += utf8[i];
        }
    }
    return out;
}

} // namespace pelmora
