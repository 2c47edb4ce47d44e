// The library writer's alias batch: written whole, each alias replaced in one step, and a program
// killed in the middle of the batch leaves every alias resolving to its riff, old content or new,
// and no temporary file after the next start.

#include "LibraryFixture.h"
#include "TestMain.h"

#include "library/AliasFile.h"
#include "library/AliasResolver.h"
#include "library/LibraryWriter.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

using namespace lumicord;
using namespace lumicord::test;

namespace {

constexpr int Riffs = 25;
constexpr int RiffsPerSong = 6;

// Riffs 1..Riffs; every riff but the first (which the child deletes) in one song.
void makeLibrary(FixtureLibrary &fix)
{
    QStringList riffs;
    for (int riff = 1; riff <= Riffs; ++riff)
        riffs << fix.riff(riff, QStringLiteral("Riff %1").arg(riff));
    for (int song = 1; song <= (Riffs - 1) / RiffsPerSong; ++song) {
        const QString folder = fix.song(song % 2, song, QStringLiteral("Song %1").arg(song));
        for (int k = 1; k <= RiffsPerSong; ++k)
            fix.alias(riffs.at((song - 1) * RiffsPerSong + k), folder, k);
    }
}

QStringList songFolders(const LibraryFolders &folders)
{
    QStringList songs;
    for (const QString &top : {folders.CompletedSongsFolder, folders.InProgressSongsFolder}) {
        for (const QString &song : FileItems::entryNames(top))
            songs << QDir(top).filePath(song);
    }
    return songs;
}

} // namespace

class TestAliasBatch : public QObject {
    Q_OBJECT
private slots:
    void batchReplacesPlainFilesOnly();
    void replacedFilesAreNotWrittenOver();
    void batchOfManyFolders();
    void killedDuringBatch();
};

void TestAliasBatch::batchReplacesPlainFilesOnly()
{
    TempLibrary lib;
    const QString alias = lib.writeFile(QStringLiteral("a"), "old");
    const QString outside = lib.writeFile(QStringLiteral("outside"), "user's file");
    QVERIFY(QFile::link(outside, lib.path(QStringLiteral("link"))));
    const FileResult result = writeAliasBatch({{alias, "new"},
                                               {lib.path(QStringLiteral("link")), "through the link"},
                                               {lib.path(QStringLiteral("gone")), "nothing made"}});
    QVERIFY(!result);
    QFile a(alias);
    QVERIFY(a.open(QIODevice::ReadOnly));
    QCOMPARE(a.readAll(), QByteArray("new"));
    QFile o(outside);
    QVERIFY(o.open(QIODevice::ReadOnly));
    QCOMPARE(o.readAll(), QByteArray("user's file"));
    QCOMPARE(FixtureLibrary::names(lib.root()), (QStringList{"a", "link", "outside"}));
}

// The file an alias held before the batch is the alias again when a crash loses the change of
// name: it is never written into, so a reader holding it, or the next start, finds its old record.
void TestAliasBatch::replacedFilesAreNotWrittenOver()
{
    TempLibrary lib;
    QList<AliasWrite> batch;
    QList<QByteArray> olds;
    std::vector<std::unique_ptr<QFile>> oldFiles;
    for (int i = 0; i < 6; ++i) {
        const QByteArray old = "old record " + QByteArray::number(i);
        batch.append({lib.writeFile(QStringLiteral("Song %1/%2-Riff").arg(i % 2).arg(i), old),
                      "new record " + QByteArray::number(i) + QByteArray(i * 7, '.')});
        olds << old;
        oldFiles.push_back(std::make_unique<QFile>(batch.last().path));
        QVERIFY(oldFiles.back()->open(QIODevice::ReadOnly));
    }
    const auto oldFilesKept = [&] {
        for (int i = 0; i < 6; ++i) {
            oldFiles[size_t(i)]->seek(0);
            if (oldFiles[size_t(i)]->readAll() != olds.at(i))
                return false;
        }
        return true;
    };
    int steps = 0;
    bool kept = true;
    const FileResult result = writeAliasBatch(batch, [&](qsizetype, AliasBatchStep) {
        ++steps;
        kept = kept && oldFilesKept();
    });
    QVERIFY(result);
    QCOMPARE(steps, 12);
    QVERIFY(kept);
    QVERIFY(oldFilesKept());
    for (const AliasWrite &write : std::as_const(batch)) {
        QFile alias(write.path);
        QVERIFY(alias.open(QIODevice::ReadOnly));
        QCOMPARE(alias.readAll(), write.contents);
    }
    for (const QString &song : {QStringLiteral("Song 0"), QStringLiteral("Song 1")})
        QCOMPARE(FixtureLibrary::names(lib.path(song)).size(), 3);
}

