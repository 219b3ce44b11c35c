#include "catalogue/ColorLists.h"
#include "compose/View.h"
#include "core/base/Error.h"
#include "core/text/Integers.h"
#include "ui/AboutDlg.h"
#include "ui/ColorCombo.h"
#include "ui/ImageView.h"
#include "ui/MainForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace pelmora {

namespace {
QColor ToQColor(TColor c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}
} // namespace

void TMainForm::Guarded(const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& e) {
        ShowFailure(e.what());
    }
}

void TMainForm::ShowFailure(const std::string& message) {
    // A redraw that keeps failing while the animation runs would raise a box every tick:
    // the animation stops, and no second box opens over one already shown.
    if (timerAnim->isActive()) {
        timerAnim->stop();
        chkAnimate->setChecked(false);
    }
    if (FShowingError) return;
    FShowingError = true;
    FDialogs.ShowError(this, QStringLiteral("Pelmora"),
                       QString::fromLocal8Bit(ErrorBoxText(message)));
    FShowingError = false;
}

TViewSource TMainForm::ViewSource(const TSelection& selection) const {
    return TViewSource{*FData->AnimEntries, FCatalogue, selection, FData->Hues.get(),
                       FData->AnimationFiles.get()};
}

void TMainForm::DrawView() {
    Redraw(true);
}

void TMainForm::Redraw(bool announce) {
    if (!FReady) return;
    QPalette pal = pnlAnim->palette();
    pal.setColor(QPalette::Window, ToQColor(FBackground));
    pnlAnim->setPalette(pal);

    const TSelection selection = CurrentSelection();
    TBitmap24 picture(imgAnim->width(), imgAnim->height());
    const int alerts = RenderView(picture, ViewSource(selection), CurrentView());
    FPicture = std::move(picture);
    imgAnim->SetPicture(&FPicture);
    imgAnim->repaint();
    ShowStatus();
    if (!announce) return;
    for (int i = 0; i < alerts; ++i)
        FDialogs.Beep();
}

void TMainForm::ShowStatus() {
    const TSelection selection = CurrentSelection();
    const std::int32_t count = ActionFrameCount(ViewSource(selection), cmbAction->currentIndex(),
                                                cmbDirection->currentIndex());
    // The frame counter runs on past the action's end; each layer shows it modulo its own
    // count, so the action's longest layer tells which frame is shown.
    lblFrame->setText(QStringLiteral("Frame %1 of %2").arg(FFrame % count + 1).arg(count));
}

void TMainForm::ViewResized() {
    if (!FReady) return;
    try {
        Redraw(false);
    } catch (const std::exception&) {
        // The view fails whatever its size, and said so when it was chosen; the old picture
        // stays, centred in the new area.
    }
}

void TMainForm::cmbActionChange() {
    Guarded([this] { DrawView(); });
}

void TMainForm::ComboBoxChange() {
    Guarded([this] { DrawView(); });
}

void TMainForm::colorComboBoxChange(TColorCombo& combo) {
    Guarded([&] {
        auto& group = FCatalogue.Groups.at(static_cast<std::size_t>(combo.Tag()));
        const int i = combo.currentIndex();
        const int n = combo.count();
        if (i == 0) {
            group.Color = 0;
        } else if (i == n - 1) {
            const auto chosen = FDialogs.ChooseColor(this, group.Color.Tint());
            combo.update();
            if (!chosen) return;
            group.Color = *chosen;
        } else {
            group.Color = ParseInteger(group.Colors.at(static_cast<std::size_t>(i - 1)));
        }
        ShowGroupColor(static_cast<std::size_t>(combo.Tag()));
        combo.update();
        DrawView();
    });
}

void TMainForm::colorComboDrawItem(TColorCombo& combo, int index, QPainter& painter,
                                   const QRect& rect) {
    const int n = combo.count();
    if (index == 0 || index == n - 1) {
        const auto& groups = FCatalogue.Groups;
        const std::size_t g = static_cast<std::size_t>(combo.Tag());
        const QColor frame = index == 0 ? combo.palette().color(QPalette::Base)
                                        : ToQColor(g < groups.size() ? groups[g].Color.Tint() : 0);
        const QPen textPen = painter.pen();
        QPen pen(frame, 2);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(1, 1, -1, -1));
        painter.setPen(textPen);
        painter.drawText(rect.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                         index == 0 ? QStringLiteral("none") : QStringLiteral("custom"));
    } else if (index > 0 && index < n - 1) {
        TColor color = 0;
        try {
            color = ParseInteger(combo.itemText(index).toStdString());
        } catch (const Error&) {
        }
        painter.fillRect(rect, ToQColor(color));
    }
}

void TMainForm::btnBackgroundClick() {
    Guarded([this] {
        const auto chosen = FDialogs.ChooseColor(this, FBackground);
        if (!chosen) return;
        FBackground = *chosen;
        DrawView();
    });
}

void TMainForm::timerAnimTimer() {
    // The counter never goes negative; after about ten years of ticks it starts over.
    FFrame = FFrame == INT32_MAX ? 0 : FFrame + 1;
    Guarded([this] { DrawView(); });
}

void TMainForm::chkAnimateClick() {
    if (chkAnimate->isChecked()) {
        timerAnim->start();
    } else {
        timerAnim->stop();
        FFrame = 0;
    }
    Guarded([this] { DrawView(); });
}

void TMainForm::ToggleAnimation() {
    // A focused push button keeps Space for itself, as everywhere else.
    if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
        button->click();
        return;
    }
    chkAnimate->click();
}

void TMainForm::StepFrame(int delta) {
    if (timerAnim->isActive() || !FReady) return;
    Guarded([&] {
        const std::int32_t count =
            ActionFrameCount(ViewSource(CurrentSelection()), cmbAction->currentIndex(),
                             cmbDirection->currentIndex());
        // Back from frame 0 is the action's last; forward runs on as the timer does.
        if (delta < 0)
            FFrame = FFrame == 0 ? count - 1 : FFrame - 1;
        else
            FFrame = FFrame == INT32_MAX ? 0 : FFrame + 1;
        DrawView();
    });
}

void TMainForm::SetPace(int milliseconds) {
    timerAnim->setInterval(milliseconds);
}

void TMainForm::miViewCopyClick() {
    const QImage shown = imgAnim->Image();
    if (!shown.isNull()) FDialogs.CopyImage(shown.copy());
}

void TMainForm::miFileExitClick() {
    close();
}

void TMainForm::miHelpAboutClick() {
    if (!FAbout) return;
    // The About box opens at the centre of the screen that holds the main window.
    if (QScreen* s = screen()) {
        const QRect free = s->availableGeometry();
        FAbout->move(free.x() + (free.width() - FAbout->width()) / 2,
                     free.y() + (free.height() - FAbout->height()) / 2);
    }
    FAbout->exec();
}

} // namespace pelmora
