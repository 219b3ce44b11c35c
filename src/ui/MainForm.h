#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/Selection.h"
#include "compose/View.h"
#include "core/base/Bitmap24.h"
#include "core/data/UOData.h"
#include "ui/Dialogs.h"

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QStatusBar;
class QTimer;

namespace pelmora {

// A catalogue name as the window's lists and labels show it: whole, or cut after 256 bytes
// with "..." for names no list could show.
QString ShownName(const std::string& name);

class TAboutDlg;
class TColorCombo;
class TImageView;
struct TViewState;

// The main window: one row of controls per layer group on the left, the view and its choices
// on the right. It owns all of the program's state.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Sets itself up from the game folder `dir` (empty: the working directory). A failure is
    // shown in the error box and leaves the window open with what was built before it.
    explicit TMainForm(TDialogs& dialogs, const std::string& dir = {}, QWidget* parent = nullptr);
    ~TMainForm() override;

    void SetAboutBox(TAboutDlg* about) { FAbout = about; }

    // The window's controls, named as the handlers and tests refer to them.
    QWidget* pnlAnimationGroups = nullptr;
    QScrollArea* ScrollBox = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QWidget* panel4 = nullptr;
    QWidget* Panel3 = nullptr;
    QFrame* pnlAnim = nullptr;
    TImageView* imgAnim = nullptr;
    QComboBox* cmbAction = nullptr;
    QComboBox* cmbDirection = nullptr;
    QComboBox* cmbScale = nullptr;
    QPushButton* btnBackground = nullptr;
    QCheckBox* chkAnimate = nullptr;
    QWidget* Panel1 = nullptr;
    TImageView* imgIcon = nullptr;
    QTimer* timerAnim = nullptr;
    QAction* miFileLoad = nullptr;
    QAction* miFileSave = nullptr;
    QAction* miFileExport = nullptr;
    QAction* miFileExportAnimated = nullptr;
    QAction* miFileExit = nullptr;
    QAction* miHelpAbout = nullptr;
    QAction* miViewCopy = nullptr;
    QAction* miViewSlow = nullptr;
    QAction* miViewNormal = nullptr;
    QAction* miViewFast = nullptr;
    QLabel* lblFrame = nullptr; // in StatusBar1: "Frame n of m"
    QLabel* lblFile = nullptr;  // in StatusBar1: the character file last loaded or saved

    // Per group, in catalogue order: its animation list and its tint list.
    std::vector<QComboBox*> ItemCombos;
    std::vector<TColorCombo*> ColorCombos;
    // Per group: its label and the context menu of its row (label, animation list and tint
    // list): "Game Hue..." and "No Hue", disabled, with the reason, without a hue table.
    struct TGroupHueMenu {
        QMenu* Menu = nullptr;
        QAction* GameHue = nullptr;
        QAction* NoHue = nullptr;
    };
    std::vector<QLabel*> GroupLabels;
    std::vector<TGroupHueMenu> HueMenus;

    // State, readable by tests.
    const TCatalogue& Catalogue() const { return FCatalogue; }
    bool HasData() const { return FData != nullptr; }
    bool Ready() const { return FReady; }
    std::int32_t Frame() const { return FFrame; }
    TColor Background() const { return FBackground; }
    const TBitmap24& Picture() const { return FPicture; }
    // The name (without folder) of the character file last loaded or saved; empty before.
    QString CharacterName() const { return FCharacterName; }

    // Composes the view at imgAnim's size and shows it; the status bar follows. Throws what
    // RenderView throws, keeping the picture shown before.
    void DrawView();
    // What the view is drawn from: the open data set's files and hues, the catalogue and
    // `selection`.
    TViewSource ViewSource(const TSelection& selection) const;

    // Handlers.
    void cmbActionChange();
    void ComboBoxChange();
    void colorComboBoxChange(TColorCombo& combo);
    void colorComboDrawItem(TColorCombo& combo, int index, QPainter& painter, const QRect& rect);
    void btnBackgroundClick();
    void timerAnimTimer();
    void chkAnimateClick();
    void miFileLoadClick();
    void miFileSaveClick();
    void miFileExportClick();
    // "Export Animated &Picture...": the dialog's choice written as GIF, WebP, PNG frames or a
    // sprite sheet; the status bar then says what was written where.
    void miFileExportAnimatedClick();
    void miFileExitClick();
    void miHelpAboutClick();
    void miViewCopyClick();
    // A group's game hue: the picker, previewing each hue in the view; Cancel restores the
    // group's colour as it was. "No Hue" takes the hue away. A hue replaces the tint.
    void miGameHueClick(int group);
    void miNoHueClick(int group);
    // Space: what a click on chkAnimate does.
    void ToggleAnimation();
    // Left and Right: one frame back or forward, while the animation stands still.
    void StepFrame(int delta);
    void SetPace(int milliseconds);
    // Applies character file `file` as "&Load Character" does once the file is chosen.
    void LoadCharacterFile(const QString& file);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildLayout();
    void BuildMenu();
    void BuildKeys();
    // After a resize: the same view at the new size, without a second box or beeps for a
    // failure or alerts already reported when the view was chosen.
    void ViewResized();
    void Redraw(bool announce);
    void ShowStatus();
    void SetCharacterName(const QString& file);
    void FormCreate(const std::string& dir);
    void LoadCatalogue(const std::string& dir);
    void BuildGroupControls();
    void BuildHueMenu(int group, std::initializer_list<QWidget*> row);
    // Sets a group's colour from a hue choice, shows it in the tint list and redraws.
    void SetGroupHue(int group, const TLayerColor& color);
    // The tint list of a hued group shows the hue's swatch and number.
    void ShowGroupColor(std::size_t group);
    TSelection CurrentSelection() const;
    void ShowSelection(const TSelection& selection);
    TViewState CurrentView() const;
    // Runs a handler's body; a failure stops it and is shown in the error box.
    void Guarded(const std::function<void()>& body);
    void ShowFailure(const std::string& message);

    TDialogs& FDialogs;
    TAboutDlg* FAbout = nullptr;
    std::unique_ptr<TUOData> FData;
    TCatalogue FCatalogue;
    TColor FBackground = 0;
    std::int32_t FFrame = 0;
    bool FReady = false;
    bool FShowingError = false;
    TBitmap24 FPicture;
    QString FExportName;
    TAnimatedExportChoice FAnimatedChoice; // the animated export's last choice
    QString FCharacterName;
};

} // namespace pelmora
