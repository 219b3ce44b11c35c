/*
 * Checks how large the canvas is shown and that enlarging it keeps its pixels exact. The
 * arithmetic of TZoom and EnlargeNearest is tested first without a window; the later tests then
 * use EnlargeNearest or EnlargeCentred to build the picture the real window must show, byte for
 * byte. The canvas side is 128, so x2 is 256 and x4 is 512. Window tests must let pending events
 * run after a resize or a zoom before they read sizes, because the layout follows through events.
 */
#include "compose/Zoom.h"
#include "ViewerFixture.h"
#include "codec/Bmp.h"
#include "core/base/LittleEndian.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <set>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {
constexpr int kFit = 3; // the scale list's "Fit"

// Shortcuts reach the active window only, so the key tests need the wait as well as the show.
TMainForm& OpenShown(TViewerFixture& f) {
    TMainForm& form = f.Open();
    form.show();
    QApplication::setActiveWindow(&form);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    return form;
}

// The start view's canvas (the body's Down-Left entry at frame 0) as the window composes it.
TBitmap24 StartCanvas(const TViewerFixture& f, TColor background = 0) {
    // Composed apart from the window, from the files on disk, to have something independent to
    // compare with. f.Open() must have run before: it writes those files and makes the Form whose
    // catalogue is used here.
    TBitmap24 canvas;
    TMemoryStream entry;
    const TUOData data(f.Game.Path());
    const TSelection selection = StartSelection(f.Form->Catalogue());
    TViewState view;
    view.Background = background;
    ComposeCanvas(canvas, entry, TViewSource{*data.AnimEntries, f.Form->Catalogue(), selection},
                  view);
    return canvas;
}

// Takes Stride() bytes for each row, so two pictures are compared with whatever their rows hold,
// not by width alone.
std::vector<std::uint8_t> Bytes(const TBitmap24& p) {
    return {p.Bits(), p.Bits() + p.Stride() * static_cast<std::size_t>(p.Height())};
}

// Turns the wheel over the middle of the widget. Delta is in Qt's angle units, 120 for a usual
// notch and positive away from the user; the pixel delta stays null, so the angle is all the
// receiver has to go by.
void Wheel(QWidget* at, int delta, Qt::KeyboardModifiers modifiers) {
    const QPointF inside(at->width() / 2.0, at->height() / 2.0);
    QWheelEvent event(inside, at->mapToGlobal(inside), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(at, &event);
}
} // namespace

TEST(Zoom, TheRulesOfFitAndSteps) {
    // Whole fits take the smaller side; nothing below x1; any fit is the smaller side itself.
    EXPECT_EQ(TZoom::WholeFit(338, 256), 256);
    // The smaller side decides: 739 / 128 is 5 whole times, and 5 * 128 = 640.
    EXPECT_EQ(TZoom::WholeFit(1171, 739), 640);
    // 100 holds no whole canvas, so the factor is raised from 0 to 1 and the side is larger than
    // the room.
    EXPECT_EQ(TZoom::WholeFit(100, 900), 128);
    EXPECT_EQ(TZoom::AnyFit(1171, 739), 739);
    // Between factors one step in is the next whole factor, one step out the one below.
    EXPECT_EQ(TZoom::Step(256, 1), 384);
    EXPECT_EQ(TZoom::Step(256, -1), 128);
    // 300 lies between x2 and x3, so a step lands on one of those and not on 300 + 128 or 300 -
    // 128.
    EXPECT_EQ(TZoom::Step(300, 1), 384);
    EXPECT_EQ(TZoom::Step(300, -1), 256);
    // Steps stop at both ends: x1 below, and 2048, which is x16, above.
    EXPECT_EQ(TZoom::Step(128, -3), 128);
    EXPECT_EQ(TZoom::Step(2048, 1), 2048);
}

