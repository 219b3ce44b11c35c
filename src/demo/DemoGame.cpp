/*
 * Draws the demo's animations and writes them, with the tables that describe them, as a game
 * folder. DemoEntries renders the actions frame by frame into TEntries, which gathers the frames
 * under their entry numbers. WriteDemoGame passes these to the animation file builder and, in the
 * packed layout, once more to the later animation files. Both layouts share the steps up to the
 * hue table; then Packed returns early and Mul goes on to the catalogue texts.
 */
#include "demo/DemoGame.h"

#include "core/base/Files.h"
#include "core/data/UOData.h"
#include "demo/Creatures.h"
#include "demo/DemoCatalogue.h"
#include "demo/DemoHues.h"
#include "demo/DemoTables.h"
#include "demo/LaterFiles.h"
#include "demo/LayerImage.h"
#include "demo/Palette.h"
#include "writers/GameFiles.h"
#include "writers/HueWriter.h"
#include "writers/MobTypesWriter.h"
#include "writers/TileDataWriter.h"

#include <filesystem>
#include <map>

namespace pelmora {

namespace {

using namespace demo;

// Every animation entry of the demo, by entry number.
class TEntries {
public:
    const std::map<int, TAnimEntryData>& All() const { return FEntries; }
    // Appends one frame, creating the entry with its first. Frames keep the order of the calls, so
    // callers must add them in playing order. The anchor is counted from the image's own corner:
    // were it at 50 on the canvas and Left 30, it would be 20.
    void Add(int index, const TIndexImage& image) {
        TAnimEntryData& entry = FEntries[index];
        entry.Palette = DemoPalette();
        entry.Frames.push_back(
            FrameFromCanvas(image.Pixels, kCanvasAnchorX - image.Left, kCanvasAnchorY - image.Top));
    }
    void WriteTo(TIndexedFileBuilder& anims) const {
        for (const auto& [index, entry] : FEntries)
            anims.SetEntry(index, BuildAnimEntry(entry));
    }

private:
    std::map<int, TAnimEntryData> FEntries;
};

TEntries DemoEntries() {
    TEntries entries;
    const auto& groups = DemoGroups();
    for (const TDemoAction& action : DemoActions()) {
        // Frames run outside the directions, so each entry gets frame 0, then 1, and so on. A
        // scene does not depend on the facing and is made once per frame.
        for (int frame = 0; frame < FrameCount(action.Motion); ++frame) {
            const TScene scene = MakeScene(action.Motion, frame);
            for (int step = 0; step < kDirectionSteps; ++step) {
                const TSceneRenderer renderer(scene, step);
                // Each mount offset belongs to one action; if two shared it, the horse's entries
                // would collect the frames of both.
                if (action.MountOffset >= 0)
                    entries.Add(kMountBase + action.MountOffset + step, renderer.Mount());
                for (std::size_t g = 0; g < groups.size(); ++g)
                    for (const TDemoAnimation& anim : groups[g].Animations)
                        entries.Add(BaseIndex(anim) + action.Offset + step,
                                    g == 0 ? renderer.Body(anim.Art) : renderer.Layer(anim.Art));
            }
        }
    }
    DrawCreatures([&](int index, const TIndexImage& image) { entries.Add(index, image); });
    return entries;
}

} // namespace

void WriteDemoGame(const std::string& dir, TDemoLayout layout) {
    std::error_code ignored; // a folder that cannot be made shows as a file that cannot be created
    if (!dir.empty()) std::filesystem::create_directories(dir, ignored);
    // uo.cfg first: a folder that cannot be written fails before the art is drawn.
    WriteLines(InDir(dir, "uo.cfg"), {"; Pelmora demo game: all of its files lie in this folder."});
    const bool packed = layout == TDemoLayout::Packed;
    // Kept after the builder is filled, because the packed layout needs the entries again below.
    const TEntries entries = DemoEntries();
    TIndexedFileBuilder anims;
    entries.WriteTo(anims);
    WriteGameFiles(dir, anims, packed ? PackedGameFileNames() : std::vector<std::string>{});
    WriteTileData(InDir(dir, "tiledata.mul"), DemoTileData());
    WriteMobTypes(InDir(dir, "mobtypes.txt"), DemoMobTypes());
    WriteHueTable(InDir(dir, kHuesFile), DemoHues());
    if (packed) {
        // A current client's folder: newer bodies in the later animation files too.
        WriteLaterAnimationFiles(dir, entries.All());
        return;
    }
    WriteLines(InDir(dir, "pelmora.dat"), CatalogueLines());
    for (const TDemoColourFile& file : DemoColourFiles())
        WriteLines(InDir(dir, file.Name), ColourFileLines(file));
    WriteLines(InDir(dir, "demo.plm"), CharacterLines());
}

} // namespace pelmora