// A batch over many aliases in a few folders, worked on side by side: every alias gets its own
// record, those left alone keep theirs, no alias is replaced before every new content is written,
// each is replaced once and, within its folder, in batch order, and no temporary file stays.
void TestAliasBatch::batchOfManyFolders()
{
    TempLibrary lib;
    constexpr int Aliases = 2 * 1024 + 300;
    constexpr int Folders = 7;
    QList<AliasWrite> batch;
    for (int i = 0; i < Aliases; ++i) {
        const QString path =
            lib.writeFile(QStringLiteral("Song %1/%2-Riff").arg(i % Folders).arg(i), "old " + QByteArray::number(i));
        const QByteArray contents = "new " + QByteArray::number(i) + QByteArray(i % 50, '.');
        if (i % 97 == 5)
            batch.append({path, {}, [] { return std::optional<QByteArray>(); }});
        else
            batch.append({path, contents});
    }
    QList<qsizetype> replaced;
    int temporaries = 0;
    bool writtenAfterReplacing = false;
    int handled = 0;
    const FileResult result = writeAliasBatch(
        batch,
        [&](qsizetype index, AliasBatchStep step) {
            if (step == AliasBatchStep::Replaced) {
                replaced << index;
            } else {
                ++temporaries;
                writtenAfterReplacing = writtenAfterReplacing || !replaced.isEmpty();
            }
        },
        [&] { ++handled; });
    QVERIFY(result);
    QCOMPARE(temporaries, replaced.size());
    QVERIFY(!writtenAfterReplacing);
    QCOMPARE(handled, Aliases);
    for (int folder = 0; folder < Folders; ++folder) {
        QList<qsizetype> inFolder;
        for (const qsizetype index : std::as_const(replaced)) {
            if (index % Folders == folder)
                inFolder << index;
        }
        QVERIFY(std::is_sorted(inFolder.cbegin(), inFolder.cend()));
    }
    for (int i = 0; i < Aliases; ++i) {
        QFile alias(batch.at(i).path);
        QVERIFY(alias.open(QIODevice::ReadOnly));
        const QByteArray expected = i % 97 == 5 ? "old " + QByteArray::number(i) : batch.at(i).contents;
        QCOMPARE(alias.readAll(), expected);
        QCOMPARE(replaced.count(i), i % 97 != 5 ? 1 : 0);
    }
    qsizetype entries = 0;
    for (int song = 0; song < Folders; ++song)
        entries += FixtureLibrary::names(lib.path(QStringLiteral("Song %1").arg(song))).size();
    QCOMPARE(entries, qsizetype(Aliases));
}

void TestAliasBatch::killedDuringBatch()
{
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);
    const int steps = 2 * (Riffs - 1); // a temporary written and a replacement per alias
    // Some fixed points (before the first step, between the two steps of one alias, the last
    // step) and some random ones.
    QList<int> killAt{0, 1, steps - 1};
    for (int i = 0; i < 4; ++i)
        killAt << int(random.bounded(steps));

    int leftBehind = 0;
    for (const int stepsBeforeKill : std::as_const(killAt)) {
        FixtureLibrary fix;
        makeLibrary(fix);
        QProcess child;
        child.setProgram(QStringLiteral(BATCH_CHILD));
        child.setArguments({fix.folders.ApplicationDocumentsFolder});
        child.start();
        QVERIFY(child.waitForStarted());
        // Steps of the batch told after the renames were told; -1 until then.
        int seen = -1;
        while (seen < stepsBeforeKill && child.state() == QProcess::Running) {
            if (!child.canReadLine() && !child.waitForReadyRead(30000))
                break;
            while (child.canReadLine() && seen < stepsBeforeKill) {
                const QByteArray line = child.readLine().trimmed();
                if (line == "renamed")
                    seen = 0;
                else if (seen >= 0 && (line.startsWith('T') || line.startsWith('R')))
                    ++seen;
            }
        }
        child.kill();
        child.waitForFinished();

        // The renames were made before the batch began.
        QStringList expected;
        for (int riff = 2; riff <= Riffs; ++riff)
            expected << QStringLiteral("%1-Riff %2").arg(riff - 1).arg(riff);
        std::sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(FixtureLibrary::names(fix.folders.AllRiffsFolder), expected);

        // Every alias left resolves to its riff, whether it holds the old record or the new one.
        AliasResolver resolver(fix.folders.ApplicationDocumentsFolder);
        int aliases = 0;
        for (const QString &song : songFolders(fix.folders)) {
            for (const QString &name : FileItems::entryNames(song)) {
                if (isAliasTemporaryName(name))
                    continue;
                ++aliases;
                const QString entry = QDir(song).filePath(name);
                QVERIFY2(readAliasFile(entry), qPrintable(entry));
                const auto target = resolver.resolveEntry(entry);
                QVERIFY2(target, qPrintable(entry));
                QCOMPARE(GlobalFunctions::RemoveLeadingNumberAndDash(QFileInfo(*target).fileName()),
                         GlobalFunctions::RemoveLeadingNumberAndDash(name));
            }
        }
        QCOMPARE(aliases, Riffs - 1);

        // The next start removes what the batch left half done.
        leftBehind += removeLeftoverAliasTemporaries(fix.folders);
        for (const QString &song : songFolders(fix.folders)) {
            for (const QString &name : FileItems::entryNames(song))
                QVERIFY2(!isAliasTemporaryName(name), qPrintable(name));
        }
    }
    // An alias's temporary file is there from its writing to its rename: killed in between, the
    // program left it, and the start removed it.
    QVERIFY(leftBehind > 0);
}

LUMICORD_TEST_MAIN_CORE(TestAliasBatch)
#include "tst_alias_batch.moc"
