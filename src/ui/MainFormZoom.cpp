#include "compose/Zoom.h"
#include "ui/ImageView.h"
#include "ui/MainForm.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>

#include <algorithm>
#include <iterator>

namespace pelmora {

namespace {
// "Fit" follows x1, x2 and x4 in the scale list.
constexpr int kFitIndex = TViewModel::kFitScale;
static_assert(kFitIndex == static_cast<int>(std::size(kScaleNames)));

QString FactorText(int side) {
    if (side % kCanvasSize == 0) return QStringLiteral("x%1").arg(side / kCanvasSize);
    return QStringLiteral("x%1").arg(static_cast<double>(side) / kCanvasSize, 0, 'f', 2);
}
} // namespace

QWidget* TMainForm::BuildViewScroller(QWidget* parent) {
    sbxView = new QScrollArea(parent);
    sbxView->setObjectName(QStringLiteral("sbxView"));
    sbxView->setFrameShape(QFrame::NoFrame);
    sbxView->setWidgetResizable(true);
    // The panel's colour shows through wherever the view paints nothing, as before it scrolled;
    // and the keys stay with the window's own shortcuts.
    sbxView->setAutoFillBackground(false);
    sbxView->viewport()->setAutoFillBackground(false);
    sbxView->setFocusPolicy(Qt::NoFocus);
    sbxView->setWidget(imgAnim);
    connect(imgAnim, &TImageView::zoomed, this, [this](int steps) { ZoomBy(steps); });
    // The ranges follow the view's new size only once the scroll area has laid it out, which
    // may come after the redraw's own call to centre it.
    for (QScrollBar* bar : {sbxView->horizontalScrollBar(), sbxView->verticalScrollBar()}) {
        connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int least, int most) {
            if (FCentreView) bar->setValue((least + most) / 2);
        });
        connect(bar, &QScrollBar::actionTriggered, this, [this] { FCentreView = false; });
    }
    return sbxView;
}

void TMainForm::BuildZoomMenu(QMenu* view) {
    cmbScale->addItem(QStringLiteral("Fit"));
    view->addSeparator();
    miViewZoomIn = view->addAction(QStringLiteral("Zoom &In"));
    // Ctrl+= is the same key as Ctrl++ on keyboards where "+" needs Shift.
    miViewZoomIn->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    miViewZoomOut = view->addAction(QStringLiteral("Zoom &Out"));
    miViewZoomOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    miViewChosenScale = view->addAction(QStringLiteral("&Back to the Chosen Scale"));
    miViewChosenScale->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    miViewAnyFactor = view->addAction(QStringLiteral("Fit to &Any Factor"));
    miViewAnyFactor->setCheckable(true);
    view->addSeparator();
    miViewChecker = view->addAction(QStringLiteral("Chec&kerboard Where Transparent"));
    miViewChecker->setCheckable(true);
    miViewChecker->setToolTip(
        QStringLiteral("Shows what an export with transparency leaves transparent"));
    connect(miViewZoomIn, &QAction::triggered, this, [this] { ZoomBy(1); });
    connect(miViewZoomOut, &QAction::triggered, this, [this] { ZoomBy(-1); });
    connect(miViewChosenScale, &QAction::triggered, this, [this] { ZoomToChosen(); });
    connect(miViewAnyFactor, &QAction::triggered, this, [this](bool checked) {
        FSession.SetAnyFactor(checked);
        if (FView.View.Scale == kFitIndex && !FView.ZoomSide) Guarded([this] { DrawView(); });
    });
    connect(miViewChecker, &QAction::triggered, this, [this](bool checked) {
        FSession.SetChecker(checked);
        Guarded([this] { DrawView(); });
    });

    lblZoom = new QLabel(StatusBar1);
    lblZoom->setContentsMargins(0, 0, 4, 0);
    lblZoom->setToolTip(
        QStringLiteral("The view's enlargement (Ctrl+0: back to the chosen scale)"));
    StatusBar1->addPermanentWidget(lblZoom);
    lblZoom->hide();
}

int TMainForm::ShownSide() const {
    // The room is measured only where it counts.
    const QSize room = FSession.Fits() ? Room().Room : QSize();
    return FSession.ShownSide(room.width(), room.height());
}

void TMainForm::ZoomBy(int steps) {
    if (!FReady) return;
    if (FSession.ZoomBy(steps, ShownSide())) Guarded([this] { DrawView(); });
}

void TMainForm::ZoomToChosen() {
    if (FSession.ZoomToChosen()) Guarded([this] { DrawView(); });
}

int TMainForm::ExportScaleIndex() const {
    return FixedScale(FView, ShownSide());
}

const TMainForm::TRoom& TMainForm::Room() const {
    if (FRoom.Outer != sbxView->size() || FRoom.Style != sbxView->style() ||
        FRoom.Frame != sbxView->frameWidth() || FRoom.Outer.isEmpty()) {
        FRoom.Outer = sbxView->size();
        FRoom.Style = sbxView->style();
        FRoom.Frame = sbxView->frameWidth();
        FRoom.Room = sbxView->maximumViewportSize();
        FRoom.Across = sbxView->horizontalScrollBar()->sizeHint().height();
        FRoom.Down = sbxView->verticalScrollBar()->sizeHint().width();
    }
    return FRoom;
}

QSize TMainForm::ViewSize(int side) const {
    // A scroll bar along one side takes room from the other, which may then need one too.
    const TRoom& measured = Room();
    const QSize room = measured.Room;
    // The fit never scrolls, even in a room too small for x1.
    if (!FView.ZoomSide && FView.View.Scale == kFitIndex) return room;
    int width = room.width(), height = room.height();
    const int across = measured.Across;
    const int down = measured.Down;
    bool wide = false, tall = false;
    for (int pass = 0; pass < 2; ++pass) {
        if (!tall && side > height) tall = true, width -= down;
        if (!wide && side > width) wide = true, height -= across;
    }
    return {std::max(width, side), std::max(height, side)};
}

void TMainForm::CentreView() {
    for (QScrollBar* bar : {sbxView->horizontalScrollBar(), sbxView->verticalScrollBar()})
        bar->setValue((bar->minimum() + bar->maximum()) / 2);
}

void TMainForm::ShowZoom(int side) {
    // The scroll area grows the view to the picture and scrolls it; the fit never needs to.
    const bool fitting = !FView.ZoomSide && FView.View.Scale == kFitIndex;
    const QSize least = fitting ? QSize(0, 0) : QSize(side, side);
    if (imgAnim->minimumSize() != least) imgAnim->setMinimumSize(least);
    const bool told = FView.ZoomSide || fitting;
    // Every frame shows the same zoom again: only a change is written.
    const TZoomShown now{side, fitting, told};
    if (FZoomShown == now) return;
    FZoomShown = now;
    const QString text = !told     ? QString()
                         : fitting ? QStringLiteral("Fit %1").arg(FactorText(side))
                                   : QStringLiteral("Zoom %1").arg(FactorText(side));
    if (lblZoom->text() != text) lblZoom->setText(text);
    if (lblZoom->isVisibleTo(StatusBar1) != told) lblZoom->setVisible(told);
}

} // namespace pelmora
