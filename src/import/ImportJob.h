#pragma once

#include "compose/Trial.h"
#include "core/data/AnimFileKind.h"
#include "core/data/UOData.h"
#include "import/FacingEncoder.h"
#include "import/ImportSources.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// One import: frames into a body's block of an animation file, written as a patched copy.
struct TImportJob {
    std::string Game; // the game folder, only read
    std::string Out;  // the folder the copies and lines.txt go to (made when missing)
    std::int32_t Body = 0;
    TAnimFile File = TAnimFile::Anim;
    std::vector<std::string> Frames; // the files named (see GatherFacings)
    std::string Json;
    std::optional<int> Action;
    TImportLook Look;
    // The block's first entry in File's numbering when it is not the body's own (a catalogue
    // line's, as the window writes what it tries); nothing: the body's block.
    std::optional<std::int64_t> Base;
    // Whether the body's own block in anim2 to anim5 may be written where bodyconv.def already
    // sends another body to it (that body's animations then change).
    bool Replace = false;
};

// Told each line an import has to say (what it read, each facing's colours, what it wrote), as
// it goes: the tool prints them, a window would list them.
using TImportTell = std::function<void(const std::string& line)>;

struct TImportResult {
    std::vector<std::string> Written;  // the files made in Out, in order
    std::vector<std::int64_t> Entries; // the entry numbers written, in the file's numbering
    std::string Lines;                 // what lines.txt holds
    int ReductionError = 0;            // the largest of the facings'; 0: every colour exact
};

// The name of an index or data file of `file` in a game folder: "anim.idx" and "anim.mul" for
// anim.mul, "anim2.idx" ... for the later ones.
std::string AnimIndexName(TAnimFile file);
std::string AnimDataName(TAnimFile file);

// Runs the import: opens the game folder as the viewer does (TUOData) with its catalogue when it
// has one, gathers and encodes the facings, puts facing Offset at the first entry of Body's block
// in File (laid out by Body's mobtypes.txt type) + Offset, and writes Out/<index> and Out/<data>
// (WritePatchedPair) and Out/lines.txt: the lines to add to bodyconv.def (for anim2 to anim5) and
// pelmora.dat for the new animation. The game folder is never written: an Out that is the game
// folder or its data folder is refused. Fails with an Error: the game folder's, the sources' and
// the encoder's failures, an action beyond the body's block ("... the block of body N in anim.mul
// holds A actions"), a block of anim2 to anim5 that bodyconv.def gives another body, unless
// Replace ("the block of body N in anim2.mul is body M's through bodyconv.def already ...").
TImportResult RunImport(const TImportJob& job, const TImportTell& tell);

// Writes frames already encoded (EncodeTrial's, by offset within the block) as RunImport writes
// its own: job.Frames, Json, Action and Look are not read. Fails as RunImport does.
TImportResult WriteTried(const TImportJob& job, const TTriedEntries& entries);

// Frames to try in the view in place of a group's animation (TTrials): the facings
// GatherFacings makes of `request`, each encoded as RunImport encodes it, by offset within a
// block; each facing told as RunImport tells it ("-> entry" its offset). Fails as RunImport does
// for the sources and the encoder, or naming a facing past the 200 actions of the largest block.
TTriedEntries EncodeTrial(const TImportRequest& request, const TImportLook& look,
                          const TImportTell& tell);

// The empty blocks of `file` in the open game folder (each body's block laid out by its
// mobtypes.txt type), for the bodies whose blocks start within the file's index and hold no
// entry: "body N: entries F to L", or "bodies N to M: entries F to L" for free bodies in a row;
// then "body N on: entries from F, past the index's end" for the first body past it. Fails with
// "<index> not found" when the folder lacks the file.
std::vector<std::string> ListFreeBlocks(const TUOData& data, TAnimFile file);

} // namespace pelmora
