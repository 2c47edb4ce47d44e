/*
 * Runs the application object on fake ports and checks what starting, quitting, quit signals and
 * the user guide command leave on disk, in the window and in the records of the fakes. The
 * preferences are shared state twice over, as one store in memory and one file on disk, so init()
 * clears both before each test. A test that needs certain preferences puts them in place before it
 * calls start(). Quitting is reached directly through Event_Close(), or by way of the window
 * through FileQuit() or a raised signal.
 */
#include "../library/LibraryFixture.h"

#include "library/FolderItemHelpers.h"
#include "library/Preferences.h"
#include "library/RiffInfoFile.h"
#include "platform/fakes/FakePorts.h"
#include "shell/App.h"
#include "shell/Window1.h"
#include "slots/UnsavedRiffs.h"

#include "FakeApp.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <QScopeGuard>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lumicord;
using namespace lumicord::test;

class AppTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void startShowsTheWindowAndQuittingWritesThePreferences();
    void unwritablePreferences();
    void unreadablePreferencesAreLeftAsTheyAre_data();
    void unreadablePreferencesAreLeftAsTheyAre();
    void mailingListOffer_data();
    void mailingListOffer();
    void quitGoesThroughTheWindow();
    void quitSignals_data();
    void quitSignals();
    void userGuide();
};

void AppTest::init()
{
    // Every test starts from the preferences file on disk, or without one.
    QFile::remove(preferencesFile());
    // unwritablePreferences() leaves a folder at this path, which QFile::remove() does not take
    // away. Without this line the next test would start with a folder where it expects nothing.
    QDir(preferencesFile()).removeRecursively();
    // The store in memory outlives a test, so values set by one test would otherwise be seen by
    // the next.
    Preferences::setPrefs(nullptr);
}

void AppTest::startShowsTheWindowAndQuittingWritesThePreferences()
{
    FakeApp a;
    a.app.start();
    Window1 *window = a.app.window();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->state().AllRiffsFolder, defaultLibraryRoot() + "/3-RIFFS - ALL");
    // init() removed the file, so its absence here shows that starting writes nothing and that the
    // file read below comes from Event_Close().
    QVERIFY(!QFile::exists(preferencesFile()));

    a.app.Event_Close();
    QFile file(preferencesFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QVERIFY(written.contains("DocumentFolder\t"));
    QVERIFY(written.contains("MainWindow_LeftTopWidthHeight\t"));
    QCOMPARE(a.fakes.journal->lines(), QStringList());
}

void AppTest::unwritablePreferences()
{
    FakeApp a;
    // Started before the folder is made, so that only the writing at quit fails. With the folder
    // there first this would be the "a folder" case further down, which is told at the start and
    // makes no sound at quit.
    a.app.start();
    // A folder where the file should be: the file cannot be made.
    QVERIFY(QDir().mkpath(preferencesFile()));
    a.app.Event_Close();
    QCOMPARE(a.fakes.sound.played(), QStringList{"beep"});
    QCOMPARE(a.fakes.messageDialog.requests().size(), 1);
    QVERIFY(a.fakes.messageDialog.requests().first().message.startsWith("Can't create the text file \""));
}

void AppTest::unreadablePreferencesAreLeftAsTheyAre_data()
{
    // `kind` selects what is put at the path of the preferences file, and `reason` is a piece of
    // text the message must contain.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("file without read permission") << "mode 000" << "Permission denied";
    QTest::newRow("a folder") << "folder" << "is not a file";
    QTest::newRow("a pipe") << "pipe" << "is not a file";
}

