#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pelmora {

// The one failure type of the program. Its message is the user-visible text, exactly as the
// error box shows it before the full stop rule (see ErrorBoxText).
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
};

// The error box adds a full stop when the message's last byte sorts after '.', so a message
// ending in a letter gains one and one ending in '.' or ')' does not.
std::string ErrorBoxText(const std::string& message);

// The fixed message texts of the file and text layer.
namespace msg {
std::string CannotOpenFile(const std::string& name);
std::string CannotCreateFile(const std::string& name);
inline const char* const StreamReadError = "Stream read error";
inline const char* const StreamWriteError = "Stream write error";
inline const char* const OutOfMemory = "Out of memory while expanding memory stream";
std::string ListIndexOutOfBounds(std::int64_t index);
// A value of a file as a message quotes it: a text of more than 40 bytes is cut to its first
// 40 (backing off to the start of a UTF-8 sequence), followed by "...".
std::string Quoted(std::string_view text);
// Quotes the text as Quoted does.
std::string NotAValidInteger(const std::string& text);
inline const char* const DivisionByZero = "Division by zero";
std::string NotFound(const std::string& name);
} // namespace msg

} // namespace pelmora
