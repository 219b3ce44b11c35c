/*
 * Fills a demo folder, then reads it back through the catalogue maker, so the names it writes are
 * those a made catalogue holds. WriteDemoFolder must write the game files first, since the
 * catalogues are made from that same folder; the packed layout then gets the character file, the
 * other one the two creature catalogues.
 */
#include "DemoFolder.h"

#include "CatalogueCommand.h"
#include "core/base/Error.h"
#include "core/base/Files.h"
#include "core/text/Fields.h"
#include "core/text/Integers.h"
#include "demo/DemoCatalogue.h"

namespace pelmora {

TStrings GeneratedCharacterLines(const TCatalogue& catalogue) {
    TStrings lines;
    for (const demo::TWorn& worn : demo::SampleCharacter()) {
        const int body = demo::BodyOf(*worn.Animation);
        const TAnimationGroup* found = nullptr;
        const TAnimation* animation = nullptr;
        // The first match in catalogue order wins: once `found` is set, later animations of the
        // same body are passed over.
        for (const auto& group : catalogue.Groups)
            for (const auto& offered : group.Animations)
                if (!found && offered.Extra == body) found = &group, animation = &offered;
        if (!found)
            throw Error("The catalogue offers no animation of body " + std::to_string(body));
        lines.push_back(demo::WornLine(worn, found->Name, animation->Name));
    }
    return lines;
}

void WriteDemoFolder(const std::string& dir, TDemoLayout layout) {
    WriteDemoGame(dir, layout);
    TCatalogueSources sources;
    const TGameCatalogues made =
        MakeGameCatalogues(TGameFileLookup(dir, TGameFileLookup::TConfig::Optional), sources);
    if (layout == TDemoLayout::Packed) {
        WriteLines(InDir(dir, "demo.plm"), GeneratedCharacterLines(made[TCatalogueKind::People]));
        return;
    }
    // The people's catalogue is the demo's own; the creatures' are made as pelmora-catalogue
    // makes them.
    for (TCatalogueKind kind : {TCatalogueKind::Monsters, TCatalogueKind::Animals})
        WriteLines(InDir(dir, CatalogueKindFile(kind)), CatalogueLines(made[kind], sources, kind));
}

} // namespace pelmora
