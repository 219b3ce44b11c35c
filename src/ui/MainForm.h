#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/Selection.h"
#include "compose/Mount.h"
#include "compose/Trial.h"
#include "compose/View.h"
#include "compose/ViewModel.h"
#include "core/base/Bitmap24.h"
#include "core/base/MemoryStream.h"
#include "core/data/UOData.h"
#include "core/tables/ItemIds.h"
#include "core/tables/TileDataFile.h"
#include "session/Session.h"
#include "ui/Dialogs.h"

#include <QImage>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSlider;
class QToolButton;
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

// The tool tip an animation's entry in its group's list gains: the ids of the items that show
// its body ("Items 0x1517 0x1518"); nothing without a table or for a body no item shows.
std::optional<QString> ItemIdsTip(const TAnimation& animation, const TItemIds* items);

class TAboutDlg;
class TColorCombo;
class TWindowKeeper;
struct TRemembered;
class TImageView;
class TStatusText;
struct TViewState;

// The main window: one row of controls per layer group on the left, the view and its choices
// on the right. Its session holds the program's state and rules; the window shows the session
// and hands it the user's wishes.
class TMainForm : public QMainWindow, private TSessionObserver {
    Q_OBJECT
public:
    // Sets itself up from the game folder `dir` (empty: the working directory). A failure is
    // shown in the error box and leaves the window open with what was built before it.
    explicit TMainForm(TDialogs& dialogs, const std::string& dir = {}, QWidget* parent = nullptr);
    // The same with the catalogue file `catalogueFile` (a path; empty: pelmora.dat in `dir`),
    // whose colour files are found beside it.
    TMainForm(TDialogs& dialogs, const std::string& dir, const std::string& catalogueFile,
              QWidget* parent = nullptr);
    ~TMainForm() override;

    // Who opens other folders and catalogues in this window's place and keeps the recent
    // lists; without one, the open commands end after their dialogs.
    void SetKeeper(TWindowKeeper* keeper) { FKeeper = keeper; }
    // The catalogue file shown, as given; empty: the game folder's pelmora.dat.
    QString CatalogueFile() const;
    // The view's pace, scale and background put back from `remembered` (those it holds), and
    // taken into it.
    void RestoreView(const TRemembered& remembered);
    void KeepView(TRemembered& remembered) const;

    void SetAboutBox(TAboutDlg* about) { FAbout = about; }

    // The window's controls, named as the handlers and tests refer to them.
    QWidget* pnlAnimationGroups = nullptr;
    QScrollArea* ScrollBox = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QWidget* panel4 = nullptr;
    QWidget* Panel3 = nullptr;
    QFrame* pnlAnim = nullptr;
    // The view scrolls when its picture is larger than the room it has.
    QScrollArea* sbxView = nullptr;
    TImageView* imgAnim = nullptr;
    QComboBox* cmbAction = nullptr;
    QComboBox* cmbDirection = nullptr;
    QComboBox* cmbScale = nullptr;
    QPushButton* btnBackground = nullptr;
    QCheckBox* chkAnimate = nullptr;
    QWidget* Panel1 = nullptr;
    TImageView* imgIcon = nullptr;
    QTimer* timerAnim = nullptr;
    // The frame strip under the view: first, previous, play or pause, next, last, the frame
    // slider with "n / m", and the speed in frames per second.
    QWidget* pnlFrames = nullptr;
    QToolButton* btnFirst = nullptr;
    QToolButton* btnPrevious = nullptr;
    QToolButton* btnPlay = nullptr;
    QToolButton* btnNext = nullptr;
    QToolButton* btnLast = nullptr;
    QSlider* sldFrame = nullptr;
    TStatusText* lblFrameOf = nullptr;
    QDoubleSpinBox* spnSpeed = nullptr;
    QAction* miFileOpenFolder = nullptr;
    QAction* miFileOpenCatalogue = nullptr;
    QMenu* mnuRecentFolders = nullptr;
    QMenu* mnuRecentCatalogues = nullptr;
    QMenu* mnuRecentCharacters = nullptr;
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
    // Zoom: in and out by whole factors, back to the scale list's choice; the fit to any
    // factor; the checkerboard where the picture is transparent.
    QAction* miViewZoomIn = nullptr;
    QAction* miViewZoomOut = nullptr;
    QAction* miViewChosenScale = nullptr;
    QAction* miViewAnyFactor = nullptr;
    QAction* miViewChecker = nullptr;
    QLabel* lblZoom = nullptr; // in StatusBar1, shown only while zoomed or fitting
    QAction* miAnimTryFrames = nullptr;
    QAction* miAnimStopTrying = nullptr;
    QAction* miAnimWritePatched = nullptr;
    TStatusText* lblFrame = nullptr; // in StatusBar1: "Frame n of m"
    QLabel* lblFile = nullptr;       // in StatusBar1: the character file last loaded or saved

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
    // Group `group`'s menu, made when first asked for (throws std::out_of_range for a group
    // the window has no row of).
    const TGroupHueMenu& HueMenu(int group);
    // Each group's menu, all null until it is first asked for.
    std::vector<TGroupHueMenu> HueMenus;
    // The "Mount" row under the groups: the mounts the game rides, the horse first. Made only
    // for a catalogue with a mounted action in a folder with a mount besides the horse; else
    // both are null.
    QLabel* lblMount = nullptr;
    QComboBox* cmbMount = nullptr;

