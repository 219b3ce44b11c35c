/*
 * Lets the user choose one hue from a table by picking a row or typing a filter, and hands each
 * new choice to a preview callback. The filter text becomes an ascending list of hue numbers; the
 * list model holds those numbers, and the delegate paints a row from the number the model returns
 * for it. Typing rebuilds the list at once, but the hue it names is chosen only after the typing
 * has settled. FNumber and FValue hold the choice and change together, while FSelecting tells
 * highlights set by code from the user's own.
 */
#include "ui/HuePicker.h"

#include "core/data/Expand5.h"
#include "core/text/Printable.h"

#include <algorithm>

#include <QAbstractListModel>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace pelmora {

namespace {
// In pixels. The ramp leaves 2 free above and below, so it is 14 high in a row of 18.
constexpr int kRowHeight = 18;
constexpr int kStep = 5; // width of one of the ramp's 32 colours
constexpr int kMargin = 4;

// Bits 10 to 14 are red, 5 to 9 green and 0 to 4 blue, each an index from 0 to 31 into kExpand5;
// the top bit is ignored. 0x7C00 takes entry 31 for red and entry 0 for the other two.
QColor HueColor(std::uint16_t c) {
    return QColor(kExpand5[(c >> 10) & 31], kExpand5[(c >> 5) & 31], kExpand5[c & 31]);
}

// A number of at most `digits` digits of `base`, nothing else; 0 for any other text.
int WholeNumber(const QString& text, int base, int digits) {
    // The length limit also keeps the value well within an int: four hexadecimal digits reach
    // 65535, five decimal ones 99999. An empty text arrives here when the filter is a bare "0x".
    if (text.isEmpty() || text.size() > digits) return 0;
    for (const QChar c : text) {
        const char16_t a = c.toLower().unicode();
        // The characters are checked here because toInt alone would also take a sign: "+12" would
        // then count as 12 instead of as part of a name.
        if (!(a >= '0' && a <= '9') && !(base == 16 && a >= 'a' && a <= 'f')) return 0;
    }
    return text.toInt(nullptr, base);
}
} // namespace

int HueNumberOf(const QString& filter) {
    const QString text = filter.trimmed();
    const bool hex = text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive);
    // "0x481" gives 4 * 256 + 8 * 16 + 1 = 1153, while "481" without the prefix is decimal 481.
    return hex ? WholeNumber(text.mid(2), 16, 4) : WholeNumber(text, 10, 5);
}

QString ShownHueName(const THue& hue) {
    return QString::fromStdString(PrintableName(hue.Name));
}

std::vector<int> MatchingHues(const THueTable& hues, const QString& filter) {
    const QString text = filter.trimmed();
    std::vector<int> numbers;
    // 0 when the text is no number. The loop starts at 1, so 0 matches no hue, and neither does a
    // number beyond the table's count.
    const int named = HueNumberOf(text);
    // Numbers are added in ascending order, which THueListModel::RowOf needs for its binary
    // search. Find's result is dereferenced unchecked, so the loop must stay within 1 to Count().
    for (int number = 1; number <= hues.Count(); ++number)
        if (text.isEmpty() || number == named ||
            ShownHueName(*hues.Find(number)).contains(text, Qt::CaseInsensitive))
            numbers.push_back(number);
    return numbers;
}

QString HueText(std::uint16_t value) {
    QString text = QStringLiteral("Hue %1").arg(value & 0x7FFF);
    if (value & kPartialHue) text += QStringLiteral(", partial");
    return text;
}

// The hues the filter leaves, by number; rows are drawn only as they come into view.
class THueListModel : public QAbstractListModel {
public:
    THueListModel(const THueTable& hues, QObject* parent)
        : QAbstractListModel(parent), FHues(hues) {}

    // `numbers` must be ascending. The reset makes the view drop its current row, so FilterChanged
    // has to put the highlight back afterwards.
    void SetNumbers(std::vector<int> numbers) {
        beginResetModel();
        FNumbers = std::move(numbers);
        endResetModel();
    }
    int NumberAt(int row) const { return FNumbers.at(static_cast<std::size_t>(row)); }
    // Binary search; -1 when the list does not hold the number. In {3, 7, 12}, 7 gives row 1,
    // while 8 stops at 12, which differs, and gives -1. 0 stands for no choice and is never
    // listed, so it gives -1 too.
    int RowOf(int number) const {
        const auto at = std::lower_bound(FNumbers.begin(), FNumbers.end(), number);
        return at != FNumbers.end() && *at == number ? static_cast<int>(at - FNumbers.begin()) : -1;
    }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(FNumbers.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount({})) return {};
        const int number = NumberAt(index.row());
        // Hue 1153 reads "1153 0x0481" and then its name. The name is filled in last, so a "%1"
        // within it is not taken for a place to fill.
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return QStringLiteral("%1 0x%2 %3")
                .arg(number)
                .arg(number, 4, 16, QLatin1Char('0'))
                .arg(ShownHueName(*FHues.Find(number)));
        // The delegate reads the bare number through this role and looks the hue up itself.
        if (role == Qt::UserRole) return number;
        return {};
    }
    const THueTable& Hues() const { return FHues; }

