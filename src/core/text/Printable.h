#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// A name from the game's files as it may be shown on a terminal, in a list or a tool tip: every
// control character (bytes 0 to 31 and 127, and the C1 controls U+0080 to U+009F that
// Windows-1252's undefined bytes decode to) becomes '?'. Real tables carry BEL, CR and VT in
// their names; shown raw they ring, move the cursor or break a line. Other UTF-8 is left as it
// is. Never fails.
std::string PrintableName(std::string_view utf8);

} // namespace pelmora
