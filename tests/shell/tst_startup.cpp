#include "ShellFixture.h"

#include "../library/LibraryFixture.h"

#include "library/LibraryFolders.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListController.h"
#include "platform/FileItems.h"
#include "shell/LibraryStorageController.h"
#include "shell/TextField.h"

#include "TestMain.h"

#include <QMenuBar>
#include <QMouseEvent>

#include <QDir>
#include <QScopeGuard>
#include <QTableView>
#include <QThread>
#include <QTimer>

using namespace lumicord;
using test::ShellFixture;

namespace {

// A fresh preferences store in memory, so that every test starts as at a first start.
void freshPreferences()
{
    Preferences::setPrefs(std::make_unique<NamedStrings>());
}

const QStringList TopRows{"SONGS - COMPLETED", "SONGS - IN PROGRESS", "RIFFS - ALL", "RIFFS - UNUSED"};

QStringList shownNames(Window1 &w)
{
    LibraryRowModel &rows = w.libraryList().list().LibraryListbox();
    QStringList names;
    for (int row = 0; row < rows.ListCount(); ++row)
        names << rows.Cell(row, 0);
    return names;
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void init() { freshPreferences(); }
    void stepsInOrder_data();
    void stepsInOrder();
    void firstStartMakesTheLibrary();
    void listShowsTheLibrary();
    void listFillsInTheBackground();
    void backgroundBuildRepairsFirst_data();
    void backgroundBuildRepairsFirst();
    void backgroundBuildRepairsFoldersAsItReadsThem();
    void readingAheadOnlyOfAWholeLibrary_data();
    void readingAheadOnlyOfAWholeLibrary();
    void windowTakesUpTheReadingAhead_data();
    void windowTakesUpTheReadingAhead();
    void missingLibraryIsKeptForLater();
    void unreadableNamesAreShownOnce();
    void windowPosition_data();
    void windowPosition();
    void smallScreenWarning();
    void fittedAgainOnceFramed_data();
    void fittedAgainOnceFramed();
    void soundEffects_data();
    void soundEffects();
};

void StartupTest::stepsInOrder_data()
{
    QTest::addColumn<bool>("inBackground");
    QTest::newRow("list built in turn") << false;
    QTest::newRow("list built in the background") << true;
}

void StartupTest::stepsInOrder()
{
    QFETCH(bool, inBackground);
    ShellFixture f;
    Window1 &w = f.w();
    QStringList steps;
    QStringList broken;
    w.setStartupObserver([&](const QString &step) {
        steps << step;
        const Window1State &s = w.state();
        // Each step finds what the steps before it have done.
        if (step == QLatin1String("SetupFolders") && !QFileInfo(defaultLibraryRoot() + "/3-RIFFS - ALL").isDir())
            broken << "the top folders exist before they are bound";
        if (step == QLatin1String("PopulateLibraryListbox") && s.AllRiffsFolder.isEmpty())
            broken << "the folders are bound before the list is built";
        // In the background the build (the repair, then the reading) starts with the folders bound.
        if (step == QLatin1String("LoadTrashSound") && w.libraryList().isBuildingInBackground() != inBackground)
            broken << "the build in the background starts right after the folders are bound";
        if (step == QLatin1String("GetWindowPos") && !inBackground
            && w.libraryList().list().LibraryListbox().ListCount() != 4)
            broken << "the list is built before the window is placed";
        if (step == QLatin1String("UseSoundEffects") && !s.myPageSetup)
            broken << "the page setup is made before the sound effects are read";
    });
    w.Event_Open(inBackground);
    QTRY_VERIFY(!w.libraryList().isBuildingInBackground());
    QCOMPARE(shownNames(w), TopRows);

    const QStringList expected{"CloseControlArraysOnStartup",
                               "CreateInitialFolders",
                               "SetupFolders",
                               "LoadTrashSound",
                               "LoadRemoveSound",
                               "LoadAddFileSound",
                               "SetupMetronome",
                               "PopulateLibraryListbox",
                               "GetWindowPos",
                               "FitWindowToScreen",
                               "SetFocus",
                               "ActivateProperToolbarButtons",
                               "PositionViewButtons",
                               "CreateProgressionMenus",
                               "myPageSetup",
                               "UseSoundEffects"};
    QCOMPARE(steps, expected);
    QCOMPARE(broken, QStringList());
    // Nothing was asked of the user.
    QCOMPARE(f.fakes.journal->lines(), QStringList());
}

void StartupTest::firstStartMakesTheLibrary()
{
    const QString root = defaultLibraryRoot();
    QDir(root).removeRecursively();

    ShellFixture f;
    f.w().Event_Open();

    QCOMPARE(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             (QStringList{"1-SONGS - COMPLETED", "2-SONGS - IN PROGRESS", "3-RIFFS - ALL", "4-RIFFS - UNUSED"}));
    const Window1State &s = f.w().state();
    QCOMPARE(s.ApplicationDocumentsFolder, root);
    QCOMPARE(s.AllRiffsFolder, root + "/3-RIFFS - ALL");
    QCOMPARE(s.UnusedRiffsFolder, root + "/4-RIFFS - UNUSED");
    QVERIFY(!Preferences::Prefs().Value("DocumentFolder").isEmpty());
    QCOMPARE(shownNames(f.w()), TopRows);
    QCOMPARE(f.database.size(), 0);
}

void StartupTest::listShowsTheLibrary()
{
    test::FixtureLibrary library;
    const QString verse = library.riff(1, "Verse", 2);
    library.riff(4, "Chorus", 0, "loud bright");
    const QString song = library.song(false, 3, "Tune");
    library.alias(verse, song, 1);
    Preferences::Prefs().Set("DocumentFolder", QFileInfo(library.lib.root()));

    ShellFixture f;
    Window1 &w = f.w();
    w.Event_Open();

    QCOMPARE(shownNames(w), TopRows);
    QCOMPARE(w.state().ApplicationDocumentsFolder, library.lib.root());
    QCOMPARE(f.database.size(), 2);
    QCOMPARE(f.database.at(1)->Name, QStringLiteral("Chorus"));
    QCOMPARE(w.state().RiffCount, 4);
    QCOMPARE(w.state().SongCount, 3);
    // The riff header shows the keywords read last.
    QCOMPARE(w.controls().KeywordField->text(), QStringLiteral("loud bright"));

    // A double click on a folder row shows what it holds, and again hides it.
    LibraryListController &list = w.libraryList();
    list.LibraryListbox_CellClick(2, 0, 5, 5);
    list.LibraryListbox_DoubleClick();
    QCOMPARE(shownNames(w), (QStringList{"SONGS - COMPLETED", "SONGS - IN PROGRESS", "RIFFS - ALL", "Verse",
                                         "Chorus", "RIFFS - UNUSED"}));
    QVERIFY(w.controls().RefreshLibraryListboxTimer->isActive());
    list.LibraryListbox_CellClick(1, 0, 5, 5);
    list.LibraryListbox_DoubleClick();
    QCOMPARE(shownNames(w).mid(1, 3), (QStringList{"SONGS - IN PROGRESS", "Tune", "RIFFS - ALL"}));
    list.LibraryListbox_CellClick(1, 0, 5, 5);
    list.LibraryListbox_DoubleClick();
    QCOMPARE(shownNames(w).size(), 6);

    // The view shows the same rows.
    QTableView *view = w.controls().LibraryListbox;
    QCOMPARE(view->model()->rowCount(), 6);
    QCOMPARE(view->model()->index(3, 0).data().toString(), QStringLiteral("Verse"));
}

void StartupTest::listFillsInTheBackground()
{
    test::FixtureLibrary library;
    library.riff(1, "Verse", 2);
    library.riff(4, "Chorus", 0, "loud bright");
    Preferences::Prefs().Set("DocumentFolder", QFileInfo(library.lib.root()));

    // Counts the presses that reach the list past the program's own filters.
    struct PressCount : QObject {
        int presses = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            presses += event->type() == QEvent::MouseButtonPress;
            return false;
        }
    } count;
    const auto press = [](QWidget *target) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };

    ShellFixture f;
    Window1 &w = f.w();
    QTableView *view = w.controls().LibraryListbox;
    view->viewport()->installEventFilter(&count);
    w.Event_Open(true);
    // The window is up before the list is there, and takes no clicks meanwhile.
    QVERIFY(w.libraryList().isBuildingInBackground());
    QCOMPARE(w.libraryList().list().LibraryListbox().ListCount(), 0);
    QCOMPARE(f.database.size(), 0);
    press(view->viewport());
    QCOMPARE(count.presses, 0);

    QTRY_VERIFY(!w.libraryList().isBuildingInBackground());
    QCOMPARE(shownNames(w), TopRows);
    QCOMPARE(f.database.size(), 2);
    QCOMPARE(w.state().RiffCount, 4);
    QCOMPARE(w.controls().KeywordField->text(), QStringLiteral("loud bright"));
    press(view->viewport());
    QCOMPARE(count.presses, 1);

    // A build asked for while one runs in the background waits for it, and the reading handed
    // over late replaces nothing.
    w.libraryList().PopulateLibraryListboxInBackground();
    w.libraryList().PopulateLibraryListbox();
    QVERIFY(!w.libraryList().isBuildingInBackground());
    QCOMPARE(shownNames(w), TopRows);
    QCOMPARE(f.database.size(), 2);
    QTest::qWait(50);
    QCOMPARE(shownNames(w), TopRows);
    QCOMPARE(f.database.size(), 2);
}

