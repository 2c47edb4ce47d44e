#include "shell/Window1.h"

#include "library/Preferences.h"
#include "librarylist/DragImage.h"
#include "librarylist/DragListbox.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListController.h"
#include "librarylist/LibraryListDelegate.h"
#include "libraryops/LibraryOpsController.h"
#include "media/MediaController.h"
#include "media/MiniPickerViewCanvas.h"
#include "metronome/MetronomeController.h"
#include "platform/ports/Ports.h"
#include "riffpage/RiffPageController.h"
#include "search/SearchController.h"
#include "services/ServicesController.h"
#include "shell/Canvas.h"
#include "shell/CanvasButton.h"
#include "shell/CanvasToggleButton.h"
#include "shell/Fonts.h"
#include "shell/IconDisplayButton.h"
#include "shell/LibraryStorageController.h"
#include "shell/MenuBar1.h"
#include "shell/PictureStore.h"
#include "shell/SlotControls.h"
#include "shell/SystemVersion.h"
#include "shell/TextField.h"
#include "shell/WindowPlacement.h"
#include "slots/SlotsController.h"
#include "transcription/edit/TranscriptionEditController.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSysInfo>
#include <QTableView>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace lumicord {

namespace {

// The preferences key of the window's place on the screen.
const QString WindowPositionKey = QStringLiteral("MainWindow");

enum class ButtonKind { Push, Toggle, Icon };

// A button of the lower toolbar: its place, its pictures in each state and its help tag. The
// buttons lie 5 pixels below the toolbar's top edge, 20 pixels high.
struct ToolbarButton {
    const char *name;
    ButtonKind kind;
    int left;
    int width;
    const char *locks;
    const char *normal;
    const char *pressed;
    const char *disabled;
    const char *toggled;
    const char *backdrop;
    const char *helpTag;
};

constexpr int ToolbarButtonTop = 820;
constexpr int ToolbarButtonHeight = 20;

// In the order the window makes them.
const ToolbarButton ToolbarButtons[] = {
    {"MinusButton", ButtonKind::Push, 50, 39, "L B", "MinusButtonImage", "MinusButtonPressedImage",
     "MinusButtonInactiveImage", "", "MinusButtonImage", "Delete an item from the library"},
    {"ActionButton", ButtonKind::Push, 89, 40, "L B", "ActionButtonImage", "ActionButtonPressedImage",
     "ActionButtonInactiveImage", "", "ActionButtonImage", "Perform actions on the selected item"},
    {"SearchButton", ButtonKind::Toggle, 129, 39, "L B", "SearchButtonImage", "SearchButtonPressedImage",
     "SearchButtonInactiveImage", "SearchButtonActiveImage", "SearchButtonImage", "Search for a song riff"},
    {"ViewListButton", ButtonKind::Toggle, 728, 39, "R B", "ListViewButtonImage", "ListViewButtonPressedImage",
     "ListViewButtonInactiveImage", "ListViewButtonActiveImage", "ListViewButtonImage", "Show list view"},
    {"ViewNormalButton", ButtonKind::Toggle, 767, 40, "R B", "NormalViewButtonImage",
     "NormalViewButtonPressedImage", "NormalViewButtonInactiveImage", "NormalViewButtonActiveImage",
     "NormalViewButtonActiveImage", "Show detail view"},
    {"ViewMiniPickerButton", ButtonKind::Toggle, 807, 39, "R B", "PickerViewButtonImage",
     "PickerViewButtonPressedImage", "PickerViewButtonInactiveImage", "PickerViewButtonActiveImage",
     "PickerViewButtonImage", "Show collage view"},
    {"AddNoteButton", ButtonKind::Push, 333, 39, "L B", "AddNoteButtonImage", "AddNotePressedButtonImage",
     "AddNoteButtonInactiveImage", "", "AddNoteButtonImage", "Add a text note"},
    {"AddAudioButton", ButtonKind::Push, 372, 40, "L B", "AddAudioButtonImage", "AddAudioButtonPressedImage",
     "AddAudioButtonInactiveImage", "", "AddAudioButtonImage", "Add an audio recording"},
    {"AddVideoButton", ButtonKind::Push, 412, 39, "L B", "AddVideoButtonImage", "AddVideoButtonPressedImage",
     "AddVideoButtonInactiveImage", "", "AddVideoButtonImage", "Add a video recording"},
    {"AddTranscriptionButton", ButtonKind::Push, 451, 39, "L B", "AddTranscriptionButtonImage",
     "AddTranscriptionButtonPressedImage", "AddTranscriptionButtonInactiveImage", "", "AddTranscriptionButtonImage",
     "Add a transcription"},
    {"FlagButton", ButtonKind::Icon, 191, 40, "L B", "FlagButtonImage", "FlagButtonPressedImage", "FlagButtonImage",
     "", "FlagButtonImage", "Mark selected row"},
    {"FlagPickerButton", ButtonKind::Push, 231, 16, "L B", "FlagPickerButtonImage", "FlagPickerButtonPressedImage",
     "FlagPickerButtonInactiveImage", "", "FlagPickerButtonImage", "Choose marker color"},
    {"PlusButton", ButtonKind::Push, 11, 39, "L B", "PlusButtonImage", "PlusButtonPressedImage",
     "PlusButtonInactiveImage", "", "PlusButtonImage", "Add a new riff, song, or linked file"},
    {"MetronomeButton", ButtonKind::Toggle, 1126, 39, "R B", "MetronomeButtonNormalImage",
     "MetronomeButtonPressedImage", "MetronomeButtonInactiveImage", "MetronomeButtonActiveImage",
     "MetronomeButtonNormalImage", "Show Metronome"},
    {"AddExternalFileLinkButton", ButtonKind::Push, 490, 39, "L B", "AddExternalFileLinkButtonImage",
     "AddExternalFileLinkButtonPressedImage", "AddExternalFileLinkButtonImageInactive", "",
     "AddExternalFileLinkButtonImage", "Add an external file link"},
};

// The height of the title bar above a window's content area; 0 while the desktop has not told.
int GetWindowMarginTop(const ScreenPort &screens, const QWidget &window)
{
    return screens.frameMarginTop(window.windowHandle());
}

// Whether the window is on the screen, so that the window manager has had a chance to frame it.
bool isExposed(const QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    return handle && handle->isExposed();
}

// The paper the desktop's locale uses: Letter where inches are the measure, else A4.
QPageLayout defaultPageSetup()
{
    const bool inches = QLocale::system().measurementSystem() != QLocale::MetricSystem;
    return QPageLayout(QPageSize(inches ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

} // namespace

Window1::Window1(Window1Services services, QWidget *parent)
    : QMainWindow(parent)
    , mServices(services)
{
    setObjectName(QStringLiteral("Window1"));
    setWindowTitle(QStringLiteral("Lumicord"));

    mLibraryStorage = std::make_unique<LibraryStorageController>(*this);
    mLibraryList = std::make_unique<LibraryListController>(*this);
    mRiffPage = std::make_unique<RiffPageController>(*this);
    mSlots = std::make_unique<SlotsController>(*this);
    mTranscriptionEdit = std::make_unique<TranscriptionEditController>(*this);
    mLibraryOps = std::make_unique<LibraryOpsController>(*this);
    mMedia = std::make_unique<MediaController>(*this);
    mMetronome = std::make_unique<MetronomeController>(*this);
    mSearch = std::make_unique<SearchController>(*this);
    mServicesController = std::make_unique<ServicesController>(*this);
    mSlotControls = std::make_unique<SlotControls>(*this);

    // The design measures the content area; a menu bar drawn inside the window comes on top of
    // it, so the limits are set on the content and the frame follows.
    mContent = new QWidget(this);
    mContent->setObjectName(QStringLiteral("content"));
    mContent->setMinimumSize(MinimumSize);
    mContent->setMaximumSize(MaximumSize);
    mContent->resize(DesignSize);
    setCentralWidget(mContent);

    createMenus();
    createControls();
    // The menu bar lies above the content area, which keeps the designed size.
    resize(DesignSize + QSize(0, mMenuBar->sizeHint().height()));
    layoutControls();
    mContent->installEventFilter(this);
    openControls();
}

Window1::~Window1()
{
    // The controls' signals reach the controllers: the controls go first. What they and the
    // window's handle send while they go must not reach the filter, which would ask them for
    // their parts when they are half gone.
    mContent->removeEventFilter(this);
    mControls.LibraryListbox->viewport()->removeEventFilter(this);
    if (QWindow *handle = windowHandle())
        handle->removeEventFilter(this);
    // Losing the focus while the window goes moves it on and tells the application, whose
    // connection to this window lasts until the window's last base is gone.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    for (QObject *named : std::as_const(mNamed)) {
        if (qobject_cast<QTimer *>(named))
            delete named;
    }
    mNamed.clear();
    delete takeCentralWidget();
}

template <typename Control>
Control *Window1::place(Control *control, const char *name, const QRect &rect, const char *locks)
{
    control->setObjectName(QString::fromLatin1(name));
    mPlaced.push_back({control, rect, EdgeLocks::fromLetters(locks), DesignSize});
    mNamed.append(control);
    return control;
}

QTimer *Window1::addTimer(const char *name, int milliseconds, bool running, std::function<void()> action)
{
    auto *timer = new QTimer(this);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(milliseconds);
    // A timer that code arms is armed for one firing; only a running one repeats by itself, or
    // one that a handler starts repeating.
    timer->setSingleShot(!running);
    connect(timer, &QTimer::timeout, this, std::move(action));
    if (running)
        timer->start();
    mNamed.append(timer);
    return timer;
}

QImage Window1::picture(const QString &name) const
{
    return mServices.pictures.picture(name);
}

void Window1::createControls()
{
    Window1Controls &c = mControls;

    c.RiffHeader = place(new Canvas(mContent), "RiffHeader", {283, 0, 959, 182}, "L T R");
    c.RiffHeader->setAutoFillBackground(true);
    c.RiffHeader->setPaintHandler([this](QPainter &g) { riffPage().RiffHeader_Paint(g); });
    c.RiffHeader->setMouseDownHandler([this](int x, int y) { return riffPage().RiffHeader_MouseDown(x, y); });

    c.KeywordField = place(new TextField(c.RiffHeader), "KeywordField", {713, 69, 525, 16}, "T R");
    c.KeywordField->setFont(systemFont(9));
    // Only the user's edits are saved: putting an opened riff's keywords into the field writes nothing.
    connect(c.KeywordField, &QLineEdit::textEdited, this, [this] { riffPage().KeywordField_TextChange(); });

    auto *dragList = new DragListbox(*ports().pointer, mContent);
    c.LibraryListbox = place(dragList, "LibraryListbox", {0, 0, 282, 815}, "L T B");
    QTableView *list = c.LibraryListbox;
    LibraryRowModel &rows = libraryList().list().LibraryListbox();
    list->setModel(&rows);
    auto *delegate = new LibraryListDelegate(libraryList(), list);
    delegate->setOverlay([dragList](QPainter &g, int row, int column, QSize cell) {
        dragList->paintInsertionMark(g, row, column, cell);
    });
    list->setItemDelegate(delegate);
    // The empty rows below the last row show the cell colour too.
    QPalette listPalette = list->palette();
    listPalette.setColor(QPalette::Base, QColor(0xDA, 0xDF, 0xE7));
    list->setPalette(listPalette);
    dragList->setValidateHandler(
        [this](int source, int after) { return libraryList().LibraryListbox_ValidateDragRowReorder(source, after); });
    dragList->setDragRowsHandler(
        [this](int source, int after) { libraryList().LibraryListbox_DragReorderRows(source, after); });
    list->setFont(systemFont(DefaultFontPixelSize));
    list->setFrameShape(QFrame::NoFrame);
    list->setShowGrid(false);
    list->horizontalHeader()->hide();
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->verticalHeader()->hide();
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->verticalHeader()->setDefaultSectionSize(28);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setWordWrap(false);
    for (int column = 2; column < rows.columnCount(); ++column)
        list->setColumnHidden(column, true);
    list->viewport()->installEventFilter(this);
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, list] {
        // Rows coming or going move the selection with them; the list keeps its own index right
        // through such a change, so only the user's choices are taken from the view.
        LibraryRowModel &rows = libraryList().list().LibraryListbox();
        if (rows.ChangingRows())
            return;
        const QModelIndexList selected = list->selectionModel()->selectedRows();
        rows.setListIndex(selected.isEmpty() ? -1 : selected.first().row());
    });
    connect(list, &QAbstractItemView::doubleClicked, this, [this] { libraryList().LibraryListbox_DoubleClick(); });