TEST(Zoom, EnlargeNearestEqualsTheWholeEnlargementAndNeverBlends) {
    // Red and green give every pixel a colour of its own, so a sample taken from the wrong place
    // shows. Blue jumps between 0 and 255 from one neighbour to the next, so a blend of two would
    // match no pixel of the canvas.
    TBitmap24 canvas(kCanvasSize, kCanvasSize);
    for (int y = 0; y < kCanvasSize; ++y)
        for (int x = 0; x < kCanvasSize; ++x)
            canvas.SetPixel(x, y, RGBColor(x * 2, y * 2, (x ^ y) & 1 ? 255 : 0));
    for (const int factor : {1, 2, 4}) {
        // The target covers both cases of centring: at x1 there is a border, 86 wide at the left,
        // while at x4 the 512 of the canvas are cut off on all sides.
        TBitmap24 whole(300, 420), nearest(300, 420);
        EnlargeCentred(canvas, factor, RGBColor(1, 2, 3), whole);
        EnlargeNearest(canvas, kCanvasSize * factor, RGBColor(1, 2, 3), nearest);
        EXPECT_EQ(Bytes(nearest), Bytes(whole)) << factor;
    }
    // At 2.6 times every pixel is one of the canvas's or the background.
    std::set<TColor> known{RGBColor(1, 2, 3)};
    for (int y = 0; y < kCanvasSize; ++y)
        for (int x = 0; x < kCanvasSize; ++x)
            known.insert(canvas.Pixel(x, y));
    TBitmap24 odd(400, 380);
    EnlargeNearest(canvas, 333, RGBColor(1, 2, 3), odd);
    for (int y = 0; y < odd.Height(); ++y)
        for (int x = 0; x < odd.Width(); ++x)
            ASSERT_TRUE(known.count(odd.Pixel(x, y))) << x << "," << y;
    // The square starts at 200 - 166 = 34 and 190 - 166 = 24, as 333 / 2 rounds down. Its first
    // and last pixels, 332 apart, must be the canvas's own corners, so nothing is lost at the
    // edges.
    EXPECT_EQ(odd.Pixel(200 - 333 / 2, 190 - 333 / 2), canvas.Pixel(0, 0));
    EXPECT_EQ(odd.Pixel(200 - 333 / 2 + 332, 190 - 333 / 2 + 332), canvas.Pixel(127, 127));
    // x3, which the composition's enlargement does not take: squares of 3 x 3.
    TBitmap24 three(384, 384);
    // Side and target are both 384, so there is no offset and pixel (200, 101) comes from (66,
    // 33).
    EnlargeNearest(canvas, 384, 0, three);
    for (const auto& [x, y] : {std::pair{0, 0}, {2, 2}, {3, 5}, {383, 383}, {200, 101}})
        EXPECT_EQ(three.Pixel(x, y), canvas.Pixel(x / 3, y / 3)) << x << "," << y;
}

TEST(Zoom, FitTakesTheLargestWholeFactorAtEveryWindowSize) {
    TViewerFixture f;
    TMainForm& form = OpenShown(f);
    TViewerFixture::Pick(form.cmbScale, kFit);
    const TBitmap24 canvas = StartCanvas(f);
    for (const QSize size : {QSize(667, 399), QSize(900, 700), QSize(1500, 900), QSize(1200, 500),
                             QSize(500, 420), form.minimumSize()}) {
        form.resize(size);
        QCoreApplication::processEvents();
        // The room is read from the viewport after the layout has settled, as the window's own
        // size also includes its other parts. A room of 500 x 300, for example, gives 300 / 128 =
        // 2 and a side of 256.
        const QSize room = form.sbxView->viewport()->size();
        const int factor = std::max(1, std::min(room.width(), room.height()) / kCanvasSize);
        EXPECT_EQ(form.ShownSide(), kCanvasSize * factor) << size.width() << "x" << size.height();
        // The fit never scrolls: the view is its room, and shows the canvas at that factor.
        EXPECT_EQ(form.imgAnim->size(), room) << size.width();
        EXPECT_FALSE(form.sbxView->horizontalScrollBar()->isVisible()) << size.width();
        EXPECT_FALSE(form.sbxView->verticalScrollBar()->isVisible()) << size.width();
        TBitmap24 expected(room.width(), room.height());
        EnlargeNearest(canvas, kCanvasSize * factor, 0, expected);
        EXPECT_EQ(f.PictureBytes(), Bytes(expected)) << size.width();
        EXPECT_EQ(form.lblZoom->text(), QStringLiteral("Fit x%1").arg(factor));
    }
    // Any factor: the canvas takes the room's smaller side, pixel for pixel from the canvas.
    form.resize(900, 700);
    // Fit is still chosen here, so this changes only how it rounds: the side no longer has to be a
    // multiple of 128.
    form.miViewAnyFactor->trigger();
    QCoreApplication::processEvents();
    const QSize room = form.sbxView->viewport()->size();
    EXPECT_EQ(form.ShownSide(), std::min(room.width(), room.height()));
    TBitmap24 expected(room.width(), room.height());
    EnlargeNearest(canvas, form.ShownSide(), 0, expected);
    EXPECT_EQ(f.PictureBytes(), Bytes(expected));
}

