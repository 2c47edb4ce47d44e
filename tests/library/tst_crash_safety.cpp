// Crash safety: what each write cut short leaves in the library is repaired at the next start, and
// a program running library writes (saving a riff, renumbering, reordering, moving a riff or a
// song, renaming, importing, exchanging slots, a new riff) killed with SIGKILL at random points
// loses no riff, no info file, no alias and leaves no temporary name after the next start. The
// same writes with one step made to fail leave no temporary name even without a new start.
//
// LUMICORD_CRASH_KILLS sets how many runs the kill test makes (a few by default);
// LUMICORD_CRASH_SEED repeats the runs from a seed a failure printed.

#include "../shell/ShellFixture.h"
#include "LibraryFixture.h"
#include "TestMain.h"

#include "library/AliasFile.h"
#include "library/AliasResolver.h"
#include "library/LibraryWriter.h"
#include "library/RiffInfoFile.h"
#include "library/Preferences.h"
#include "libraryops/LibraryRepair.h"
#include "shell/LibraryStorageController.h"

#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/stat.h>

using namespace lumicord;
using namespace lumicord::test;

namespace {

QStringList sortedAsListed(QStringList names)
{
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QStringList subfolders(const QString &folder)
{
    QStringList found;
    for (const QString &name : FileItems::visibleEntryNames(folder)) {
        if (FileItems::isFolder(QDir(folder).filePath(name)))
            found << QDir(folder).filePath(name);
    }
    return found;
}

QStringList songFolders(const LibraryFolders &folders)
{
    return subfolders(folders.CompletedSongsFolder) + subfolders(folders.InProgressSongsFolder);
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using Id = QPair<quint64, quint64>;

Id idOf(const QString &path)
{
    const auto id = FileItems::identityOf(path);
    return {id.device, id.inode};
}

// A library of riffs numbered with gaps (so renumbering has work), each with an info file, a note
// and an audio slot; four songs holding aliases of most riffs and a link to an outside file, and
// one riff among the riffs in no song.
struct CrashLibrary {
    CrashLibrary()
    {
        const QList<int> numbers{1, 2, 4, 5, 7, 8, 10, 11};
        QStringList riffs;
        for (qsizetype i = 0; i < numbers.size(); ++i) {
            const QString riff = fix.riff(numbers.at(i), QStringLiteral("Riff %1").arg(QChar(char16_t(u'A' + i))), 0,
                                          QStringLiteral("kw %1").arg(i));
            writeIn(riff, QStringLiteral("1-Note.rtf"), "old");
            writeIn(riff, QStringLiteral("2-Audio.aif"), "audio");
            riffs << riff;
        }
        const QString songs[] = {fix.song(true, 1, QStringLiteral("Song 1")), fix.song(true, 2, QStringLiteral("Song 2")),
                                 fix.song(false, 1, QStringLiteral("Song 3")), fix.song(false, 2, QStringLiteral("Song 4"))};
        const QList<QList<int>> uses{{0, 1, 2}, {3, 4}, {5, 6, 0}, {}};
        for (int s = 0; s < 4; ++s) {
            for (qsizetype k = 0; k < uses.at(s).size(); ++k)
                fix.alias(riffs.at(uses.at(s).at(k)), songs[s], int(k) + 1);
        }
        fix.alias(riffs.at(7), fix.folders.UnusedRiffsFolder, 1);
        QFile score(outside.filePath(QStringLiteral("score.pdf")));
        score.open(QIODevice::WriteOnly);
        score.write("score");
        score.close();
        fix.link(score.fileName(), songs[0], 4);
        // The file an import copies: large enough that a kill can fall into the copy.
        QFile take(outside.filePath(QStringLiteral("take.txt")));
        take.open(QIODevice::WriteOnly);
        take.write(QByteArray(2 << 20, 'x'));
    }

    static void writeIn(const QString &folder, const QString &name, const QByteArray &bytes)
    {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
    }

    FixtureLibrary fix;
    QTemporaryDir outside;
};

// What must hold of a library before and after any of the writes, however they ended.
struct Snapshot {
    QHash<Id, int> riffUses;      // riff folder -> aliases leading to it
    QHash<Id, QString> riffNames; // riff folder -> its name part
    QSet<Id> songs;

    static Snapshot of(const LibraryFolders &folders)
    {
        Snapshot snapshot;
        AliasResolver resolver(folders.ApplicationDocumentsFolder);
        for (const QString &riff : subfolders(folders.AllRiffsFolder)) {
            snapshot.riffUses.insert(idOf(riff), 0);
            snapshot.riffNames.insert(idOf(riff), GlobalFunctions::RemoveLeadingNumberAndDash(QFileInfo(riff).fileName()));
        }
        const QStringList holders = songFolders(folders) << folders.UnusedRiffsFolder;
        for (const QString &holder : holders) {
            for (const QString &name : FileItems::visibleEntryNames(holder)) {
                const auto target = resolver.resolveEntry(QDir(holder).filePath(name));
                if (target && snapshot.riffUses.contains(idOf(*target)))
                    ++snapshot.riffUses[idOf(*target)];
            }
        }
        for (const QString &song : songFolders(folders))
            snapshot.songs.insert(idOf(song));
        return snapshot;
    }
};

// Why the library breaks a rule every write must keep; empty when it keeps them all.
QString problemIn(const LibraryFolders &folders, const Snapshot &before, qint64 importSize)
{
    const Snapshot after = Snapshot::of(folders);
    // Every riff and every use of it is still there; a new riff may have come.
    for (auto it = before.riffUses.cbegin(); it != before.riffUses.cend(); ++it) {
        if (!after.riffUses.contains(it.key()))
            return QStringLiteral("a riff is gone");
        if (after.riffUses.value(it.key()) != it.value())
            return QStringLiteral("a riff has %1 aliases instead of %2").arg(after.riffUses.value(it.key())).arg(it.value());
    }
    if (after.songs != before.songs)
        return QStringLiteral("the songs changed");

    QStringList all{folders.CompletedSongsFolder, folders.InProgressSongsFolder, folders.AllRiffsFolder,
                    folders.UnusedRiffsFolder};
    all << songFolders(folders);
    const QStringList riffs = subfolders(folders.AllRiffsFolder);
    AliasResolver resolver(folders.ApplicationDocumentsFolder);
    for (const QString &folder : all + riffs) {
        const bool riffFolder = riffs.contains(folder);
        QSet<qint64> numbers;
        for (const QString &name : FileItems::entryNames(folder)) {
            const QString path = QDir(folder).filePath(name);
            if (isInterruptedWriteName(name, riffFolder))
                return QStringLiteral("\"%1\" is left").arg(path);
            const auto record = readAliasFile(path);
            if (record && name == record->name + QStringLiteral(" alias"))
                return QStringLiteral("the alias \"%1\" is left unnamed").arg(path);
            if (const auto number = numberOfNumberedName(name); number && !name.startsWith(QLatin1Char('.'))) {
                if (numbers.contains(*number))
                    return QStringLiteral("two entries numbered %1 in \"%2\"").arg(*number).arg(folder);
                numbers.insert(*number);
            }
            if (riffFolder && name.endsWith(QLatin1String("-Note.rtf"))) {
                const QByteArray note = contentsOf(path);
                if (note != "old" && note != "new")
                    return QStringLiteral("the note \"%1\" holds \"%2\"").arg(path, QString::fromUtf8(note));
            }
            if (riffFolder && name.endsWith(QLatin1String("-Note.txt")) && QFileInfo(path).size() != importSize)
                return QStringLiteral("the imported \"%1\" is not whole").arg(path);
        }
        if (riffFolder && before.riffUses.contains(idOf(folder))) {
            SongRiff riff;
            riff.SongRiffFolder = folder;
            if (!OpenInfoFileToSongRiff(riff))
                return QStringLiteral("the info file of \"%1\" cannot be read").arg(folder);
            if (!riff.Keywords.startsWith(QLatin1String("kw ")) && !riff.Keywords.startsWith(QLatin1String("saved ")))
                return QStringLiteral("the info file of \"%1\" holds \"%2\"").arg(folder, riff.Keywords);
        }
        if (riffFolder || folder == folders.AllRiffsFolder || folder == folders.CompletedSongsFolder
            || folder == folders.InProgressSongsFolder)
            continue;
        // Every entry of a song or of the riffs in no song leads somewhere: a riff, or the outside file.
        for (const QString &name : FileItems::visibleEntryNames(folder)) {
            const auto target = resolver.resolveEntry(QDir(folder).filePath(name));
            if (!target)
                return QStringLiteral("the alias \"%1\" leads nowhere").arg(QDir(folder).filePath(name));
            if (name.endsWith(QLatin1String(".lnk")))
                continue;
            if (!riffs.contains(*target))
                return QStringLiteral("the alias \"%1\" leads to \"%2\"").arg(QDir(folder).filePath(name), *target);
            // To its own riff: the riffs' names differ, and only a rename cut short leaves an
            // alias under a name the riff had before in this run: its first one, the one it was made
            // with, or that of an earlier rename.
            const QString aliasPart = GlobalFunctions::RemoveLeadingNumberAndDash(name);
            const QString riffPart = GlobalFunctions::RemoveLeadingNumberAndDash(QFileInfo(*target).fileName());
            const bool madeNow = !before.riffNames.contains(idOf(*target));
            const bool renamedNow = riffPart.startsWith(QLatin1String("Renamed "));
            const bool earlierName = aliasPart.startsWith(QLatin1String("New "))
                || aliasPart.startsWith(QLatin1String("Renamed "));
            if (aliasPart != riffPart && aliasPart != before.riffNames.value(idOf(*target))
                && !((madeNow || renamedNow) && earlierName))
                return QStringLiteral("the alias \"%1\" leads to \"%2\"").arg(QDir(folder).filePath(name), *target);
        }
    }
    return QString();
}

struct Run {
    bool killed = false;
    bool finished = false;
    long steps = 0; // of a run that finished
    QString problem;
};

// One run of the child on a fresh library: stopped before step `step` ("kill" or "fail"), or,
// with `killAfterUs` of 0 or more, killed by this test that many microseconds after it has read
// the library.
Run runChild(quint32 seed, long step, const char *mode, int killAfterUs)
{
    CrashLibrary library;
    const LibraryFolders &folders = library.fix.folders;
    const Snapshot before = Snapshot::of(folders);
    QProcess child;
    child.setProgram(QStringLiteral(CRASH_CHILD));
    child.setArguments({folders.ApplicationDocumentsFolder, library.outside.path(), QString::number(seed),
                        QString::number(step), QString::fromLatin1(mode)});
    child.start();
    Run run;
    if (!child.waitForStarted()) {
        run.problem = QStringLiteral("the child did not start");
        return run;
    }
    if (killAfterUs >= 0) {
        while (!child.canReadLine() && child.waitForReadyRead(-1)) {
        }
        QThread::usleep(static_cast<unsigned long>(killAfterUs));
        child.kill();
    }
    child.waitForFinished(-1);
    const QByteArray output = child.readAllStandardOutput();
    const qsizetype done = output.indexOf("done ");
    run.finished = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 && done >= 0;
    run.steps = run.finished ? output.mid(done + 5).trimmed().toLong() : 0;
    run.killed = child.exitStatus() == QProcess::CrashExit;
    if (!run.finished && !run.killed) {
        run.problem = QStringLiteral("the child ended with %1").arg(child.exitCode());
        return run;
    }
    const qint64 importSize = QFileInfo(library.outside.filePath(QStringLiteral("take.txt"))).size();
    // A failed step must leave nothing to repair: the write undid itself. A kill is repaired by the
    // next start, once; a second start finds nothing left.
    if (run.killed) {
        const LibraryRepairReport repaired = repairInterruptedWrites(folders);
        if (!repaired.problems.isEmpty()) {
            run.problem = repaired.problems.join(QLatin1Char('\n'));
            return run;
        }
    }
    run.problem = problemIn(folders, before, importSize);
    if (run.problem.isEmpty() && repairInterruptedWrites(folders) != LibraryRepairReport())
        run.problem = QStringLiteral("the repair found something left the second time");
    return run;
}

quint32 firstSeed()
{
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("LUMICORD_CRASH_SEED").toUInt(&ok);
    return ok ? seed : QRandomGenerator::global()->generate();
}

int runCount(int fallback)
{
    bool ok = false;
    const int kills = qEnvironmentVariableIntValue("LUMICORD_CRASH_KILLS", &ok);
    return ok && kills > 0 ? kills : fallback;
}

// A long run (LUMICORD_CRASH_KILLS in the thousands) takes longer than a test function may by
// default: it is given five seconds per run (a run takes well under one on a machine at rest, but
// a loaded one may take several), unless the time is set already.
[[maybe_unused]] const bool longRunsAllowed = [] {
    const qint64 kills = qEnvironmentVariableIntValue("LUMICORD_CRASH_KILLS");
    if (kills > 0 && !qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(std::max<qint64>(300, kills * 5) * 1000));
    return true;
}();

// The largest step a run stops at: three writes of this library take up to about this many. A
// run that ends before its step is run again, stopped at a step it reaches.
constexpr quint32 StepsToStopAt = 28;

} // namespace

class TestCrashSafety : public QObject {
    Q_OBJECT
private slots:
    void repairsLeftovers_data();
    void repairsLeftovers();
    void repairsAliasesBeingMade();
    void aliasMadeOverLeftover();
    void repairsFoldersSideBySide();
    void startRepairsTheLibrary();
    void killedAtRandomPoints();
    void failedStepLeavesNothing();
};

void TestCrashSafety::repairsLeftovers_data()
{
    QTest::addColumn<QString>("folder"); // "top" (songs in progress), "song" or "riff"
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");

    // Entries changing places: the numbers still free go back, the others take the lowest free.
    QTest::newRow("reorder cut in its first pass") << "song" << QStringList{"temp-2-A", "2-B", "3-C", "4-D"}
                                                   << QStringList{"1-A", "2-B", "3-C", "4-D"};
    QTest::newRow("reorder cut after the item took its place")
        << "song" << QStringList{"1-C", "temp-2-A", "temp-3-B", "4-D"} << QStringList{"1-C", "2-A", "3-B", "4-D"};
    QTest::newRow("reorder cut with the item away") << "song" << QStringList{"1-A", "2-B", "temp-C", "4-D"}
                                                    << QStringList{"1-A", "2-B", "3-C", "4-D"};
    QTest::newRow("move cut before leaving") << "song" << QStringList{"1-A", "Temp-B", "3-C"}
                                             << QStringList{"1-A", "2-B", "3-C"};
    QTest::newRow("move cut on arrival") << "song" << QStringList{"1-A", "2-B", "Temp-C"}
                                         << QStringList{"1-A", "2-B", "3-C"};
    QTest::newRow("song move cut before leaving") << "top" << QStringList{"1-Intro", "Temp-3-Blue Moon", "3-Outro"}
                                                  << QStringList{"1-Intro", "2-Blue Moon", "3-Outro"};
    QTest::newRow("song move cut on arrival") << "top" << QStringList{"1-Alpha", "2-Beta", "Temp-3-Blue Moon"}
                                              << QStringList{"1-Alpha", "2-Beta", "3-Blue Moon"};
    QTest::newRow("change of letter case cut short") << "song" << QStringList{"1-A", "2-b.lumicord-rename-4711"}
                                                     << QStringList{"1-A", "2-b"};
    QTest::newRow("alias batch cut short") << "song" << QStringList{"1-A", ".lumicord-alias-k3j2.tmp"}
                                           << QStringList{"1-A"};
    // Slots exchanging numbers through "<name>temp".
    QTest::newRow("slot exchange cut after its first rename")
        << "riff" << QStringList{"info.txt", "2-Audio.aiftemp", "2-Note.rtf"}
        << QStringList{"1-Audio.aif", "2-Note.rtf", "info.txt"};
    QTest::newRow("slot exchange cut before its last rename")
        << "riff" << QStringList{"info.txt", "1-Note.rtf", "2-Audio.aiftemp"}
        << QStringList{"1-Note.rtf", "2-Audio.aif", "info.txt"};
    // Files of ours that hold nothing the library needs.
    QTest::newRow("import cut short") << "riff" << QStringList{".lumicord-import-x8f2", "1-Note.rtf", "info.txt"}
                                      << QStringList{"1-Note.rtf", "info.txt"};
    QTest::newRow("whole-file writes cut short")
        << "riff" << QStringList{"info.txt", "info.txt.AbCdEf", "1-Note.rtf", "1-Note.rtf.qWeRtY"}
        << QStringList{"1-Note.rtf", "info.txt"};
    QTest::newRow("whole-file writes cut short, beside their files")
        << "riff"
        << QStringList{"info.txt", ".lumicord-save-3k9x7q-info.txt", "1-Note.rtf", ".lumicord-save-a1b2-1-Note.rtf",
                       "2-Transcription.tab", ".lumicord-save-zz-2-Transcription.tab"}
        << QStringList{"1-Note.rtf", "2-Transcription.tab", "info.txt"};
    QTest::newRow("alias being made, cut short while written")
        << "song" << QStringList{"1-Verse", ".lumicord-save-9q-TempName alias"} << QStringList{"1-Verse"};
    // Names like ours that are the user's stay as they are.
    const QStringList own{"1-Note.rtf", "info.txt", "info.txt.bak", "info.txt.backup", "info.txt.backup2",
                          "1-Note.rtf.BACKUP", "notes temp", "Temp-x",
                          "temp-", "2-Take.doctemp", "TempName alias"};
    QTest::newRow("riff folder: the user's names") << "riff" << own << own;
    const QStringList ownInSong{"1-A", "TempName alias", "2-B alias", "x.lumicord-rename-", ".lumicord-import-1"};
    QTest::newRow("song: the user's names") << "song" << ownInSong << ownInSong;
}

void TestCrashSafety::repairsLeftovers()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);

