/*
 * Builds the row of playback controls and keeps it matched to the session. The step buttons and
 * the slider end in JumpToFrame, which moves the session and redraws, while ShowStrip carries the
 * state the other way, from the view and session into the controls. BuildFrameStrip has to run
 * first, since the other methods use the widgets it creates. Jumping and pausing do nothing until
 * FReady is set.
 */
#include "ui/FrameSlider.h"
#include "ui/MainForm.h"
#include "ui/StatusText.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>
#include <QStringBuilder>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace pelmora {

QWidget* TMainForm::BuildFrameStrip(QWidget* parent) {
    pnlFrames = new QWidget(parent);
    pnlFrames->setFixedHeight(26);
    auto* row = new QHBoxLayout(pnlFrames);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(2);
    // Each call also appends its button to the row, so the order of the calls below is the order
    // on screen.
    const auto button = [&](QStyle::StandardPixmap icon, const char* tip) {
        auto* b = new QToolButton(pnlFrames);
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(QString::fromLatin1(tip));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::TabFocus);
        row->addWidget(b);
        return b;
    };
    btnFirst = button(QStyle::SP_MediaSkipBackward, "First frame");
    btnPrevious = button(QStyle::SP_MediaSeekBackward, "Previous frame");
    btnPlay = button(QStyle::SP_MediaPlay, "Play");
    btnNext = button(QStyle::SP_MediaSeekForward, "Next frame");
    btnLast = button(QStyle::SP_MediaSkipForward, "Last frame");
    sldFrame = new TFrameSlider(pnlFrames);
    sldFrame->setRange(0, 0);
    sldFrame->setPageStep(1);
    sldFrame->setToolTip(QStringLiteral("Frame"));
    row->addWidget(sldFrame, 1);
    lblFrameOf = new TStatusText(pnlFrames);
    lblFrameOf->SetWidest(QStringLiteral("0000 / 0000"));
    row->addWidget(lblFrameOf);
    spnSpeed = new QDoubleSpinBox(pnlFrames);
    spnSpeed->setDecimals(1);
    // Paces are milliseconds a frame, so the slowest one gives the lowest rate: 100 ms a frame
    // would be 10 fps.
    spnSpeed->setRange(1000.0 / TViewModel::kSlowestPaceMs, 1000.0 / TViewModel::kFastestPaceMs);
    spnSpeed->setSingleStep(1);
    spnSpeed->setSuffix(QStringLiteral(" fps"));
    spnSpeed->setToolTip(QStringLiteral("Speed in frames per second"));
    // Without this, typing 12 would report 1 first and change the pace halfway through.
    spnSpeed->setKeyboardTracking(false);
    // Set before the signal is connected, so that filling in the starting speed does not call
    // SetPace.
    spnSpeed->setValue(FView.FramesPerSecond());
    row->addWidget(spnSpeed);

    connect(btnFirst, &QToolButton::clicked, this, [this] { JumpToFrame(0); });
    connect(btnPrevious, &QToolButton::clicked, this, [this] {
        // Steps wrap round: with 10 frames, going back from 0 leads to 9, the slider's maximum.
        JumpToFrame(sldFrame->value() == 0 ? sldFrame->maximum() : sldFrame->value() - 1);
    });
    connect(btnNext, &QToolButton::clicked, this, [this] {
        JumpToFrame(sldFrame->value() == sldFrame->maximum() ? 0 : sldFrame->value() + 1);
    });
    connect(btnLast, &QToolButton::clicked, this, [this] { JumpToLastFrame(); });
    connect(btnPlay, &QToolButton::clicked, this, [this] { PlayPause(); });
    connect(sldFrame, &QSlider::valueChanged, this, [this](int value) { JumpToFrame(value); });
    connect(spnSpeed, &QDoubleSpinBox::valueChanged, this,
            [this](double fps) { SetPace(TViewModel::PaceOf(fps)); });
    return pnlFrames;
}

// The count must be above zero, because the frame number is divided by it.
void TMainForm::ShowStrip(std::int32_t count) {
    const int last = static_cast<int>(count - 1);
    // The view's frame number may run past the count: frame 13 of 10 is shown at slider position 3
    // and labelled "4 / 10".
    const int shown = static_cast<int>(FView.View.Frame % count);
    // Unblocked, the changes below would emit valueChanged and so call JumpToFrame, which draws
    // again.
    const QSignalBlocker quiet(sldFrame);
    // The maximum goes first because the slider clamps its value: growing from 5 frames to 10, a
    // value of 8 would otherwise stop at 4.
    if (sldFrame->maximum() != last) sldFrame->setMaximum(last);
    if (sldFrame->value() != shown) sldFrame->setValue(shown);
    lblFrameOf->setText(QString::number(shown + 1) % u" / " % QString::number(count));
    const bool playing = FSession.Playing();
    if (btnPlay->isChecked() != playing) {
        btnPlay->setCheckable(true);
        btnPlay->setChecked(playing);
        btnPlay->setIcon(
            style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
        btnPlay->setToolTip(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
    }
}

void TMainForm::JumpToFrame(std::int32_t frame) {
    if (!FReady) return;
    FSession.JumpTo(frame);
    Guarded([this] { DrawFrame(); });
}

void TMainForm::JumpToLastFrame() {
    JumpToFrame(sldFrame->maximum());
}

void TMainForm::PlayPause() {
    if (!FReady) return;
    // Unlike clearing "Animate?", a pause keeps the frame it stopped on.
    FSession.PlayPause();
    Guarded([this] { DrawFrame(); });
}

} // namespace pelmora