    c.ScrollBar1 = place(new QScrollBar(Qt::Vertical, mContent), "ScrollBar1", {1227, 182, 16, 633}, "T R B");
    c.ScrollBar1->setRange(0, 100);
    c.ScrollBar1->setValue(0);
    c.ScrollBar1->setSingleStep(1);
    c.ScrollBar1->setPageStep(20);
    c.ScrollBar1->setTracking(true);
    c.ScrollBar1->setFocusPolicy(Qt::StrongFocus);
    c.ScrollBar1->setEnabled(false);
    connect(c.ScrollBar1, &QScrollBar::valueChanged, this, [this] { riffPage().ScrollBar1_ValueChanged(); });

    c.SlotList = place(new Canvas(mContent), "SlotList", {283, 182, 944, 633}, "L T R B");
    c.SlotList->setAutoFillBackground(true);
    c.SlotList->setPaintHandler([this](QPainter &g) { riffPage().SlotList_Paint(g); });
    c.SlotList->setMouseDownHandler([this](int x, int y) { return transcriptionEdit().SlotList_MouseDown(x, y); });
    c.SlotList->setMouseUpHandler([this](int x, int y) { transcriptionEdit().SlotList_MouseUp(x, y); });
    c.SlotList->setMouseDragHandler([this](int, int) { transcriptionEdit().DragMouseMoved(); });
    mSlotControls->createPrototypes(c.SlotList);
    riffPage().bindControls();