void StartupTest::backgroundBuildRepairsFirst_data()
{
    QTest::addColumn<QString>("leftover");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    QTest::newRow("renumbered") << "temp-2-Chorus" << "Chorus" << false;
    QTest::newRow("moved in") << "Temp-2-Chorus" << "Chorus" << false;
    QTest::newRow("respelt") << "2-chorus.lumicord-rename-77" << "chorus" << false;
    QTest::newRow("rename refused") << "temp-2-Chorus" << "Chorus" << true;
}

namespace {

// The warnings of what the repair could not mend, each with the thread that said it.
struct RepairWarnings {
    RepairWarnings() { previous = qInstallMessageHandler(&RepairWarnings::record); }
    ~RepairWarnings() { qInstallMessageHandler(previous); }
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type != QtWarningMsg || !message.contains(QLatin1String("could not repair")))
            return previous(type, context, message);
        said << message + (QThread::currentThread() == qApp->thread() ? " (GUI thread)" : " (worker)");
    }
    static inline QStringList said;
    static inline QtMessageHandler previous = nullptr;
};

} // namespace

void StartupTest::backgroundBuildRepairsFirst()
{
    // A riff folder left under a name of a write cut short is repaired on the build's worker before
    // the reading: the list shows the riff under its own name.
    QFETCH(QString, leftover);
    QFETCH(QString, name);
    QFETCH(bool, refused);
    test::FixtureLibrary library;
    library.riff(1, "Verse");
    const QString riff = library.riff(2, name);
    const QString left = QDir(library.folders.AllRiffsFolder).filePath(leftover);
    QVERIFY(QDir().rename(riff, left));
    Preferences::Prefs().Set("DocumentFolder", QFileInfo(library.lib.root()));
    if (refused) {
        FileItems::setFaultInjector([](FileItems::FileStep, const QString &path) {
            return FileResult::failure("refused " + QFileInfo(path).fileName());
        });
    }
    const auto noInjector = qScopeGuard([] { FileItems::setFaultInjector({}); });
    RepairWarnings::said.clear();
    const RepairWarnings warnings;
    ShellFixture f;
    Window1 &w = f.w();
    w.Event_Open(true);
    QTRY_VERIFY(!w.libraryList().isBuildingInBackground());

    // What could not be repaired is said on the GUI thread, when the reading is handed over.
    QCOMPARE(RepairWarnings::said,
             refused ? QStringList{"Lumicord could not repair what an interrupted write left: refused " + leftover
                                   + " (GUI thread)"}
                     : QStringList());
    QVERIFY(QFileInfo(refused ? left : riff).isDir());
    if (refused)
        return;
    QCOMPARE(f.database.size(), 2);
    QCOMPARE(f.database.at(1)->SongRiffFolder, riff);
    QCOMPARE(f.database.at(1)->Name, name);
    w.libraryList().LibraryListbox_CellClick(2, 0, 5, 5);
    w.libraryList().LibraryListbox_DoubleClick();
    QCOMPARE(shownNames(w).mid(3, 2), (QStringList{"Verse", name}));
}

