#include "ui/NameTips.h"

#include <QComboBox>
#include <QStringList>
#include <gtest/gtest.h>

using namespace pelmora;

// Tooltips made on demand, whether given before the list is filled, after it, or again: the
// entries, the chosen entry and every tooltip come out the same.
TEST(NameTips, TipsOnDemandKeepTheEntriesAndTheChoiceWhenEverGiven) {
    const QStringList entries = {"none", "red", "green", "blue"};
    const auto tipOf = [](const char* prefix) {
        return [prefix](int i) {
            return i == 0 ? QString() : QStringLiteral("%1 %2").arg(prefix).arg(i);
        };
    };
    struct TCase {
        const char* Name;
        bool FilledFirst;
        bool GivenTwice;
    };
    for (const TCase& c : {TCase{"before filling", false, false},
                           TCase{"after filling", true, false}, TCase{"twice", true, true}}) {
        SCOPED_TRACE(c.Name);
        QComboBox combo;
        if (c.FilledFirst) {
            combo.addItems(entries);
            combo.setCurrentIndex(2);
        }
        if (c.GivenTwice) TipEntriesOnDemand(&combo, tipOf("old"));
        TipEntriesOnDemand(&combo, tipOf("tip"));
        if (!c.FilledFirst) {
            combo.addItems(entries);
            combo.setCurrentIndex(2);
        }
        ASSERT_EQ(combo.count(), entries.size());
        for (int i = 0; i < combo.count(); ++i)
            EXPECT_EQ(combo.itemText(i), entries[i]);
        EXPECT_EQ(combo.currentIndex(), 2);
        EXPECT_EQ(combo.currentText(), "green");
        EXPECT_FALSE(combo.itemData(0, Qt::ToolTipRole).isValid()) << "an empty tip is none";
        EXPECT_EQ(combo.itemData(3, Qt::ToolTipRole).toString(), "tip 3");
        // Entries added later get their tooltips too.
        combo.addItem(QStringLiteral("black"));
        EXPECT_EQ(combo.itemData(4, Qt::ToolTipRole).toString(), "tip 4");
    }
}

// A list's own tooltip follows the chosen entry's, and only an entry cut in the list tells
// its whole name.
TEST(NameTips, CutEntriesTellTheirWholeNameAndTheListFollowsTheChoice) {
    QComboBox combo;
    combo.setGeometry(0, 0, 90, 20);
    TipCutEntries(&combo,
                  [](int i) { return i == 2 ? QStringLiteral("Items 0x0001") : QString(); });
    const QString longName = QStringLiteral("A sword with a name far wider than ninety pixels");
    combo.addItems({QStringLiteral("Axe"), longName, QStringLiteral("Bow")});
    EXPECT_TRUE(combo.toolTip().isEmpty()) << "the first entry fits";
    EXPECT_FALSE(combo.itemData(0, Qt::ToolTipRole).isValid());
    EXPECT_EQ(combo.itemData(1, Qt::ToolTipRole).toString(), longName);
    EXPECT_EQ(combo.itemData(2, Qt::ToolTipRole).toString(), "Items 0x0001");
    combo.setCurrentIndex(1);
    EXPECT_EQ(combo.toolTip(), longName);
    combo.setCurrentIndex(2);
    EXPECT_EQ(combo.toolTip(), "Items 0x0001");
}