    c.RefreshEditFieldsTimer = addTimer("RefreshEditFieldsTimer", 1, false,
                                        [this] { riffPage().RefreshEditFieldsTimer_Action(); });

    c.LowerToolbarBackground = place(new Canvas(mContent), "LowerToolbarBackground", {0, 815, 1242, 28}, "L R B");
    c.LowerToolbarBackground->setAutoFillBackground(true);
    createToolbarButtons();

    createTimers();

    c.MiniPickerView = place(new MiniPickerViewCanvas(mContent), "MiniPickerView", {1310, 442, 158, 111}, "L T");
    c.MiniPickerView->setAutoFillBackground(true);
    c.MiniPickerView->setPaintHandler([this](QPainter &g) { media().MiniPickerView_Paint(g); });
    c.MiniPickerView->setMouseDownHandler([this](int x, int y) { return media().MiniPickerView_MouseDown(x, y); });
    mSlotControls->createPreviewPlayerPrototype(c.MiniPickerView);
    c.MiniPickerView->hide();

    c.RiffDragImage = place(new Canvas(mContent), "RiffDragImage", {1296, 594, 42, 34}, "L T");
    c.RiffDragImage->hide();

    c.BeepPlayer = place(new QWidget(mContent), "BeepPlayer", {1286, 681, 145, 15}, "L T");
    c.BeepPlayer->hide();

