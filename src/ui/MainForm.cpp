/*
 * Builds the main window, loads the game data and the catalogue into it, and keeps its controls in
 * step with one model, FView. The constructor lays out the controls, menus and keys; FormCreate
 * then opens the data, adds a row of controls for each catalogue group and draws the first
 * picture. From then on a user's choice in the action, direction or scale list is written to FView
 * before its handler runs. In the other direction, ShowModel and its parts copy FView into the
 * controls with signals held back, so that showing a state does not count as choosing it.
 */
#include "ui/MainForm.h"

#include "catalogue/ColorLists.h"
#include "compose/View.h"
#include "compose/ViewModel.h"
#include "core/base/Error.h"
#include "core/text/Integers.h"
#include "ui/AboutDlg.h"
#include "ui/ColorCombo.h"
#include "ui/Fonts.h"
#include "ui/GameText.h"
#include "ui/ImageView.h"
#include "ui/NameTips.h"
#include "ui/StatusText.h"

#include <algorithm>
#include <optional>

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

namespace pelmora {

namespace {
// The area below the menu bar at the start size: the view then gets 338 x 256 pixels.
constexpr int kInnerWidth = 667;
constexpr int kInnerHeight = 373;
// Added to the start height in the constructor, so the strip takes nothing from the view.
constexpr int kFrameStripHeight = 26;

// `text` is UTF-8. The label is placed by hand, so its parent must have no layout that would move
// it.
QLabel* FixedLabel(const char* text, QWidget* parent, int x, int y, int w, int h) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setGeometry(x, y, w, h);
    return label;
}

QComboBox* DropDownList(QWidget* parent, int x, int y, int w, int h) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(false);
    combo->setGeometry(x, y, w, h);
    return combo;
}

// Qt normally settles layouts through events that run later. Here they are applied at once, the
// parent before its children, because a child's layout can only divide the size its parent has
// already given it. FormCreate can then draw into a view that has its real size.
void ActivateLayouts(QWidget* widget) {
    if (widget->layout()) widget->layout()->activate();
    for (QObject* child : widget->children())
        if (auto* w = qobject_cast<QWidget*>(child)) ActivateLayouts(w);
}

// A swatch's red, green and blue, for the tint entries that are colour numbers.
std::optional<QString> SwatchTip(const std::string& entry) {
    // These two kinds of entry hold no colour number to describe.
    if (entry.empty() || entry == "...") return std::nullopt;
    try {
        const TColor color = ParseInteger(entry);
        return QStringLiteral("Red %1, green %2, blue %3")
            .arg(RedOf(color))
            .arg(GreenOf(color))
            .arg(BlueOf(color));
    } catch (const Error&) {
        // An entry that does not parse as a number simply gets no tip.
        return std::nullopt;
    }
}

// Runs `then` once `watched` has been painted for the first time, when the events after that
// paint have run: for what the first picture need not wait for.
class TAfterFirstPaint : public QObject {
public:
    // The watched widget becomes the parent, so this object goes with it, and `then` is not run if
    // the widget is destroyed before its first paint.
    TAfterFirstPaint(QWidget* watched, std::function<void()> then)
        : QObject(watched), FThen(std::move(then)) {
        watched->installEventFilter(this);
    }
    // A filter sees the event before the widget does, so the paint has not happened yet at this
    // point. The zero timer puts `then` behind it, and returning false lets the paint go on to the
    // widget.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The function is moved into the timer because this object is about to be deleted;
            // with `watched` as context, the timer is dropped if the widget goes first.
            QTimer::singleShot(0, watched, std::move(FThen));
            // Deletion is deferred, as this object is still running its own method.
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> FThen;
};

void SetBackgroundColor(QWidget* widget, TColor color) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, QColor(RedOf(color), GreenOf(color), BlueOf(color)));
    widget->setPalette(pal);
    // Without this a plain child widget would not paint the palette's window colour itself.
    widget->setAutoFillBackground(true);
}
} // namespace

// An empty catalogue name makes LoadCatalogue read the catalogue from `dir`.
TMainForm::TMainForm(TDialogs& dialogs, const std::string& dir, QWidget* parent)
    : TMainForm(dialogs, dir, std::string(), parent) {}

