// The library-storage commands of the main window on fake ports: the collage's delete question,
// import through the file dialog and the progress dialog (cancelled, failing), export refused
// inside the library and revealed outside, new riffs and songs from the menu commands, and a
// linked file in the active song.

#include "LibraryFixture.h"
#include "TestMain.h"

#include "../librarylist/ListTrees.h"
#include "../shell/ShellFixture.h"

#include "library/LibraryStorage.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListController.h"
#include "libraryops/LibraryOpsController.h"
#include "search/SearchController.h"
#include "shell/LibraryStorageController.h"

#include <QFile>
#include <QTest>

using namespace lumicord;
using namespace lumicord::test;

namespace {

// Joins a library on disk to a main window on fake ports, so a test can run a storage command and
// then compare the folders, the rows and the dialogs asked for. The order of calls matters: lay
// out riffs and songs with `fix`, call `build()` to fill the list, pick a riff with `open()`,
// queue the dialog answers on `fakes()`, and only then run the command.
struct WindowLibrary {
    WindowLibrary()
    {
        // The cast limits the assignment to the folder paths, so the rest of the window's state
        // keeps its values. It has to happen before `build()`, which fills the list for these
        // folders.
        static_cast<LibraryFolders &>(shell.w().state()) = fix.folders;
    }

    void build() { shell.w().libraryList().PopulateLibraryListbox(); }
    Window1 &w() { return shell.w(); }
    LibraryStorageController &storage() { return shell.w().libraryStorage(); }
    LibraryRowModel &rows() { return shell.w().libraryList().list().LibraryListbox(); }
    FakePorts &fakes() { return shell.fakes; }
    // Writes a file into a folder beside the library root: `cleanPath` resolves the "..", so a
    // root of /a/lib gives /a/outside. An existing file of that name is overwritten, and a failed
    // or short write ends the run, since the test would otherwise go on with a wrong source file.
    QString outside(const QString &name, const QByteArray &bytes = "content")
    {
        const QString folder = QDir::cleanPath(fix.lib.root() + QStringLiteral("/../outside"));
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // Opens the riff record of the database at `index`, as the list's selection does.
    SongRiffPtr open(int index)
    {
        w().state().SelectedSongRiff = shell.database.at(index);
        return w().state().SelectedSongRiff;
    }
    // The rows as shown now. Waiting for the writer first means that no queued folder change is
    // still under way when the result is compared with the disk.
    QStringList tree()
    {
        w().libraryStorage().libraryWriter().waitUntilIdle();
        return treeOf(rows());
    }
    // The tree built anew from the folders. A test that finds it equal to `tree()` shows that the
    // rows updated in place match what the disk holds.
    QStringList rebuilt()
    {
        w().libraryStorage().libraryWriter().waitUntilIdle();
        return rebuiltTree(fix.folders);
    }

    // Declared before `shell` so that it is constructed first and destroyed last: the constructor
    // needs its folders, and the window is gone before the library fixture is.
    FixtureLibrary fix;
    ShellFixture shell;
};

} // namespace

// Qt Test runs the private slots in the order declared and takes the rows for a slot from the one
// with the same name plus `_data`. Each test builds its own WindowLibrary, so none relies on what
// an earlier one left behind.
class TestStorageWindow : public QObject {
    Q_OBJECT
private slots:
    void collageDeleteAsks_data();
    void collageDeleteAsks();
    void importToCurrent_data();
    void importToCurrent();
    void importFailingCopyTellsWhy();
    void importToNewMakesRiff();
    void importToNewCancelledMakesNothing();
    void exportIntoLibraryRefused();
    void exportRevealsCopy();
    void newSongAndRiffFromCommands();
    void linkedFileShownInActiveSong();
};

void TestStorageWindow::collageDeleteAsks_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("searchShown");
    QTest::newRow("cancel") << false << false;
    QTest::newRow("delete") << true << false;
    QTest::newRow("delete while a search result is shown") << true << true;
}