    c.CharacteristicEntryField = place(new TextField(mContent), "CharacteristicEntryField", {1325, 357, 76, 17}, "T R");
    c.CharacteristicEntryField->setFont(systemFont(10));
    c.CharacteristicEntryField->setKeyDownHandler(
        [this](const QString &key) { return riffPage().CharacteristicEntryField_KeyDown(key); });
    connect(c.CharacteristicEntryField, &TextField::LostFocus, this,
            [this] { riffPage().CharacteristicEntryField_LostFocus(); });
    connect(c.CharacteristicEntryField, &QLineEdit::textChanged, this,
            [this] { riffPage().EntryField_TextChange(mControls.CharacteristicEntryField); });
    c.CharacteristicEntryField->hide();

    c.ProgressionEntryField = place(new TextField(mContent), "ProgressionEntryField", {1325, 393, 61, 17}, "T R");
    c.ProgressionEntryField->setFont(systemFont(10));
    c.ProgressionEntryField->setKeyDownHandler(
        [this](const QString &key) { return riffPage().ProgressionEntryField_KeyDown(key); });
    connect(c.ProgressionEntryField, &TextField::LostFocus, this,
            [this] { riffPage().ProgressionEntryField_LostFocus(); });
    connect(c.ProgressionEntryField, &QLineEdit::textChanged, this,
            [this] { riffPage().EntryField_TextChange(mControls.ProgressionEntryField); });
    c.ProgressionEntryField->hide();

    c.metronomeInitializationTimer = addTimer("metronomeInitializationTimer", 5000, false,
                                              [this] { metronome().metronomeInitializationTimer_Action(); });
    c.metronomeHeartBeatTimer = addTimer("metronomeHeartBeatTimer", 1000, true,
                                         [this] { metronome().metronomeHeartBeatTimer_Action(); });
    c.ShutdownTimer = addTimer("ShutdownTimer", 1000, false, [this] { metronome().ShutdownTimer_Action(); });
    c.LoadMiniPickerMovieAndPlay = addTimer("LoadMiniPickerMovieAndPlay", 1, false,
                                            [this] { media().LoadMiniPickerMovieAndPlay_Action(); });
    c.RefreshWindowWithRepeat = addTimer("RefreshWindowWithRepeat", 50, false,
                                         [this] { RefreshWindowWithRepeat_Action(); });
}

