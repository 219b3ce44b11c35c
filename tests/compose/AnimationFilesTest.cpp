/*
 * Stores one synthetic figure in several kinds of animation file and checks that it is drawn the
 * same from each. Figure makes the frames, TFiguresFolder writes them to a game folder and loads
 * it, FigureCatalogue points a catalogue at one of the files, and Render draws a view for Same to
 * compare. Pictures from anim.mul are the reference throughout. Other tests cover a folder without
 * the later files and catalogue lines with a note in the fourth field. Comparisons are paired with
 * checks that something was drawn, since two blank pictures also match.
 */
#include "catalogue/CharacterFile.h"
#include "compose/Animation.h"
#include "compose/Export.h"
#include "compose/View.h"
#include "core/data/BodyLayout.h"
#include "core/data/UOData.h"
#include "fixture/GameFolder.h"
#include "writers/PackedAnimWriter.h"
#include "writers/PackedWriter.h"

#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {

// Matches the three actions in the catalogues below; the folder stores figures for actions 0 to 2.
constexpr int kActions = 3;

// The figure of action a, facing step s: frames of different sizes and places per action and
// facing, palette indexes both greys (tinted) and colours.
std::array<TAnimEntryData, 5> Figure(int action) {
    std::array<TAnimEntryData, 5> facings;
    for (int s = 0; s < 5; ++s) {
        facings[static_cast<std::size_t>(s)].Palette = TestPalette();
        for (int k = 0; k < 3; ++k) {
            std::vector<std::vector<int>> rows;
            for (int y = 0; y < 4 + action + k; ++y) {
                std::vector<int> row;
                // Cells where x + y divides by 3 hold -1 instead of a palette index. For action 1,
                // facing 2, frame 0 there are 5 rows of 7 cells, and the cell at x 1, y 0 holds 5
                // + 40 = 45. The largest index at these sizes is 143, so % 200 matters only if the
                // figure grows.
                for (int x = 0; x < 5 + s; ++x)
                    row.push_back((x + y) % 3 == 0 ? -1 : (x * 5 + y * 3 + action * 40 + k) % 200);
                rows.push_back(row);
            }
            facings[static_cast<std::size_t>(s)].Frames.push_back(
                FrameFromIndexes(rows, 2 + s - k));
        }
    }
    return facings;
}

// Body 400 in anim.mul; the same figure as body 1000 through bodyconv.def in anim2.mul (as
// body 250) and as body 700 in AnimationFrame2.uop (the actions compressed both ways, every
// frame with a palette of its own), action 2 of body 700 drawn from its action 1 through
// AnimationSequence.uop.
struct TFiguresFolder {
    // Declared before Data, so the loaded data is destroyed first and the folder after it.
    TGameFolder Game;
    std::unique_ptr<TUOData> Data;

    TFiguresFolder() {
        TIndexedFileBuilder anim2;
        TPackedFileBuilder frames, sequence;
        for (int a = 0; a < kActions; ++a) {
            const auto figure = Figure(a);
            // Action 2 shows action 1's figure, as the sequence makes the packed body do.
            const auto shown = Figure(a == 2 ? 1 : a);
            for (int s = 0; s < 5; ++s) {
                const auto bytes = BuildAnimEntry(shown[static_cast<std::size_t>(s)]);
                // Five entries per action, one for each facing: action 2, facing 3 goes to 35000 +
                // 10 + 3 = 35013.
                Game.Anims.SetEntry(35000 + a * 5 + s, bytes);
                // Body 420 has to agree with the number in the bodyconv.def line below and with
                // the one in FigureCatalogue.
                anim2.SetEntry(static_cast<std::int32_t>(LayoutBlock(TBodyLayout::People, 420)) +
                                   a * 5 + s,
                               bytes);
            }
            // Action 2 is left out here because it gets a different figure after the loop. Actions
            // 0 and 1 each use another compression, so both are read back.
            if (a < 2)
                frames.Add(PackedActionName(700, a),
                           BuildPackedAction(PackedFramesOf(figure, true)),
                           a == 0 ? TPackedStore::Zlib : TPackedStore::ZlibBwt);
        }
        // What action 2 would draw without the sequence: action 0's figure.
        frames.Add(PackedActionName(700, 2), BuildPackedAction(PackedFramesOf(Figure(0))));
        // Sends action 2 to action 1. If this were ignored, the packed body would show action 0's
        // figure and differ from anim.mul, which holds action 1's figure there.
        sequence.Add("build/animationsequence/00000700.bin", BuildAnimSequence(700, {{2, 0, 1}}));
        AddBlockMount(Game.Anims, 3, 60);
        Game.Write();
        anim2.Write(Game.Dir() / "anim2.idx", Game.Dir() / "Anim2.mul");
        Game.Dir().WriteText("bodyconv.def",
                             "# body anim2 anim3 anim4 anim5\n1000\t420\t-1\t-1\t-1\n");
        frames.Write(Game.Dir() / "AnimationFrame2.uop");
        sequence.Write(Game.Dir() / "AnimationSequence.uop");
        // Loading comes last because the files written above have to be in place by then.
        Data = std::make_unique<TUOData>(Game.Path());
    }
};