TEST(Zoom, KeysAndTheWheelZoomAndCtrlZeroGoesBackToTheChosenScale) {
    struct TCase {
        const char* Name;
        std::function<void(TMainForm&)> Act;
        int Side;
    };
    const auto key = [](Qt::Key k) {
        return [k](TMainForm& form) { QTest::keyClick(&form, k, Qt::ControlModifier); };
    };
    // The cases start from a side of 256. The two half notches of 60 must add up to one step:
    // counted singly as full steps they would reach 512, and dropped they would stay at 256.
    const std::vector<TCase> cases = {
        {"Ctrl+plus", key(Qt::Key_Plus), 384},
        {"Ctrl+equal", key(Qt::Key_Equal), 384},
        {"Ctrl+minus", key(Qt::Key_Minus), 128},
        {"Ctrl+minus at x1 stays",
         [&](TMainForm& f) { key(Qt::Key_Minus)(f), key(Qt::Key_Minus)(f); }, 128},
        {"Ctrl+plus twice", [&](TMainForm& f) { key(Qt::Key_Plus)(f), key(Qt::Key_Plus)(f); }, 512},
        {"Ctrl+0 after zooming", [&](TMainForm& f) { key(Qt::Key_Plus)(f), key(Qt::Key_0)(f); },
         256},
        {"Ctrl+wheel away", [](TMainForm& f) { Wheel(f.imgAnim, 120, Qt::ControlModifier); }, 384},
        {"Ctrl+wheel two notches towards",
         [](TMainForm& f) { Wheel(f.imgAnim, -240, Qt::ControlModifier); }, 128},
        {"Ctrl+wheel in halves",
         [](TMainForm& f) {
             Wheel(f.imgAnim, 60, Qt::ControlModifier), Wheel(f.imgAnim, 60, Qt::ControlModifier);
         },
         384},
        {"the wheel alone does not zoom",
         [](TMainForm& f) { Wheel(f.imgAnim, 120, Qt::NoModifier); }, 256},
        {"a scale chosen in the list ends the zoom",
         [&](TMainForm& f) { key(Qt::Key_Plus)(f), TViewerFixture::Pick(f.cmbScale, 0); }, 128},
    };
    // A new window for each case, so no zoom or part of a wheel notch carries over.
    for (const auto& c : cases) {
        TViewerFixture f;
        TMainForm& form = OpenShown(f);
        c.Act(form);
        QCoreApplication::processEvents();
        EXPECT_EQ(form.ShownSide(), c.Side) << c.Name;
        EXPECT_EQ(form.Picture().Width(), form.imgAnim->width()) << c.Name;
        // The canvas shown whole: the view grows to it and scrolls.
        EXPECT_GE(form.imgAnim->width(), c.Side) << c.Name;
        EXPECT_GE(form.imgAnim->height(), c.Side) << c.Name;
        // The zoom label is expected just when the side differs from the scale chosen in the list.
        // After Ctrl+0 the side is the list's again, and after picking x1 both are 128, so it is
        // hidden.
        const bool zoomed = c.Side != kCanvasSize * ScaleFactor(form.cmbScale->currentIndex());
        EXPECT_EQ(form.lblZoom->isVisible(), zoomed) << c.Name;
    }
}

