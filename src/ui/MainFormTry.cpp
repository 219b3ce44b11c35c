/*
 * Lets the user try picture files on a group, drop them again or write them into a patched copy.
 * FTrials holds the encoded entries by group index: TryFrames fills it, StopTrying empties it, and
 * miWritePatchedCopyClick hands one entry to WriteTried. Each change to it is followed by a reset
 * of FShownCounts, a call to ShowTrying for the labels and menu items, and then a redraw.
 */
#include "import/ImportJob.h"
#include "ui/ColorCombo.h"
#include "ui/GameText.h"
#include "ui/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace pelmora {

namespace {
// Gives the name in the encoding the system uses for files, as the import code takes plain
// std::string paths.
std::string LocalName(const QString& name) {
    return QFile::encodeName(name).toStdString();
}
} // namespace

void TMainForm::BuildAnimationMenu() {
    // Between View and Help, as a window's menus go.
    QMenu* menu = new QMenu(QStringLiteral("&Animation"), this);
    // Inserts before the last menu present, so the menu bar must already hold its final entry when
    // this runs; last() needs a list that is not empty.
    menuBar()->insertMenu(menuBar()->actions().last(), menu);
    miAnimTryFrames = menu->addAction(QStringLiteral("&Try Frames..."));
    miAnimStopTrying = menu->addAction(QStringLiteral("&Stop Trying"));
    menu->addSeparator();
    miAnimWritePatched = menu->addAction(QStringLiteral("&Write Patched Copy..."));
    connect(miAnimTryFrames, &QAction::triggered, this, [this] { miTryFramesClick(); });
    connect(miAnimStopTrying, &QAction::triggered, this, [this] { StopTrying(); });
    connect(miAnimWritePatched, &QAction::triggered, this, [this] { miWritePatchedCopyClick(); });
    // The new actions start out enabled; this greys out those that need a trial while there is
    // none.
    ShowTrying();
}

// A row counts as chosen when the keyboard focus is on its item list or its colour list. Both
// vectors are read with the same index, so they must stay parallel.
int TMainForm::ChosenGroup() const {
    const QWidget* focus = QApplication::focusWidget();
    for (std::size_t g = 0; g < ItemCombos.size(); ++g)
        if (focus && (focus == ItemCombos[g] || focus == ColorCombos[g]))
            return static_cast<int>(g);
    // Without a row chosen, the one trying frames (for writing them), else the body.
    return FTrials.empty() ? 0 : static_cast<int>(FTrials.begin()->first);
}

bool TMainForm::Trying(int group) const {
    return group >= 0 && FTrials.count(static_cast<std::size_t>(group)) > 0;
}

void TMainForm::miTryFramesClick() {
    if (!FReady || FCatalogue.Groups.empty()) return;
    TFileDialogOptions options;
    options.Filter =
        QStringLiteral("Frames (*.png *.bmp *.gif *.webp *.PNG *.BMP *.GIF *.WEBP);;All files (*)");
    const auto files = FDialogs.OpenFiles(this, options);
    if (!files) return;
    TryFrames(ChosenGroup(), *files);
}

// A group has at most one trial, and new files replace the earlier ones whole. The entries are
// encoded before FTrials is touched, so if encoding throws, the earlier trial stays in place.
void TMainForm::TryFrames(int group, const QStringList& files) {
    if (!FReady || group < 0 || static_cast<std::size_t>(group) >= FCatalogue.Groups.size()) return;
    Guarded([&] {
        std::vector<std::string> names;
        for (const QString& file : files)
            names.push_back(LocalName(file));
        const TImportRequest request{names, {}, std::nullopt, &FCatalogue};
        QStringList told;
        TTriedEntries tried = EncodeTrial(
            request, {}, [&](const std::string& line) { told << QString::fromStdString(line); });
        FTrials[static_cast<std::size_t>(group)] = std::move(tried);
        // The counts were taken with the frames shown before, so they go before the redraw.
        FShownCounts.reset();
        ShowTrying();
        DrawView();
        StatusBar1->showMessage(
            QStringLiteral("Trying %1 frame file(s) on %2")
                .arg(files.size())
                .arg(ShownName(FCatalogue.Groups[static_cast<std::size_t>(group)].Name)),
            30000);
    });
}

void TMainForm::StopTrying() {
    if (FTrials.empty()) return;
    FTrials.clear();
    FShownCounts.reset();
    ShowTrying();
    Guarded([this] { DrawView(); });
}

// Labels and groups share their index, so there must be no more labels than groups. A label is
// written and resized only when its text differs.
void TMainForm::ShowTrying() {
    for (std::size_t g = 0; g < GroupLabels.size(); ++g) {
        QString text = ShownName(FCatalogue.Groups[g].Name);
        if (FTrials.count(g)) text += QStringLiteral(" (trying)");
        if (GroupLabels[g]->text() == text) continue;
        GroupLabels[g]->setText(text);
        GroupLabels[g]->adjustSize();
    }
    // The null tests let the labels be refreshed while the menu's actions do not exist yet.
    if (miAnimStopTrying) miAnimStopTrying->setEnabled(!FTrials.empty());
    if (miAnimWritePatched) miAnimWritePatched->setEnabled(!FTrials.empty());
}

void TMainForm::miWritePatchedCopyClick() {
    if (!FReady || FTrials.empty()) return;
    // The chosen row wins if it has a trial, else the first entry is taken: with a trial on group
    // 4 alone and the focus on row 2, group 4 is written. Either way the group has an entry, which
    // the at() below relies on.
    const int group =
        Trying(ChosenGroup()) ? ChosenGroup() : static_cast<int>(FTrials.begin()->first);
    const TAnimation* shown = ShownAnimation(FCatalogue, CurrentSelection(), group);
    if (!shown) {
        ShowFailure("The group trying frames shows no animation: choose one to write them into");
        return;
    }
    const auto folder =
        FDialogs.ChooseFolder(this, QStringLiteral("Write Patched Copy Into"), QStringLiteral("."));
    if (!folder) return;
    Guarded([&] {
        TImportJob job;
        job.Game = FGameDir;
        job.Out = LocalName(*folder);
        // The animation the group shows, not the trial, decides where the frames go.
        job.Body = shown->Extra;
        job.File = shown->File;
        job.Base = shown->BaseIndex;
        // Owned by this scope, so the box is destroyed when the work ends, also when writing
        // throws.
        const std::unique_ptr<TProgressBox> progress =
            FDialogs.OpenProgress(this, QStringLiteral("Writing the patched copy..."));
        // The write is one step to the progress box: 0 of 1 before it, 1 of 1 after.
        progress->Step(0, 1);
        const TImportResult result = WriteTried(job, FTrials.at(static_cast<std::size_t>(group)));
        progress->Step(1, 1);
        StatusBar1->showMessage(QStringLiteral("Wrote %1 files into %2; lines.txt says what to add")
                                    .arg(result.Written.size())
                                    .arg(*folder));
    });
}

} // namespace pelmora
