#include "catalogue/ColorLists.h"
#include "compose/View.h"
#include "compose/Zoom.h"
#include "core/base/Error.h"
#include "core/data/AnimFrame.h"
#include "core/text/Integers.h"
#include "ui/AboutDlg.h"
#include "ui/ColorCombo.h"
#include "ui/ImageView.h"
#include "ui/MainForm.h"
#include "ui/StatusText.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStringBuilder>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

namespace pelmora {

namespace {
QColor ToQColor(TColor c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}
} // namespace

void TMainForm::Guarded(const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& e) {
        ShowFailure(e.what());
    }
}

void TMainForm::ShowFailure(const std::string& message) {
    // A redraw that keeps failing while the animation runs would raise a box every tick:
    // the animation stops, and no second box opens over one already shown.
    if (FSession.Playing()) FSession.PlayPause();
    if (FShowingError) return;
    FShowingError = true;
    FDialogs.ShowError(this, QStringLiteral("Pelmora"),
                       QString::fromLocal8Bit(ErrorBoxText(message)));
    FShowingError = false;
}

TViewSource TMainForm::ViewSource() const {
    return ViewSourceOf(*FData, FCatalogue, FView, FTrials);
}

void TMainForm::DrawView() {
    Redraw(true, false);
}

void TMainForm::DrawFrame() {
    Redraw(true, true);
}

namespace {
// Where the canvas enlarged by `factor` lies centred in the picture: EnlargeCentred's
// placement, before the picture's edges cut it.
QRect CentredPlace(const TBitmap24& canvas, int factor, const TBitmap24& picture) {
    const int w = canvas.Width() * factor, h = canvas.Height() * factor;
    return {picture.Width() / 2 - w / 2, picture.Height() / 2 - h / 2, w, h};
}

// The part of the picture the enlarged canvas covers.
QRect CentredSquare(const TBitmap24& canvas, int factor, const TBitmap24& picture) {
    return CentredPlace(canvas, factor, picture) & QRect(0, 0, picture.Width(), picture.Height());
}

// EnlargeCentred without its fill: only the square the enlarged canvas covers is written, the
// background around it is left as it is.
QRect EnlargeOver(const TBitmap24& canvas, int factor, TBitmap24& picture) {
    const QRect place = CentredPlace(canvas, factor, picture);
    const int left = place.left(), top = place.top(), w = place.width();
    const QRect area = CentredSquare(canvas, factor, picture);
    if (area.isEmpty()) return area;
    thread_local std::vector<std::uint8_t> wide;
    wide.resize(static_cast<std::size_t>(w) * 3);
    for (int y = area.top(); y <= area.bottom();) {
        const int sourceRow = (y - top) / factor;
        const std::uint8_t* in = canvas.Row(sourceRow);
        std::uint8_t* out = wide.data();
        for (int x = 0; x < canvas.Width(); ++x, in += 3) {
            const std::uint8_t b = in[0], g = in[1], r = in[2];
            for (int i = 0; i < factor; ++i, out += 3)
                out[0] = b, out[1] = g, out[2] = r;
        }
        const int last = std::min(top + (sourceRow + 1) * factor, area.bottom() + 1);
        for (; y < last; ++y)
            std::memcpy(picture.Row(y) + 3 * area.left(), wide.data() + 3 * (area.left() - left),
                        static_cast<std::size_t>(area.width()) * 3);
    }
    return area;
}
} // namespace

void TMainForm::CatchUpPicture() const {
    if (!FLagging || !FFilled) return;
    const TKeptCanvas& shown = *FLagging;
    FLagging = nullptr;
    const int factor = FFilled->Side / kCanvasSize;
    const QRect area = EnlargeOver(shown.Canvas, factor, FPicture);
    if (FFilled->Checker)
        PaintChecker(FPicture, shown.Coverage, FFilled->Side, area.x(), area.y(), area.width(),
                     area.height());
}

const TBitmap24& TMainForm::Picture() const {
    CatchUpPicture();
    return FPicture;
}

