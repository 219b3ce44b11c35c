#include "ViewerFixture.h"
#include "ui/Fonts.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {
// A catalogue whose second group, its item and the first action have names far wider than
// the places that show them.
const char* const kLongNames = "+\r\n"
                               "\"Walk about the whole of the long road home\",0,-1\r\n"
                               "Run,5,-1\r\n"
                               "+\r\n"
                               "; Body,\"\"\r\n"
                               "Body,100,0\r\n"
                               "; \"One-handed weapons of the northern smiths\",\"\"\r\n"
                               "\"A very long sword with a very long name indeed\",300,0\r\n"
                               "Dagger,400,0\r\n"
                               "+\r\n";
} // namespace

TEST(Layout, AtTheLeastSizeTheViewKeepsRoomForTheCanvasAndTheGroupsScroll) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    form.show();
    form.resize(1, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.size(), form.minimumSize());
    // Room for the canvas at x1 even beside the scroll bars the x2 view needs here.
    const QSize room = form.sbxView->viewport()->size();
    EXPECT_GE(room.width(), 128);
    EXPECT_GE(room.height(), 128);
    // The group panel gave up its width first; its rows scroll.
    EXPECT_LT(form.pnlAnimationGroups->width(), 321);
    EXPECT_TRUE(form.ScrollBox->horizontalScrollBar()->isVisible());
    // The choices under the view are whole.
    QWidget* choices = form.cmbAction->parentWidget();
    EXPECT_LE(form.cmbAction->geometry().right(), choices->width());
    EXPECT_LE(form.btnBackground->geometry().right(), choices->width());
    // Growing back gives the start layout again.
    form.resize(667, 373 + 26 + form.menuBar()->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(form.pnlAnimationGroups->width(), 321);
    EXPECT_EQ(form.imgAnim->size(), QSize(338, 256));
}

TEST(Layout, LongNamesAreCutWithTheWholeNameInTheirTooltip) {
    TViewerFixture f;
    f.Game.Dir().WriteText("pelmora.dat", kLongNames);
    TMainForm& form = f.Open();
    ASSERT_EQ(form.GroupLabels.size(), 2u);
    // A short name is shown as before, without a tooltip.
    EXPECT_EQ(form.GroupLabels[0]->text(), "Body");
    EXPECT_TRUE(form.GroupLabels[0]->toolTip().isEmpty());
    const QLabel* cut = form.GroupLabels[1];
    EXPECT_TRUE(cut->text().endsWith(QChar(0x2026))) << cut->text().toStdString() << cut->width();
    EXPECT_LE(cut->width(), 75);
    EXPECT_EQ(cut->toolTip(), "One-handed weapons of the northern smiths");

    QComboBox* items = form.ItemCombos[1];
    EXPECT_EQ(items->itemData(0, Qt::ToolTipRole).toString(),
              "A very long sword with a very long name indeed");
    EXPECT_FALSE(items->itemData(1, Qt::ToolTipRole).isValid()) << "Dagger fits";
    TViewerFixture::Pick(items, 0);
    EXPECT_EQ(items->toolTip(), "A very long sword with a very long name indeed");
    TViewerFixture::Pick(items, 1);
    EXPECT_TRUE(items->toolTip().isEmpty());

    EXPECT_EQ(form.cmbAction->toolTip(), "Walk about the whole of the long road home");
    EXPECT_FALSE(form.cmbAction->itemData(1, Qt::ToolTipRole).isValid());
}

TEST(Layout, MenusAndDialogsUseTheWindowsFont) {
    const QFont before = QApplication::font();
    UseWindowFontEverywhere();
    TViewerFixture f;
    TMainForm& form = f.Open();
    for (QAction* menu : form.menuBar()->actions())
        EXPECT_EQ(menu->menu()->font(), form.font()) << menu->text().toStdString();
    QMenu plain;
    EXPECT_EQ(plain.font(), WindowFont());
    QApplication::setFont(before);
    for (const char* kind : {"QMenu", "QMenuBar", "QMessageBox"})
        QApplication::setFont(before, kind);
}

// The group panel's rows are in the shadow's grey, and so are the lists on them (the style
// draws their frames from it); the lists share one palette, so the style draws a list's frame
// once for all of them rather than once for each.
TEST(Layout, TheGroupRowsAndTheirListsShareTheShadowsGrey) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    const QColor shadow = QApplication::palette().color(QPalette::Dark);
    QWidget* rows = form.ScrollBox->widget();
    EXPECT_TRUE(rows->autoFillBackground());
    EXPECT_EQ(rows->palette().color(rows->backgroundRole()), shadow);
    ASSERT_GE(form.ItemCombos.size(), 2u);
    const qint64 key = form.ItemCombos[0]->palette().cacheKey();
    for (std::size_t g = 0; g < form.ItemCombos.size(); ++g)
        for (QWidget* list : {static_cast<QWidget*>(form.ItemCombos[g]),
                              static_cast<QWidget*>(form.ColorCombos[g])}) {
            EXPECT_EQ(list->palette().color(QPalette::Window), shadow) << g;
            EXPECT_EQ(list->palette().cacheKey(), key) << g;
        }
    // Elsewhere the window keeps its own grey.
    EXPECT_EQ(form.cmbAction->palette().color(QPalette::Window),
              QApplication::palette().color(QPalette::Window));
}
