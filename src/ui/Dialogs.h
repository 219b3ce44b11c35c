#pragma once

#include "compose/Pace.h"
#include "core/base/Bitmap24.h"
#include "core/hues/HueTable.h"
#include "export/ExportJob.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace pelmora {

// What a file dialog is asked for: one filter, a default suffix, a start folder and the name
// the name field shows when it opens.
struct TFileDialogOptions {
    QString Filter;
    QString DefaultSuffix;
    QString Directory = QStringLiteral(".");
    QString FileName;
};

// What "Export Animated Picture..." asks for: the format, which actions and directions, each
// frame's time, the background (the view's colour or transparent), the crop (the whole canvas
// at the view's scale, or the figure's bounds over all frames plus a margin) and the target.
struct TAnimatedExportChoice {
    enum class TWhat { Shown, AllDirections, AllActions };
    // One of AnimatedExportChoices(): a format of the registry and what it draws.
    const TImageFormat* Format = FindFormat("gif");
    TExportDraws Draws = TExportDraws::EveryFrame;
    TWhat What = TWhat::Shown;
    int DelayMs = kNormalPaceMs; // the viewer's own pace
    bool Transparent = false;
    bool Trim = false;
    int Margin = 4;
    QString Target;
};

// A progress box for a long job: shown only once the job has run a little while, it takes the
// steps and says when the user pressed Cancel. It goes away when destroyed.
class TProgressBox {
public:
    virtual ~TProgressBox() = default;
    // `done` of `total` steps; false once the user has cancelled.
    virtual bool Step(std::int64_t done, std::int64_t total) = 0;
};

// The answer to the question before unsaved outfit changes are dropped.
enum class TUnsavedAnswer { Save, Discard, Cancel };

// Everything modal or outside the program goes through this seam, so tests answer the dialogs
// and count the requests instead of blocking or opening programs.
class TDialogs {
public:
    virtual ~TDialogs() = default;
    // The critical message box with one OK button.
    virtual void ShowError(QWidget* parent, const QString& caption, const QString& text) = 0;
    virtual std::optional<QString> OpenFile(QWidget* parent, const TFileDialogOptions& options) = 0;
    virtual std::optional<QString> SaveFile(QWidget* parent, const TFileDialogOptions& options) = 0;
    // The colour dialog preset with `initial`; its 16 custom colours last for the run.
    virtual std::optional<TColor> ChooseColor(QWidget* parent, TColor initial) = 0;
    // The game hue picker (THuePickerDlg) preset with the hue value `initial` (0: none). Each
    // hue it shows while open goes to `preview`. The chosen hue value (kPartialHue set for a
    // partial hue), or nothing when cancelled; undoing the previews is the caller's.
    virtual std::optional<std::uint16_t>
    ChooseHue(QWidget* parent, const THueTable& hues, std::uint16_t initial,
              const std::function<void(std::uint16_t)>& preview) = 0;
    // Fire and forget: a target nothing can open is ignored.
    virtual void OpenUrl(const QString& target) = 0;
    virtual void Beep() = 0;
    // Bits per pixel of the screen that shows `widget`.
    virtual int ScreenDepth(QWidget* widget) = 0;
    // Puts a picture on the clipboard; where there is none, nothing happens.
    virtual void CopyImage(const QImage& image) = 0;
    // The animated export's dialog, preset with `initial`; nothing when cancelled.
    virtual std::optional<TAnimatedExportChoice>
    ChooseAnimatedExport(QWidget* parent, const TAnimatedExportChoice& initial) = 0;
    virtual std::unique_ptr<TProgressBox> OpenProgress(QWidget* parent, const QString& text) = 0;
    // "The outfit has unsaved changes." with Save, Discard and Cancel; `action` says what
    // would drop them ("quitting"). Save is the default button.
    virtual TUnsavedAnswer AskUnsavedChanges(QWidget* parent, const QString& action) = 0;
    // A folder chooser starting in `start`; nothing when cancelled.
    virtual std::optional<QString> ChooseFolder(QWidget* parent, const QString& caption,
                                                const QString& start) = 0;
    // The offer to make the missing catalogue of game folder `folder`: one question whose
    // default button (Enter) accepts. True when accepted.
    virtual bool AskMakeCatalogue(QWidget* parent, const QString& folder) = 0;
    // The file dialog taking one or more existing files; nothing when cancelled.
    virtual std::optional<QStringList> OpenFiles(QWidget* parent,
                                                 const TFileDialogOptions& options) = 0;
};

// The real dialogs: Qt's own (non-native) file and colour dialogs, placed centred on the main
// window's screen with their top a third of the way down the free height.
class TQtDialogs : public TDialogs {
public:
    TQtDialogs();
    void ShowError(QWidget* parent, const QString& caption, const QString& text) override;
    std::optional<QString> OpenFile(QWidget* parent, const TFileDialogOptions& options) override;
    std::optional<QString> SaveFile(QWidget* parent, const TFileDialogOptions& options) override;
    std::optional<TColor> ChooseColor(QWidget* parent, TColor initial) override;
    std::optional<std::uint16_t>
    ChooseHue(QWidget* parent, const THueTable& hues, std::uint16_t initial,
              const std::function<void(std::uint16_t)>& preview) override;
    void OpenUrl(const QString& target) override;
    void Beep() override;
    int ScreenDepth(QWidget* widget) override;
    void CopyImage(const QImage& image) override;
    std::optional<TAnimatedExportChoice>
    ChooseAnimatedExport(QWidget* parent, const TAnimatedExportChoice& initial) override;
    std::unique_ptr<TProgressBox> OpenProgress(QWidget* parent, const QString& text) override;
    TUnsavedAnswer AskUnsavedChanges(QWidget* parent, const QString& action) override;
    std::optional<QString> ChooseFolder(QWidget* parent, const QString& caption,
                                        const QString& start) override;
    bool AskMakeCatalogue(QWidget* parent, const QString& folder) override;
    std::optional<QStringList> OpenFiles(QWidget* parent,
                                         const TFileDialogOptions& options) override;
};

// Keeps Qt's dialogs from reading or writing a settings file of their own (custom colours,
// recent folders): the program's one settings file is its own (Remembered.h), named in full.
void DisableQtSettingsFiles();

// Moves a dialog to the standard place on the screen that holds `owner`.
void PlaceDialog(QWidget& dialog, QWidget* owner);

// Moves a dialog beside `owner`'s window (right, else left, top edges level), so that what
// the window shows stays in sight; without room on either side, to the standard place.
void PlaceBesideWindow(QWidget& dialog, QWidget* owner);

} // namespace pelmora