TMainForm::TMainForm(TDialogs& dialogs, const std::string& dir, const std::string& catalogueFile,
                     QWidget* parent)
    : QMainWindow(parent), FDialogs(dialogs), FCatalogueFile(catalogueFile) {
    // Paired with Unwatch in the destructor.
    FSession.Watch(this);
    setWindowTitle(QStringLiteral("Pelmora"));
    setWindowIcon(QIcon(QStringLiteral(":/pelmora/icon.png")));
    setFont(WindowFont());
    setAcceptDrops(true);
    // The order matters: BuildKeys gives shortcuts to actions that BuildMenu creates, and the
    // resize below asks the filled menu bar for its height.
    BuildLayout();
    HoldLayout();
    BuildMenu();
    BuildKeys();
    // The frame strip comes on top of the start size, so the view keeps its size.
    resize(kInnerWidth, kInnerHeight + kFrameStripHeight + menuBar()->sizeHint().height());
    ActivateLayouts(this);
    // Failures while loading are caught inside and shown, so the window opens even without usable
    // game files.
    FormCreate(dir);
    if (!FCatalogueFile.empty()) ShowTitle();
}

TMainForm::~TMainForm() {
    // FormDestroy: the groups, the actions, then the data set (which closes the game files).
    FSession.Unwatch(this);
    // Stopped before anything is taken apart, so no tick can reach a half-cleared form.
    timerAnim->stop();
    // The view holds a bare pointer to the picture, and as a child widget it is destroyed only
    // after the form's own members.
    imgAnim->SetPicture(nullptr);
    FCatalogue.Groups.clear();
    FCatalogue.Actions.clear();
    FData.reset();
}

