#include "demo/DemoTables.h"

#include "demo/Creatures.h"
#include "demo/DemoCatalogue.h"
#include "demo/LaterFiles.h"
#include "writers/TileDataWriter.h"

namespace pelmora::demo {

TTileData DemoTileData() {
    TTileData table;
    table.Layout = TTileDataLayout::Wide;
    for (const TDemoGroup& group : DemoGroups())
        for (const TDemoAnimation& animation : group.Animations)
            if (animation.Layer != 0)
                table.Items.push_back(
                    WearableTile(animation.Name, animation.Layer, BodyOf(animation)));
    // The mount item a rider of the llama sits on (the mount layer); its animation is the
    // llama's body.
    table.Items.push_back(WearableTile("llama", 25, kLlamaBody));
    return table;
}

std::vector<TMobTypeLine> DemoMobTypes() {
    std::vector<TMobTypeLine> lines;
    for (const TDemoGroup& group : DemoGroups())
        for (const TDemoAnimation& animation : group.Animations)
            if (animation.Layer == 0) lines.push_back({BodyOf(animation), TMobType::Human, 0});
    // Found only where the folder has the later animation files (the packed layout).
    lines.push_back({kConvertedBody, TMobType::Human, 0});
    lines.push_back({kPackedBody, TMobType::Human, 0});
    lines.push_back({kSlimeBody, TMobType::Monster, 0});
    lines.push_back({kLlamaBody, TMobType::Animal, 0});
    return lines;
}

} // namespace pelmora::demo