void Window1::createToolbarButtons()
{
    Window1Controls &c = mControls;
    const ClockPort &clock = *ports().clock;
    for (const ToolbarButton &b : ToolbarButtons) {
        const QRect rect(b.left, ToolbarButtonTop, b.width, ToolbarButtonHeight);
        // Every kind is registered, given its backdrop and its help tag the same way; only the
        // pictures of its states differ.
        const auto placeButton = [&](auto *button) {
            place(button, b.name, rect, b.locks);
            button->setBackdrop(picture(b.backdrop));
            button->setToolTip(QString::fromUtf8(b.helpTag));
            return button;
        };
        switch (b.kind) {
        case ButtonKind::Push: {
            auto *push = placeButton(new CanvasButton(clock, c.LowerToolbarBackground));
            push->PicNormal = picture(b.normal);
            push->PicPressed = picture(b.pressed);
            push->PicDisabled = picture(b.disabled);
            break;
        }
        case ButtonKind::Toggle: {
            auto *toggle = placeButton(new CanvasToggleButton(clock, c.LowerToolbarBackground));
            toggle->PicNormal = picture(b.normal);
            toggle->PicNormalPressed = picture(b.pressed);
            toggle->PicToggled = picture(b.toggled);
            toggle->PicDisabled = picture(b.disabled);
            toggle->PicToggledPressed = picture(b.pressed);
            break;
        }
        case ButtonKind::Icon: {
            auto *icon = placeButton(new IconDisplayButton(clock, c.LowerToolbarBackground));
            icon->Icon = picture(QStringLiteral("FlagRedImage"));
            icon->IconNumber = 1;
            icon->IconDx = 0;
            icon->IconDy = -1;
            icon->PicNormal = picture(b.normal);
            icon->PicPressed = picture(b.pressed);
            icon->PicDisabled = picture(b.disabled);
            break;
        }
        }
    }

    const auto push = [this](const char *name) { return qobject_cast<CanvasButton *>(named(QLatin1String(name))); };
    const auto toggle = [this](const char *name) {
        return qobject_cast<CanvasToggleButton *>(named(QLatin1String(name)));
    };
    c.PlusButton = push("PlusButton");
    connect(c.PlusButton, &CanvasButton::Action, this, [this] { libraryOps().PlusButton_Action(); });
    c.MinusButton = push("MinusButton");
    connect(c.MinusButton, &CanvasButton::Action, this, [this] { libraryOps().MinusButton_Action(); });
    c.ActionButton = push("ActionButton");
    connect(c.ActionButton, &CanvasButton::Action, this, [this] { libraryOps().ActionButton_Action(); });
    c.SearchButton = toggle("SearchButton");
    c.SearchButton->setActionHandler([this] { return search().SearchButton_Action(); });
    c.FlagButton = qobject_cast<IconDisplayButton *>(named(QStringLiteral("FlagButton")));
    connect(c.FlagButton, &IconDisplayButton::Action, this, [this] { libraryOps().FlagButton_Action(); });
    c.FlagPickerButton = push("FlagPickerButton");
    connect(c.FlagPickerButton, &CanvasButton::Action, this, [this] { libraryOps().FlagPickerButton_Action(); });
    c.AddNoteButton = push("AddNoteButton");
    connect(c.AddNoteButton, &CanvasButton::Action, this, [this] { riffSlots().AddNoteButton_Action(); });
    c.AddAudioButton = push("AddAudioButton");
    connect(c.AddAudioButton, &CanvasButton::Action, this, [this] { riffSlots().AddAudioButton_Action(); });
    c.AddVideoButton = push("AddVideoButton");
    connect(c.AddVideoButton, &CanvasButton::Action, this, [this] { riffSlots().AddVideoButton_Action(); });
    c.AddTranscriptionButton = push("AddTranscriptionButton");
    connect(c.AddTranscriptionButton, &CanvasButton::Action, this,
            [this] { riffSlots().AddTranscriptionButton_Action(); });
    c.AddExternalFileLinkButton = push("AddExternalFileLinkButton");
    connect(c.AddExternalFileLinkButton, &CanvasButton::Action, this,
            [this] { riffSlots().AddExternalFileLinkButton_Action(); });
    c.ViewListButton = toggle("ViewListButton");
    c.ViewListButton->setActionHandler([this] { return ViewListButton_Action(); });
    c.ViewNormalButton = toggle("ViewNormalButton");
    // The window opens in the normal view.
    c.ViewNormalButton->Value = true;
    c.ViewNormalButton->setActionHandler([this] { return ViewNormalButton_Action(); });
    c.ViewMiniPickerButton = toggle("ViewMiniPickerButton");
    c.ViewMiniPickerButton->setActionHandler([this] { return ViewMiniPickerButton_Action(); });
    c.MetronomeButton = toggle("MetronomeButton");
    c.MetronomeButton->setActionHandler([this] { return metronome().MetronomeButton_Action(); });
}