void StartupTest::backgroundBuildRepairsFoldersAsItReadsThem()
{
    // Leftovers inside a song folder and a riff folder are repaired as the reading lists those
    // folders, before it reads them: the song shows its riff, the riff keeps its note.
    test::FixtureLibrary library;
    const QString verse = library.riff(1, "Verse");
    const QString chorus = library.riff(2, "Chorus");
    const QString song = library.song(true, 1, "Song");
    const QString alias = library.alias(chorus, song, 1);
    QVERIFY(QDir().rename(alias, QDir(song).filePath("temp-1-Chorus")));
    const QDir riff(verse);
    QVERIFY(QFile(riff.filePath("1-Note.rtftemp")).open(QIODevice::WriteOnly));
    QVERIFY(QFile(riff.filePath("info.txt.AbCdEf")).open(QIODevice::WriteOnly));
    Preferences::Prefs().Set("DocumentFolder", QFileInfo(library.lib.root()));
    ShellFixture f;
    Window1 &w = f.w();
    w.Event_Open(true);
    QTRY_VERIFY(!w.libraryList().isBuildingInBackground());

    QCOMPARE(test::FixtureLibrary::names(song), QStringList{"1-Chorus"});
    QVERIFY(QFileInfo(riff.filePath("1-Note.rtf")).isFile());
    QVERIFY(!QFileInfo::exists(riff.filePath("1-Note.rtftemp")));
    QVERIFY(!QFileInfo::exists(riff.filePath("info.txt.AbCdEf")));
    LibraryRowModel &rows = w.libraryList().list().LibraryListbox();
    rows.setExpanded(0, true);
    rows.setExpanded(1, true);
    QCOMPARE(shownNames(w).mid(0, 3), (QStringList{"SONGS - COMPLETED", "Song", "Chorus"}));
}

