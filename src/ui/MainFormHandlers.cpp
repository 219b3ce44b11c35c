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
#include <QPainter>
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

void TMainForm::DrawView() {
    if (!FReady) return;
    QPalette pal = pnlAnim->palette();
    pal.setColor(QPalette::Window, ToQColor(FBackground));
    pnlAnim->setPalette(pal);

    const TSelection selection = CurrentSelection();
    TBitmap24 picture(imgAnim->width(), imgAnim->height());
    const int alerts = RenderView(
        picture, TViewSource{*FData->AnimEntries, FCatalogue, selection, FData->Hues.get()},
        CurrentView());
    FPicture = std::move(picture);
    imgAnim->SetPicture(&FPicture);
    imgAnim->repaint();
    for (int i = 0; i < alerts; ++i)
        FDialogs.Beep();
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