    FixtureLibrary fix;
    const QString path = folder == QLatin1String("top") ? fix.folders.InProgressSongsFolder
        : folder == QLatin1String("song")             ? fix.song(true, 1, QStringLiteral("Song"))
                                                        : fix.riff(1, QStringLiteral("Riff"));
    for (const QString &name : before) {
        if (name == riffInfoFileName())
            continue;
        CrashLibrary::writeIn(path, name, "user's");
    }
    repairInterruptedWrites(fix.folders);
    QCOMPARE(FixtureLibrary::names(path), sortedAsListed(after));
    // Nothing is left for a second start.
    QCOMPARE(repairInterruptedWrites(fix.folders), LibraryRepairReport());
}

void TestCrashSafety::repairsAliasesBeingMade()
{
    FixtureLibrary fix;
    const QString verse = fix.riff(3, QStringLiteral("Verse"));
    const QString chorus = fix.riff(4, QStringLiteral("Chorus"));
    const QString song = fix.song(true, 1, QStringLiteral("Song"));
    fix.alias(chorus, song, 1);
    const QString score = fix.lib.writeFile(QStringLiteral("score.pdf"), "score");
    // Killed between an alias's second name and the caller's, and between its two names.
    QVERIFY(CreateAliasFile(verse, song, fix.lib.root()));
    QVERIFY(CreateAliasFile(score, song, fix.lib.root()));
    QVERIFY(CreateAliasFile(score, verse, fix.lib.root()));
    const auto left = CreateAliasFile(chorus, song, fix.lib.root());
    QVERIFY(left);
    QVERIFY(FileItems::renameNoReplace(*left, QDir(song).filePath(QStringLiteral("TempName alias"))));
    QCOMPARE(FixtureLibrary::names(song), (QStringList{"1-Chorus", "3-Verse alias", "score.pdf alias", "TempName alias"}));

    const LibraryRepairReport repaired = repairInterruptedWrites(fix.folders);
    QCOMPARE(repaired.removed, 1);
    QCOMPARE(repaired.renamed, 3);
    // Each alias takes the numbered name its caller was to give it; none leads elsewhere.
    QCOMPARE(FixtureLibrary::names(song), (QStringList{"1-Chorus", "2-Verse", "3-score.pdf.lnk"}));
    QCOMPARE(FixtureLibrary::names(verse), (QStringList{"1-score.pdf.lnk", "info.txt"}));
    AliasResolver resolver(fix.lib.root());
    QCOMPARE(resolver.resolveEntry(QDir(song).filePath(QStringLiteral("2-Verse"))), std::optional<QString>(verse));
    QCOMPARE(resolver.resolveEntry(QDir(song).filePath(QStringLiteral("3-score.pdf.lnk"))), std::optional<QString>(score));
}