void StartupTest::readingAheadOnlyOfAWholeLibrary_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("readAhead");
    QTest::newRow("no library chosen") << "" << false;
    QTest::newRow("a top folder missing") << "no unused" << false;
    QTest::newRow("a top folder a file") << "unused a file" << false;
    QTest::newRow("the whole library") << "library" << true;
}

void StartupTest::readingAheadOnlyOfAWholeLibrary()
{
    // The program reads its library before its window is made only when the window's start will
    // find it as it is: the chosen root with its four top folders, none to be made.
    QFETCH(QString, stored);
    QFETCH(bool, readAhead);
    test::FixtureLibrary library;
    if (stored.contains("unused"))
        QVERIFY(QDir(library.folders.UnusedRiffsFolder).removeRecursively());
    if (stored == "unused a file")
        QVERIFY(QFile(library.folders.UnusedRiffsFolder).open(QIODevice::WriteOnly));
    if (!stored.isEmpty())
        Preferences::Prefs().Set("DocumentFolder", QFileInfo(library.lib.root()));
    const QStringList before = test::FixtureLibrary::names(library.lib.root());

    std::unique_ptr<LibraryReading> ahead = LibraryStorageController::readStoredLibraryAhead();
    QCOMPARE(bool(ahead), readAhead);
    if (!ahead)
        return;
    QCOMPARE(test::FixtureLibrary::names(library.lib.root()), before);

    // The window binds the same folders and takes the reading up; bound to another library, it
    // reads that one.
    ShellFixture f;
    LibraryStorageController &storage = f.w().libraryStorage();
    storage.CreateInitialFolders();
    storage.BindFolders();
    LibraryReading *const made = ahead.get();
    std::unique_ptr<LibraryReading> taken = storage.readingOfBoundLibrary(std::move(ahead));
    QCOMPARE(taken.get(), made);
    QCOMPARE(taken->folders().AllRiffsFolder, library.folders.AllRiffsFolder);

    test::FixtureLibrary other;
    Preferences::Prefs().Set("DocumentFolder", QFileInfo(other.lib.root()));
    std::unique_ptr<LibraryReading> ofOther = LibraryStorageController::readStoredLibraryAhead();
    QVERIFY(ofOther);
    taken = storage.readingOfBoundLibrary(std::move(ofOther));
    QVERIFY(taken);
    QCOMPARE(taken->folders().ApplicationDocumentsFolder, library.lib.root());
    QCOMPARE(taken->take().riffs.size(), 0);
}

