/*
 * Checks the hue picker: which rows a filter leaves, how the highlighted row and the partial box
 * join into one 16-bit value, and which changes reach the preview callback. The tests build a
 * table with TestHues, work the dialog's widgets directly and compare Value(), the row count and
 * the recorded previews. Text put in with setText acts at once, whereas typed keys take effect
 * after a pause timed by tmrSettle or on Enter, so a test that types has to wait or press the key.
 * The last test goes through TQtDialogs, whose modal call blocks, so its answers are queued
 * beforehand.
 */
#include "ui/HuePicker.h"
#include "HueFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {

// Both ends are included, and a `from` above `to` gives an empty list.
std::vector<int> Range(int from, int to) {
    std::vector<int> numbers;
    for (int n = from; n <= to; ++n)
        numbers.push_back(n);
    return numbers;
}

// Counts the rows the filter left, not the hues of the table.
int RowCount(const THuePickerDlg& dialog) {
    return dialog.lstHues->model()->rowCount();
}

} // namespace

TEST(HuePicker, TheFilterTakesANumberInDecimalOrHexOrPartOfAName) {
    // With 1200 hues, 1153 is in the table and 1201 is the first number past its end. Only hues 1
    // to 5 have names of their own; the others are all "Mix".
    const THueTable table(TestHues(1200));
    const struct {
        const char* name;
        const char* filter;
        // Hue numbers, which start at 1, in table order: "bLuE" finds Sky Blue (2) and Pale blue
        // (4). Hexadecimal 0x481 is 4 * 256 + 8 * 16 + 1 = 1153.
        std::vector<int> numbers;
    } cases[] = {
        {"empty", "", Range(1, 1200)},
        {"blanks only", "  ", Range(1, 1200)},
        {"decimal", "1153", {1153}},
        {"decimal in blanks", " 7 ", {7}},
        {"hexadecimal", "0x481", {1153}},
        {"hexadecimal in capitals", "0X0481", {1153}},
        {"a name's part, any letter case", "bLuE", {2, 4}},
        {"a whole name", "Forest Green", {3}},
        {"a number the table lacks", "1201", {}},
        {"hue 0", "0", {}},
        {"bad hexadecimal", "0x4g1", {}},
        {"no match", "violet", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MatchingHues(table, QString::fromLatin1(c.filter)), c.numbers);
    }
}

TEST(HuePicker, StartsOnTheGroupsHueAndPreviewsEachChange) {
    const THueTable table(TestHues(3000));
    std::vector<std::uint16_t> previews;
    // The top bit of the value is the partial box and the rest is the hue number. Unfiltered, hue
    // n stands in row n - 1, so 2500 is expected in row 2499.
    THuePickerDlg dialog(table, 0x8000 | 2500,
                         [&](std::uint16_t value) { previews.push_back(value); });
    QPushButton* ok = dialog.Buttons->button(QDialogButtonBox::Ok);
    EXPECT_EQ(RowCount(dialog), 3000);
    EXPECT_EQ(dialog.lblCount->text(), "3000 hues");
    EXPECT_TRUE(dialog.chkPartial->isChecked());
    EXPECT_EQ(dialog.lstHues->currentIndex().row(), 2499);
    EXPECT_EQ(dialog.Value(), 0x8000 | 2500);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(previews.empty()) << "opening shows what the group already wears";

    dialog.lstHues->setCurrentIndex(dialog.lstHues->model()->index(9, 0));
    dialog.chkPartial->setChecked(false);
    // Row 9 is hue 10, previewed with the partial bit still set; clearing the box then previews
    // the same hue without it.
    EXPECT_EQ(previews, (std::vector<std::uint16_t>{0x8000 | 10, 10}));
    // A filter that keeps the highlighted hue keeps the choice; one that hides it clears it.
    dialog.edtFilter->setText(QStringLiteral("mix"));
    // "mix" hides the five named hues, so the rows begin at hue 6 and hue 10 moves from row 9 to
    // row 4.
    EXPECT_EQ(dialog.lstHues->currentIndex().row(), 4);
    EXPECT_EQ(dialog.Value(), 10);
    dialog.edtFilter->setText(QStringLiteral("blue"));
    EXPECT_EQ(RowCount(dialog), 2);
    EXPECT_FALSE(dialog.lstHues->currentIndex().isValid());
    // Qt keeps the current index and the selection apart, so both have to be cleared or a row
    // would still look chosen.
    EXPECT_TRUE(dialog.lstHues->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(dialog.Value(), 0);
    EXPECT_FALSE(ok->isEnabled()) << "no row highlighted";
    // The rows are now hues 2 and 4, so row 1 is hue 4.
    dialog.lstHues->setCurrentIndex(dialog.lstHues->model()->index(1, 0));
    EXPECT_EQ(dialog.Value(), 4);
    EXPECT_TRUE(ok->isEnabled());

    dialog.edtFilter->setText(QStringLiteral("violet"));
    EXPECT_EQ(RowCount(dialog), 0);
    EXPECT_EQ(dialog.lblCount->text(), "No hue matches.");
    EXPECT_EQ(dialog.Value(), 0);
    EXPECT_FALSE(ok->isEnabled());
    dialog.edtFilter->clear();
    EXPECT_FALSE(dialog.lstHues->currentIndex().isValid()) << "the cleared choice stays cleared";
    // Only the two rows picked and the cleared box were previewed. Filtering sent nothing, not
    // even when it took the choice away.
    EXPECT_EQ(previews, (std::vector<std::uint16_t>{0x8000 | 10, 10, 4}));
}

namespace {
// Keys typed into the filter as a user types them, then the pause that settles them.
void TypeAndPause(THuePickerDlg& dialog, const char* text) {
    dialog.edtFilter->clear();
    QTest::keyClicks(dialog.edtFilter, QString::fromLatin1(text));
    // Waiting runs the event loop, which the timer needs to fire. The limit is ten times the
    // pause, so a slow machine does not fail the test.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.tmrSettle->isActive(); },
                                10 * THuePickerDlg::kSettleMs));
}
} // namespace