    // State, readable by tests.
    const TCatalogue& Catalogue() const { return FCatalogue; }
    bool HasData() const { return FData != nullptr; }
    bool Ready() const { return FReady; }
    std::int32_t Frame() const { return FView.View.Frame; }
    TColor Background() const { return FView.View.Background; }
    // What the window shows: its controls show this and edit it.
    const TViewModel& Model() const { return FView; }
    // The view's picture, brought up to the frame shown when it lags behind it.
    const TBitmap24& Picture() const;
    // The name (without folder) of the character file last loaded or saved; empty before.
    QString CharacterName() const { return QString::fromStdString(FSession.CharacterName()); }

    // Composes the view at imgAnim's size and shows it; the status bar follows. Throws what
    // RenderView throws, keeping the picture shown before.
    void DrawView();
    // DrawView after a change of the frame alone: frames composed before are shown again.
    void DrawFrame();
    // What the view is drawn from: the open data set's files and hues, the catalogue, the
    // model's selection and mount, and the frames tried.
    TViewSource ViewSource() const;

    // Handlers.
    void cmbActionChange();
    void cmbMountChange();
    // A group's animation list set to entry `index` by the user.
    void ComboBoxChange(int group, int index);
    void colorComboBoxChange(TColorCombo& combo);
    void colorComboDrawItem(TColorCombo& combo, int index, QPainter& painter, const QRect& rect);
    void btnBackgroundClick();
    void timerAnimTimer();
    void chkAnimateClick();
    // "Open &Game Folder...": the folder chooser, then OpenGameFolder.
    void miFileOpenFolderClick();
    // A game folder (uo.cfg in it) opened in this window's place; one without pelmora.dat
    // first gets the offer to make it.
    void OpenGameFolder(const QString& folder);
    // "Open &Catalogue...": a catalogue file chosen, then OpenCatalogue.
    void miFileOpenCatalogueClick();
    // The catalogue file `file` opened over the same game folder in this window's place.
    void OpenCatalogue(const QString& file);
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
    int Pace() const { return FView.PaceMs; }
    // The strip: shows frame `frame` of the shown action (0 to its count - 1), playing or not.
    void JumpToFrame(std::int32_t frame);
    void JumpToLastFrame();
    // Plays from the shown frame, or stops on it.
    void PlayPause();
    // Applies character file `file` as "&Load Character" does once the file is chosen.
    void LoadCharacterFile(const QString& file);

    // The side in pixels of the enlarged canvas the view shows: 128 times the scale list's
    // factor, or the fit's, or the zoom's.
    int ShownSide() const;
    // Ctrl+plus, Ctrl+minus and Ctrl+wheel: `steps` whole factors in or out from what is shown.
    void ZoomBy(int steps);
    // Ctrl+0: back to the scale the list shows.
    void ZoomToChosen();
    // "Animation > Try Frames...": frame files (the dialog's choice) drawn in place of a group's
    // shown animation in memory, as pelmora-import would write them; the group is the row whose
    // list has the focus, else the body. Its row label ends in "(trying)". A file the importer
    // cannot use is shown in the error box, leaving what was tried before.
    void miTryFramesClick();
    void TryFrames(int group, const QStringList& files);
    bool Trying(int group) const;
    // "Stop Trying": every group draws its own animation again.
    void StopTrying();
    // "Write Patched Copy...": the frames a group tries written into the chosen folder as
    // pelmora-import writes them, in place of the group's shown animation (its block in its
    // file); the status bar says what was written, the error box what failed.
    void miWritePatchedCopyClick();