// Two columns: the group rows on the left, and on the right the view above the frame strip and the
// foot with its lists. The view alone has a stretch factor in its column, so it takes the height
// the others leave.
void TMainForm::BuildLayout() {
    auto* central = new QWidget(this);
    auto* columns = new QHBoxLayout(central);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    setCentralWidget(central);

    pnlAnimationGroups = NewGroupPanel(central);
    auto* groupsLayout = new QVBoxLayout(pnlAnimationGroups);
    groupsLayout->setContentsMargins(2, 2, 2, 2);
    ScrollBox = new QScrollArea(pnlAnimationGroups);
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setWidgetResizable(true);
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both bars stay off while the rows are being built; FormCreate turns them on as needed once
    // the rows are there.
    ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox->setWidget(NewGroupRows());
    groupsLayout->addWidget(ScrollBox);
    columns->addWidget(pnlAnimationGroups);

    panel4 = new QWidget(central);
    auto* right = new QVBoxLayout(panel4);
    right->setContentsMargins(2, 2, 2, 2);
    right->setSpacing(0);
    columns->addWidget(panel4, 1);

    pnlAnim = new QFrame(panel4);
    pnlAnim->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlAnim->setLineWidth(2);
    SetBackgroundColor(pnlAnim, 0);
    auto* animLayout = new QVBoxLayout(pnlAnim);
    animLayout->setContentsMargins(0, 0, 0, 0);
    imgAnim = new TImageView(pnlAnim);
    imgAnim->setObjectName(QStringLiteral("imgAnim"));
    // A click on the view takes the keys away from the lists, which would otherwise go on
    // changing under them unseen.
    imgAnim->setFocusPolicy(Qt::ClickFocus);
    animLayout->addWidget(BuildViewScroller(pnlAnim));
    right->addWidget(pnlAnim, 1);
    right->addWidget(BuildFrameStrip(panel4));

    Panel3 = new QWidget(panel4);
    Panel3->setFixedHeight(89);
    auto* foot = new QHBoxLayout(Panel3);
    foot->setContentsMargins(0, 0, 0, 0);
    foot->setSpacing(0);
    // This widget has no layout; its controls lie at the fixed positions given below.
    auto* choices = new QWidget(Panel3);
    foot->addWidget(choices, 1);
    FixedLabel("Action", choices, 4, 10, 69, 13);
    FixedLabel("Direction", choices, 4, 38, 69, 13);
    FixedLabel("Scale", choices, 4, 66, 69, 13);
    FixedLabel("Background", choices, 200, 38, 81, 13);
    cmbAction = DropDownList(choices, 72, 7, 217, 21);
    cmbDirection = DropDownList(choices, 72, 35, 105, 21);
    // The position in the list is stored as View.Direction, so the names must stay in the order
    // the model counts directions. The scale names below follow the same rule with View.Scale.
    for (const char* name : kDirectionNames)
        cmbDirection->addItem(QString::fromUtf8(name));
    btnBackground = new QPushButton(QStringLiteral("..."), choices);
    btnBackground->setGeometry(268, 34, 21, 21);
    cmbScale = DropDownList(choices, 72, 63, 57, 21);
    for (const char* name : kScaleNames)
        cmbScale->addItem(QString::fromUtf8(name));
    chkAnimate = new QCheckBox(QStringLiteral("Animate?"), choices);
    // The stand-in for the narrow "MS Sans Serif" may need a little more room for the caption.
    chkAnimate->setGeometry(152, 66, std::max(69, chkAnimate->sizeHint().width()), 17);
    // Each call places its second control right after its first, so the chain has to be written
    // from the first stop to the last.
    QWidget::setTabOrder(cmbAction, cmbDirection);
    QWidget::setTabOrder(cmbDirection, btnBackground);
    QWidget::setTabOrder(btnBackground, cmbScale);
    QWidget::setTabOrder(cmbScale, chkAnimate);

    Panel1 = new QWidget(Panel3);
    Panel1->setFixedWidth(30);
    auto* iconColumn = new QVBoxLayout(Panel1);
    iconColumn->setContentsMargins(0, 0, 0, 0);
    iconColumn->addStretch(1);
    imgIcon = new TImageView(Panel1);
    imgIcon->setFixedSize(30, 32);
    imgIcon->setCursor(Qt::PointingHandCursor);
    imgIcon->SetImage(QImage(QStringLiteral(":/pelmora/icon.png")));
    iconColumn->addWidget(imgIcon);
    foot->addWidget(Panel1);
    right->addWidget(Panel3);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setFixedHeight(20);
    StatusBar1->setSizeGripEnabled(false);
    lblFrame = new TStatusText(StatusBar1);
    lblFrame->SetWidest(QStringLiteral("Frame 0000 of 0000"));
    lblFile = new QLabel(StatusBar1);
    lblFile->setContentsMargins(0, 0, 4, 0);
    StatusBar1->addWidget(lblFrame, 1);
    StatusBar1->addPermanentWidget(lblFile);
    setStatusBar(StatusBar1);

    timerAnim = new QTimer(this);
    // The same pace as the preset that BuildMenu checks at the start.
    timerAnim->setInterval(kNormalPaceMs);

    // Only the user's choice runs a change handler: `activated`, never a selection from code.
    connect(cmbAction, &QComboBox::activated, this, [this](int index) {
        FView.View.Action = index;
        cmbActionChange();
    });
    connect(cmbDirection, &QComboBox::activated, this, [this](int index) {
        FView.View.Direction = index;
        cmbActionChange();
    });
    connect(cmbScale, &QComboBox::activated, this, [this](int index) {
        FView.View.Scale = index;
        // A scale chosen in the list ends a zoom.
        FView.ZoomSide.reset();
        cmbActionChange();
    });
    connect(btnBackground, &QPushButton::clicked, this, [this] { btnBackgroundClick(); });
    // `clicked` comes from the user; `toggled` would also follow a setChecked made by code.
    connect(chkAnimate, &QCheckBox::clicked, this, [this] { chkAnimateClick(); });
    connect(timerAnim, &QTimer::timeout, this, [this] { timerAnimTimer(); });
    connect(imgIcon, &TImageView::clicked, this, [this] { miHelpAboutClick(); });
    connect(imgAnim, &TImageView::resized, this, [this] { ViewResized(); });
}

