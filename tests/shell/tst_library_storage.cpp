/*
 * Checks how the window's library storage behaves when saving goes wrong or is cut short. One test
 * saves a riff whose info file has been replaced by a link and counts the messages. The other
 * fills the background writer with slowed-down work, cancels the wait for it, and then inspects
 * every alias file. In both, the evidence is the files left on disk together with what the fake
 * dialogs recorded.
 */
#include "ShellFixture.h"

#include "../library/LibraryFixture.h"

#include "library/LibraryWriter.h"
#include "library/RiffInfoFile.h"
#include "shell/LibraryStorageController.h"

#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

using namespace lumicord;
using test::ShellFixture;

class LibraryStorageTest : public QObject {
    Q_OBJECT
private slots:
    void init() { Preferences::setPrefs(std::make_unique<NamedStrings>()); }
    void infoFileThatIsALinkIsToldOnce();
    void cancelledWaitForTheWriterLeavesEveryAliasWhole_data();
    void cancelledWaitForTheWriterLeavesEveryAliasWhole();
};

void LibraryStorageTest::infoFileThatIsALinkIsToldOnce()
{
    test::FixtureLibrary library;
    const QString folder = library.riff(2, "Verse");
    const QString info = folder + QLatin1Char('/') + riffInfoFileName();
    const QString outside = library.lib.writeFile(QStringLiteral("important.conf"), "precious");
    QVERIFY(QFile::remove(info));
    // On Unix this makes a symbolic link at the info file's path, so writing through it would
    // change the outside file.
    QVERIFY(QFile::link(outside, info));

    ShellFixture f;
    // The open riff: only its details are saved by the window.
    const SongRiffPtr open = std::make_shared<SongRiff>();
    f.w().state().SelectedSongRiff = open;
    SongRiff &riff = *open;
    riff.SongRiffFolder = folder;
    riff.Keywords = QStringLiteral("typed");
    f.w().libraryStorage().SaveSongRiffInfoFile(riff);
    // The text differs from the first attempt, so there is again something to save; the failure is
    // still told only once.
    riff.Keywords = QStringLiteral("typed on");
    f.w().libraryStorage().SaveSongRiffInfoFile(riff);

    QCOMPARE(f.fakes.messageDialog.requests().size(), 1);
    QVERIFY2(f.fakes.messageDialog.requests().first().explanation.contains(info),
             qPrintable(f.fakes.messageDialog.requests().first().explanation));
    QFile kept(outside);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("precious"));
    QVERIFY(QFileInfo(info).isSymLink());

    // Once the file is a plain one again, saving works, and a later failure is told again.
    QVERIFY(QFile::remove(info));
    // This successful save ends the silence, so the failure further down raises the count from 1
    // to 2.
    f.w().libraryStorage().SaveSongRiffInfoFile(riff);
    QVERIFY(QFileInfo(info).isFile());
    QVERIFY(QFile::remove(info));
    QVERIFY(QFile::link(outside, info));
    f.w().libraryStorage().SaveSongRiffInfoFile(riff);
    QCOMPARE(f.fakes.messageDialog.requests().size(), 2);
}

void LibraryStorageTest::cancelledWaitForTheWriterLeavesEveryAliasWhole_data()
{
    QTest::addColumn<qint64>("cancelAfterAliases");
    // The number is handed to the fake progress dialog as the point of its Cancel: at 0 no alias
    // may have been replaced yet, at 1 at least one must have been.
    QTest::newRow("cancelled while the new records are written") << qint64(0);
    QTest::newRow("cancelled while the aliases are replaced") << qint64(1);
}

// Closing the window waits for the aliases still being written; Cancel in that wait stops the
// writer after the alias at hand: every alias holds its old record or its new one, whole, the
// batches still waiting are dropped, and no temporary file stays.
void LibraryStorageTest::cancelledWaitForTheWriterLeavesEveryAliasWhole()
{
    QFETCH(qint64, cancelAfterAliases);
    QTemporaryDir folder;
    constexpr int Aliases = 100;
    QList<AliasWrite> batch;
    const auto oldRecord = [](int k) { return QStringLiteral("old record %1").arg(k).toUtf8(); };
    // Old and new records differ in wording and length, so a partly written file would match
    // neither.
    const auto newRecord = [](int k) { return QStringLiteral("new record %1, a little longer").arg(k).toUtf8(); };
    for (int k = 0; k <= Aliases; ++k) {
        const QString path = folder.filePath(QStringLiteral("%1-Riff alias").arg(k + 1));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(oldRecord(k)), oldRecord(k).size());
        batch.append({path, newRecord(k)});
    }
    // The loop made 101 files. The last becomes a batch of its own, leaving 100 aliases at indexes
    // 0 to 99 in the first batch.
    const AliasWrite later = batch.takeLast();

    ShellFixture f;
    LibraryWriter &writer = f.w().libraryStorage().libraryWriter();
    // A slow disk: each step of each alias takes a while.
    writer.setHook([](qsizetype, AliasBatchStep) { std::this_thread::sleep_for(std::chrono::milliseconds(3)); });
    // At 3 ms a step, one step over 100 aliases takes at least 300 ms, so the writer is still busy
    // when Cancel comes.
    writer.enqueue(batch);
    writer.enqueue({later});
    // Set beforehand, because FinishLibraryWrites() returns only when the wait is over.
    f.fakes.progress.cancelAfter(cancelAfterAliases);
    f.w().libraryStorage().FinishLibraryWrites();

    // The writer has really stopped by now, so the files can be read without it changing them
    // meanwhile.
    QVERIFY(writer.isIdle());
    QCOMPARE(f.fakes.progress.texts(), QStringList{"Saving the changes to your library\u2026"});
    // Hidden files are counted too, so a temporary file whose name starts with a dot would be
    // noticed.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), Aliases + 1);
    int rewritten = 0;
    for (int k = 0; k <= Aliases; ++k) {
        QFile file(k < Aliases ? batch.at(k).path : later.path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray record = file.readAll();
        // A new record is accepted only for the first batch. The alias at index 100 belongs to the
        // waiting batch, which is dropped, so it must hold its old record.
        QVERIFY2(record == oldRecord(k) || (k < Aliases && record == newRecord(k)), record.constData());
        rewritten += record != oldRecord(k);
    }
    QVERIFY2(rewritten < Aliases, "the writer was not stopped");
    // Works in both directions: with 0 nothing may be rewritten, and with 1 something must be.
    QCOMPARE(rewritten > 0, cancelAfterAliases > 0);
}

LUMICORD_TEST_MAIN_WIDGETS(LibraryStorageTest)
#include "tst_library_storage.moc"
