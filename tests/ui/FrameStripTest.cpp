#include "ViewerFixture.h"
#include "ui/FrameSlider.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {
// The start view shows the body, whose entries have 5 frames.
struct TStripCase {
    const char* Name;
    std::function<void(TMainForm&)> Act;
    // Counted from 0, while both captions count from 1: frame 4 reads "5 / 5" and "Frame 5 of 5".
    std::int32_t Frame;
};
} // namespace

TEST(FrameStrip, ButtonsAndSliderStepAndJumpAndTheStripFollows) {
    const std::vector<TStripCase> cases = {
        {"next", [](TMainForm& f) { f.btnNext->click(); }, 1},
        {"next twice", [](TMainForm& f) { f.btnNext->click(), f.btnNext->click(); }, 2},
        {"previous from the first wraps", [](TMainForm& f) { f.btnPrevious->click(); }, 4},
        {"last", [](TMainForm& f) { f.btnLast->click(); }, 4},
        {"next from the last wraps", [](TMainForm& f) { f.btnLast->click(), f.btnNext->click(); },
         0},
        {"first", [](TMainForm& f) { f.btnLast->click(), f.btnFirst->click(); }, 0},
        {"slider", [](TMainForm& f) { f.sldFrame->setValue(3); }, 3},
    };
    for (const auto& c : cases) {
        // A window of its own for each case, so that every one starts at frame 0 and "previous"
        // has to wrap to 4.
        TViewerFixture f;
        TMainForm& form = f.Open();
        EXPECT_EQ(form.sldFrame->maximum(), 4) << c.Name;
        c.Act(form);
        EXPECT_EQ(form.Frame(), c.Frame) << c.Name;
        EXPECT_EQ(form.sldFrame->value(), c.Frame) << c.Name;
        EXPECT_EQ(form.lblFrameOf->text(), QStringLiteral("%1 / 5").arg(c.Frame + 1)) << c.Name;
        EXPECT_EQ(form.lblFrame->text(), QStringLiteral("Frame %1 of 5").arg(c.Frame + 1))
            << c.Name;
        // What is shown is that frame of the view.
        const auto shown = f.PictureBytes();
        // Leaving for frame 0 and coming back by number shows the frame afresh, so the picture
        // left by the control is compared with that of a direct jump.
        form.JumpToFrame(0);
        form.JumpToFrame(c.Frame);
        EXPECT_EQ(f.PictureBytes(), shown) << c.Name;
    }
}

TEST(FrameStrip, PlayRunsTheTimerAndPauseKeepsTheFrame) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    form.btnNext->click();
    form.btnPlay->click();
    EXPECT_TRUE(form.timerAnim->isActive());
    EXPECT_TRUE(form.chkAnimate->isChecked());
    EXPECT_TRUE(form.btnPlay->isChecked());
    // The tick handler is called by hand and no event loop runs in between, so the count does not
    // depend on real time: frame 1 after "next", then two ticks to frame 3.
    form.timerAnimTimer();
    form.timerAnimTimer();
    EXPECT_EQ(form.sldFrame->value(), 3);
    form.btnPlay->click();
    EXPECT_FALSE(form.timerAnim->isActive());
    EXPECT_FALSE(form.chkAnimate->isChecked());
    EXPECT_FALSE(form.btnPlay->isChecked());
    EXPECT_EQ(form.Frame(), 3);
    // The old switch still starts over at frame 0 when cleared.
    form.chkAnimate->click();
    EXPECT_TRUE(form.btnPlay->isChecked());
    form.chkAnimate->click();
    EXPECT_EQ(form.sldFrame->value(), 0);
}

TEST(FrameStrip, TheSpeedIsThePaceOfTheTimerTheMenuAndTheExport) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    // The box holds one decimal: 1000 / 150 ms is 6.67 and shows as 6.7. The tolerance of 0.01
    // would not accept the unrounded value.
    EXPECT_NEAR(form.spnSpeed->value(), 6.7, 0.01);
    form.spnSpeed->setValue(10);
    EXPECT_EQ(form.timerAnim->interval(), 100);
    // 100 ms came from the box and is not the pace of the Normal preset, so that entry loses its
    // check mark.
    EXPECT_FALSE(form.miViewNormal->isChecked());
    form.miViewFast->trigger();
    EXPECT_EQ(form.timerAnim->interval(), 75);
    EXPECT_NEAR(form.spnSpeed->value(), 13.3, 0.01);
    // The spin box's rounding does not move a preset's pace.
    EXPECT_EQ(form.Pace(), 75);
    // The export must take the exact 75 ms too. Working back from the displayed 13.3 would give
    // 75.19.
    form.miFileExportAnimatedClick();
    ASSERT_EQ(f.Dialogs.AnimatedRequests.size(), 1u);
    EXPECT_EQ(f.Dialogs.AnimatedRequests[0].DelayMs, 75);
    // Speeds outside the range end at its limits. Speed 0 has no finite delay of its own, and 1000
    // would ask for a 1 ms timer.
    EXPECT_EQ(TViewModel::PaceOf(0), TViewModel::kSlowestPaceMs);
    EXPECT_EQ(TViewModel::PaceOf(1000), TViewModel::kFastestPaceMs);
}

// The strip's slider keeps how it looked for each place of its handle: whatever moved it last
// and whatever else changed since, it must look as a plain slider of the same state does.
TEST(FrameStrip, TheSliderLooksAsAPlainSliderWhateverItShowedBefore) {
    QWidget window;
    auto* kept = new TFrameSlider(&window);
    auto* plain = new QSlider(Qt::Horizontal, &window);
    for (QSlider* s : {static_cast<QSlider*>(kept), plain}) {
        s->setRange(0, 7);
        s->setPageStep(1);
        s->setFixedSize(120, 20);
    }
    window.show();
    struct TStep {
        const char* Name;
        std::function<void(QSlider&)> Act;
    };
    // The steps build on each other: "disabled" is painted at value 0 of 0 to 30, as the steps
    // before it left the slider. Reordering them changes which earlier looks could wrongly be
    // reused.
    const TStep steps[] = {
        {"first place", [](QSlider& s) { s.setValue(0); }},
        {"moved on", [](QSlider& s) { s.setValue(5); }},
        {"back to a place shown before", [](QSlider& s) { s.setValue(0); }},
        {"a longer range", [](QSlider& s) { s.setMaximum(30); }},
        {"disabled", [](QSlider& s) { s.setEnabled(false); }},
        {"enabled again", [](QSlider& s) { s.setEnabled(true); }},
        {"another groove colour",
         [](QSlider& s) {
             QPalette p = s.palette();
             p.setColor(QPalette::Highlight, Qt::red);
             p.setColor(QPalette::Window, Qt::darkGreen);
             s.setPalette(p);
         }},
        {"wider", [](QSlider& s) { s.setFixedSize(200, 20); }},
    };
    for (const TStep& step : steps) {
        step.Act(*kept);
        step.Act(*plain);
        // QImage equality also compares formats, so both grabs are brought to one format without
        // alpha before they are compared.
        const QImage seen = kept->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(seen, plain->grab().toImage().convertToFormat(QImage::Format_RGB32)) << step.Name;
        // Painted twice, the second time from what it kept.
        EXPECT_EQ(kept->grab().toImage().convertToFormat(QImage::Format_RGB32), seen) << step.Name;
    }
}