    // The outfit (items, tints, hues) changed since it was last loaded or saved; the title
    // then begins with "*".
    bool Modified() const { return FSession.Modified(); }

protected:
    // With unsaved outfit changes, quitting asks first.
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildLayout();
    // The least sizes that keep the view and the choices whole as the window shrinks; the
    // group panel, which yields its width first.
    void HoldLayout();
    static QWidget* NewGroupPanel(QWidget* parent);
    static QWidget* NewGroupRows();
    void BuildMenu();
    // The File menu's game folder and catalogue commands and the recent lists.
    void BuildFolderMenu(QMenu* file);
    // Fills a recent list's menu as it opens, newest first; `open` takes a chosen entry.
    void FollowRecent(QMenu* menu, QStringList TRemembered::*list,
                      void (TMainForm::*open)(const QString&));
    void OpenRecentCharacter(const QString& file);
    // OpenGameFolder and OpenCatalogue once unsaved changes may be dropped.
    void OpenGameFolderAsked(const QString& folder);
    void OpenCatalogueAsked(const QString& file);
    // A character file loaded or saved goes first in the recent list.
    void RememberCharacter(const QString& file);
    // The status bar's word when a character file's lines named nothing of the catalogue.
    void TellUnmatched(const QString& file, std::size_t lines, std::size_t unmatched);
    void BuildKeys();
    void BuildAnimationMenu();
    int ChosenGroup() const;
    void ShowTrying();
    QWidget* BuildFrameStrip(QWidget* parent);
    // The scroll area around imgAnim, and the zoom's menu items and keys.
    QWidget* BuildViewScroller(QWidget* parent);
    void BuildZoomMenu(QMenu* view);
    // The size imgAnim takes for an enlarged canvas of `side`: the room the scroll area has,
    // less its scroll bars where they are needed, grown to the side.
    QSize ViewSize(int side) const;
    // The scroll area's room without scroll bars, and their thickness. Asking the style for
    // them with every frame costs more than showing the frame; they change only with the
    // area's size, frame and style.
    struct TRoom {
        QSize Outer;
        const QStyle* Style = nullptr;
        int Frame = 0;
        QSize Room;
        int Across = 0; // the horizontal bar's height
        int Down = 0;   // the vertical bar's width
    };
    const TRoom& Room() const;
    mutable TRoom FRoom;
    void ShowZoom(int side);
    struct TZoomShown {
        int Side = 0;
        bool Fitting = false;
        bool Told = false;
        bool operator==(const TZoomShown&) const = default;
    };
    std::optional<TZoomShown> FZoomShown; // what ShowZoom showed last
    // Scrolls a view larger than its room to its middle.
    void CentreView();
    // The scale list's entry the exports that take a fixed scale use: the list's own, and for
    // the fit the largest of x1, x2 and x4 within it.
    int ExportScaleIndex() const;
    // The strip follows the shown frame, its count and whether the animation runs; only the
    // controls whose value changed are touched.
    void ShowStrip(std::int32_t count);
    // After a resize: the same view at the new size, without a second box or beeps for a
    // failure or alerts already reported when the view was chosen.
    void ViewResized();
    // sameView: only the frame or the view's size changed since the last redraw.
    void Redraw(bool announce, bool sameView);
    // Writes the frame shown into the picture if it was painted from its kept square alone.
    void CatchUpPicture() const;
    // The status bar and the strip show the frame of `count` frames shown now.
    void ShowStatus(std::int32_t count);
    // The character file last loaded or saved shown in the status bar and first in the recent
    // list.
    void ShowCharacterFile(const QString& file);
    void SetModified(bool modified);
    void ShowTitle();
    // Before unsaved outfit changes would be dropped by `action`: the question, and Save's
    // dialog when asked for. True when the caller may go on.
    bool MayDropChanges(const QString& action);
    void FormCreate(const std::string& dir);
    void LoadCatalogue(const std::string& dir);
    // What the window's construction takes of the folder's tiledata.mul, in one pass over it:
    // the lists' item ids and the bodies the Mount row offers. Both are a help only: a folder
    // without the file goes without the ids, one with an unreadable file without either.
    struct TItemTable {
        std::optional<TItemIds> Ids;
        TRiddenItems Ridden;
        bool Unreadable = false;
    };
    static TItemTable ReadItemTable(const TUOData& data);
    void BuildGroupControls(const TItemTable& items);
    void BuildHueMenu(int group, std::initializer_list<QWidget*> row);
    // The Mount row at row `row` of the group panel, when there is a choice to offer.
    void BuildMountRow(int row, const TItemTable& items);
    // Shows a group's colour on it while a hue is chosen, in the tint list and the view.
    void SetGroupHue(int group, const TLayerColor& color);
    // The group's colour shown in its tint list, and the view redrawn.
    void ShowGroupHue(int group);
    // The tint list of a hued group shows the hue's swatch and number.
    void ShowGroupColor(std::size_t group);
    // The model's selection and view as drawn.
    const TSelection& CurrentSelection() const;
    TViewState CurrentView() const;
    // The controls show the model: the groups' lists, then the view's lists, menus, strip
    // speed and mount row. Signals are blocked meanwhile, so showing runs no handler.
    void ShowModel();
    void ShowSelection();
    void ShowGroupChoice(std::size_t group);
    void ShowView();
    // Runs a handler's body; a failure stops it and is shown in the error box.
    void Guarded(const std::function<void()>& body);
    void ShowFailure(const std::string& message);

