/*
 * Drives the window's animated export with scripted dialog answers and checks the files it writes.
 * A test queues a choice in the fake dialogs, calls the menu handler and then reads the recorded
 * errors, the status bar and the decoded files. ViewAt supplies the expected pictures by rendering
 * from the window's combo boxes directly, without going through the export. One test runs the
 * command-line renderer with equivalent options and compares bytes; others cancel in the middle of
 * a batch, trim the picture or make the export fail.
 */
#include "Command.h"
#include "ViewerFixture.h"
#include "compose/Animation.h"
#include "fixture/AnimationFile.h"
#include "fixture/PngFile.h"

#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {
// The dialog's list, in its order.
enum class TFormat { Gif, WebP, PngFrames, Sheet };
using TWhat = TAnimatedExportChoice::TWhat;

// The format serves as an index into the list the dialog offers, so TFormat must keep that list's
// order; at throws if the list is shorter. Fields not set here keep their defaults until a test
// changes them.
TAnimatedExportChoice Choice(TFormat format, TWhat what, const std::string& target) {
    TAnimatedExportChoice choice;
    const TExportChoice listed = AnimatedExportChoices().at(static_cast<std::size_t>(format));
    choice.Format = listed.Format;
    choice.Draws = listed.Draws;
    choice.What = what;
    choice.Target = QString::fromStdString(target);
    return choice;
}

// Directory iteration has no fixed order, so the names are sorted before they are compared. Any
// entry counts, so a leftover temporary would show up too.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The view the window would show for the frame counter, at the export's size.
TBitmap24 ViewAt(TViewerFixture& f, int action, int direction, std::int32_t frame,
                 TCoverage* coverage = nullptr) {
    // Items, colours, scale and background are read from the window; action, direction and frame
    // come from the caller, so a test can ask for views that the window is not showing.
    TMainForm& form = *f.Form;
    TSelection selection(form.ItemCombos.size());
    for (std::size_t g = 0; g < selection.size(); ++g) {
        selection[g].ItemIndex = form.ItemCombos[g]->currentIndex();
        selection[g].ColorIndex = form.ColorCombos[g]->currentIndex();
    }
    // Opened afresh from the folder, so the expected picture does not depend on data the window
    // has already loaded.
    TUOData data(f.Game.Path());
    TViewState view;
    view.Action = action;
    view.Direction = direction;
    view.Scale = form.cmbScale->currentIndex();
    view.Background = form.Background();
    view.Frame = frame;
    // The canvas is 128 pixels a side before scaling, so a factor of 2 gives the 256 that the
    // tests below loop over.
    const int size = 128 * ScaleFactor(view.Scale);
    TBitmap24 picture(size, size);
    RenderView(picture, coverage, TViewSource{*data.AnimEntries, form.Catalogue(), selection},
               view);
    return picture;
}
} // namespace

TEST(AnimatedExport, TheMenuItemFollowsTheBmpExport) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    ASSERT_NE(form.miFileExportAnimated, nullptr);
    EXPECT_EQ(form.miFileExportAnimated->text(), "Export Animated &Picture...");
    const QList<QAction*> items = form.menuBar()->actions().front()->menu()->actions();
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items.indexOf(form.miFileExportAnimated), items.indexOf(form.miFileExport) + 1);
    EXPECT_TRUE(form.miFileExportAnimated->isEnabled());

    TViewerFixture broken;
    // This text cannot be read as a catalogue, which leaves the window with nothing to export.
    broken.Game.Dir().WriteText("pelmora.dat", "+\r\nnot a catalogue\r\n\"");
    TMainForm& failed = broken.Open();
    EXPECT_FALSE(failed.miFileExportAnimated->isEnabled());
    // Called directly, past the disabled menu item: the handler itself must return before it asks
    // for a choice.
    failed.miFileExportAnimatedClick();
    EXPECT_TRUE(broken.Dialogs.AnimatedRequests.empty());
}

