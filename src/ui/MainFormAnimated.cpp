/*
 * Runs one animated export from the menu click to the status line. The handler offers the last
 * choice in a dialog, then copies the answer and the view's current state into a TExportJob.
 * RunExport works from that job under Guarded, reporting to a progress box, and Summary words the
 * outcome. FAnimatedChoice lives on in the form, so the next dialog opens with what was chosen
 * last, except for the delay, which is taken afresh from the view.
 */
#include "export/ExportJob.h"
#include "ui/MainForm.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>
#include <QTimer>

namespace pelmora {

namespace {
using TChoice = TAnimatedExportChoice;

// What the status bar says when an export has ended.
QString Summary(const TExportResult& result, const QString& target) {
    const QString folder = QDir::toNativeSeparators(QFileInfo(target).absolutePath());
    const auto name = [](const std::string& file) {
        return QFileInfo(QFile::decodeName(QByteArray::fromStdString(file))).fileName();
    };
    const auto count = static_cast<int>(result.Files.size());
    QString text;
    if (result.Cancelled)
        text =
            count == 0
                ? QStringLiteral("Export cancelled: nothing written")
                : QStringLiteral("Export cancelled after %1 file(s) in %2").arg(count).arg(folder);
    else if (count == 1)
        text = QStringLiteral("Wrote %1 in %2").arg(name(result.Files.front().Name), folder);
    else
        text = QStringLiteral("Wrote %1 files in %2: %3 ... %4")
                   .arg(count)
                   .arg(folder, name(result.Files.front().Name), name(result.Files.back().Name));
    // Added to whichever text was chosen above, so a cancelled export mentions the colour
    // reduction too.
    if (result.ReductionError > 0)
        text += QStringLiteral(" (GIF colours reduced to 255 a frame, at most %1 off)")
                    .arg(result.ReductionError);
    return text;
}
} // namespace

void TMainForm::miFileExportAnimatedClick() {
    if (!miFileExportAnimated->isEnabled() || !FReady) return;
    // Only the first export needs this name; afterwards the target accepted in the dialog is kept.
    if (FAnimatedChoice.Target.isEmpty())
        FAnimatedChoice.Target = QDir::current().absoluteFilePath(QStringLiteral("animation.gif"));
    // Each frame lasts as long as the view shows it.
    FAnimatedChoice.DelayMs = FView.PaceMs;
    const auto chosen = FDialogs.ChooseAnimatedExport(this, FAnimatedChoice);
    if (!chosen) return;
    FAnimatedChoice = *chosen;

    TExportJob job;
    job.Format = chosen->Format;
    job.Draws = chosen->Draws;
    const int shownAction = FView.View.Action;
    const int shownDirection = FView.View.Direction;
    if (chosen->What == TChoice::TWhat::Shown) {
        job.Views.push_back({shownAction, shownDirection});
    } else {
        // The shown action gives 8 views, one for each direction. With all actions, a catalogue of
        // 3 gives 24, ordered by action and then direction: (0,0) to (0,7), then (1,0) and so on.
        const int actions = chosen->What == TChoice::TWhat::AllActions
                                ? static_cast<int>(FCatalogue.Actions.size())
                                : 1;
        for (int a = 0; a < actions; ++a)
            for (int d = 0; d < 8; ++d)
                job.Views.push_back(
                    {chosen->What == TChoice::TWhat::AllActions ? a : shownAction, d});
    }
    const int size = 128 * ScaleFactor(ExportScaleIndex());
    job.Look = {ExportScaleIndex(), size, size, FView.View.Background};
    job.Timing = {chosen->DelayMs, 0};
    job.Transparent = chosen->Transparent;
    job.Trim = chosen->Trim;
    job.Margin = chosen->Margin;
    job.Target = QFile::encodeName(chosen->Target).toStdString();
    job.TagViews = job.Views.size() > 1;
    // Derived from job.Target, so the target must be set first.
    if (job.Draws == TExportDraws::Sheet) job.JsonTarget = SheetJsonName(job.Target);
    job.Keep = FData->HeldFiles();

    // If something throws in here, the progress box is destroyed before Guarded shows the error,
    // and the summary is never reached.
    Guarded([&] {
        const TViewSource source = ViewSource();
        const std::unique_ptr<TProgressBox> progress =
            FDialogs.OpenProgress(this, QStringLiteral("Exporting the animation..."));
        const TExportResult result = RunExport(
            source, FCatalogue, job, [&](const char*, std::int64_t done, std::int64_t total) {
                return progress->Step(done, total);
            });
        StatusBar1->showMessage(Summary(result, chosen->Target));
    });
}

} // namespace pelmora
