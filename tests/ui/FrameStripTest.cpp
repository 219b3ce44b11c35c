#include "ViewerFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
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
    EXPECT_NEAR(form.spnSpeed->value(), 6.7, 0.01);
    form.spnSpeed->setValue(10);
    EXPECT_EQ(form.timerAnim->interval(), 100);
    EXPECT_FALSE(form.miViewNormal->isChecked());
    form.miViewFast->trigger();
    EXPECT_EQ(form.timerAnim->interval(), 75);
    EXPECT_NEAR(form.spnSpeed->value(), 13.3, 0.01);
    // The spin box's rounding does not move a preset's pace.
    EXPECT_EQ(form.Pace(), 75);
    form.miFileExportAnimatedClick();
    ASSERT_EQ(f.Dialogs.AnimatedRequests.size(), 1u);
    EXPECT_EQ(f.Dialogs.AnimatedRequests[0].DelayMs, 75);
    EXPECT_EQ(TViewModel::PaceOf(0), TViewModel::kSlowestPaceMs);
    EXPECT_EQ(TViewModel::PaceOf(1000), TViewModel::kFastestPaceMs);
}