// The shown action as GIF and WebP: frame by frame the view at the canvas's size, the delay
// asked for, looping for ever, transparent exactly where nothing was drawn.
TEST(AnimatedExport, GifAndWebPOfTheShownViewAreItsFrames) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    TViewerFixture::Pick(form.cmbAction,
                         1); // Ride along: the mount (2 frames) under the body (5 frames)
    TViewerFixture::Pick(form.cmbDirection, 6);
    // Queued before the click, which takes its answer from here.
    f.Dialogs.ColorAnswers = {PaletteColor(33)};
    form.btnBackgroundClick();
    for (TFormat format : {TFormat::Gif, TFormat::WebP}) {
        const std::string name = format == TFormat::Gif ? "ride.gif" : "ride.webp";
        TAnimatedExportChoice choice = Choice(format, TWhat::Shown, f.Game.Dir() / name);
        choice.DelayMs = 80;
        choice.Transparent = true;
        f.Dialogs.AnimatedAnswers = {choice};
        form.miFileExportAnimatedClick();
        ASSERT_TRUE(f.Dialogs.Errors.empty()) << f.Dialogs.Errors[0].Text.toStdString();
        EXPECT_EQ(form.StatusBar1->currentMessage(),
                  QString::fromStdString("Wrote " + name + " in " + f.Game.Path()));
        const TDecodedAnimation a = format == TFormat::Gif ? DecodeGif(f.Game.Dir() / name)
                                                           : DecodeWebP(f.Game.Dir() / name);
        // In both formats a loop count of 0 means repeating without end.
        EXPECT_EQ(a.Loops, 0);
        // The body's five frames set the length, not the mount's two. Asserted, like the width,
        // because the loops below index by these sizes.
        ASSERT_EQ(a.Frames.size(), 5u);
        ASSERT_EQ(a.Width, 256);
        for (std::size_t n = 0; n < 5; ++n) {
            EXPECT_EQ(a.Frames[n].DelayMs, 80);
            TCoverage coverage;
            const TBitmap24 view = ViewAt(f, 1, 6, static_cast<std::int32_t>(n), &coverage);
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x) {
                    // Alpha is either full or none. Colours are compared where something was
                    // drawn; a transparent pixel's colour does not matter.
                    ASSERT_EQ(a.Alpha(n, x, y), coverage.Drawn(x, y) ? 255 : 0) << n;
                    if (coverage.Drawn(x, y)) ASSERT_EQ(a.Pixel(n, x, y), view.Pixel(x, y)) << n;
                }
        }
    }
    // The dialog opened first on its defaults, then on the last choice.
    ASSERT_EQ(f.Dialogs.AnimatedRequests.size(), 2u);
    EXPECT_EQ(f.Dialogs.AnimatedRequests[0].DelayMs, 150);
    EXPECT_FALSE(f.Dialogs.AnimatedRequests[0].Transparent);
    EXPECT_TRUE(f.Dialogs.AnimatedRequests[0].Target.endsWith("/animation.gif"));
    // The second dialog opens on the GIF choice of the first pass, although this pass answers with
    // WebP.
    EXPECT_EQ(f.Dialogs.AnimatedRequests[1].Target,
              QString::fromStdString(f.Game.Dir() / "ride.gif"));
}

TEST(AnimatedExport, PngFramesSortByNameAndBatchesTagEachView) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    TTempDir out;
    f.Dialogs.AnimatedAnswers = {
        Choice(TFormat::PngFrames, TWhat::AllDirections, out / "walk.png")};
    form.miFileExportAnimatedClick();
    ASSERT_TRUE(f.Dialogs.Errors.empty());
    // Eight directions of five frames make 40 names. The loops produce them in sorted order, as
    // the frame number is padded with zeros to three digits: direction 3, frame 4 is
    // walk_a0_d3_004.png.
    std::vector<std::string> expected;
    for (int d = 0; d < 8; ++d)
        for (int n = 0; n < 5; ++n)
            expected.push_back("walk_a0_d" + std::to_string(d) + "_00" + std::to_string(n) +
                               ".png");
    EXPECT_EQ(FilesIn(out.Path()), expected);
    const TDecodedPng frame = DecodePng(out / "walk_a0_d3_004.png");
    EXPECT_FALSE(frame.HasAlpha);
    // The fifth frame of direction 3, compared with the same view rendered directly. Transparency
    // was not asked for, so the background is part of the picture and there is no alpha.
    EXPECT_TRUE(frame.Holds(0, 0, ViewAt(f, 0, 3, 4)));
    EXPECT_EQ(form.StatusBar1->currentMessage(),
              QString::fromStdString("Wrote 40 files in " + out.Path() +
                                     ": walk_a0_d0_000.png ... walk_a0_d7_004.png"));
}

