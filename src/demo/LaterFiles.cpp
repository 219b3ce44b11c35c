/*
 * Writes the demo's first figure a second and third time, in the two places where later clients
 * look for bodies. One pass copies its entries to a block of anim2 and names that block in
 * bodyconv.def. The other gathers the entries by action, across the facings, and packs each
 * complete action into AnimationFrame1.uop.
 */
#include "demo/LaterFiles.h"

#include "core/base/Files.h"
#include "core/data/BodyLayout.h"
#include "core/data/EntryLayout.h"
#include "core/data/PackedAnimEntries.h"
#include "demo/DemoCatalogue.h"
#include "writers/PackedAnimWriter.h"
#include "writers/PackedWriter.h"

#include <array>

namespace pelmora::demo {

void WriteLaterAnimationFiles(const std::string& dir,
                              const std::map<int, TAnimEntryData>& animEntries) {
    const auto figure = static_cast<int>(entry::BodyBlock(kFirstDemoBody));
    // Null for an entry the figure lacks; otherwise a pointer into animEntries, so nothing is
    // copied here.
    const auto entryOf = [&](int offset) -> const TAnimEntryData* {
        const auto found = animEntries.find(figure + offset);
        return found == animEntries.end() ? nullptr : &found->second;
    };

    TIndexedFileBuilder anim2;
    // The converted body is a person (HUMAN in mobtypes.txt): its block in anim2 has the
    // people's layout, whatever number it has there.
    const auto anim2Block = static_cast<int>(LayoutBlock(TBodyLayout::People, kAnim2Body));
    const auto anim2Size = static_cast<int>(LayoutBlockSize(TBodyLayout::People));
    for (int offset = 0; offset < anim2Size; ++offset)
        if (const TAnimEntryData* data = entryOf(offset))
            anim2.SetEntry(anim2Block + offset, BuildAnimEntry(*data));
    anim2.Write(InDir(dir, "anim2.idx"), InDir(dir, "anim2.mul"));
    WriteLines(InDir(dir, "bodyconv.def"),
               {"# The demo's converted body: original, anim2, anim3, anim4, anim5",
                std::to_string(kConvertedBody) + " " + std::to_string(kAnim2Body) + " -1 -1 -1"});

    TPackedFileBuilder frames;
    for (int action = 0; action * entry::kFacings < 175; ++action) {
        std::array<TAnimEntryData, entry::kFacings> facings;
        bool whole = true;
        for (int step = 0; step < entry::kFacings && whole; ++step) {
            const TAnimEntryData* data = entryOf(action * entry::kFacings + step);
            if (data) facings[static_cast<std::size_t>(step)] = *data;
            // Facing 0 is stored before this comparison, so it matches itself and sets the frame
            // count that the other facings must have. A missing facing or a different count ends
            // the loop.
            whole = data && data->Frames.size() == facings[0].Frames.size();
        }
        // An incomplete action is left out entirely. The later ones keep their own numbers, which
        // decide both their names and, by odd or even, their compression.
        if (!whole) continue;
        frames.Add(PackedActionName(kPackedBody, action),
                   BuildPackedAction(PackedFramesOf(facings, true)),
                   action % 2 ? TPackedStore::ZlibBwt : TPackedStore::Zlib);
    }
    frames.Write(InDir(dir, "AnimationFrame1.uop"));
}

} // namespace pelmora::demo