void TMainForm::BuildMenu() {
    QMenu* miFile = menuBar()->addMenu(QStringLiteral("&File"));
    miFileLoad = miFile->addAction(QStringLiteral("&Load Character"));
    BuildFolderMenu(miFile);
    miFileSave = miFile->addAction(QStringLiteral("Save Character &As"));
    miFileExport = miFile->addAction(QStringLiteral("&Export Animation..."));
    miFileExportAnimated = miFile->addAction(QStringLiteral("Export Animated &Picture..."));
    // It works on what the BMP export works on, so it is there exactly when that one is.
    connect(miFileExport, &QAction::changed, this,
            [this] { miFileExportAnimated->setEnabled(miFileExport->isEnabled()); });
    connect(miFileExportAnimated, &QAction::triggered, this,
            [this] { miFileExportAnimatedClick(); });
    miFile->addSeparator();
    miFileExit = miFile->addAction(QStringLiteral("E&xit"));
    QMenu* miView = menuBar()->addMenu(QStringLiteral("&View"));
    miViewCopy = miView->addAction(QStringLiteral("&Copy Picture"));
    miView->addSeparator();
    auto* pace = new QActionGroup(this);
    pace->setExclusive(true);
    // The menu items are wired to `triggered`, which setChecked does not emit, so ShowView can
    // move the check mark without setting the pace again. `milliseconds` is captured by value, as
    // the connection outlives this call.
    const auto paceItem = [&](const char* caption, int milliseconds) {
        QAction* item = miView->addAction(QString::fromUtf8(caption));
        item->setCheckable(true);
        item->setActionGroup(pace);
        connect(item, &QAction::triggered, this, [this, milliseconds] { SetPace(milliseconds); });
        return item;
    };
    QAction* presets[std::size(kPacePresets)];
    for (std::size_t i = 0; i < std::size(kPacePresets); ++i) {
        presets[i] = paceItem(kPacePresets[i].Caption, kPacePresets[i].Ms);
        // ShowView compares this number with FView.PaceMs to decide which item is checked.
        presets[i]->setData(kPacePresets[i].Ms);
        presets[i]->setChecked(kPacePresets[i].Ms == kNormalPaceMs);
    }
    // These rely on the order of kPacePresets: slow, normal and fast must stay its first three
    // entries.
    miViewSlow = presets[0];
    miViewNormal = presets[1];
    miViewFast = presets[2];
    BuildZoomMenu(miView);
    QMenu* miHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    miHelpAbout = miHelp->addAction(QStringLiteral("&About"));
    connect(miFileLoad, &QAction::triggered, this, [this] { miFileLoadClick(); });
    connect(miFileSave, &QAction::triggered, this, [this] { miFileSaveClick(); });
    connect(miFileExport, &QAction::triggered, this, [this] { miFileExportClick(); });
    connect(miFileExit, &QAction::triggered, this, [this] { miFileExitClick(); });
    connect(miHelpAbout, &QAction::triggered, this, [this] { miHelpAboutClick(); });
    connect(miViewCopy, &QAction::triggered, this, [this] { miViewCopyClick(); });
    BuildAnimationMenu();
}

// Needs the actions made by BuildMenu.
void TMainForm::BuildKeys() {
    miFileLoad->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    miFileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    miFileExport->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    miFileExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    miHelpAbout->setShortcut(QKeySequence(Qt::Key_F1));
    miViewCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    // Keys without a menu item belong to the window, whichever control has the focus.
    const auto key = [this](QKeyCombination combination, std::function<void()> handler) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(combination));
        action->setShortcutContext(Qt::WindowShortcut);
        // An action has to belong to a widget for its shortcut to work; being a child object of
        // the window is not enough.
        addAction(action);
        connect(action, &QAction::triggered, this, std::move(handler));
    };
    key(Qt::Key_Space, [this] { ToggleAnimation(); });
    key(Qt::Key_Left, [this] { StepFrame(-1); });
    key(Qt::Key_Right, [this] { StepFrame(1); });
}