// A preferences file that is there but cannot be read: the program starts on its first settings,
// says once why, and at quit leaves the file exactly as it was.
void AppTest::unreadablePreferencesAreLeftAsTheyAre()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString file = preferencesFile();
    // The parent folder may not exist yet, and neither mkdir(), mkfifo() nor opening a file for
    // writing creates it.
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    // Runs on early returns from a failed QVERIFY as well. QFile::remove() takes the file or the
    // pipe and rmdir() the folder; the call that does not fit the kind simply fails. Being
    // declared before the FakeApp, the guard acts after the app is destroyed.
    const auto remove = qScopeGuard([&] {
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(file);
        QDir().rmdir(file);
    });
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(file));
    } else if (kind == QLatin1String("pipe")) {
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    } else {
        QFile settings(file);
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("DocumentFolder\tL2hvbWUvbWUvTXkgTGlicmFyeQ==\nUseSoundEffects\tNo\n");
        settings.close();
        // An empty set of permissions is mode 000. It comes after the writing, because an ordinary
        // user could not open the file for writing afterwards.
        QVERIFY(QFile::setPermissions(file, {}));
    }
    // The entry as it stands: its kind, permissions and bytes (read as the test may read them).
    const auto entry = [&file] {
        struct stat st;
        // lstat() describes the entry itself without opening it or following a link, so it works
        // for all three kinds.
        if (::lstat(QFile::encodeName(file).constData(), &st) != 0)
            return QByteArray("gone");
        QByteArray described = QByteArray::number(st.st_mode, 8);
        // Only a plain file is opened; opening a pipe for reading would block until something
        // opened it for writing.
        if (S_ISREG(st.st_mode)) {
            const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
            QFile bytes;
            // For an ordinary user the open fails on the mode 000 file, and the description is
            // then its mode alone. As root the bytes are compared too.
            if (fd >= 0 && bytes.open(fd, QIODevice::ReadOnly, QFile::AutoCloseHandle))
                described += ' ' + bytes.readAll();
        }
        return described;
    };
    // Taken before the user id changes, so that this description and the one at the end are made
    // with the same rights.
    const QByteArray before = entry();
    // Root reads whatever its permissions say: the store is read as nobody, as the user would.
    bool asNobody = false;
    if (kind == QLatin1String("mode 000") && ::geteuid() == 0) {
        // Only the effective user id changes. The real one stays root, which is what allows the
        // return to 0 below.
        if (::seteuid(65534) != 0)
            QSKIP("running as root, and this machine does not let the test act as another user");
        asNobody = true;
    }
    // init() emptied the store, so this first use reads the file, while the changed user id is in
    // force. The app below then finds the store already in memory and does not read the file again
    // as root.
    Preferences::Prefs();
    // A fatal stop rather than a failed check, since the tests that follow would otherwise run
    // under the wrong user id.
    if (asNobody && ::seteuid(0) != 0)
        qFatal("cannot take back the root user id");

    FakeApp a;
    a.app.start();
    QCOMPARE(a.app.window()->state().AllRiffsFolder, defaultLibraryRoot() + "/3-RIFFS - ALL");
    QCOMPARE(a.fakes.messageDialog.requests().size(), 1);
    const MessageDialogRequest told = a.fakes.messageDialog.requests().first();
    QVERIFY2(told.message.startsWith(QLatin1String("Lumicord could not read its preferences.")), qPrintable(told.message));
    QVERIFY2(told.message.contains(reason), qPrintable(told.message));
    a.app.Event_Close();
    // Still the one message from the start: quitting neither repeats it nor beeps, unlike the
    // failed write in unwritablePreferences().
    QCOMPARE(a.fakes.messageDialog.requests().size(), 1);
    QVERIFY(a.fakes.sound.played().isEmpty());
    QCOMPARE(entry(), before);
}

void AppTest::mailingListOffer_data()
{
    QTest::addColumn<QString>("joined");
    QTest::addColumn<QString>("chose");

    QTest::newRow("first start") << "" << "";
    QTest::newRow("joined") << "true" << "";
    QTest::newRow("stored false") << "false" << "false";
}

void AppTest::mailingListOffer()
{
    QFETCH(QString, joined);
    QFETCH(QString, chose);

    // Both entries are set before the start, so the comparisons below show that starting changes
    // neither, whatever they held.
    Preferences::Prefs().Set(QStringLiteral("JoinedeList"), joined);
    Preferences::Prefs().Set(QStringLiteral("UserChoseElistOption"), chose);
    FakeApp a;
    a.app.start();
    // This build names no server to sign up with, so the offer is still to be made.
    QCOMPARE(Preferences::Prefs().Value(QStringLiteral("UserChoseElistOption")), chose);
    QCOMPARE(Preferences::Prefs().Value(QStringLiteral("JoinedeList")), joined);
}

void AppTest::quitGoesThroughTheWindow()
{
    FakeApp a;
    a.app.start();
    Window1 *window = a.app.window();
    // The result is true although the window is still open; the closing itself is left to the
    // timer checked below.
    QVERIFY(a.app.FileQuit());
    // Refused once: the metronome player is told to quit first.
    QVERIFY(window->isVisible());
    QVERIFY(window->controls().ShutdownTimer->isActive());
    // Otherwise the armed timer would still be pending when the app is torn down.
    window->controls().ShutdownTimer->stop();
}

void AppTest::quitSignals_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("SIGTERM, logging out") << int(SIGTERM) << false;
    QTest::newRow("SIGHUP") << int(SIGHUP) << false;
    QTest::newRow("SIGINT") << int(SIGINT) << false;
    QTest::newRow("SIGTERM, logging out with the disk full") << int(SIGTERM) << true;
}