void StartupTest::windowTakesUpTheReadingAhead_data()
{
    QTest::addColumn<QString>("when");
    QTest::newRow("taken up while it reads") << "reading";
    QTest::newRow("taken up once read") << "read";
    QTest::newRow("made for another library") << "other";
}

void StartupTest::windowTakesUpTheReadingAhead()
{
    // A reading started before the window was made fills the window's list as its own build
    // would: the library repaired, its riffs listed once, what could not be mended said once.
    QFETCH(QString, when);
    test::FixtureLibrary library;
    library.riff(1, "Verse");
    const QString chorus = library.riff(2, "Chorus");
    const QString left = QDir(library.folders.AllRiffsFolder).filePath("temp-2-Chorus");
    QVERIFY(QDir().rename(chorus, left));
    test::FixtureLibrary other;
    other.riff(1, "Elsewhere");
    Preferences::Prefs().Set("DocumentFolder", QFileInfo((when == "other" ? other : library).lib.root()));

    std::unique_ptr<LibraryReading> ahead = LibraryStorageController::readStoredLibraryAhead();
    QVERIFY(ahead);
    if (when == "read") {
        bool made = false;
        ahead->whenMade([&made] { made = true; });
        QTRY_VERIFY(made);
    }
    Preferences::Prefs().Set("DocumentFolder", QFileInfo(library.lib.root()));
    RepairWarnings::said.clear();
    const RepairWarnings warnings;
    ShellFixture f;
    Window1 &w = f.w();
    w.setLibraryReadingUnderWay(std::move(ahead));
    w.Event_Open(true);
    QVERIFY(w.libraryList().isBuildingInBackground());
    QTRY_VERIFY(!w.libraryList().isBuildingInBackground());

    QVERIFY(QFileInfo(chorus).isDir());
    QVERIFY(!QFileInfo::exists(left));
    QCOMPARE(f.database.size(), 2);
    QCOMPARE(f.database.at(1)->SongRiffFolder, chorus);
    QCOMPARE(RepairWarnings::said, QStringList());
    w.libraryList().list().LibraryListbox().setExpanded(2, true);
    QCOMPARE(shownNames(w).mid(2, 3), (QStringList{"RIFFS - ALL", "Verse", "Chorus"}));
}

