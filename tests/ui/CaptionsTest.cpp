/*
 * Measures the captions of the main window and the about box with their widgets' own font metrics
 * and reports those that do not fit. CutCaptions walks the child widgets of a top-level widget and
 * returns one line per misfit, so a test compares the result with an empty vector and a failure
 * prints the texts with both measures. The font test pins the face and the pixel size that these
 * measurements depend on.
 */
#include "FakeDialogs.h"
#include "demo/DemoGame.h"
#include "fixture/TempDir.h"
#include "ui/AboutDlg.h"
#include "ui/ColorCombo.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/MainForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {
// A single '&' only marks the shortcut letter and is not drawn, so "&Load" is measured as "Load".
// The text is taken by value because the removal alters it.
int TextWidth(const QWidget& widget, QString text) {
    text.remove(QLatin1Char('&'));
    return widget.fontMetrics().horizontalAdvance(text);
}

// Asks the style for the text part of the closed combo, without the arrow. initFrom fills in only
// the general widget state, so the fields special to a combo are set by hand.
QRect EditField(QComboBox& combo) {
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = false;
    option.frame = true;
    return combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                         &combo);
}

// Every label, button and list entry of `top` whose text does not fit the room the layout
// gives it, as "text (needs n, has m)".
std::vector<std::string> CutCaptions(QWidget& top) {
    std::vector<std::string> cut;
    // An exact fit passes; only a need greater than the room is reported.
    const auto check = [&](const QString& text, int needs, int has) {
        if (needs > has)
            cut.push_back(text.toStdString() + " (needs " + std::to_string(needs) + ", has " +
                          std::to_string(has) + ")");
    };
    for (QLabel* label : top.findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->pixmap().isNull()) continue;
        check(label->text(), label->sizeHint().width(), label->width());
        check(label->text(), label->fontMetrics().height(), label->height());
        // Nor may it run out of its window.
        check(label->text(), label->mapTo(&top, QPoint(label->sizeHint().width(), 0)).x(),
              top.width());
    }
    // A push button's size hint holds a minimum width of the style's; its caption needs its
    // own width inside the frame.
    for (QCheckBox* box : top.findChildren<QCheckBox*>())
        check(box->text(), box->sizeHint().width(), box->width());
    for (QPushButton* button : top.findChildren<QPushButton*>())
        check(button->text(), TextWidth(*button, button->text()) + 4, button->width());
    for (QComboBox* combo : top.findChildren<QComboBox*>()) {
        // These lists draw words of their own, while their item texts are "" and "...", so the
        // general check below would measure the wrong strings.
        if (auto* tints = qobject_cast<TColorCombo*>(combo)) {
            // Entries are drawn one pixel in from the field's left edge.
            for (const QString& word : {QStringLiteral("none"), QStringLiteral("custom")})
                check(word, TextWidth(*tints, word) + 1, tints->FieldRect().width());
            continue;
        }
        // Each entry is held against the closed field, not just the current one, since picking it
        // would show it there.
        const int room = EditField(*combo).width();
        for (int i = 0; i < combo->count(); ++i)
            check(combo->itemText(i), TextWidth(*combo, combo->itemText(i)), room);
    }
    return cut;
}
} // namespace

TEST(Captions, TheStandInIsAnArialWidthFaceWhereOneIsInstalled) {
    const QStringList installed = QFontDatabase::families();
    const QString family = StandInFamily();
    if (installed.contains("Liberation Sans") || installed.contains("Arimo") ||
        installed.contains("Arial"))
        EXPECT_TRUE(family == "Arial" || family == "Liberation Sans" || family == "Arimo")
            << family.toStdString();
    EXPECT_EQ(WindowFont().pixelSize(), 11);
    // QFontInfo tells the face really in use, so a silent substitution by the font system fails
    // here.
    EXPECT_EQ(QFontInfo(WindowFont()).family(), family);
}

TEST(Captions, NothingIsCutInTheWindowOnTheDemoGameOrInTheAboutBox) {
    TTempDir game;
    WriteDemoGame(game.Path());
    TFakeDialogs dialogs;
    TMainForm form(dialogs, game.Path());
    // Stops on a load error, since lists left unfilled would have no entries to measure.
    ASSERT_TRUE(dialogs.Errors.empty());
    EXPECT_EQ(form.imgAnim->size(), QSize(338, 256)) << "the start size";
    EXPECT_EQ(CutCaptions(form), std::vector<std::string>{});

    TAboutDlg about(dialogs, BuildAboutTexts());
    EXPECT_EQ(CutCaptions(about), std::vector<std::string>{});
}