void AppTest::quitSignals()
{
    QFETCH(int, signalNumber);
    QFETCH(bool, fullDisk);
    // Files kept by an earlier row would upset the checks below, which expect one file on a full
    // disk and no folder at all otherwise.
    QDir(recoveryFolder()).removeRecursively();
    test::FixtureLibrary library;
    const QString folder = library.riff(2, "Verse");
    const QString infoFile = folder + QLatin1Char('/') + riffInfoFileName();
    // Points the program at the fixture library before it starts, so that it does not use the
    // default one.
    Preferences::Prefs().Set(QStringLiteral("DocumentFolder"), QFileInfo(library.lib.root()));

    FakeApp a;
    bool signalled = false;
    // Once the program runs, a riff is open with a change not yet on disk, and the signal comes.
    QTimer::singleShot(0, qApp, [&] {
        Window1 &w = *a.app.window();
        auto riff = std::make_shared<SongRiff>();
        riff->SongRiffFolder = folder;
        // The riff is read from its info file first and changed afterwards, since that file is
        // deleted a few lines below.
        OpenInfoFileToSongRiff(*riff);
        riff->Keywords = QStringLiteral("typed before logging out");
        // Marks the keywords as not yet on disk, which is what the save at quit goes by.
        riff->HeaderUnsaved = true;
        w.state().SelectedSongRiff = riff;
        // With the file gone, finding it again after the quit proves that the quit wrote it.
        QFile::remove(infoFile);
        // The injected fault hits the Create step alone with ENOSPC; for other steps the function
        // returns 0, which means no fault.
        if (fullDisk)
            FolderItemHelpers::setSaveFaultInjector([](FolderItemHelpers::SaveStep step, const QString &) {
                return step == FolderItemHelpers::SaveStep::Create ? ENOSPC : 0;
            });
        // The outcome is kept and checked after run(), because a failed QVERIFY in here would only
        // return from the lambda.
        signalled = ::raise(signalNumber) == 0;
    });
    // Room again once the window has quit, for the preferences.
    QObject quitting;
    // The connection is tied to `quitting`, a local object, so it ends with this row instead of
    // adding up over the rows.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &quitting,
                     [] { FolderItemHelpers::setSaveFaultInjector(nullptr); });
    const int code = a.app.run();

    QVERIFY(signalled);
    // An exit code of 0 shows that the signal led to an orderly return from run() and did not kill
    // the process.
    QCOMPARE(code, 0);
    // The normal quit: the riff saved (on a full disk, in a recovery file, unasked), the
    // metronome player told, the window closed...
    QDir recovered(recoveryFolder());
    if (fullDisk) {
        QVERIFY(!QFile::exists(infoFile));
        const QStringList files = recovered.entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        // The name starts with the riff's folder name and ends with the name of the field; what
        // stands between them is left unchecked.
        QVERIFY2(files.first().startsWith(QLatin1String("2-Verse ")) && files.first().endsWith(QLatin1String(" Keywords.txt")),
                 qPrintable(files.first()));
        QFile kept(recovered.filePath(files.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("typed before logging out"));
    } else {
        QVERIFY(!recovered.exists());
        SongRiff reread;
        reread.SongRiffFolder = folder;
        QVERIFY(OpenInfoFileToSongRiff(reread));
        QCOMPARE(reread.Keywords, QStringLiteral("typed before logging out"));
    }
    QVERIFY(a.app.window()->state().WindowShouldClose);
    QVERIFY(!a.app.window()->isVisible());
    // ...and the preferences written.
    QFile file(preferencesFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("MainWindow_LeftTopWidthHeight\t"));
    // Holds for the full disk too: the text goes to the recovery file without a question or a
    // message.
    QCOMPARE(a.fakes.messageDialog.requests().size(), 0);
}

void AppTest::userGuide()
{
    // The guide is looked for beside the program's folder: from /opt/lumicord/bin one step up,
    // then into Resources.
    QCOMPARE(userGuidePath("/opt/lumicord/bin"), QStringLiteral("/opt/lumicord/Resources/Lumicord User Guide.pdf"));
    FakeApp a;
    QVERIFY(a.app.HelpUsersGuide());
    // Missing, so nothing happens and nothing is said.
    QCOMPARE(a.fakes.journal->lines(), QStringList());
}

LUMICORD_TEST_MAIN_WIDGETS(AppTest)
#include "tst_app.moc"
