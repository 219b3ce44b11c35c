#include "ui/NameTips.h"

#include <QComboBox>
#include <QStringList>
#include <gtest/gtest.h>

using namespace pelmora;

// Entries given with tooltips made on demand, into an empty list or after entries already
// there: every entry and the chosen one stay, and the tooltips count the list's own entries.
TEST(NameTips, EntriesWithTipsKeepTheListsEntriesAndChoice) {
    const QStringList entries = {"none", "red", "green"};
    const auto tip = [](int i) { return i == 1 ? QString() : QStringLiteral("tip %1").arg(i); };
    struct TCase {
        const char* Name;
        QStringList Before; // the list's entries before
        int Chosen;         // chosen before the entries are added, or after when none were there
    };
    for (const TCase& c :
         {TCase{"into an empty list", {}, 2}, TCase{"after entries of its own", {"first"}, 0}}) {
        SCOPED_TRACE(c.Name);
        QComboBox combo;
        combo.addItems(c.Before);
        if (!c.Before.isEmpty()) combo.setCurrentIndex(c.Chosen);
        AddEntriesWithTips(&combo, entries, tip);
        if (c.Before.isEmpty()) combo.setCurrentIndex(c.Chosen);
        const QStringList all = c.Before + entries;
        ASSERT_EQ(combo.count(), all.size());
        for (int i = 0; i < combo.count(); ++i)
            EXPECT_EQ(combo.itemText(i), all[i]) << i;
        EXPECT_EQ(combo.currentIndex(), c.Chosen);
        for (int i = 0; i < combo.count(); ++i) {
            const QVariant got = combo.itemData(i, Qt::ToolTipRole);
            if (i < c.Before.size() || i == 1)
                EXPECT_FALSE(got.isValid()) << i << " has none";
            else
                EXPECT_EQ(got.toString(), tip(i)) << i;
        }
    }
}

// A list's own tooltip follows the chosen entry's, and only an entry cut in the list tells
// its whole name.
TEST(NameTips, CutEntriesTellTheirWholeNameAndTheListFollowsTheChoice) {
    QComboBox combo;
    combo.setGeometry(0, 0, 90, 20);
    const QString longName = QStringLiteral("A sword with a name far wider than ninety pixels");
    AddCutEntries(&combo, {QStringLiteral("Axe"), longName, QStringLiteral("Bow")},
                  [](int i) { return i == 2 ? QStringLiteral("Items 0x0001") : QString(); });
    EXPECT_TRUE(combo.toolTip().isEmpty()) << "the first entry fits";
    EXPECT_FALSE(combo.itemData(0, Qt::ToolTipRole).isValid());
    EXPECT_EQ(combo.itemData(1, Qt::ToolTipRole).toString(), longName);
    EXPECT_EQ(combo.itemData(2, Qt::ToolTipRole).toString(), "Items 0x0001");
    combo.setCurrentIndex(1);
    EXPECT_EQ(combo.toolTip(), longName);
    combo.setCurrentIndex(2);
    EXPECT_EQ(combo.toolTip(), "Items 0x0001");
}