void Window1::createTimers()
{
    Window1Controls &c = mControls;
    c.RecordingCountdownTimer = addTimer("RecordingCountdownTimer", 1000, false,
                                         [this] { media().RecordingCountdownTimer_Action(); });
    c.RecordingCountdownTimer->setSingleShot(false);
    c.ResizeEditFieldTimer = addTimer("ResizeEditFieldTimer", 1, false,
                                      [this] { riffPage().ResizeEditFieldTimer_Action(); });
    c.RefreshLibraryListboxTimer = addTimer("RefreshLibraryListboxTimer", 1, false,
                                            [this] { libraryList().RefreshLibraryListboxTimer_Action(); });
    c.LoadMiniPickerMovie = addTimer("LoadMiniPickerMovie", 1, false,
                                     [this] { media().LoadMiniPickerMovie_Action(); });
    c.ClearMiniPickerMovieTimer = addTimer("ClearMiniPickerMovieTimer", 1, false,
                                           [this] { media().ClearMiniPickerMovieTimer_Action(); });
    // The recording picture steps ten times a second on the event loop.
    c.RecordingAnimationThread = addTimer("RecordingAnimationThread", 100, false,
                                          [this] { media().RecordingAnimationThread_Run(); });
    c.RecordingAnimationThread->setSingleShot(false);
    c.DragTimer = addTimer("DragTimer", 100, false, [this] { transcriptionEdit().DragTimer_Action(); });
    c.DragTimer->setSingleShot(false);
    c.DragImageTimer1 = new DragImageTimer(this);
    c.DragImageTimer1->setObjectName(QStringLiteral("DragImageTimer1"));
    c.DragImageTimer1->setInterval(50);
    c.DragImageTimer1->setSingleShot(false);
    connect(c.DragImageTimer1, &QTimer::timeout, this, [this] { libraryOps().DragImageTimer1_Action(); });
    connect(c.DragImageTimer1, &DragImageTimer::DropOccurred, this,
            [this] { libraryOps().DragImageTimer1_DropOccurred(); });
    mNamed.append(c.DragImageTimer1);
}

void Window1::openControls()
{
    for (CanvasButton *button : mContent->findChildren<CanvasButton *>())
        button->Event_Open();
    LowerToolbarBackground_Open();
    media().BeepPlayer_Open();
}

QObject *Window1::named(const QString &name) const
{
    for (QObject *object : mNamed) {
        if (object->objectName() == name)
            return object;
    }
    return nullptr;
}

QWidget *Window1::control(const QString &name) const
{
    return qobject_cast<QWidget *>(named(name));
}

QRect Window1::controlRect(const QString &name) const
{
    const QWidget *widget = control(name);
    if (!widget)
        return QRect();
    return QRect(widget->mapTo(mContent, QPoint(0, 0)), widget->size());
}

void Window1::setControlRect(QWidget *control, const QRect &rect)
{
    for (Placed &placed : mPlaced) {
        if (placed.widget == control) {
            placed.rect = rect;
            placed.reference = contentSize();
        }
    }
    layoutControls();
}

QSize Window1::contentSize() const
{
    return mContent->size();
}

void Window1::layoutControls()
{
    const QSize current = mContent->size();
    // Parents come before their children, so a parent is in place when its children are placed.
    for (const Placed &placed : mPlaced) {
        const QRect rect = anchoredGeometry(placed.rect, placed.locks, placed.reference, current);
        QWidget *parent = placed.widget->parentWidget();
        const QPoint offset = parent == mContent ? QPoint(0, 0) : parent->mapTo(mContent, QPoint(0, 0));
        placed.widget->setGeometry(rect.translated(-offset));
    }
}

