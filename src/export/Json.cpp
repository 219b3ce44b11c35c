#include "export/Json.h"

#include "core/text/Windows1252.h"

namespace pelmora {

namespace {
// A lone surrogate cannot be held in a UTF-8 string that nlohmann will write, so PathJson marks
// an escaped byte with a private character, which JsonText turns back into "\udcXX".
constexpr std::string_view kEscapeMark = "\xF4\x8F\xBF\xBE"; // U+10FFFE, a noncharacter

// The length of the valid UTF-8 sequence at `at`, or 0.
std::size_t Utf8Length(std::string_view s, std::size_t at) {
    const auto c = static_cast<unsigned char>(s[at]);
    if (c < 0x80) return 1;
    std::size_t length;
    std::uint32_t code;
    if (c >= 0xC2 && c <= 0xDF)
        length = 2, code = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF)
        length = 3, code = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4)
        length = 4, code = c & 0x07;
    else
        return 0;
    if (at + length > s.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(s[at + i]);
        if ((next & 0xC0) != 0x80) return 0;
        code = code << 6 | (next & 0x3F);
    }
    // Overlong forms, surrogates, beyond U+10FFFF, and the mark itself are no valid name text.
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF) || code == 0x10FFFE)
        return 0;
    return length;
}

const char* kHex = "0123456789abcdef";

std::string StringText(const std::string& value) {
    std::string text = TJson(value).dump();
    // Marked bytes: the mark and two hexadecimal digits, written as the surrogate's escape.
    for (std::size_t at = text.find(kEscapeMark); at != std::string::npos;
         at = text.find(kEscapeMark, at))
        text.replace(at, kEscapeMark.size(), "\\udc");
    return text;
}

void Inline(const TJson& value, std::string& out) {
    if (value.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [name, member] : value.items()) {
            out += first ? "" : ", ";
            first = false;
            out += StringText(name) + ": ";
            Inline(member, out);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            out += i == 0 ? "" : ", ";
            Inline(value[i], out);
        }
        out += ']';
    } else if (value.is_string()) {
        out += StringText(value.get<std::string>());
    } else {
        out += value.dump();
    }
}
} // namespace

TJson NameJson(std::string_view windows1252) {
    return Windows1252ToUtf8(windows1252);
}

TJson PathJson(std::string_view bytes) {
    std::string text;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = Utf8Length(bytes, at);
        if (length != 0) {
            text.append(bytes.substr(at, length));
            at += length;
            continue;
        }
        const auto c = static_cast<unsigned char>(bytes[at++]);
        text += kEscapeMark;
        text += kHex[c >> 4];
        text += kHex[c & 15];
    }
    return text;
}

std::string JsonValueText(const TJson& value) {
    std::string out;
    Inline(value, out);
    return out;
}

std::string JsonText(const TJson& document) {
    std::string out = "{";
    bool first = true;
    for (const auto& [name, value] : document.items()) {
        out += first ? "\n  " : ",\n  ";
        first = false;
        out += StringText(name) + ": ";
        const bool rows = value.is_array() && !value.empty() &&
                          std::any_of(value.begin(), value.end(),
                                      [](const TJson& item) { return item.is_object(); });
        if (!rows) {
            Inline(value, out);
            continue;
        }
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            out += i == 0 ? "\n    " : ",\n    ";
            Inline(value[i], out);
        }
        out += "\n  ]";
    }
    return out + "\n}\n";
}

} // namespace pelmora