// Opens the data, reads the item table, loads the catalogue, builds the rows and draws, in that
// order, as each step uses what came before it. An exception skips the steps that are left.
void TMainForm::FormCreate(const std::string& dir) {
    // Until the rows exist, the file commands have nothing to work on.
    for (QAction* a : {miFileLoad, miFileSave, miFileExport})
        a->setEnabled(false);
    FGameDir = dir;
    try {
        FData = std::make_unique<TUOData>(dir);
        TItemTable items = ReadItemTable(*FData);
        // Only the ids are moved out. The rest of `items`, the ridden items and the unreadable
        // mark, is still needed for the mount row, so `items.Ids` must not be read after this.
        FItemIds = std::move(items.Ids);
        LoadCatalogue(dir);
        BuildGroupControls(items);
        // The animated export is missing from this list because it follows miFileExport through
        // the connection made in BuildMenu.
        for (QAction* a : {miFileLoad, miFileSave, miFileExport})
            a->setEnabled(true);
        FReady = true;
        DrawView();
        // A damaged animation file is told once; what the others hold is still shown. Telling
        // it reads the whole of each index, which the first picture does not wait for.
        new TAfterFirstPaint(imgAnim, [this] {
            // Runs after the first paint, when the constructor has long returned, so it reads
            // FData through the form and not through a local.
            QStringList problems;
            for (const std::string& problem : FData->AnimationProblems())
                problems << QString::fromStdString(problem);
            // Shown for 30 seconds, with the problems joined into one line.
            if (!problems.isEmpty())
                StatusBar1->showMessage(problems.join(QStringLiteral("; ")), 30000);
        });
        ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } catch (const std::exception& e) {
        // The window stays open. If the failure came before the file commands were enabled, they
        // remain disabled.
        ShowFailure(e.what());
    }
}

void TMainForm::LoadCatalogue(const std::string& dir) {
    if (!FCatalogueFile.empty()) {
        // Another catalogue: its colour files lie beside it.
        const auto slash = FCatalogueFile.find_last_of('/');
        // "/a/b/list.txt" gives the folder "/a/b". For "/list.txt" the slash is at 0 and cutting
        // there would leave an empty folder, so the root is named outright. A bare "list.txt" is
        // looked for in `dir`.
        const std::string folder = slash == std::string::npos ? dir
                                   : slash == 0               ? std::string("/")
                                                              : FCatalogueFile.substr(0, slash);
        const std::string name =
            slash == std::string::npos ? FCatalogueFile : FCatalogueFile.substr(slash + 1);
        pelmora::LoadCatalogue(FCatalogue, folder, name);
        // CatalogueFiles is given the catalogue, so it must be called after the load has filled
        // it.
        FData->Hold(CatalogueFiles(FCatalogue, folder, name));
        return;
    }
    pelmora::LoadCatalogue(FCatalogue, dir);
    FData->Hold(CatalogueFiles(FCatalogue, dir));
}

QString ShownName(const std::string& name) {
    // A list cannot show more than this, and laying out a name of megabytes freezes it: the
    // name is cut for display only, the catalogue and the files keep it whole.
    constexpr std::size_t kLongest = 256;
    // A name of 256 bytes is shown whole; one of 257 is cut to 256 and gets the dots. The cut is
    // made on the bytes before conversion, where one byte is one character, so it cannot split a
    // character.
    if (name.size() <= kLongest) return GameText(name);
    return GameText(std::string_view(name).substr(0, kLongest)) + QStringLiteral("...");
}

std::optional<QString> ItemIdsTip(const TAnimation& animation, const TItemIds* items) {
    // There is no tip without an item table, and none when the table has no items for the
    // animation's body.
    if (!items) return std::nullopt;
    const std::string ids = ItemIdText(*items, AnimationBody(animation));
    if (ids.empty()) return std::nullopt;
    return QStringLiteral("Items ") + QString::fromLatin1(ids);
}