void TestStorageWindow::collageDeleteAsks()
{
    QFETCH(bool, confirm);
    QFETCH(bool, searchShown);
    WindowLibrary l;
    // The numbers 1, 4, 5 have gaps on purpose: a confirmed delete must close them to 1-Intro,
    // 2-Coda, while a cancelled one must leave 1, 4, 5 as they are.
    l.fix.riff(1, QStringLiteral("Intro"));
    const QString blues = l.fix.riff(4, QStringLiteral("Blues - Slow"));
    l.fix.riff(5, QStringLiteral("Coda"));
    const QString song = l.fix.song(true, 1, QStringLiteral("Song"));
    // Puts the riff into the song, so the delete has a use to remove as well; the song folder must
    // be empty afterwards.
    l.fix.alias(blues, song, 1);
    l.build();
    l.w().state().TrashSound = QStringLiteral(":/sounds/Trash.wav");
    const SongRiffPtr open = l.open(1);
    // A reference to the controller's own list, not a copy, so the checks below see what the
    // delete removed from it. With a search shown it holds Blues and Coda and must shrink from 2
    // to 1.
    QList<SongRiffPtr> &search = l.w().search().RiffsMeetingCriteria();
    if (searchShown)
        search = {l.shell.database.at(1), l.shell.database.at(2)};
    const QStringList before = l.tree();

    // The answer is queued before the call because the question is asked and answered inside
    // `DeleteSongRiff`.
    l.fakes().messageDialog.press(confirm ? MessageButton::Action : MessageButton::Cancel);
    l.storage().DeleteSongRiff(searchShown ? search.at(0) : open);

    // `value(0)` gives an empty request if nothing was asked, so the test fails on the message
    // text rather than on an index out of range.
    const MessageDialogRequest asked = l.fakes().messageDialog.requests().value(0);
    QCOMPARE(asked.message, QStringLiteral("Are you sure you want to delete the song riff \"Blues - Slow\"?"));
    QCOMPARE(asked.explanation,
             QStringLiteral("This operation will also remove the song riff from any song that it is currently being used in."));
    QCOMPARE(asked.icon, MessageIcon::Caution);
    QCOMPARE(asked.actionCaption, QStringLiteral("Delete"));
    QVERIFY(asked.cancelVisible);
    QVERIFY(!asked.alternateVisible);
    if (!confirm) {
        QCOMPARE(l.tree(), before);
        QCOMPARE(FixtureLibrary::names(l.fix.folders.AllRiffsFolder), (QStringList{"1-Intro", "4-Blues - Slow", "5-Coda"}));
        QVERIFY(l.fakes().sound.played().isEmpty());
        QCOMPARE(l.w().state().SelectedSongRiff, open);
        return;
    }
    QCOMPARE(l.fakes().sound.played(), QStringList{":/sounds/Trash.wav"});
    QCOMPARE(FixtureLibrary::names(l.fix.folders.AllRiffsFolder), (QStringList{"1-Intro", "2-Coda"}));
    QCOMPARE(FixtureLibrary::names(song), QStringList());
    QCOMPARE(FixtureLibrary::names(l.fix.folders.UnusedRiffsFolder), QStringList());
    QCOMPARE(l.shell.database.size(), 2);
    QVERIFY(!l.shell.database.riffs().contains(open));
    QVERIFY(!search.contains(open));
    QCOMPARE(search.size(), searchShown ? 1 : 0);
    QVERIFY(!l.w().state().SelectedSongRiff);
    QVERIFY(!l.w().state().ProgressionMenuState);
    QCOMPARE(l.w().state().RiffCount, 2);
    QCOMPARE(l.tree(), l.rebuilt());
}

void TestStorageWindow::importToCurrent_data()
{
    QTest::addColumn<qint64>("cancelAfter"); // -1: not cancelled
    QTest::addColumn<QStringList>("riff");
    QTest::newRow("copied") << qint64(-1) << QStringList{"1-Video.mov", "info.txt"};
    // Cancelling must leave no partial copy in the riff folder, only the info.txt it had before.
    QTest::newRow("cancelled at once") << qint64(0) << QStringList{"info.txt"};
}