// Typing 1153 passes through 1, 11 and 115: none of them is previewed or chosen, and 1153 is
// chosen although names hold those digits too. Enter right after the keys takes the typed hue.
TEST(HuePicker, ATypedNumberChoosesExactlyThatHueOnceTypingPauses) {
    std::vector<THue> hues = TestHues(3000);
    // Hues 7 and 8 get digits in their names, so a typed number matches by name as well and the
    // choice has to prefer the exact number.
    hues[6].Name = "Dye 1153";
    hues[7].Name = "115 grey";
    const THueTable table(hues);
    std::vector<std::uint16_t> previews;
    THuePickerDlg dialog(table, 0, [&](std::uint16_t value) { previews.push_back(value); });
    dialog.show();
    QPushButton* ok = dialog.Buttons->button(QDialogButtonBox::Ok);
    // Each row types into a cleared filter, after the rows before it.
    const struct {
        const char* typed;
        int value; // 0: none chosen
        int rows;
        std::vector<std::uint16_t> previews;
    } cases[] = {
        {"1153", 1153, 2, {1153}}, {"0x481", 1153, 1, {}}, // on view already
        {"7", 7, 1, {7}},          {"dye", 7, 1, {}},      {"115", 115, 3, {115}},
        {"3001", 0, 0, {}},        {"blue", 0, 2, {}},     {"0", 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Emptied for each row, so the list holds only what this row's typing previewed.
        previews.clear();
        TypeAndPause(dialog, c.typed);
        EXPECT_EQ(RowCount(dialog), c.rows);
        EXPECT_EQ(dialog.Value(), c.value);
        EXPECT_EQ(ok->isEnabled(), c.value != 0);
        if (c.value != 0) {
            // Under a filter the row's position no longer gives the hue, so the number is read
            // from the row's own data.
            EXPECT_EQ(dialog.lstHues->currentIndex().data(Qt::UserRole).toInt(), c.value);
            EXPECT_TRUE(
                dialog.lstHues->selectionModel()->isSelected(dialog.lstHues->currentIndex()));
        }
        EXPECT_EQ(previews, c.previews);
    }

    // Enter before the pause: the typed hue, previewed once, and the dialog closes on it.
    previews.clear();
    dialog.edtFilter->clear();
    QTest::keyClicks(dialog.edtFilter, QStringLiteral("1153"));
    EXPECT_TRUE(previews.empty());
    // The last row above left nothing chosen, and the keys have not settled yet, so OK has nothing
    // to accept.
    EXPECT_FALSE(ok->isEnabled());
    // Enter has to settle the pending text before it accepts; otherwise the dialog would have no
    // hue to close on.
    QTest::keyClick(dialog.edtFilter, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Value(), 1153);
    EXPECT_EQ(previews, (std::vector<std::uint16_t>{1153}));
}

TEST(HuePicker, EnterAndOkDoNothingWithoutAHighlightedRow) {
    const THueTable table(TestHues(10));
    THuePickerDlg dialog(table, 3, {});
    dialog.show();
    // Two ways to have no highlighted row: "violet" leaves no rows at all, while "mix" leaves hues
    // 6 to 10 but hides hue 3, the one chosen at the start. Enter must not fall back on the first
    // row.
    for (const char* filter : {"violet", "mix"}) {
        SCOPED_TRACE(filter);
        dialog.edtFilter->setText(QString::fromLatin1(filter));
        QTest::keyClick(dialog.edtFilter, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        // Called directly as well, so the refusal is shown to lie in accept() and not only in the
        // disabled button.
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.Value(), 0);
    }
    // The "mix" filter still stands, so row 2 is the third of hues 6, 7, 8 and so on: hue 8.
    dialog.lstHues->setCurrentIndex(dialog.lstHues->model()->index(2, 0));
    QTest::keyClick(dialog.edtFilter, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Value(), 8);
}

TEST(HuePicker, WithoutAHueOkWaitsForOne) {
    const THueTable table(TestHues(10));
    THuePickerDlg dialog(table, 0, {});
    QPushButton* ok = dialog.Buttons->button(QDialogButtonBox::Ok);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(dialog.chkPartial->isChecked());
    dialog.chkPartial->setChecked(true);
    // The partial bit is added only to a chosen hue. Without one the value stays 0 and not 0x8000.
    EXPECT_EQ(dialog.Value(), 0);
    dialog.lstHues->setCurrentIndex(dialog.lstHues->model()->index(3, 0));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(dialog.Value(), 0x8000 | 4);
}

TEST(HuePicker, RowsShowTheRampNumberAndName) {
    std::vector<THue> hues = TestHues(10);
    // Names in real tables carry control bytes: shown, they are "?".
    hues[2].Name = "Bell\x07 Line\r\x0B";
    const THueTable table(hues);
    THuePickerDlg dialog(table, 0, {});
    dialog.resize(500, 400);
    dialog.show();
    const QModelIndex second = dialog.lstHues->model()->index(1, 0);
    // A row's text gives the number in decimal, then as four hexadecimal digits, then the name.
    EXPECT_EQ(second.data().toString(), "2 0x0002 Sky Blue");
    EXPECT_EQ(dialog.lstHues->model()->index(2, 0).data().toString(), "3 0x0003 Bell? Line??");
    // visualRect counts in the viewport's coordinates, so the viewport is grabbed and not the
    // whole list. Each sample lies in the middle of its 5-pixel stripe: colour 31 is read 4 + 155
    // + 2 = 161 pixels from the row's left edge.
    const QRect row = dialog.lstHues->visualRect(second);
    const QImage drawn = dialog.lstHues->viewport()->grab().toImage();
    // The ramp's 32 colours, 5 pixels each, after a 4-pixel margin.
    for (int k : {0, 16, 31})
        EXPECT_EQ(drawn.pixelColor(row.left() + 4 + 5 * k + 2, row.center().y()),
                  ToQColor(HuedColor(hues[1], k)))
            << "colour " << k;
    dialog.hide();
}

TEST(HuePicker, TheRealDialogAnswersTheChosenValueOrNothing) {
    const THueTable table(TestHues(10));
    TQtDialogs dialogs;
    const auto answer = [](bool accept, int row) {
        // ChooseHue does not return until the dialog closes, so the answer is queued first and
        // runs in the dialog's own event loop. It captures by copy because `accept` and `row` are
        // gone by then.
        QTimer::singleShot(0, [=] {
            auto* dialog = qobject_cast<THuePickerDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->lstHues->setCurrentIndex(dialog->lstHues->model()->index(row, 0));
            accept ? dialog->accept() : dialog->reject();
        });
    };
    std::vector<std::uint16_t> previews;
    const auto record = [&](std::uint16_t value) { previews.push_back(value); };
    // Beside the window, whose view shows the previews.
    QWidget window;
    window.setGeometry(10, 10, 200, 150);
    window.show();
    bool placed = false;
    // Queued ahead of the answer, so the position is read while the dialog is still open. `placed`
    // proves later that these checks did run.
    QTimer::singleShot(0, [&] {
        auto* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        EXPECT_GT(dialog->x(), window.frameGeometry().right());
        EXPECT_EQ(dialog->y(), window.frameGeometry().top());
        placed = true;
    });
    answer(true, 6);
    // Row 6 is hue 7, and the partial bit comes from the value passed in, as the box was not
    // touched.
    EXPECT_EQ(dialogs.ChooseHue(&window, table, 0x8000 | 2, record), 0x8000 | 7);
    EXPECT_TRUE(placed);
    answer(false, 8);
    EXPECT_EQ(dialogs.ChooseHue(nullptr, table, 0, record), std::nullopt);
    // The cancelled dialog had still previewed hue 9. Only the empty result tells the caller that
    // it was not chosen.
    EXPECT_EQ(previews, (std::vector<std::uint16_t>{0x8000 | 7, 9}));
}