bool Window1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mContent && event->type() == QEvent::Resize) {
        const auto *resize = static_cast<QResizeEvent *>(event);
        layoutControls();
        // Showing the window lays it out at the size it has; only a change of size is a resize.
        if (resize->oldSize().isValid() && resize->oldSize() != resize->size())
            Event_Resized();
        return false;
    }
    if (watched == windowHandle() && (event->type() == QEvent::Expose || event->type() == QEvent::Move)
        && mFitWhenFramed && isExposed(*this) && GetWindowMarginTop(*ports().screens, *this) > 0) {
        // The window manager has framed the window: fit it again with its title bar, once the
        // window system's event is over.
        mFitWhenFramed = false;
        QMetaObject::invokeMethod(this, &Window1::FitWindowToScreen, Qt::QueuedConnection);
        return false;
    }
    QTableView *list = mControls.LibraryListbox;
    if (list && watched == list->viewport()) {
        if (event->type() == QEvent::Resize && mListColumnsInPercent) {
            // The name takes 72 % of the list's width and the date the rest.
            const int width = list->viewport()->width();
            const int nameWidth = int(width * 0.72);
            list->setColumnWidth(0, nameWidth);
            list->setColumnWidth(1, width - nameWidth);
        } else if (event->type() == QEvent::MouseButtonPress) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            const QModelIndex index = list->indexAt(at);
            if (index.isValid()) {
                const QRect cell = list->visualRect(index);
                if (libraryList().LibraryListbox_CellClick(index.row(), index.column(), at.x() - cell.left(),
                                                           at.y() - cell.top()))
                    return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Window1::Event_Open(bool listInBackground)
{
    const QList<QPair<QString, std::function<void()>>> steps{
        {QStringLiteral("CloseControlArraysOnStartup"), [this] { CloseControlArraysOnStartup(); }},
        {QStringLiteral("CreateInitialFolders"), [this] { libraryStorage().CreateInitialFolders(); }},
        {QStringLiteral("SetupFolders"),
         [this, listInBackground] {
             if (!listInBackground) {
                 libraryStorage().SetupFolders();
                 return;
             }
             // The list's build starts as soon as the library's folders are bound, unless the
             // program started it for these folders before it made this window: the repair of
             // what interrupted writes left, then the reading, run on a worker while the steps
             // below run and the window shows. None of those steps touches the library.
             libraryStorage().BindFolders();
             libraryList().PopulateLibraryListboxInBackground(
                 libraryStorage().readingOfBoundLibrary(std::move(mReadingUnderWay)));
         }},
        {QStringLiteral("LoadTrashSound"), [this] { media().LoadTrashSound(); }},
        {QStringLiteral("LoadRemoveSound"), [this] { media().LoadRemoveSound(); }},
        {QStringLiteral("LoadAddFileSound"), [this] { media().LoadAddFileSound(); }},
        {QStringLiteral("SetupMetronome"), [this] { metronome().SetupMetronome(); }},
        {QStringLiteral("PopulateLibraryListbox"),
         [this, listInBackground] {
             // In the background the build is under way since the folders were bound; its rows
             // are put in place once the event loop runs.
             if (!listInBackground)
                 libraryList().PopulateLibraryListbox();
         }},
        {QStringLiteral("GetWindowPos"), [this] { applyStoredWindowPosition(); }},
        {QStringLiteral("FitWindowToScreen"), [this] { FitWindowToScreen(); }},
        // The window itself takes the keys, so that no control holds them at first.
        {QStringLiteral("SetFocus"), [this] { setFocus(); }},
        {QStringLiteral("ActivateProperToolbarButtons"), [this] { ActivateProperToolbarButtons(); }},
        {QStringLiteral("PositionViewButtons"), [this] { PositionViewButtons(); }},
        {QStringLiteral("CreateProgressionMenus"), [this] { riffPage().CreateProgressionMenus(); }},
        {QStringLiteral("myPageSetup"), [this] { mState.myPageSetup = defaultPageSetup(); }},
        {QStringLiteral("UseSoundEffects"),
         [this] {
             QString useSoundEffects;
             Preferences::Prefs().Get(QStringLiteral("UseSoundEffects"), useSoundEffects);
             mState.PlaySoundEffects = useSoundEffects.compare(QLatin1String("No"), Qt::CaseInsensitive) != 0;
         }},
    };
    for (const auto &[name, run] : steps) {
        if (mStartupObserver)
            mStartupObserver(name);
        run();
    }
}

void Window1::setLibraryReadingUnderWay(std::unique_ptr<LibraryReading> reading)
{
    mReadingUnderWay = std::move(reading);
}

void Window1::applyStoredWindowPosition()
{
    QRect bounds = geometry();
    const QRect before = bounds;
    Preferences::Prefs().GetWindowPos(WindowPositionKey, bounds, true);
    if (bounds != before) {
        setGeometry(bounds);
        return;
    }
    if (isVisible() || testAttribute(Qt::WA_Moved))
        return;
    // Never placed: the designed size, centred on the main screen below the title bar.
    const QList<ScreenArea> screens = ports().screens->screens();
    if (screens.isEmpty())
        return;
    const int margin = GetWindowMarginTop(*ports().screens, *this);
    const QRect area = screens.first().available.adjusted(0, margin, 0, 0);
    QRect placed(QPoint(0, 0), size());
    placed.moveCenter(area.center());
    placed.moveTop(std::max(area.top(), placed.top()));
    placed.moveLeft(std::max(area.left(), placed.left()));
    setGeometry(placed);
}

void Window1::FitWindowToScreen()
{
    const QList<ScreenArea> screens = ports().screens->screens();
    if (screens.isEmpty())
        return;
    const int margin = GetWindowMarginTop(*ports().screens, *this);
    mFitWhenFramed = margin == 0 && !isExposed(*this);
    // The menu bar lies inside the window here, above the content area the design measures.
    const QSize minimum = MinimumSize + QSize(0, mMenuBar->sizeHint().height());
    const WindowFit fit = fitWindowToScreen(geometry(), screens.first().available, margin, minimum);
    if (!fit.moved)
        return;
    // On a screen too small for the window it keeps its minimum size, hanging over the right and
    // bottom edges, so that its title bar stays within reach.
    setGeometry(QRect(fit.bounds.topLeft(), fit.bounds.size().expandedTo(minimum)));
    if (!fit.warnSmallScreen || mSmallScreenWarned)
        return;
    mSmallScreenWarned = true;
    MessageDialogRequest warning;
    warning.message = QStringLiteral("Lumicord needs a screen size of at least 1200x800 to function properly");
    warning.explanation = QStringLiteral(
        "You can still run Lumicord, but things may not display properly.  Please consider either changing "
        "your resolution settings in the Displays section of System Preferences or getting a larger display.");
    ports().messageDialog->showModal(warning);
}

bool Window1::Event_CancelClose()
{
    // Only what is unsaved is written; what cannot be written is asked about, never lost unseen.
    // The user may cancel the quit there: the window stays and nothing ends.
    if (!riffSlots().SaveBeforeQuitting())
        return true;
    // Alias files still being written in the background are finished before the program goes.
    libraryStorage().FinishLibraryWrites();
    if (mState.WindowShouldClose)
        return false;
    // The metronome player is told to quit first; the window closes itself a second later.
    metronome().sendQuit();
    mControls.ShutdownTimer->start();
    return true;
}

void Window1::Event_Close()
{
    emit quitRequested();
}

void Window1::closeEvent(QCloseEvent *event)
{
    if (Event_CancelClose()) {
        event->ignore();
        return;
    }
    event->accept();
    Event_Close();
}

void Window1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The window's handle exists from now on; its events tell when the frame is known.
    if (QWindow *handle = windowHandle())
        handle->installEventFilter(this);
}

void Window1::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    Event_Moved();
}