void StartupTest::missingLibraryIsKeptForLater()
{
    QString missing;
    {
        test::TempLibrary gone;
        missing = gone.root();
    }
    Preferences::Prefs().Set("DocumentFolder", QFileInfo(missing));
    const QString stored = Preferences::Prefs().Value("DocumentFolder");

    ShellFixture f;
    f.w().Event_Open();

    QCOMPARE(f.fakes.messageDialog.requests().size(), 1);
    const QString message = f.fakes.messageDialog.requests().first().message;
    QVERIFY2(message.contains(QLatin1Char('"') + missing + QLatin1Char('"')), qPrintable(message));
    QCOMPARE(Preferences::Prefs().Value("DocumentFolder"), stored);
    // This run works on the default library.
    QCOMPARE(f.w().state().ApplicationDocumentsFolder, defaultLibraryRoot());
    QCOMPARE(f.w().state().AllRiffsFolder, defaultLibraryRoot() + "/3-RIFFS - ALL");
    QCOMPARE(shownNames(f.w()), TopRows);
}

void StartupTest::unreadableNamesAreShownOnce()
{
    test::FixtureLibrary library;
    library.riff(1, "Verse");
    const test::RawNamedEntry cafe(library.folders.AllRiffsFolder, "2-Caf\xe9", true);
    Preferences::Prefs().Set("DocumentFolder", QFileInfo(library.lib.root()));

    ShellFixture f;
    f.w().Event_Open();
    QCOMPARE(f.fakes.messageDialog.requests().size(), 1);
    const QString message = f.fakes.messageDialog.requests().first().message;
    QVERIFY2(message.contains(library.folders.AllRiffsFolder + QStringLiteral("/2-Caf\uFFFD")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("new name")), qPrintable(message));

    // Later builds of the list say nothing more.
    f.w().libraryList().PopulateLibraryListbox();
    QCOMPARE(f.fakes.messageDialog.requests().size(), 1);
}

void StartupTest::windowPosition_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QRect>("bounds");

    // The main screen is 1920 by 1080 with a 25-pixel panel at the top. A window of the designed
    // size has a content area of 1242 by 843 below its menu bar (added in the test).
    QTest::newRow("none: centred, designed size") << "" << QRect(339, 131, 1242, 843);
    QTest::newRow("left and top only") << "100 200" << QRect(100, 200, 1242, 843);
    QTest::newRow("all four") << "100 100 1300 900" << QRect(100, 100, 1300, 900);
    QTest::newRow("left of the screen") << "-50 100" << QRect(0, 25, 1920, 1055);
    QTest::newRow("bottom off the screen") << "100 600" << QRect(0, 25, 1920, 1055);
}

void StartupTest::windowPosition()
{
    QFETCH(QString, stored);
    QFETCH(QRect, bounds);

    QList<int> numbers;
    for (const QString &number : stored.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        numbers << number.toInt();
    Preferences::Prefs().Set("MainWindow_LeftTopWidthHeight", numbers);
    ShellFixture f;
    if (bounds.height() == Window1::DesignSize.height()) {
        const int menuBar = f.w().menuBar()->sizeHint().height();
        bounds.setHeight(bounds.height() + menuBar);
        if (numbers.isEmpty())
            bounds.moveTop(bounds.top() - menuBar / 2);
    }
    f.w().Event_Open();
    QCOMPARE(f.w().geometry(), bounds);
    QCOMPARE(f.fakes.messageDialog.requests().size(), 0);
}

void StartupTest::smallScreenWarning()
{
    ShellFixture f;
    f.fakes.screens.setScreens({{QRect(0, 0, 1240, 1024), QRect(0, 25, 1240, 999)}});
    f.w().Event_Open();

    QCOMPARE(f.fakes.messageDialog.requests().size(), 1);
    const MessageDialogRequest &warning = f.fakes.messageDialog.requests().first();
    QCOMPARE(warning.message, QStringLiteral("Lumicord needs a screen size of at least 1200x800 to function properly"));
    QCOMPARE(warning.explanation,
             QStringLiteral("You can still run Lumicord, but things may not display properly.  Please consider "
                            "either changing your resolution settings in the Displays section of System Preferences "
                            "or getting a larger display."));
    QCOMPARE(warning.actionCaption, QStringLiteral("OK"));
    QVERIFY(!warning.cancelVisible);
    QCOMPARE(f.w().geometry().topLeft(), QPoint(0, 25));
}

void StartupTest::fittedAgainOnceFramed_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<int>("titleBar");
    QTest::addColumn<QRect>("bounds"); // the window's; a height of 843 is the designed content's
    QTest::addColumn<int>("warnings");

    const QRect wide(0, 0, 1920, 1080);
    // The window would be brought back with its title bar above the screen, out of reach.
    QTest::newRow("far above, small screen") << "-500 -400" << QRect(0, 0, 1024, 768) << 22
                                             << QRect(0, 22, 1024, 746) << 1;
    QTest::newRow("at the top edge") << "10 0" << wide << 22 << QRect(0, 22, 1920, 1058) << 0;
    QTest::newRow("below a panel, at its edge") << "0 25" << QRect(0, 25, 1920, 1055) << 22
                                                << QRect(0, 47, 1920, 1033) << 0;
    // Only the title bar makes the screen too low: warned about once it is known.
    QTest::newRow("too low with the title bar") << "0 0 1242 740" << QRect(0, 0, 1300, 761) << 22
                                                << QRect(0, 22, 1300, 740) << 1;
    QTest::newRow("fits with its title bar") << "100 100" << wide << 22 << QRect(100, 100, 1242, 843) << 0;
    QTest::newRow("no frame") << "10 5" << wide << 0 << QRect(10, 5, 1242, 843) << 0;
}

