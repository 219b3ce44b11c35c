#include "core/base/Error.h"

namespace pelmora {

std::string ErrorBoxText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

namespace msg {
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
    return "'" + text + "' is not a valid integer value";
}
std::string NotFound(const std::string& name) {
    return name + " not found";
}
} // namespace msg

} // namespace pelmora
