#include "core/base/Error.h"

namespace pelmora {

std::string ErrorBoxText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

namespace msg {
// A value quoted in a message is cut to its first bytes: a damaged file may hold a value of
// any length, and a message box or a terminal fed megabytes of it stalls. The cut backs off to
// the start of a UTF-8 sequence so the shown part stays readable.
constexpr std::size_t kQuotedBytes = 40;
std::string Quoted(std::string_view text) {
    if (text.size() <= kQuotedBytes) return std::string(text);
    std::size_t cut = kQuotedBytes;
    while (cut > kQuotedBytes - 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "...";
}
std::string CannotOpenFile(const std::string& name) {
    return "Cannot open file " + name;
}
std::string CannotCreateFile(const std::string& name) {
    return "Cannot create file " + name;
}
std::string ListIndexOutOfBounds(std::int64_t index) {
    return "List index out of bounds (" + std::to_string(index) + ")";
}
std::string NotAValidInteger(const std::string& text) {
    return "'" + Quoted(text) + "' is not a valid integer value";
}
std::string NotFound(const std::string& name) {
    return name + " not found";
}
} // namespace msg

} // namespace pelmora