void TestCrashSafety::aliasMadeOverLeftover()
{
    // A "TempName alias" of ours, left by a program killed while making an alias, no longer stops
    // the next alias in that folder; one that is not an alias file still does, and is kept.
    FixtureLibrary fix;
    const QString verse = fix.riff(1, QStringLiteral("Verse"));
    const QString chorus = fix.riff(2, QStringLiteral("Chorus"));
    const auto left = CreateAliasFile(chorus, fix.folders.UnusedRiffsFolder, fix.lib.root());
    QVERIFY(left);
    QVERIFY(FileItems::renameNoReplace(*left, QDir(fix.folders.UnusedRiffsFolder).filePath(QStringLiteral("TempName alias"))));
    const auto made = CreateAliasFile(verse, fix.folders.UnusedRiffsFolder, fix.lib.root());
    QVERIFY(made);
    QCOMPARE(FixtureLibrary::names(fix.folders.UnusedRiffsFolder), QStringList{"1-Verse alias"});
    QCOMPARE(AliasResolver(fix.lib.root()).resolveAlias(*made), std::optional<QString>(verse));
}

void TestCrashSafety::repairsFoldersSideBySide()
{
    // Songs and riffs are repaired side by side; the report is the one a repair of one folder after
    // another gives: the counts added up, the problems in the order of the folders.
    FixtureLibrary fix;
    QSet<QString> refused;
    for (int n = 1; n <= 30; ++n) {
        const QString riff = fix.riff(n, QStringLiteral("Riff"));
        const QString song = fix.song(n % 2 == 0, n, QStringLiteral("Song"));
        CrashLibrary::writeIn(riff, QStringLiteral("1-Note.rtftemp"), "note");
        CrashLibrary::writeIn(song, QStringLiteral("temp-1-Riff"), "alias");
        CrashLibrary::writeIn(song, QStringLiteral(".lumicord-alias-AbC123.tmp"), "scratch");
        if (n % 7 == 0)
            refused << QDir(n % 2 ? riff : song).filePath(n % 2 ? "1-Note.rtftemp" : "temp-1-Riff");
    }
    FileItems::setFaultInjector([&refused](FileItems::FileStep, const QString &path) {
        return refused.contains(path) ? FileResult::failure(QStringLiteral("refused ") + path) : FileResult::success();
    });
    const LibraryRepairReport repaired = repairInterruptedWrites(fix.folders);
    FileItems::setFaultInjector({});

    LibraryRepairReport expected;
    for (const QString &top : {fix.folders.CompletedSongsFolder, fix.folders.InProgressSongsFolder,
                               fix.folders.AllRiffsFolder}) {
        const bool songs = top != fix.folders.AllRiffsFolder;
        for (const QString &name : FixtureLibrary::names(top)) {
            const QString folder = QDir(top).filePath(name);
            const QString leftover = QDir(folder).filePath(songs ? "temp-1-Riff" : "1-Note.rtftemp");
            const bool kept = refused.contains(leftover);
            if (kept)
                expected.problems << QStringLiteral("refused ") + leftover;
            else
                ++expected.renamed;
            expected.removed += songs;
            const QString left = kept ? QFileInfo(leftover).fileName() : songs ? "1-Riff" : "1-Note.rtf";
            QCOMPARE(FixtureLibrary::names(folder), songs ? QStringList{left} : (QStringList{left, "info.txt"}));
        }
    }
    QCOMPARE(expected.problems.size(), 4);
    QCOMPARE(repaired, expected);
}