private:
    const THueTable& FHues;
    std::vector<int> FNumbers;
};

namespace {
// A row: the ramp, then the number, its hexadecimal form and the name in three columns.
class THueDelegate : public QStyledItemDelegate {
public:
    THueDelegate(const THueListModel& model, QObject* parent)
        : QStyledItemDelegate(parent), FModel(model) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {RampWidth() + 30 * option.fontMetrics.averageCharWidth(), kRowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        // The style paints only the row's background and highlight; the text is drawn in columns
        // further down.
        item.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style) style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);

        const int number = index.data(Qt::UserRole).toInt();
        const THue* hue = FModel.Hues().Find(number);
        if (!hue) return;
        const QRect r = option.rect;
        // Colour k starts 4 + 5 * k pixels from the row's left edge, so the last one, 31, covers
        // pixels 159 to 163.
        for (int k = 0; k < 32; ++k)
            painter->fillRect(
                QRect(r.left() + kMargin + k * kStep, r.top() + 2, kStep, r.height() - 4),
                HueColor(hue->Colors[static_cast<std::size_t>(k)]));

        // The pen is changed below, and the view uses the same painter for the rows that follow.
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QFontMetrics& fm = option.fontMetrics;
        // Both widths are measured on fixed texts instead of the row's own, so the columns line up
        // from row to row.
        const int numberWidth = fm.horizontalAdvance(QStringLiteral("00000"));
        const int hexWidth = fm.horizontalAdvance(QStringLiteral("0x0000  "));
        int x = r.left() + RampWidth() + kMargin;
        const auto column = [&](const QString& text, int width, Qt::Alignment align) {
            painter->drawText(QRect(x, r.top(), width, r.height()), align | Qt::AlignVCenter, text);
            x += width + kMargin;
        };
        column(QString::number(number), numberWidth, Qt::AlignRight);
        column(QStringLiteral("0x%1").arg(number, 4, 16, QLatin1Char('0')), hexWidth,
               Qt::AlignLeft);
        const QString name = ShownHueName(*hue);
        // The name gets what is left of the row; in a very narrow list that could be negative,
        // hence the floor of 0.
        const int nameWidth = std::max(0, r.right() - x);
        column(fm.elidedText(name, Qt::ElideRight, nameWidth), nameWidth, Qt::AlignLeft);
        painter->restore();
    }

private:
    static int RampWidth() { return 2 * kMargin + 32 * kStep; }
    const THueListModel& FModel;
};
} // namespace

THuePickerDlg::THuePickerDlg(const THueTable& hues, std::uint16_t initial,
                             std::function<void(std::uint16_t)> preview, QWidget* parent)
    : QDialog(parent), FHues(hues), FPreview(std::move(preview)) {
    setWindowTitle(QStringLiteral("Game Hue"));
    auto* layout = new QVBoxLayout(this);

    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new QLabel(QStringLiteral("&Filter:"), this);
    edtFilter = new QLineEdit(this);
    edtFilter->setPlaceholderText(QStringLiteral("a number (1153 or 0x481) or part of a name"));
    edtFilter->setClearButtonEnabled(true);
    filterLabel->setBuddy(edtFilter);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(edtFilter, 1);
    layout->addLayout(filterRow);

    // The delegate keeps a reference to this model, and the model one to `hues`, so neither may be
    // replaced while the list is in use.
    FModel = new THueListModel(hues, this);
    lstHues = new QListView(this);
    lstHues->setModel(FModel);
    lstHues->setItemDelegate(new THueDelegate(*FModel, lstHues));
    // Rows of one height are laid out without asking each of the up to 3,000 for its size.
    lstHues->setUniformItemSizes(true);
    lstHues->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstHues->setSelectionMode(QAbstractItemView::SingleSelection);
    lstHues->setMinimumSize(420, 300);
    layout->addWidget(lstHues, 1);

    lblCount = new QLabel(this);
    layout->addWidget(lblCount);
    chkPartial = new QCheckBox(QStringLiteral("&Partial (greys only)"), this);
    // Set before `toggled` is connected, so the starting state previews nothing.
    chkPartial->setChecked(initial & kPartialHue);
    layout->addWidget(chkPartial);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(Buttons);

    // A starting number the table lacks leaves the choice empty and OK disabled.
    if (hues.Find(initial & 0x7FFF)) {
        FNumber = initial & 0x7FFF;
        FValue = initial;
    }
    // What the group wears is on view already.
    FPreviewed = initial;
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(FValue != 0);

    tmrSettle = new QTimer(this);
    tmrSettle->setSingleShot(true);
    tmrSettle->setInterval(kSettleMs);
    connect(tmrSettle, &QTimer::timeout, this, [this] { Settle(); });
    connect(edtFilter, &QLineEdit::textChanged, this, [this] { FilterChanged(); });
    // Enter settles what was typed before the dialog asks its OK button.
    connect(edtFilter, &QLineEdit::returnPressed, this, [this] {
        if (!tmrSettle->isActive()) return;
        tmrSettle->stop();
        Settle();
    });
    // The same number is chosen again with the new partial bit. With no hue chosen, the box only
    // takes effect at the next choice.
    connect(chkPartial, &QCheckBox::toggled, this, [this] {
        if (FNumber != 0) Choose(FNumber);
    });
    connect(Buttons, &QDialogButtonBox::accepted, this, &THuePickerDlg::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(lstHues, &QListView::doubleClicked, this, [this] { accept(); });
    // The first fill comes before currentChanged is connected, so the list's starting highlight is
    // not taken for a user's pick.
    FilterChanged();
    connect(lstHues->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // SelectCurrent and Unchoose set this while they move the highlight; without it
                // their own change would come back here as a choice.
                if (FSelecting) return;
                // The user's own pick wins over a filter still settling.
                tmrSettle->stop();
                if (current.isValid())
                    Choose(FModel->NumberAt(current.row()));
                else
                    Unchoose();
            });
    // The filter takes the keys first: a typed number shows its hue once typing pauses, and a
    // list that took the focus would choose its first hue unasked.
    edtFilter->setFocus();
}

