/*
 * Converts between Windows-1252 and UTF-8 and compares such text without regard to case. One table
 * serves both directions: decoding indexes it by byte, and encoding searches it for the code
 * point. Comparison folds one byte at a time, so it needs no copies and no locale.
 */
#include "core/text/Windows1252.h"

#include <cstdint>

namespace pelmora {

namespace {

// Code points of bytes 0x80 to 0x9F; the undefined ones keep their own number.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t CodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
    return byte;
}

// Three bytes are enough, as the largest code point that a byte decodes to here is 0x2122.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Codes 0x80 to 0x9F are not passed straight through but looked up. U+0081 is in the table and
// gives byte 0x81; U+0080 is not, and gives '?'.
char ByteOf(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c < 0x100)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

std::string Windows1252ToUtf8(std::string_view bytes) {
    // ASCII text is the same in both encodings, so it is returned as a plain copy.
    bool ascii = true;
    for (char b : bytes)
        ascii = ascii && static_cast<unsigned char>(b) < 0x80;
    if (ascii) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size());
    for (char b : bytes)
        AppendUtf8(out, CodePoint(static_cast<unsigned char>(b)));
    return out;
}

std::string Utf8ToWindows1252(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The number of continuation bytes the lead byte asks for; -1 marks a continuation byte
        // with no lead before it.
        const int extra = lead < 0x80    ? 0
                          : lead >= 0xF0 ? 3
                          : lead >= 0xE0 ? 2
                          : lead >= 0xC0 ? 1
                                         : -1;
        // Also catches a sequence cut off by the end of the text, before the loop below could read
        // past it.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out += '?';
            ++i;
            continue;
        }
        // The shifted mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
        // further bytes. For E2 82 AC that leaves 2, then 0x82, then 0x20AC, which is byte 0x80.
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (next & 0x3F);
        }
        if (!ok) {
            out += '?';
            // Only the lead is skipped, so the bytes after it are examined afresh: C3 41 gives '?'
            // and then 'A'.
            ++i;
            continue;
        }
        out += ByteOf(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

char LowerWindows1252(char byte) {
    const auto c = static_cast<unsigned char>(byte);
    // These capitals lie 0x20 below their small letters. 0xDF is outside the range and stays as it
    // is.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<char>(c + 0x20);
    if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<char>(c + 0x10);
    if (c == 0x9F) return static_cast<char>(0xFF);
    return byte;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Folding maps one byte to one byte, so texts of different length cannot match.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerWindows1252(a[i]) != LowerWindows1252(b[i])) return false;
    return true;
}

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view tail) {
    // The length test comes first because the subtraction would wrap round for a tail longer than
    // the text. An empty tail matches any text.
    return text.size() >= tail.size() &&
           SameIgnoringCase(text.substr(text.size() - tail.size()), tail);
}

} // namespace pelmora
