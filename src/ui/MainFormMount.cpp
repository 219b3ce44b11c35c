#include "compose/Mount.h"
#include "compose/ViewModel.h"
#include "core/data/GameFileLookup.h"
#include "ui/MainForm.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollArea>

#include <algorithm>

namespace pelmora {

namespace {
bool HasMountedAction(const TCatalogue& catalogue) {
    return std::any_of(catalogue.Actions.begin(), catalogue.Actions.end(),
                       [](const TAnimationAction& a) { return a.MountOffset != -1; });
}
} // namespace

void TMainForm::BuildMountRow(int row, const TItemTable& items) {
    // The client's own mount table needs no tiledata: without a readable one it alone is offered.
    if (!HasMountedAction(FCatalogue)) return;
    FMounts = RideableBodies(items.Ridden, {&FCatalogue}, *FData->AnimEntries,
                             FData->AnimationFiles.get());
    // The catalogue's horse stays the first choice even where it has no data of its own.
    if (FMounts.empty() || FMounts.front().Body != kHorseBody)
        FMounts.insert(FMounts.begin(), TRideable{kHorseBody, {}});
    if (FMounts.size() < 2) {
        FMounts.clear();
        return;
    }
    QWidget* rows = ScrollBox->widget();
    lblMount = new QLabel(QStringLiteral("Mount"), rows);
    lblMount->adjustSize();
    lblMount->move(5, 22 * row + 10);
    cmbMount = new QComboBox(rows);
    cmbMount->setGeometry(80, 22 * row + 5, 150, 18);
    QStringList entries;
    for (const TRideable& mount : FMounts)
        entries.append(QString::fromStdString(RideableLabel(mount)));
    cmbMount->addItems(entries);
    cmbMount->setCurrentIndex(0);
    connect(cmbMount, &QComboBox::activated, this, [this] { cmbMountChange(); });
    rows->setMinimumSize(std::max(rows->minimumWidth(), 235), 22 * row + 5 + 18 + 5);
}

void TMainForm::cmbMountChange() {
    Guarded([this] {
        const int index = cmbMount->currentIndex();
        // The horse is the catalogue's own, drawn exactly as without the row.
        if (index > 0 && static_cast<std::size_t>(index) < FMounts.size())
            ChooseMount(FView, *FData, FMounts[static_cast<std::size_t>(index)]);
        else
            ChooseMount(FView, *FData, std::nullopt);
        // The frame counts and kept frames were made with the other mount.
        FShownCounts.reset();
        DrawView();
    });
}

} // namespace pelmora