void THuePickerDlg::accept() {
    if (tmrSettle->isActive()) {
        // Stopped first, so the timer cannot settle the same text a second time. Settling may
        // still leave no hue chosen, and then the dialog stays open.
        tmrSettle->stop();
        Settle();
    }
    if (FValue == 0) return;
    QDialog::accept();
}

void THuePickerDlg::FilterChanged() {
    const std::vector<int> numbers = MatchingHues(FHues, edtFilter->text());
    const std::size_t count = numbers.size();
    // RowOf below searches the new numbers, so they must be in the model before the old choice is
    // looked for.
    FModel->SetNumbers(numbers);
    lblCount->setText(count == 0   ? QStringLiteral("No hue matches.")
                      : count == 1 ? QStringLiteral("1 hue")
                                   : QStringLiteral("%1 hues").arg(count));
    // The model's reset took the highlight: it comes back on the chosen hue while the filter
    // shows it, else the choice is gone.
    if (FModel->RowOf(FNumber) >= 0)
        SelectCurrent();
    else
        Unchoose();
    // An empty filter names no hue and leaves nothing to settle. Otherwise start() begins the full
    // pause again with each change of the text.
    if (edtFilter->text().trimmed().isEmpty())
        tmrSettle->stop();
    else
        tmrSettle->start();
}

// The hue a settled filter names: the typed number when the table has it (whatever names hold
// those digits too), else the only hue the filter leaves.
void THuePickerDlg::Settle() {
    if (edtFilter->text().trimmed().isEmpty()) return;
    int number = HueNumberOf(edtFilter->text());
    // With 1153 typed and listed, 1153 wins even if other names contain those digits. With part of
    // a name typed, the number is 0 and has no row, so a hue is taken only if a single row is
    // left.
    if (FModel->RowOf(number) < 0) number = FModel->rowCount({}) == 1 ? FModel->NumberAt(0) : 0;
    if (number == 0) return;
    // Choose comes first because SelectCurrent highlights whatever FNumber holds.
    Choose(number);
    SelectCurrent();
}

void THuePickerDlg::SelectCurrent() {
    const int row = FModel->RowOf(FNumber);
    if (row < 0) return;
    const QModelIndex index = FModel->index(row);
    FSelecting = true;
    lstHues->setCurrentIndex(index);
    FSelecting = false;
    lstHues->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void THuePickerDlg::Choose(int number) {
    FNumber = number;
    FValue = static_cast<std::uint16_t>(number | (chkPartial->isChecked() ? kPartialHue : 0));
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(true);
    // Unchoose leaves FPreviewed alone, so a hue that a filter hid and that is then chosen again
    // is not sent to the preview twice.
    if (FValue == FPreviewed) return;
    FPreviewed = FValue;
    if (FPreview) FPreview(FValue);
}

void THuePickerDlg::Unchoose() {
    FNumber = 0;
    FValue = 0;
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    // Clearing the current row emits currentChanged, whose handler would stop the timer and call
    // this method again.
    FSelecting = true;
    lstHues->setCurrentIndex(QModelIndex());
    lstHues->clearSelection();
    FSelecting = false;
}

} // namespace pelmora