// The same export choices through the window's dialog and through pelmora-render's options
// give the same files, byte for byte: one pipeline behind both.
TEST(AnimatedExport, TheWindowsExportsAreTheRenderersOwn) {
    const struct {
        const char* name;
        TFormat format;
        TWhat what;
        bool transparent, trim;
        int margin, delay;
        // The second option must be the main output's name, since the window's target is taken
        // from it. The WebP row passes no --delay, so its files match only if the renderer's own
        // default is also 150.
        std::vector<std::string> options; // besides the view's action, direction and scale
    } cases[] = {
        {"sheet of everything",
         TFormat::Sheet,
         TWhat::AllActions,
         true,
         false,
         4,
         150,
         {"--sheet", "s.png", "--json", "s.json", "--all-actions", "--all-directions",
          "--transparent"}},
        {"trimmed sheet",
         TFormat::Sheet,
         TWhat::AllDirections,
         false,
         true,
         4,
         150,
         {"--sheet", "s.png", "--json", "s.json", "--all-directions", "--trim", "--margin", "4"}},
        {"trimmed GIF",
         TFormat::Gif,
         TWhat::Shown,
         true,
         true,
         3,
         80,
         {"-o", "s.gif", "--size", "fit", "--delay", "80", "--transparent", "--trim", "--margin",
          "3"}},
        {"WebP of each direction",
         TFormat::WebP,
         TWhat::AllDirections,
         false,
         false,
         4,
         150,
         {"-o", "s.webp", "--size", "fit", "--all-directions"}},
        {"PNG frames",
         TFormat::PngFrames,
         TWhat::AllDirections,
         true,
         true,
         4,
         150,
         {"--frames", "s.png", "--size", "fit", "--all-directions", "--transparent", "--trim",
          "--margin", "4"}},
    };
    for (const auto& c : cases) {
        TViewerFixture f;
        TMainForm& form = f.Open();
        // Two folders with the same file names inside, so the lists of names can be compared as
        // they are.
        TTempDir window, renderer;
        const std::string target = c.options[1];
        TAnimatedExportChoice choice = Choice(c.format, c.what, window / target);
        choice.Transparent = c.transparent;
        choice.Trim = c.trim;
        choice.Margin = c.margin;
        choice.DelayMs = c.delay;
        f.Dialogs.AnimatedAnswers = {choice};
        form.miFileExportAnimatedClick();
        ASSERT_TRUE(f.Dialogs.Errors.empty()) << c.name;

        // Repeats the window's current view as options. The scale box holds an exponent: index 1
        // becomes a scale of 2.
        std::vector<std::string> args = {
            "--game",      f.Game.Path(),
            "--action",    std::to_string(form.cmbAction->currentIndex()),
            "--direction", std::to_string(form.cmbDirection->currentIndex()),
            "--scale",     std::to_string(1 << form.cmbScale->currentIndex()),
            "--quiet"};
        // An option with a dot in it is taken as a file name and moved into the renderer's folder,
        // so a row may not use a dot in any other value.
        for (const std::string& option : c.options)
            args.push_back(option.find('.') != std::string::npos ? renderer / option : option);
        std::ostringstream out, err;
        ASSERT_EQ(render::RenderCommand(args, out, err, false), 0) << c.name << err.str();
        const std::vector<std::string> files = FilesIn(window.Path());
        EXPECT_EQ(files, FilesIn(renderer.Path())) << c.name;
        // Two empty folders would also be equal, so this makes sure there was something to
        // compare.
        EXPECT_GT(files.size(), 0u);
        for (const std::string& file : files)
            EXPECT_EQ(window.ReadText(file), renderer.ReadText(file)) << c.name << " " << file;
    }
}

