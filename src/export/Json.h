#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace pelmora {

// The JSON files the program writes (sheet descriptions, batch indexes) are built as
// nlohmann::ordered_json documents, members in the order they are set.
using TJson = nlohmann::ordered_json;

// A catalogue name (Windows-1252 bytes, as the game's tables have them) as a JSON string value:
// its UTF-8 form, so 0x80 is "€" and 0xE9 "é".
TJson NameJson(std::string_view windows1252);

// A file's path as a JSON string value: its bytes as UTF-8 where they are UTF-8 (as Linux names
// are). A byte that is not part of valid UTF-8 becomes the character U+DC00 + the byte (0xE9
// alone: U+DCE9), written "\udce9": the convention Python's file system decoding
// ("surrogateescape") uses, so such a reader gets the path's exact bytes back. No valid name
// holds those characters, so nothing else reads the same.
TJson PathJson(std::string_view bytes);

// The document in the layout every file of the program has: one member of the top object a
// line, indented two spaces; an array of objects one object a line, indented four; everything
// else on one line, ", " between items and ": " after names. Strings are escaped by nlohmann
// (quotes, backslashes, control characters), and a path's escaped bytes as PathJson says.
// Ends with a line break.
std::string JsonText(const TJson& document);

// A value as JsonText writes it inside a line: on one line, ", " between items and ": " after
// names. Never fails.
std::string JsonValueText(const TJson& value);

} // namespace pelmora
