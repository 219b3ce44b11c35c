#include "ViewerFixture.h"
#include "codec/Bmp.h"
#include "core/base/LittleEndian.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {
std::vector<std::uint8_t> FileBytes(const TTempDir& dir, const std::string& name) {
    const std::string text = dir.ReadText(name);
    return {text.begin(), text.end()};
}
} // namespace

TEST(Export, WritesTheFirstEntrysFrameCountOfViewsAndEndsOnFrameZero) {
    TViewerFixture f;
    // The first animation's own entry says 10 frames; the shown action (Walk, Down-Left)
    // has 5, so the series shows them twice.
    f.Game.Anims.SetEntry(100, BlockEntry(10, 4, 4, -4, 42));
    TMainForm& form = f.Open();
    form.chkAnimate->click();
    form.timerAnimTimer();
    f.Dialogs.FileAnswers = {QString::fromStdString(f.Game.Dir() / "walk.bmp")};
    form.miFileExportClick();
    EXPECT_TRUE(f.Dialogs.Errors.empty());
    EXPECT_EQ(form.Frame(), 0);
    EXPECT_EQ(f.Dialogs.FileRequests[0].Filter, "Bitmap Files (*.bmp)");
    EXPECT_EQ(f.Dialogs.FileRequests[0].DefaultSuffix, "bmp");

    EXPECT_TRUE(f.Game.Dir().Exists("walk.bmp"));
    for (int n = 1; n < 10; ++n)
        EXPECT_TRUE(f.Game.Dir().Exists("walk-" + std::to_string(n) + ".bmp")) << n;
    EXPECT_FALSE(f.Game.Dir().Exists("walk-10.bmp"));
    EXPECT_EQ(FileBytes(f.Game.Dir(), "walk-2.bmp"), FileBytes(f.Game.Dir(), "walk-7.bmp"));
    EXPECT_NE(FileBytes(f.Game.Dir(), "walk-2.bmp"), FileBytes(f.Game.Dir(), "walk-3.bmp"));
    // Frame 0 is the view shown now, at the view's size, byte for byte.
    EXPECT_EQ(FileBytes(f.Game.Dir(), "walk.bmp"), EncodeBmp(form.Picture(), 24));

    // The next export proposes the last name.
    f.Dialogs.FileAnswers = {std::nullopt};
    form.miFileExportClick();
    EXPECT_EQ(f.Dialogs.FileRequests[1].FileName,
              QString::fromStdString(f.Game.Dir() / "walk.bmp"));
}

TEST(Export, WritesAtTheScreensDepth) {
    for (auto [screen, written] : {std::pair{32, 32}, {24, 24}, {16, 16}, {30, 24}, {8, 24}}) {
        TViewerFixture f;
        f.Dialogs.Depth = screen;
        TMainForm& form = f.Open();
        f.Dialogs.FileAnswers = {QString::fromStdString(f.Game.Dir() / "a.bmp")};
        form.miFileExportClick();
        const auto bytes = FileBytes(f.Game.Dir(), "a.bmp");
        ASSERT_GT(bytes.size(), 54u);
        EXPECT_EQ(le::U16(&bytes[28]), written) << screen;
        EXPECT_EQ(le::I32(&bytes[18]), 338);
        EXPECT_EQ(le::I32(&bytes[22]), 256);
    }
}

// Every file of the series is checked before any frame is drawn: one that cannot be created
// leaves nothing written and the view on the frame it showed.
TEST(Export, AnUncreatableFileIsRefusedBeforeAnyFrameIsWritten) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    form.StepFrame(1);
    f.Game.Dir().MakeDir("walk-2.bmp");
    const std::string chosen = f.Game.Dir() / "walk.bmp";
    f.Dialogs.FileAnswers = {QString::fromStdString(chosen)};
    form.miFileExportClick();
    ASSERT_EQ(f.Dialogs.Errors.size(), 1u);
    EXPECT_EQ(f.Dialogs.Errors[0].Text,
              QString::fromStdString("Cannot create file " + f.Game.Dir() / "walk-2.bmp."));
    EXPECT_EQ(form.Frame(), 1);
    EXPECT_FALSE(f.Game.Dir().Exists("walk.bmp"));
    EXPECT_FALSE(f.Game.Dir().Exists("walk-1.bmp"));
}

// The series is the view as shown at any enlargement: a whole factor the composition's own
// enlargement does not take (x3), and a fit to any factor.
TEST(Export, TheSeriesIsTheViewShownAtAnyZoom) {
    const struct {
        const char* Name;
        std::function<void(TMainForm&)> Zoom;
    } cases[] = {
        {"x3", [](TMainForm& form) { form.ZoomBy(1); }},
        {"fit to any factor",
         [](TMainForm& form) {
             form.show();
             form.resize(700, 560);
             QCoreApplication::processEvents();
             form.miViewAnyFactor->trigger();
             TViewerFixture::Pick(form.cmbScale, 3);
             QCoreApplication::processEvents();
         }},
    };
    for (const auto& c : cases) {
        TViewerFixture f;
        TMainForm& form = f.Open();
        c.Zoom(form);
        const int side = form.ShownSide();
        ASSERT_TRUE(side != 128 && side != 256 && side != 512) << c.Name << " " << side;
        f.Dialogs.FileAnswers = {QString::fromStdString(f.Game.Dir() / "z.bmp")};
        form.miFileExportClick();
        ASSERT_TRUE(f.Dialogs.Errors.empty()) << c.Name;
        EXPECT_EQ(FileBytes(f.Game.Dir(), "z.bmp"), EncodeBmp(form.Picture(), 24)) << c.Name;
    }
}

TEST(Export, NoFramesWritesNothingButStillResetsTheView) {
    TViewerFixture f;
    f.Game.Anims.SetRaw(100, 0, -1);
    TMainForm& form = f.Open();
    form.timerAnimTimer();
    f.Dialogs.FileAnswers = {QString::fromStdString(f.Game.Dir() / "x.bmp")};
    form.miFileExportClick();
    EXPECT_EQ(form.Frame(), 0);
    EXPECT_FALSE(f.Game.Dir().Exists("x.bmp"));
    EXPECT_TRUE(f.Dialogs.Errors.empty());
}

// The catalogue and its colour files are the window's own reading: an export reaching one
// through a link is refused like one reaching a game file, and the file stays.
TEST(Export, NeverWritesOverTheCatalogueOrAColourFileThroughALink) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    const std::string colours = f.Game.Dir().ReadText("hat.txt");
    const std::string link = f.Game.Dir() / "shot.bmp";
    std::filesystem::create_symlink(f.Game.Dir() / "hat.txt", link);
    f.Dialogs.FileAnswers = {QString::fromStdString(link)};
    form.miFileExportClick();
    ASSERT_EQ(f.Dialogs.Errors.size(), 1u);
    EXPECT_EQ(f.Dialogs.Errors[0].Text, QString::fromStdString("Cannot create file " + link + "."));
    EXPECT_EQ(f.Game.Dir().ReadText("hat.txt"), colours);
}