void TMainForm::Redraw(bool announce, bool sameView) {
    if (!FReady) return;
    const TColor background = FView.View.Background;
    if (FPanelColor != background) {
        QPalette pal = pnlAnim->palette();
        pal.setColor(QPalette::Window, ToQColor(background));
        pnlAnim->setPalette(pal);
        FPanelColor = background;
    }

    const TSelection& selection = CurrentSelection();
    const TViewState view = CurrentView();
    // Frames of the same view come round with the animation: each is composed once and kept
    // until anything else of the view changes.
    if (!sameView) {
        CatchUpPicture();
        FCanvases.clear();
        FShownBytes = 0;
    }
    const TShownCounts& counts = ShownCounts(selection, view);
    const std::int32_t slot =
        counts.Period > 0 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(view.Frame) %
                                                      static_cast<std::uint32_t>(counts.Period))
                          : -1;
    // The checkerboard needs to know which pixels the layers drew.
    const bool checker = FView.Checker;
    auto kept = slot >= 0 ? FCanvases.find(slot) : FCanvases.end();
    if (kept == FCanvases.end()) {
        TKeptCanvas composed;
        composed.Alerts = ComposeCanvas(composed.Canvas, checker ? &composed.Coverage : nullptr,
                                        FEntry, ViewSource(), view);
        if (slot >= 0)
            kept = FCanvases.emplace(slot, std::move(composed)).first;
        else
            FCanvas = std::move(composed);
    }
    TKeptCanvas& shown = kept != FCanvases.end() ? kept->second : FCanvas;
    const int alerts = shown.Alerts;
    const int side = ShownSide();
    ShowZoom(side);
    const bool whole = side % kCanvasSize == 0;
    const int factor = side / kCanvasSize;
    const QSize size = ViewSize(side);
    const int width = size.width(), height = size.height();
    // The scroll area would size the view so too, but only once its events run: the picture
    // and the view agree at once.
    if (imgAnim->size() != size) {
        FSizingView = true;
        imgAnim->resize(size);
        FSizingView = false;
        // The figure stands in the middle of the canvas: a view that now scrolls starts there.
        FCentreView = true;
        QTimer::singleShot(0, this, [this] { CentreView(); });
    }
    // A frame of the same view changes only the enlarged canvas: the background around it
    // stays, and only that square is written and painted again.
    if (FPicture.Width() == width && FPicture.Height() == height && FFilled &&
        FFilled->Background == background && FFilled->Side == side && FFilled->Checker == checker &&
        whole) {
        if (&shown != &FCanvas && shown.Fill == FFills && !shown.Shown.isNull()) {
            // A frame come round again: one copy of its square to the screen, as any still
            // picture costs.
            FLagging = &shown;
            imgAnim->ShowOver(shown.Shown, CentredSquare(shown.Canvas, factor, FPicture));
        } else {
            FLagging = nullptr;
            const QRect area = EnlargeOver(shown.Canvas, factor, FPicture);
            if (checker)
                PaintChecker(FPicture, shown.Coverage, side, area.x(), area.y(), area.width(),
                             area.height());
            // Kept frames keep their square as painted, within a bound on their memory.
            constexpr std::size_t kMostShownBytes = std::size_t{64} << 20;
            const std::size_t bytes = static_cast<std::size_t>(area.width()) *
                                      static_cast<std::size_t>(area.height()) * 4;
            const std::size_t before = static_cast<std::size_t>(shown.Shown.sizeInBytes());
            if (&shown != &FCanvas && FShownBytes - before + bytes <= kMostShownBytes) {
                shown.Shown = TImageView::ScreenCopy(FPicture, area);
                shown.Fill = FFills;
                FShownBytes = FShownBytes - before + bytes;
                imgAnim->ShowOver(shown.Shown, area);
            } else {
                imgAnim->PictureChanged(area);
            }
        }
    } else {
        FLagging = nullptr;
        ++FFills;
        if (FPicture.Width() != width || FPicture.Height() != height)
            FPicture.SetSize(width, height);
        // The list's own factors take the composition's fast enlargement.
        if (whole && (factor == 1 || factor == 2 || factor == 4))
            EnlargeCentred(shown.Canvas, factor, background, FPicture);
        else
            EnlargeNearest(shown.Canvas, side, background, FPicture);
        if (checker) PaintChecker(FPicture, shown.Coverage, side, 0, 0, width, height);
        FFilled = TFilled{background, side, checker};
        imgAnim->SetPicture(&FPicture);
    }
    ShowStatus(counts.Frames);
    if (!announce) return;
    for (int i = 0; i < alerts; ++i)
        FDialogs.Beep();
}

const TMainForm::TShownCounts& TMainForm::ShownCounts(const TSelection& selection,
                                                      const TViewState& view) {
    // Counting reads every layer's entry: it is done again only when what is shown changed,
    // not with every frame, and telling so allocates nothing.
    if (FShownCounts) {
        const TCountKey& counted = FShownCounts->first;
        if (counted.Action == view.Action && counted.Direction == view.Direction &&
            std::equal(counted.Items.begin(), counted.Items.end(), selection.begin(),
                       selection.end(),
                       [](int item, const TGroupChoice& group) { return item == group.ItemIndex; }))
            return FShownCounts->second;
    }
    TCountKey key{view.Action, view.Direction, {}};
    key.Items.reserve(selection.size());
    for (const auto& group : selection)
        key.Items.push_back(group.ItemIndex);
    const TViewSource source = ViewSource();
    TShownCounts counts;
    counts.Frames = ActionFrameCount(source, view.Action, view.Direction);
    // Each layer shows the frame counter modulo its own count, so the pictures repeat after
    // the least common multiple of the counts; beyond a few hundred frames none are kept.
    constexpr std::uint64_t kMostKept = 240;
    std::uint64_t period = 1;
    TMemoryStream entry;
    ForEachLayer(source, ActionAt(FCatalogue, view.Action), view.Direction,
                 [&](const TEntrySource& anims, std::int64_t n, const TLayerColor&) {
                     std::int32_t count = 0;
                     anims.Read(n, entry);
                     if (!ReadFrameCount(entry, count) || count == 0 || period == 0) return;
                     period = std::lcm(period, std::uint64_t{static_cast<std::uint32_t>(count)});
                     if (period > kMostKept) period = 0;
                 });
    counts.Period = static_cast<std::int32_t>(period);
    FShownCounts.emplace(std::move(key), counts);
    return FShownCounts->second;
}