void TestCrashSafety::startRepairsTheLibrary()
{
    // The window's start binds the library and repairs it before anything reads it.
    FixtureLibrary fix;
    const QString song = fix.song(false, 1, QStringLiteral("Song"));
    const QString riff = fix.riff(1, QStringLiteral("Riff"));
    CrashLibrary::writeIn(song, QStringLiteral("temp-1-Riff"), "alias");
    CrashLibrary::writeIn(riff, QStringLiteral("1-Note.rtftemp"), "note");
    CrashLibrary::writeIn(riff, QStringLiteral("info.txt.AbCdEf"), "new details");
    Preferences::setPrefs(std::make_unique<NamedStrings>());
    Preferences::Prefs().Set("DocumentFolder", QFileInfo(fix.lib.root()));
    ShellFixture f;
    f.w().libraryStorage().CreateInitialFolders();
    f.w().libraryStorage().SetupFolders();
    QCOMPARE(f.w().state().InProgressSongsFolder, fix.folders.InProgressSongsFolder);
    QCOMPARE(FixtureLibrary::names(song), QStringList{"1-Riff"});
    QCOMPARE(FixtureLibrary::names(riff), (QStringList{"1-Note.rtf", "info.txt"}));
}

void TestCrashSafety::killedAtRandomPoints()
{
    const quint32 seed = firstSeed();
    const int runs = runCount(8);
    int killed = 0;
    int finished = 0;
    QList<long> steps;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < runs; ++i) {
        const quint32 runSeed = seed + quint32(i);
        QRandomGenerator random(runSeed);
        // Most runs stop right before a chosen step; some are killed from outside at any moment,
        // which can fall inside a copy or a write.
        const bool fromOutside = random.bounded(4) == 0;
        long step = fromOutside ? -1 : long(random.bounded(StepsToStopAt));
        const int afterUs = fromOutside ? int(random.bounded(20000)) : -1;
        Run run = runChild(runSeed, step, "kill", afterUs);
        if (run.finished)
            steps << run.steps;
        if (run.problem.isEmpty() && run.finished && step >= run.steps && run.steps > 0) {
            step %= run.steps;
            run = runChild(runSeed, step, "kill", -1);
        }
        if (!run.problem.isEmpty()) {
            QFAIL(qPrintable(QStringLiteral("run with LUMICORD_CRASH_SEED=%1 LUMICORD_CRASH_KILLS=1 (%2): %3")
                                 .arg(runSeed)
                                 .arg(fromOutside ? QStringLiteral("killed %1 us after start").arg(afterUs)
                                                  : QStringLiteral("killed before step %1").arg(step),
                                      run.problem)));
        }
        killed += run.killed ? 1 : 0;
        finished += run.finished ? 1 : 0;
    }
    std::sort(steps.begin(), steps.end());
    if (!steps.isEmpty())
        qInfo("writes not stopped took %ld to %ld steps, %ld in the middle", steps.first(), steps.last(),
              steps.at(steps.size() / 2));
    qInfo("seed %u: %d runs, %d killed, %d finished, %lld ms", seed, runs, killed, finished,
          static_cast<long long>(clock.elapsed()));
    QVERIFY(killed > 0);
}

void TestCrashSafety::failedStepLeavesNothing()
{
    const quint32 seed = firstSeed();
    const int runs = std::max(4, runCount(4) / 4);
    for (int i = 0; i < runs; ++i) {
        const quint32 runSeed = seed + quint32(i);
        const long step = long(QRandomGenerator(runSeed).bounded(StepsToStopAt / 2));
        const Run run = runChild(runSeed, step, "fail", -1);
        if (!run.problem.isEmpty() || !run.finished) {
            QFAIL(qPrintable(QStringLiteral("run with LUMICORD_CRASH_SEED=%1 (step %2 failing): %3")
                                 .arg(runSeed)
                                 .arg(step)
                                 .arg(run.problem.isEmpty() ? QStringLiteral("the child did not finish") : run.problem)));
        }
    }
}

LUMICORD_TEST_MAIN_WIDGETS(TestCrashSafety)
#include "tst_crash_safety.moc"