// Cancel in the middle of the third file of a batch: the two files done stay, nothing of the
// third is left, not even a temporary.
TEST(AnimatedExport, CancelMidBatchLeavesOnlyCompleteFiles) {
    for (TFormat format : {TFormat::Gif, TFormat::WebP, TFormat::Sheet}) {
        TViewerFixture f;
        TMainForm& form = f.Open();
        TTempDir out;
        const std::string target = format == TFormat::Gif    ? "w.gif"
                                   : format == TFormat::WebP ? "w.webp"
                                                             : "w.png";
        // Five frames a direction, which a GIF goes through twice (their colours first): the
        // step lies in the third direction.
        const int passes = format == TFormat::Gif ? 2 : 1;
        // Two directions take 10 frames, so the 12th lies in the third. A GIF counts each frame
        // twice: two directions take 20 steps, and step 24 again falls in the third.
        f.Dialogs.CancelAtStep = 12 * passes;
        f.Dialogs.AnimatedAnswers = {Choice(format, TWhat::AllDirections, out / target)};
        form.miFileExportAnimatedClick();
        EXPECT_TRUE(f.Dialogs.Errors.empty());
        // No further step was reported after the cancel. The total covers all eight directions: 40
        // steps, or 80 for a GIF.
        EXPECT_EQ(f.Dialogs.ProgressSteps, 12 * passes);
        EXPECT_EQ(f.Dialogs.ProgressTotal, 40 * passes);
        // A sheet holds all directions in one file, so cancelling leaves nothing complete to keep.
        if (format == TFormat::Sheet) {
            EXPECT_TRUE(FilesIn(out.Path()).empty());
            EXPECT_EQ(form.StatusBar1->currentMessage(), "Export cancelled: nothing written");
            continue;
        }
        // Drops the leading w, so w.gif gives .gif and the tags can go in between.
        const std::string ending = target.substr(1);
        EXPECT_EQ(FilesIn(out.Path()),
                  (std::vector<std::string>{"w_a0_d0" + ending, "w_a0_d1" + ending}));
        EXPECT_EQ(form.StatusBar1->currentMessage(),
                  QString::fromStdString("Export cancelled after 2 file(s) in " + out.Path()));
    }
}

TEST(AnimatedExport, TrimmedToTheFigureWithAMargin) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    TAnimatedExportChoice choice = Choice(TFormat::Gif, TWhat::Shown, f.Game.Dir() / "t.gif");
    choice.Trim = true;
    choice.Margin = 3;
    f.Dialogs.AnimatedAnswers = {choice};
    form.miFileExportAnimatedClick();
    ASSERT_TRUE(f.Dialogs.Errors.empty());
    // Starts inside out, with the left and top at the far edge and the right and bottom at 0, so
    // the first drawn pixel sets all four sides. Right and bottom are exclusive: a lone pixel at
    // 10, 20 gives 10, 20, 11, 21 and a width of 1.
    TBounds figure{256, 256, 0, 0};
    // The box covers the drawn pixels of all five frames, because one crop serves the whole
    // animation and the figure keeps its place from frame to frame.
    for (std::int32_t n = 0; n < 5; ++n) {
        TCoverage coverage;
        ViewAt(f, 0, 1, n, &coverage);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                if (coverage.Drawn(x, y))
                    figure = {std::min(figure.Left, x), std::min(figure.Top, y),
                              std::max(figure.Right, x + 1), std::max(figure.Bottom, y + 1)};
    }
    const TDecodedAnimation a = DecodeGif(f.Game.Dir() / "t.gif");
    // The margin of 3 is added on both sides, hence 6.
    EXPECT_EQ(a.Width, figure.Width() + 6);
    EXPECT_EQ(a.Height, figure.Height() + 6);
    const TBitmap24 view = ViewAt(f, 0, 1, 2);
    // With that margin, pixel 3, 3 of the file is the top left corner of the box, which fixes the
    // crop's position as well as its size.
    EXPECT_EQ(a.Pixel(2, 3, 3), view.Pixel(figure.Left, figure.Top));
}

TEST(AnimatedExport, AFailureIsShownAndLeavesNoFile) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    // The folder in this path was not created, so the file cannot be either.
    f.Dialogs.AnimatedAnswers = {Choice(TFormat::Gif, TWhat::Shown, f.Game.Dir() / "no/a.gif")};
    form.miFileExportAnimatedClick();
    ASSERT_EQ(f.Dialogs.Errors.size(), 1u);
    // The text shown ends in a full stop after the file name.
    EXPECT_EQ(f.Dialogs.Errors[0].Text,
              QString::fromStdString("Cannot create file " + f.Game.Dir() / "no/a.gif."));
    // An empty answer stands for Cancel. The error count must stay at the 1 left by the failure
    // above.
    f.Dialogs.AnimatedAnswers = {std::nullopt};
    form.miFileExportAnimatedClick();
    EXPECT_EQ(f.Dialogs.Errors.size(), 1u) << "a cancelled dialog does nothing";
}