// Has three outcomes: tile data found, with Ids set; none found, with Ids left empty; or a
// failure, with Unreadable set. It does not throw for a std::exception, so unreadable tile data
// does not keep the window from loading.
TMainForm::TItemTable TMainForm::ReadItemTable(const TUOData& data) {
    TItemTable items;
    try {
        // Collected apart from the result, so Ids is set only when the scan reports that it found
        // the data.
        TItemIds ids;
        const bool found = ScanTileDataItems(data.Lookup(), [&](const TTileDataView& piece) {
            AddItemIds(ids, piece);
            AddRiddenItems(items.Ridden, piece);
        });
        if (found) items.Ids = std::move(ids);
    } catch (const std::exception&) {
        // Drops the ridden items already gathered from the pieces read before the failure.
        items = {};
        items.Unreadable = true;
    }
    return items;
}

// Rows are 22 pixels apart: in row 3 the lists start at 22 * 3 + 5 = 71 and the label at 76. The
// selection and the action are set in the model only after the rows exist, and ShowModel then
// brings the controls into line.
void TMainForm::BuildGroupControls(const TItemTable& items) {
    QWidget* rows = ScrollBox->widget();
    int right = 0, bottom = 0;
    const int count = static_cast<int>(FCatalogue.Groups.size());
    for (int i = 0; i < count; ++i) {
        auto* label =
            new QLabel(ShownName(FCatalogue.Groups[static_cast<std::size_t>(i)].Name), rows);
        label->setGeometry(5, 22 * i + 10, 90, 18);
        label->adjustSize();
        label->move(5, 22 * i + 10);
        // The item list begins at 80.
        ShowName(label, label->text(), 73);

        auto* item = new QComboBox(rows);
        item->setGeometry(80, 22 * i + 5, 150, 18);
        // Each list is filled in one insertion: its popup's view lays out again (on a timer)
        // after every insertion, and with thousands of lists the timers are what costs.
        QStringList entries;
        for (const auto& text : ItemEntries(FCatalogue, i))
            entries.append(ShownName(text));
        // The tip is worked out when it is asked for, which can be much later, so the group and
        // the animation are checked against the catalogue as it stands then.
        AddCutEntries(item, entries, [this, i](int a) {
            const auto g = static_cast<std::size_t>(i);
            if (g >= FCatalogue.Groups.size()) return QString();
            const auto& animations = FCatalogue.Groups[g].Animations;
            if (a < 0 || static_cast<std::size_t>(a) >= animations.size()) return QString();
            return ItemIdsTip(animations[static_cast<std::size_t>(a)],
                              FItemIds ? &*FItemIds : nullptr)
                .value_or(QString());
        });

        auto* color = new TColorCombo(
            i,
            [this](TColorCombo& combo, int index, QPainter& painter, const QRect& rect) {
                colorComboDrawItem(combo, index, painter, rect);
            },
            rows);
        color->setGeometry(235, 22 * i + 5, 50, 18);
        auto colors = ColorEntries(FCatalogue, i);
        entries.clear();
        for (const auto& text : colors)
            entries.append(GameText(text));
        // The tips keep the original colour texts, in the same order as the entries, so one index
        // fits both. They are moved in only after the loop above has read them.
        AddEntriesWithTips(color, entries, [colors = std::move(colors)](int c) {
            if (c < 0 || static_cast<std::size_t>(c) >= colors.size()) return QString();
            return SwatchTip(colors[static_cast<std::size_t>(c)]).value_or(QString());
        });

        // The three lists grow together, so one group number finds its controls in each;
        // ShowGroupChoice relies on that.
        ItemCombos.push_back(item);
        ColorCombos.push_back(color);
        GroupLabels.push_back(label);
        BuildHueMenu(i, {label, item, color});
        connect(item, &QComboBox::activated, this,
                [this, i](int index) { ComboBoxChange(i, index); });
        connect(color, &QComboBox::activated, this, [this, color] { colorComboBoxChange(*color); });
        right = std::max(right, 285);
        // The lower edge of this row's lists: 22 * 2 + 5 + 18 = 67 for row 2. After the loop it
        // holds that of the last row.
        bottom = 22 * i + 5 + 18;
        // Each new control posts events that Qt merges by searching the queue, and starts a
        // layout timer that Qt stops by searching its timers: handing both over every few rows
        // keeps the queue and the timers few, so building grows with the rows, not their
        // square. Input waits until the window is built.
        if (i % 32 == 31) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // The rows are placed by hand, so the scroll area learns their extent only from this minimum
    // size; 5 pixels are left below the last one.
    rows->setMinimumSize(right, bottom + 5);
    BuildMountRow(count, items);
    FView.Selection = StartSelection(FCatalogue);

    QStringList actions;
    for (const auto& action : FCatalogue.Actions)
        actions.append(ShownName(action.Name));
    AddCutEntries(cmbAction, actions);
    // -1 is Qt's index for no current entry, so an empty catalogue leaves the action list blank.
    FView.View.Action = FCatalogue.Actions.empty() ? -1 : 0;
    ShowModel();
}

const TSelection& TMainForm::CurrentSelection() const {
    return FView.Selection;
}

void TMainForm::ShowModel() {
    ShowSelection();
    ShowView();
}

void TMainForm::ShowSelection() {
    // Goes by the selection's size, which may differ from the number of rows; ShowGroupChoice
    // passes over a group that lacks either.
    for (std::size_t g = 0; g < FView.Selection.size(); ++g)
        ShowGroupChoice(g);
}

void TMainForm::ShowGroupChoice(std::size_t group) {
    if (group >= FView.Selection.size() || group >= ItemCombos.size()) return;
    const TGroupChoice& choice = FView.Selection[group];
    // Both blockers last to the end of the method, so ShowGroupColor below also runs with the two
    // lists silent.
    const QSignalBlocker quietItem(ItemCombos[group]);
    const QSignalBlocker quietColor(ColorCombos[group]);
    ItemCombos[group]->setCurrentIndex(choice.ItemIndex);
    ColorCombos[group]->setCurrentIndex(choice.ColorIndex);
    ShowGroupColor(group);
    // Asked for even when the index stays the same, since the entries are drawn by the form's own
    // colorComboDrawItem.
    ColorCombos[group]->update();
}

// Most controls are written only where they differ from the model, so calling this again with
// nothing changed disturbs nothing.
void TMainForm::ShowView() {
    const TViewState& view = FView.View;
    for (auto [combo, index] : {std::pair{cmbAction, view.Action},
                                {cmbDirection, view.Direction},
                                {cmbScale, view.Scale}}) {
        const QSignalBlocker quiet(combo);
        if (combo->currentIndex() != index) combo->setCurrentIndex(index);
    }
    // The menu's presets and the strip's speed show the same pace.
    for (QAction* item : {miViewSlow, miViewNormal, miViewFast})
        if (const bool shown = item->data().toInt() == FView.PaceMs; item->isChecked() != shown)
            item->setChecked(shown);
    // Compared as paces, not as speeds: a speed the user typed is left as it stands if it already
    // comes to the model's pace.
    if (TViewModel::PaceOf(spnSpeed->value()) != FView.PaceMs) {
        const QSignalBlocker quiet(spnSpeed);
        spnSpeed->setValue(FView.FramesPerSecond());
    }
    for (auto [item, on] :
         {std::pair{miViewChecker, FView.Checker}, {miViewAnyFactor, FView.AnyFactor}})
        if (item->isChecked() != on) {
            // Blocked because setChecked would otherwise announce the new state to whatever
            // listens for it.
            const QSignalBlocker quiet(item);
            item->setChecked(on);
        }
    if (cmbMount) {
        // The row's first entry is the catalogue's horse, chosen or not.
        int index = 0;
        // Several mounts can share a body. With a mount chosen, its graphic must match as well;
        // without one, the body alone decides, and the last match wins. No match leaves index 0.
        for (std::size_t m = 1; m < FMounts.size(); ++m)
            if (FView.MountBody == FMounts[m].Body &&
                (!FView.Mount || FView.Mount->Graphic == FMounts[m].Graphic))
                index = static_cast<int>(m);
        const QSignalBlocker quiet(cmbMount);
        if (cmbMount->currentIndex() != index) cmbMount->setCurrentIndex(index);
    }
}

// The state as it is drawn, worked out from the model and the side shown at the moment, so it need
// not equal FView.View.
TViewState TMainForm::CurrentView() const {
    return DrawnView(FView, ShownSide());
}

} // namespace pelmora