void TestStorageWindow::importToCurrent()
{
    QFETCH(qint64, cancelAfter);
    QFETCH(QStringList, riff);
    WindowLibrary l;
    const QString folder = l.fix.riff(1, QStringLiteral("Verse"));
    l.build();
    l.open(0);
    // 3 << 20 is 3,145,728 bytes of 'm'.
    const QString movie = l.outside(QStringLiteral("clip.mov"), QByteArray(3 << 20, 'm'));
    l.fakes().fileDialogs.pick(movie);
    // The row with -1 skips this call, so the fake's default applies; 0 is a real value and does
    // cancel.
    if (cancelAfter >= 0)
        l.fakes().progress.cancelAfter(cancelAfter);
    l.storage().ImportToCurrentRiff();
    QCOMPARE(FixtureLibrary::names(folder), riff);
    QCOMPARE(l.fakes().progress.texts(), QStringList{"Importing \"clip.mov\"\u2026"});
    // Holds for both rows: a cancel is the user's choice and isn't reported as a failure.
    QVERIFY(l.fakes().messageDialog.requests().isEmpty());
    QVERIFY(QFile::exists(movie));
    // Looks only at the first filter offered. A missing request or filter yields an empty list,
    // which fails the first check below.
    const QStringList patterns = l.fakes().fileDialogs.requests().value(0).request.filters.value(0).patterns;
    QVERIFY(patterns.contains(QStringLiteral("*.mov")));
    QVERIFY(!patterns.contains(QStringLiteral("*.wav")));
}

void TestStorageWindow::importFailingCopyTellsWhy()
{
    WindowLibrary l;
    const QString folder = l.fix.riff(1, QStringLiteral("Verse"));
    l.build();
    l.open(0);
    // The chosen file cannot be read: the copy fails, nothing is added, and the user is told why.
    const QString locked = l.outside(QStringLiteral("take.mp3"));
    // A folder takes the place of the file, so the path exists but can't be read as a file,
    // whatever rights the user running the test has. The file has to go first, since `mkdir` fails
    // on a name already taken.
    QFile::remove(locked);
    QDir().mkdir(locked);
    l.fakes().fileDialogs.pick(locked);
    l.storage().ImportToCurrentRiff();
    QCOMPARE(FixtureLibrary::names(folder), QStringList{"info.txt"});
    QCOMPARE(l.fakes().messageDialog.requests().size(), 1);
    QCOMPARE(l.fakes().messageDialog.requests().at(0).message, QStringLiteral("\"take.mp3\" could not be imported."));
    QVERIFY(!l.fakes().messageDialog.requests().at(0).explanation.isEmpty());
}

void TestStorageWindow::importToNewMakesRiff()
{
    WindowLibrary l;
    l.fix.riff(1, QStringLiteral("Verse"));
    l.build();
    const QString note = l.outside(QStringLiteral("words.txt"));
    l.fakes().fileDialogs.pick(note);
    l.storage().ImportToNewRiff();
    // With one riff present the new one gets 2 both as its folder number and in its name.
    QCOMPARE(FixtureLibrary::names(l.fix.folders.AllRiffsFolder), (QStringList{"1-Verse", "2-Riff 2"}));
    QCOMPARE(FixtureLibrary::names(QDir(l.fix.folders.AllRiffsFolder).filePath(QStringLiteral("2-Riff 2"))),
             (QStringList{"1-Note.txt", "info.txt"}));
    // The new riff is in no song, so it is also listed as unused. That folder numbers its entries
    // separately, hence 1 in front of "Riff 2".
    QCOMPARE(FixtureLibrary::names(l.fix.folders.UnusedRiffsFolder), QStringList{"1-Riff 2"});
    QCOMPARE(l.w().state().SelectedSongRiff->Name, QStringLiteral("Riff 2"));
    QVERIFY(l.w().state().ProgressionMenuState);
}

void TestStorageWindow::importToNewCancelledMakesNothing()
{
    WindowLibrary l;
    l.fix.riff(1, QStringLiteral("Verse"));
    l.build();
    // The dialog's cancel must take effect before any folder is made: neither the riffs nor the
    // unused riffs may gain an entry.
    l.fakes().fileDialogs.cancel();
    l.storage().ImportToNewRiff();
    QCOMPARE(FixtureLibrary::names(l.fix.folders.AllRiffsFolder), QStringList{"1-Verse"});
    QCOMPARE(FixtureLibrary::names(l.fix.folders.UnusedRiffsFolder), QStringList());
}

void TestStorageWindow::exportIntoLibraryRefused()
{
    WindowLibrary l;
    l.fix.riff(1, QStringLiteral("Blues - Slow"));
    l.build();
    l.open(0);
    // The destination lies in the completed songs folder and so within the library, which the
    // export must refuse with one message, no copy and nothing revealed.
    l.fakes().fileDialogs.pick(QDir(l.fix.folders.CompletedSongsFolder).filePath(QStringLiteral("Exported Blues - Slow")));
    l.storage().ExportSongRiff();
    QCOMPARE(l.fakes().fileDialogs.requests().value(0).request.proposedName, QStringLiteral("Exported Blues - Slow"));
    QCOMPARE(FixtureLibrary::names(l.fix.folders.CompletedSongsFolder), QStringList());
    QCOMPARE(l.fakes().messageDialog.requests().size(), 1);
    QVERIFY(l.fakes().desktop.requests().isEmpty());
}

