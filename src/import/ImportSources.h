#pragma once

#include "catalogue/Catalogue.h"
#include "core/base/Files.h"
#include "import/Picture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// What to import: the files named, the sheet index given, the game's action number given.
struct TImportRequest {
    std::vector<std::string> Files;
    std::string Json;          // a sheet's index; empty: each PNG's own "<name>.json", if any
    std::optional<int> Action; // the game's action number: all frames go to that action
    // The game folder's catalogue, which maps the action of a sheet tile or of an exported
    // file's name (the catalogue's action index) to its entries through the action's Offset;
    // nullptr when there is none.
    const TCatalogue* Catalogue = nullptr;
    // Where given, every file the gathering reads (pictures, sheets, their indexes) is added,
    // so that no output of the same run replaces one of them.
    TFileSet* Read = nullptr;
    // What the pictures' figures are: each picture keeps only its figure's rectangle, and all
    // together at most kMaxKeptBytes.
    TImportLook Look{};
};

// The frames of one stored facing, and where in a body's block its entry goes: Offset + the
// body's first entry.
struct TFacingFrames {
    std::int64_t Offset = 0;
    std::string Name; // "action 3 facing 2" (the game's action), for messages
    std::vector<TImportFrame> Frames;
};

// Reads the request's pictures and sorts their frames into facings, in the order first met.
//
// - A sheet (a PNG with an index: Json, or its own name with ".json"; or Json alone, naming
//   its sheet in "image"): each tile goes to its action and direction, frames in "frame" order.
// - PNG and BMP frames: files named as an export names them, "<name>_a<A>_d<D>_<n>.png", go to
//   catalogue action A, direction D; files "<name>_<n>.png" (or "<name>-<n>", "<name><n>")
//   sharing a name make one facing, the first such name direction 0, the next 1 ..., frames
//   ordered by n (else as given).
// - An animated GIF or WebP is one facing, its direction from "_a<A>_d<D>" in its name as
//   above, else the next direction in the same count as the frame files'.
// Directions 5 to 7 are the mirrored facings the game draws from 3 to 1: they are skipped, each
// with a line in `notes`. Action gives the game's action number: the entries 5 * Action to
// 5 * Action + 4 of the block; without it, a name's or tile's action goes through the
// catalogue.
//
// Fails with an Error naming the file: unreadable, a figure no frame can hold, more kept than
// an import keeps, of an unknown kind, an action the catalogue
// lacks (or no catalogue and no Action), more than five facings without directions in their
// names, two sources of one facing.
std::vector<TFacingFrames> GatherFacings(const TImportRequest& request,
                                         std::vector<std::string>& notes);

} // namespace pelmora