void Window1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized))
            Event_Restore();
    } else if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        Event_Activate();
    }
}

void Window1::Event_Moved()
{
    storeWindowPosition();
}

void Window1::Event_Resized()
{
    mControls.ResizeEditFieldTimer->start();
    PositionViewButtons();
    mControls.CharacteristicEntryField->update();
    storeWindowPosition();
    placeProgressionEntryField();
    mControls.ProgressionEntryField->update();
    mControls.RiffHeader->update();
}

void Window1::Event_Restore()
{
    storeWindowPosition();
    placeProgressionEntryField();
    mControls.ProgressionEntryField->update();
    mControls.RiffHeader->update();
}

void Window1::Event_Activate()
{
    libraryList().rebuildRowsIfLibraryIsBack();
    libraryList().noteWhetherNewRiffsCanBeMade();
    requestMenuUpdate();
}

void Window1::storeWindowPosition()
{
    Preferences::Prefs().SetWindowPos(WindowPositionKey, geometry());
}

void Window1::placeProgressionEntryField()
{
    // The field stays over the progression cell being edited, even while it is hidden.
    const QRect header = controlRect(QStringLiteral("RiffHeader"));
    QRect field = controlRect(QStringLiteral("ProgressionEntryField"));
    field.moveLeft(progressionEntryFieldLeft(header.left(), header.width(), mState.CharacteristicColumnBeingEdited));
    setControlRect(mControls.ProgressionEntryField, field);
}

void Window1::RefreshWindowWithRepeat_Action()
{
    update();
    mState.RepetitionCount -= 1;
    if (mState.RepetitionCount > 0)
        mControls.RefreshWindowWithRepeat->start();
}

double Window1::MacOSVersionNumber() const
{
    return versionNumberFromText(QSysInfo::productVersion());
}

void Window1::LowerToolbarBackground_Open()
{
    // The background is made once, wide enough for the widest window, and shows its left part.
    Canvas *toolbar = mControls.LowerToolbarBackground;
    const qreal ratio = devicePixelRatioF();
    QImage background(QSize(2048, toolbar->height()) * ratio, QImage::Format_ARGB32_Premultiplied);
    background.setDevicePixelRatio(ratio);
    QPainter p(&background);
    p.drawImage(QRect(0, 0, 2048, toolbar->height()), picture(QStringLiteral("GrayGradientToolbarImage")));
    p.end();
    toolbar->setBackdrop(background);
}

} // namespace lumicord