void TMainForm::ShowStatus(std::int32_t count) {
    // The frame counter runs on past the action's end; each layer shows it modulo its own
    // count, so the action's longest layer tells which frame is shown.
    // Put together in one piece: QString::arg reads its pattern anew with every frame.
    lblFrame->setText(u"Frame " % QString::number(FView.View.Frame % count + 1) % u" of " %
                      QString::number(count));
    ShowStrip(count);
}

void TMainForm::ViewResized() {
    if (!FReady || FSizingView) return;
    try {
        Redraw(false, true);
    } catch (const std::exception&) {
        // The view fails whatever its size, and said so when it was chosen; the old picture
        // stays, centred in the new area.
    }
}

void TMainForm::cmbActionChange() {
    Guarded([this] { DrawView(); });
}

void TMainForm::ComboBoxChange(int group, int index) {
    FSession.Pick(group, index);
    Guarded([this] { DrawView(); });
}

void TMainForm::colorComboBoxChange(TColorCombo& combo) {
    Guarded([&] {
        const int group = combo.Tag();
        const int i = combo.currentIndex();
        if (i == combo.count() - 1) {
            // The list shows the entry chosen, "..." too while its dialog is open or cancelled.
            FView.Selection.at(static_cast<std::size_t>(group)).ColorIndex = i;
            const auto chosen = FDialogs.ChooseColor(
                this, FCatalogue.Groups.at(static_cast<std::size_t>(group)).Color.Tint());
            combo.update();
            if (!chosen) return;
            FSession.Tint(group, i, *chosen);
        } else {
            FSession.Tint(group, i);
        }
        ShowGroupColor(static_cast<std::size_t>(group));
        combo.update();
        DrawView();
    });
}

void TMainForm::colorComboDrawItem(TColorCombo& combo, int index, QPainter& painter,
                                   const QRect& rect) {
    const int n = combo.count();
    if (index == 0 || index == n - 1) {
        const auto& groups = FCatalogue.Groups;
        const std::size_t g = static_cast<std::size_t>(combo.Tag());
        const QColor frame = index == 0 ? combo.palette().color(QPalette::Base)
                                        : ToQColor(g < groups.size() ? groups[g].Color.Tint() : 0);
        const QPen textPen = painter.pen();
        QPen pen(frame, 2);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(1, 1, -1, -1));
        painter.setPen(textPen);
        painter.drawText(rect.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                         index == 0 ? QStringLiteral("none") : QStringLiteral("custom"));
    } else if (index > 0 && index < n - 1) {
        TColor color = 0;
        try {
            color = ParseInteger(combo.itemText(index).toStdString());
        } catch (const Error&) {
        }
        painter.fillRect(rect, ToQColor(color));
    }
}

void TMainForm::btnBackgroundClick() {
    Guarded([this] {
        const auto chosen = FDialogs.ChooseColor(this, FView.View.Background);
        if (!chosen) return;
        FView.View.Background = *chosen;
        DrawView();
    });
}

void TMainForm::timerAnimTimer() {
    FSession.Tick();
    Guarded([this] { DrawFrame(); });
}

void TMainForm::chkAnimateClick() {
    FSession.Animate(chkAnimate->isChecked());
    Guarded([this] { DrawView(); });
}

void TMainForm::SessionChanged(unsigned changes) {
    if (changes & kPlayingChanged) {
        const bool playing = FSession.Playing();
        if (chkAnimate->isChecked() != playing) chkAnimate->setChecked(playing);
        if (playing)
            timerAnim->start();
        else
            timerAnim->stop();
    }
    if (changes & (kModifiedChanged | kCharacterChanged)) ShowTitle();
}

void TMainForm::ToggleAnimation() {
    // A focused push button keeps Space for itself, as everywhere else.
    if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
        button->click();
        return;
    }
    chkAnimate->click();
}

void TMainForm::StepFrame(int delta) {
    if (!FReady) return;
    Guarded([&] {
        if (FSession.Step(delta)) DrawFrame();
    });
}

void TMainForm::SetPace(int milliseconds) {
    FSession.SetPace(milliseconds);
    timerAnim->setInterval(FView.PaceMs);
    ShowView();
}

void TMainForm::miViewCopyClick() {
    const QImage shown = imgAnim->Image();
    if (!shown.isNull()) FDialogs.CopyImage(shown.copy());
}

void TMainForm::miFileExitClick() {
    close();
}

void TMainForm::miHelpAboutClick() {
    if (!FAbout) return;
    // The About box opens at the centre of the screen that holds the main window.
    if (QScreen* s = screen()) {
        const QRect free = s->availableGeometry();
        FAbout->move(free.x() + (free.width() - FAbout->width()) / 2,
                     free.y() + (free.height() - FAbout->height()) / 2);
    }
    FAbout->exec();
}

} // namespace pelmora