void StartupTest::fittedAgainOnceFramed()
{
    QFETCH(QString, stored);
    QFETCH(QRect, available);
    QFETCH(int, titleBar);
    QFETCH(QRect, bounds);
    QFETCH(int, warnings);

    QList<int> numbers;
    for (const QString &number : stored.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        numbers << number.toInt();
    Preferences::Prefs().Set("MainWindow_LeftTopWidthHeight", numbers);
    ShellFixture f;
    f.fakes.screens.setScreens({{available, available}});
    // Known only once the window is on the screen, as with a window manager.
    f.fakes.screens.setFrameMarginTop(titleBar);
    Window1 &w = f.w();
    w.Event_Open();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::sendPostedEvents();

    // The menu bar lies inside the window, above the designed content; on a screen too small for
    // it the window keeps its minimum size and hangs over the right and bottom edges.
    const int menuBar = w.menuBar()->sizeHint().height();
    QRect expected = bounds;
    if (bounds.height() == 843)
        expected.setHeight(843 + menuBar);
    expected.setSize(expected.size().expandedTo(QSize(1242, 740 + menuBar)));
    // The title bar is within reach: the window's top lies just below it. (The offscreen platform
    // may shift a window hanging over the screen's edge right by its 2-pixel frame.)
    QTRY_COMPARE(w.geometry().top(), expected.top());
    QCOMPARE(w.geometry().size(), expected.size());
    QVERIFY2(qAbs(w.geometry().left() - expected.left()) <= 2, qPrintable(QString::number(w.geometry().left())));
    QCOMPARE(f.fakes.messageDialog.requests().size(), warnings);
    // The place kept for the next start is the one on the screen.
    QRect kept;
    Preferences::Prefs().GetWindowPos(QStringLiteral("MainWindow"), kept, true);
    QCOMPARE(kept, w.geometry());
}

void StartupTest::soundEffects_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("on");

    QTest::newRow("No") << "No" << false;
    QTest::newRow("no") << "no" << false;
    QTest::newRow("Yes") << "Yes" << true;
    QTest::newRow("Off") << "Off" << true;
    QTest::newRow("none") << "" << true;
}

void StartupTest::soundEffects()
{
    QFETCH(QString, stored);
    QFETCH(bool, on);

    Preferences::Prefs().Set("UseSoundEffects", stored);
    ShellFixture f;
    f.w().state().PlaySoundEffects = !on;
    f.w().Event_Open();
    QCOMPARE(f.w().state().PlaySoundEffects, on);
}

LUMICORD_TEST_MAIN_WIDGETS(StartupTest)
#include "tst_startup.moc"