// Takes a file tag: "" gives anim.mul, "anim2" the converted body and "uop" the packed one. The
// name, tint and actions are the same for each, so only the source of the frames differs.
TCatalogue FigureCatalogue(const std::string& file) {
    TCatalogue c;
    // The offsets 0, 5 and 10 match the a * 5 at which TFiguresFolder stores its actions.
    c.Actions = {{"walk", 0, -1}, {"run", 5, -1}, {"ride", 10, 0}};
    TAnimationGroup body;
    body.Name = "Body";
    const TAnimFile kind = AnimFileOfTag(file);
    // Packed bodies are numbered in blocks of their own size, while the others use the People
    // layout. The catalogue names body 420 directly, not body 1000.
    const std::int32_t block = static_cast<std::int32_t>(
        kind == TAnimFile::Packed
            ? 700 * kPackedBlock
            : LayoutBlock(TBodyLayout::People, kind == TAnimFile::Anim ? 400 : 420));
    body.Animations.push_back({"figure", block, 0, kind});
    body.Color = TLayerColor(0x3060C0);
    c.Groups.push_back(body);
    return c;
}

// Starts from a fresh selection each time, so one view cannot influence the next. The selection is
// a local that outlives the call using it.
TBitmap24 Render(const TFiguresFolder& f, const TCatalogue& catalogue, const TViewState& view) {
    const TSelection selection = StartSelection(catalogue);
    TBitmap24 picture(140, 140);
    RenderView(picture,
               TViewSource{*f.Data->AnimEntries, catalogue, selection, nullptr,
                           f.Data->AnimationFiles.get()},
               view);
    return picture;
}

// Walks over the size of `a` only, so both pictures must have the same size.
bool Same(const TBitmap24& a, const TBitmap24& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

} // namespace

TEST(AnimationFiles, ConvertedAndPackedBodiesDrawAsTheSameFigureFromAnimMul) {
    const TFiguresFolder f;
    ASSERT_TRUE(f.Data->AnimationFiles->Problems().empty());
    const TCatalogue fromAnim = FigureCatalogue("");
    for (const char* file : {"anim2", "uop"}) {
        const TCatalogue other = FigureCatalogue(file);
        int drawn = 0;
        // All eight directions are asked for, though the files store only five facings.
        for (int action = 0; action < kActions; ++action)
            for (int direction = 0; direction < 8; ++direction)
                for (int frame = 0; frame < 3; ++frame) {
                    const TViewState view{action, direction, 0, 0x102030, frame};
                    const TBitmap24 expected = Render(f, fromAnim, view);
                    EXPECT_TRUE(Same(Render(f, other, view), expected))
                        << file << " action " << action << " direction " << direction << " frame "
                        << frame;
                    TBitmap24 background(140, 140);
                    background.Fill(view.Background);
                    // Adds 1 when the reference differs from a plain background. The total must
                    // reach 3 * 8 * 3 = 72, so equal but empty pictures cannot pass.
                    drawn += !Same(expected, background);
                }
        EXPECT_EQ(drawn, kActions * 8 * 3) << "every view draws the figure";
        const TSelection selection = StartSelection(other);
        EXPECT_EQ(ActionFrameCount(TViewSource{*f.Data->AnimEntries, other, selection, nullptr,
                                               f.Data->AnimationFiles.get()},
                                   1, 3),
                  3)
            << file;
        EXPECT_EQ(ExportFrameCount(*f.Data->AnimEntries, other, f.Data->AnimationFiles.get()), 3)
            << file;
    }
}