void TestStorageWindow::exportRevealsCopy()
{
    WindowLibrary l;
    const QString riff = l.fix.riff(1, QStringLiteral("Verse"));
    QFile note(QDir(riff).filePath(QStringLiteral("1-Note.rtf")));
    QVERIFY(note.open(QIODevice::WriteOnly));
    note.write("{\\rtf1 x}");
    // Closed before the list is built and the export runs, so the bytes are on disk and not in the
    // buffer.
    note.close();
    l.build();
    l.open(0);
    // The file "x" is written only to create the outside folder and learn its path; the export
    // itself goes to a new name next to it.
    const QString destination = QDir(QFileInfo(l.outside(QStringLiteral("x"))).path()).filePath(QStringLiteral("Exported Verse"));
    l.fakes().fileDialogs.pick(destination);
    l.storage().ExportSongRiff();
    QCOMPARE(FixtureLibrary::names(destination), (QStringList{"1-Note.rtf", "info.txt"}));
    QCOMPARE(l.fakes().desktop.requests().size(), 1);
    QCOMPARE(l.fakes().desktop.requests().at(0).target, destination);
    QCOMPARE(FixtureLibrary::names(riff), (QStringList{"1-Note.rtf", "info.txt"}));
}

void TestStorageWindow::newSongAndRiffFromCommands()
{
    WindowLibrary l;
    l.fix.riff(1, QStringLiteral("Riff 1"));
    l.build();
    l.w().state().AddFileSound = QStringLiteral(":/sounds/Add.wav");
    l.w().libraryOps().AddNewSong();
    QCOMPARE(FixtureLibrary::names(l.fix.folders.InProgressSongsFolder), QStringList{"1-Untitled Song 1"});
    // A new riff goes into the song selected.
    l.w().libraryOps().CreateRiffButtonPressed();
    QCOMPARE(FixtureLibrary::names(l.fix.folders.AllRiffsFolder), (QStringList{"1-Riff 1", "2-Riff 2"}));
    // The song counts its own riffs, so the library's 2-Riff 2 appears here as 1-Riff 2.
    QCOMPARE(FixtureLibrary::names(QDir(l.fix.folders.InProgressSongsFolder).filePath(QStringLiteral("1-Untitled Song 1"))),
             QStringList{"1-Riff 2"});
    QCOMPARE(FixtureLibrary::names(QDir(l.fix.folders.AllRiffsFolder).filePath(QStringLiteral("2-Riff 2"))),
             QStringList{"info.txt"});
    // One sound for the song and one for the riff.
    QCOMPARE(l.fakes().sound.played(), (QStringList{":/sounds/Add.wav", ":/sounds/Add.wav"}));
    QCOMPARE(l.w().state().SelectedSongRiff->SongRiffFolder,
             QDir(l.fix.folders.AllRiffsFolder).filePath(QStringLiteral("2-Riff 2")));
    // The new riff's row is the selected one and is open for editing, so its name can be typed at
    // once.
    QCOMPARE(l.w().libraryList().editableRow(), l.rows().ListIndex());
}

void TestStorageWindow::linkedFileShownInActiveSong()
{
    WindowLibrary l;
    const QString song = l.fix.song(false, 1, QStringLiteral("Song"));
    l.build();
    l.w().state().ActiveSongFolder = song;
    const QString sheet = l.outside(QStringLiteral("sheet.pdf"));
    l.fakes().fileDialogs.pick(sheet);
    l.storage().CreateLinkedFileInSongFolder();
    // The link keeps the whole file name, extension included, between the number and ".lnk".
    QCOMPARE(FixtureLibrary::names(song), QStringList{"1-sheet.pdf.lnk"});
    QCOMPARE(l.tree(), l.rebuilt());
    // Cancelling changes nothing.
    l.fakes().fileDialogs.cancel();
    l.storage().CreateLinkedFileInSongFolder();
    QCOMPARE(FixtureLibrary::names(song), QStringList{"1-sheet.pdf.lnk"});
}

LUMICORD_TEST_MAIN_WIDGETS(TestStorageWindow)
#include "tst_storage_window.moc"
