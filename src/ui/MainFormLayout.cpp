#include "ui/ImageView.h"
#include "ui/MainForm.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>

namespace pelmora {

namespace {
// The group panel's width at the start size, and the least it gives up to the view.
constexpr int kGroupsWidth = 321;
constexpr int kGroupsLeast = 120;
// The view's least room, scroll bars aside: the canvas at x1.
constexpr int kViewLeast = 128;
// The choices under the view lie where they were placed; the widest row ends here.
constexpr int kChoicesWidth = 291;

// The group panel asks for its start width and yields from it down to its least when the
// window is made narrower: the view beside it stretches and keeps its room.
class TGroupPanel : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {kGroupsWidth, QWidget::sizeHint().height()}; }
};

// The group panel's rows, in the shadow's grey, their controls too.
class TGroupRows : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};
} // namespace

QWidget* TMainForm::NewGroupPanel(QWidget* parent) {
    auto* panel = new TGroupPanel(parent);
    panel->setMinimumWidth(kGroupsLeast);
    panel->setMaximumWidth(kGroupsWidth);
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return panel;
}

QWidget* TMainForm::NewGroupRows() {
    // The grey is the palette of the rows' class rather than one set on the widget: each
    // control under a widget with a palette of its own gets a copy of it under a key of its
    // own, and the style, which keeps a list's drawn frame by that key, then draws every
    // list anew. Under the class's palette they all share one.
    QPalette shadow = QApplication::palette();
    shadow.setColor(QPalette::Window, shadow.color(QPalette::Dark));
    QApplication::setPalette(shadow, TGroupRows::staticMetaObject.className());
    auto* rows = new TGroupRows;
    rows->setAutoFillBackground(true);
    return rows;
}

void TMainForm::HoldLayout() {
    // At the window's least size the view still has room for the canvas at x1, even with
    // both scroll bars shown, and no choice under it is cut.
    sbxView->setMinimumSize(kViewLeast + sbxView->verticalScrollBar()->sizeHint().width(),
                            kViewLeast + sbxView->horizontalScrollBar()->sizeHint().height());
    if (QWidget* choices = cmbAction->parentWidget()) choices->setMinimumWidth(kChoicesWidth);
}

} // namespace pelmora

#include "MainFormLayout.moc"
