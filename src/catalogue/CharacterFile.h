#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/Selection.h"

#include <cstddef>
#include <string>

namespace pelmora {

// A character file holds one line per group that shows an animation, in group order: the
// JoinFields form of the group's Name, the animation's Name and the group's tint in decimal;
// a hued group's line has a tint of 0 and a fourth field, the hue value in decimal (0x8000
// added for a partial hue).

TStrings CharacterLines(const TCatalogue& catalogue, const TSelection& selection);

// Writes the lines, CR LF each, with WriteLines: an existing file is replaced only once the new
// one is complete, so a failed save leaves it as it was, and a link is written through. Fails
// with "Cannot create file %s" (also for a file the user may not write and for one of `keep`,
// the game files) or "Stream write error".
void SaveCharacter(const std::string& fileName, const TCatalogue& catalogue,
                   const TSelection& selection, const TFileSet& keep = {});

// Resets every group (selection and Color), then applies the lines in order: a line selects the
// first animation whose group and animation names equal its first two fields and sets the
// group's tint from its third; a line that names no animation of the catalogue is passed over.
// Returns how many lines were passed over. All or nothing: on a failing line the selection and
// every group's Color stay exactly as they were, and the failure's message gains the line's
// place, " (<fileName>, line <n>)", or " (line <n>)" without a name.
std::size_t ApplyCharacterLines(const TStrings& lines, TCatalogue& catalogue, TSelection& selection,
                                const std::string& fileName = {});

// How a character file's lines met the catalogue: how many it holds, how many named nothing.
struct TCharacterLoad {
    std::size_t Lines = 0;
    std::size_t Unmatched = 0;
};

// Reads the file first ("Cannot open file %s" changes nothing), then ApplyCharacterLines with
// the file's name (without its folder).
TCharacterLoad LoadCharacter(const std::string& fileName, TCatalogue& catalogue,
                             TSelection& selection);

} // namespace pelmora