    // The session's changes the window follows on its own: the title, the timer, the pace.
    void SessionChanged(unsigned changes) override;

    // What the window shows: the data set, the catalogue, the model (the selection, the view,
    // the pace, the mount, the checkerboard and the zoom), the frames tried, whether it plays
    // and the unsaved mark. The controls show and edit it, no control holds a value of its own.
    TSession FSession;
    TViewModel& FView = FSession.EditModel();
    TDialogs& FDialogs;
    TAboutDlg* FAbout = nullptr;
    std::unique_ptr<TUOData>& FData = FSession.Data;
    // The items of the folder's tiledata.mul by body; none without a readable table.
    std::optional<TItemIds> FItemIds;
    TCatalogue& FCatalogue = FSession.Catalogue;
    bool FReady = false;
    bool FShowingError = false;
    // Shown frames that come round again are painted from their kept enlargement, not
    // written into the picture: it catches up with the frame shown only when it is read.
    mutable TBitmap24 FPicture;
    // A composed canvas and the alerts its layers asked for.
    struct TKeptCanvas {
        TBitmap24 Canvas;
        TCoverage Coverage; // only while the checkerboard is shown
        int Alerts = 0;
        // Its square of the picture as painted (enlarged, checkered, in the screen's format),
        // valid while the picture's fill is the one counted in `Fill`.
        QImage Shown;
        std::uint64_t Fill = 0;
    };
    // The frames of the shown view composed so far, by their place in its period.
    std::unordered_map<std::int32_t, TKeptCanvas> FCanvases;
    TKeptCanvas FCanvas; // a frame not kept
    TMemoryStream FEntry;
    // What the picture's background was last filled for; none: it must be filled again.
    struct TFilled {
        TColor Background = 0;
        int Side = 0;
        bool Checker = false;
    };
    bool FSizingView = false; // the redraw itself resizes the view
    // A view that grew keeps its middle in sight as its scroll ranges settle, until the user
    // scrolls it.
    bool FCentreView = false;
    std::optional<TFilled> FFilled;
    std::uint64_t FFills = 0;    // how often the picture was filled whole
    std::size_t FShownBytes = 0; // the kept canvases' painted squares
    // The kept frame shown from its painted square while the picture still holds another.
    mutable const TKeptCanvas* FLagging = nullptr;
    std::optional<TColor> FPanelColor;
    // The shown action's frame count and what it was counted for.
    struct TCountKey {
        int Action = 0;
        int Direction = 0;
        std::vector<int> Items;
        bool operator==(const TCountKey&) const = default;
    };
    // The shown action's frame count, and after how many frames its pictures repeat (0:
    // too many to keep).
    struct TShownCounts {
        std::int32_t Frames = 1;
        std::int32_t Period = 0;
    };
    std::optional<std::pair<TCountKey, TShownCounts>> FShownCounts;
    const TShownCounts& ShownCounts(const TSelection& selection, const TViewState& view);
    QString FExportName;
    TAnimatedExportChoice FAnimatedChoice; // the animated export's last choice
    std::vector<TRideable> FMounts;        // cmbMount's bodies, in its order
    TWindowKeeper* FKeeper = nullptr;
    std::string FCatalogueFile;
    std::string FGameDir;
    TTrials& FTrials = FSession.Trials; // frames tried, by group
};

} // namespace pelmora