TEST(AnimationFiles, WithoutTheLaterFilesTheirAnimationsDrawNothing) {
    TGameFolder game;
    AddBlockMount(game.Anims, 3, 60);
    game.Write();
    const TUOData data(game.Path());
    // The object exists even when none of the later files do; it then reports no problems and
    // returns a null source for them.
    ASSERT_TRUE(data.AnimationFiles);
    EXPECT_TRUE(data.AnimationFiles->Problems().empty());
    for (TAnimFile file : {TAnimFile::Anim2, TAnimFile::Anim5, TAnimFile::Packed})
        EXPECT_EQ(data.AnimationFiles->Source(file), nullptr);

    const TCatalogue catalogue = FigureCatalogue("uop");
    const TSelection selection = StartSelection(catalogue);
    TBitmap24 withFiles(128, 128), without(128, 128), background(128, 128);
    const TViewState view{0, 1, 0, 0x102030, 0};
    RenderView(
        withFiles,
        TViewSource{*data.AnimEntries, catalogue, selection, nullptr, data.AnimationFiles.get()},
        view);
    // Here the view gets no animation files at all, which must look the same as having them
    // without a source.
    RenderView(without, TViewSource{*data.AnimEntries, catalogue, selection}, view);
    background.Fill(0x102030);
    EXPECT_TRUE(Same(withFiles, background));
    EXPECT_TRUE(Same(without, background));
    // With no frames to be found the count is 0, not an error.
    EXPECT_EQ(ExportFrameCount(*data.AnimEntries, catalogue, data.AnimationFiles.get()), 0);
}

// Catalogues in use carry notes after the third field of an animation line: those layers are
// drawn from anim.mul, in every animated frame and when a character file names them, exactly
// as a line without the field draws them.
TEST(AnimationFiles, ANoteInTheFourthFieldDrawsTheLayerFromAnimMul) {
    const TFiguresFolder f;
    // Builds the same two-layer catalogue with or without a fourth field, so any difference in the
    // pictures comes from that field.
    const auto catalogueOf = [](const std::string& fourth) {
        TCatalogue c;
        ParseCatalogue({"+", "walk,0,-1", "run,5,-1", "ride,10,0", "+", "; Body, \"\"",
                        "Man,35000,400" + fourth, "; Robe, \"\"", "Robe,35000,469" + fourth},
                       c);
        return c;
    };
    const TCatalogue plain = catalogueOf("");
    // Plain words, a quoted text, a near miss of a real tag, capitals and a number: each must
    // count as a note and not as a file.
    for (const char* fourth : {",more", ",\"shirt and sleeves\"", ",anim9", ",ANIM", ",7"}) {
        SCOPED_TRACE(fourth);
        TCatalogue noted = catalogueOf(fourth);
        TSelection selection = StartSelection(noted);
        // The robe is worn only through the character file.
        ApplyCharacterLines({"Robe,Robe,255"}, noted, selection);
        // A copy for each round, as the call below gets a catalogue it may change, and `plain` has
        // to stay as parsed.
        TCatalogue expectedCatalogue = plain;
        TSelection expectedSelection = StartSelection(expectedCatalogue);
        ApplyCharacterLines({"Robe,Robe,255"}, expectedCatalogue, expectedSelection);
        // Group 1 is the robe. If its first item were not selected, the frames would match without
        // testing the robe.
        ASSERT_EQ(selection[1].ItemIndex, 0);
        const TAnimationLook look{1, 140, 140, 0x102030};
        for (int action = 0; action < kActions; ++action) {
            const TAnimationFrames frames =
                ComposeAnimation(TViewSource{*f.Data->AnimEntries, noted, selection, nullptr,
                                             f.Data->AnimationFiles.get()},
                                 action, 3, look);
            const TAnimationFrames expected = ComposeAnimation(
                TViewSource{*f.Data->AnimEntries, expectedCatalogue, expectedSelection, nullptr,
                            f.Data->AnimationFiles.get()},
                action, 3, look);
            ASSERT_EQ(frames.Count(), 3u) << "action " << action;
            ASSERT_EQ(expected.Count(), 3u);
            // Makes sure that the reference shows a figure before the frames are compared with it.
            ASSERT_FALSE(FigureBounds(expected).Empty());
            for (std::size_t n = 0; n < frames.Count(); ++n) {
                EXPECT_TRUE(Same(frames.Pixels[n], expected.Pixels[n]))
                    << "action " << action << " frame " << n;
                // Coverage is compared as well, because a difference there need not show in the
                // pixels.
                EXPECT_TRUE(frames.Coverage[n].Bytes() == expected.Coverage[n].Bytes());
            }
        }
    }
}