TEST(Zoom, AtX4TheStartSizeScrollsAndTheSeriesHoldsTheWholeCanvas) {
    TViewerFixture f;
    TMainForm& form = OpenShown(f);
    TViewerFixture::Pick(form.cmbScale, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.imgAnim->size(), QSize(512, 512));
    EXPECT_TRUE(form.sbxView->verticalScrollBar()->isVisible());
    EXPECT_TRUE(form.sbxView->horizontalScrollBar()->isVisible());
    // It starts scrolled to the middle, where the figure stands.
    for (const QScrollBar* bar :
         {form.sbxView->horizontalScrollBar(), form.sbxView->verticalScrollBar()})
        EXPECT_EQ(bar->value(), bar->maximum() / 2);

    f.Dialogs.FileAnswers = {QString::fromStdString(f.Game.Dir() / "big.bmp")};
    form.miFileExportClick();
    ASSERT_TRUE(f.Dialogs.Errors.empty());
    const std::string text = f.Game.Dir().ReadText("big.bmp");
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // Guards the reads below: a BMP's two headers take 14 + 40 = 54 bytes, with the width at
    // offset 18 and the height at 22, both little-endian.
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(le::I32(&bytes[18]), 512);
    EXPECT_EQ(le::I32(&bytes[22]), 512);
    TBitmap24 whole(512, 512);
    EnlargeCentred(StartCanvas(f), 4, 0, whole);
    // The window shows only a part of the canvas at this size, but the file must equal the full
    // 512 x 512 enlargement.
    EXPECT_EQ(bytes, EncodeBmp(whole, 24));
}

TEST(Zoom, TheCheckerboardShowsTheUndrawnPixelsAndNeverReachesTheSeries) {
    TViewerFixture f;
    TMainForm& form = OpenShown(f);
    // Two answers for two exports, one before the board is switched on and one while it is on.
    f.Dialogs.FileAnswers = {QString::fromStdString(f.Game.Dir() / "plain.bmp"),
                             QString::fromStdString(f.Game.Dir() / "checked.bmp")};
    form.miFileExportClick();
    const auto plain = f.PictureBytes();
    form.miViewChecker->trigger();
    const TBitmap24& p = form.Picture();
    EXPECT_EQ(p.Pixel(0, 0), kCheckerLight);
    EXPECT_EQ(p.Pixel(8, 0), kCheckerDark);
    // The figure's pixels stay; everything else is the board.
    const int left = 338 / 2 - 128, top = 256 / 2 - 128;
    // The picture is 338 x 256, so the canvas at x2 begins at left 41 and top 0, and a canvas
    // pixel lies at twice its coordinates from there.
    EXPECT_EQ(p.Pixel(left + 2 * (kAnchorX - 4), top + 2 * (kAnchorY - 1)), PaletteColor(43));
    int changed = 0;
    const auto now = f.PictureBytes();
    // Counts bytes, not pixels, and relies on the view having kept its size since the plain
    // picture was taken.
    for (std::size_t i = 0; i < now.size(); ++i)
        changed += now[i] != plain[i];
    EXPECT_GT(changed, 0);
    // Animated, the board stays under every frame.
    form.chkAnimate->click();
    // Called directly, so the test need not wait for the timer.
    form.timerAnimTimer();
    EXPECT_EQ(form.Picture().Pixel(0, 0), kCheckerLight);
    form.chkAnimate->click();
    form.miFileExportClick();
    // Equal files show that the board is kept out of the export, while the next check shows it
    // still on screen.
    EXPECT_EQ(f.Game.Dir().ReadText("checked.bmp"), f.Game.Dir().ReadText("plain.bmp"));
    EXPECT_EQ(form.Picture().Pixel(0, 0), kCheckerLight);
    form.miViewChecker->trigger();
    EXPECT_EQ(f.PictureBytes(), plain);
}
