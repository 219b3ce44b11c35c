#pragma once

#include "core/text/Windows1252.h"

#include <string_view>

#include <QString>

namespace pelmora {

// The game's and the catalogue's names are Windows-1252 bytes: the core's one converter makes
// them UTF-8, so 0x80 shows as the euro sign, not as a control character.
inline QString GameText(std::string_view bytes) {
    return QString::fromStdString(Windows1252ToUtf8(bytes));
}

} // namespace pelmora
