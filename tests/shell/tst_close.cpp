#include "ShellFixture.h"

#include "../library/LibraryFixture.h"

#include "library/RiffInfoFile.h"

#include "TestMain.h"

#include <QFile>
#include <QSignalSpy>
#include <QTimer>

using namespace lumicord;
using test::ShellFixture;

namespace {

// Opens a riff of the fixture library on the window's riff page, as its database entry.
SongRiffPtr openRiff(ShellFixture &f, const QString &folder)
{
    auto riff = std::make_shared<SongRiff>();
    riff->SongRiffFolder = folder;
    OpenInfoFileToSongRiff(*riff);
    f.database.append(std::make_shared<SongRiff>(*riff));
    f.w().state().SelectedSongRiff = riff;
    return riff;
}

// Shows the window and waits until it is on screen.
bool showWindow(Window1 &w)
{
    w.show();
    return QTest::qWaitForWindowExposed(&w);
}

QString infoFile(const QString &folder)
{
    return folder + QLatin1Char('/') + riffInfoFileName();
}

} // namespace

class CloseTest : public QObject {
    Q_OBJECT
private slots:
    void init() { Preferences::setPrefs(std::make_unique<NamedStrings>()); }
    void closesInTwoSteps();
    void everyAttemptSaves();
    void attemptsWithinTheSecond();
    void closesAtOnceOnceAllowed();
};

void CloseTest::closesInTwoSteps()
{
    ShellFixture f;
    Window1 &w = f.w();
    QSignalSpy quit(&w, &Window1::quitRequested);
    QVERIFY(showWindow(w));

    // The first attempt is refused and the window closes itself a second later.
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    QVERIFY(w.controls().ShutdownTimer->isActive());
    QVERIFY(w.controls().ShutdownTimer->isSingleShot());
    QCOMPARE(w.controls().ShutdownTimer->interval(), 1000);
    QVERIFY(!w.state().WindowShouldClose);
    QCOMPARE(quit.count(), 0);

    QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, 5000);
    QVERIFY(!w.isVisible());
    QVERIFY(w.state().WindowShouldClose);
    QVERIFY(!w.controls().ShutdownTimer->isActive());
}

void CloseTest::everyAttemptSaves()
{
    test::FixtureLibrary library;
    const QString folder = library.riff(2, "Verse");
    ShellFixture f;
    Window1 &w = f.w();
    w.state().ApplicationDocumentsFolder = library.lib.root();
    const SongRiffPtr riff = openRiff(f, folder);
    // Keywords typed whose save failed: the riff's header holds what its info file does not.
    riff->Keywords = QStringLiteral("changed on the page");
    riff->HeaderUnsaved = true;
    QVERIFY(QFile::remove(infoFile(folder)));

    QVERIFY(!w.close());
    QVERIFY(QFile::exists(infoFile(folder)));
    // The riff database holds the open riff once its info file is written.
    QCOMPARE(f.database.at(0), riff);
    SongRiff reread;
    reread.SongRiffFolder = folder;
    QVERIFY(OpenInfoFileToSongRiff(reread));
    QCOMPARE(reread.Keywords, QStringLiteral("changed on the page"));

    // The second, allowed, close saves again what is unsaved by then, and nothing else.
    QVERIFY(!riff->HeaderUnsaved);
    const QByteArray written = [&] {
        QFile in(infoFile(folder));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }();
    riff->Keywords = QStringLiteral("changed again");
    riff->HeaderUnsaved = true;
    QVERIFY(QFile::remove(infoFile(folder)));
    QSignalSpy quit(&w, &Window1::quitRequested);
    QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, 5000);
    QVERIFY(QFile::exists(infoFile(folder)));
    QVERIFY(!written.isEmpty());
    QCOMPARE(f.fakes.messageDialog.requests().size(), 0);
}

void CloseTest::attemptsWithinTheSecond()
{
    ShellFixture f;
    Window1 &w = f.w();
    QSignalSpy quit(&w, &Window1::quitRequested);
    QVERIFY(showWindow(w));

    QVERIFY(!w.close());
    QTest::qWait(300);
    // A further attempt is refused as well and arms the timer again.
    QVERIFY(!w.close());
    QVERIFY(w.controls().ShutdownTimer->isActive());
    QCOMPARE(quit.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, 5000);
    QVERIFY(!w.isVisible());
}

void CloseTest::closesAtOnceOnceAllowed()
{
    ShellFixture f;
    Window1 &w = f.w();
    QSignalSpy quit(&w, &Window1::quitRequested);
    QVERIFY(showWindow(w));
    w.state().WindowShouldClose = true;

    QVERIFY(w.close());
    QCOMPARE(quit.count(), 1);
    QVERIFY(!w.controls().ShutdownTimer->isActive());
}

LUMICORD_TEST_MAIN_WIDGETS(CloseTest)
#include "tst_close.moc"
