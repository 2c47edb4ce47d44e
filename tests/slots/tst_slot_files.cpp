// Which files of a riff folder are slots, and the renames of removing and moving slots, shown as
// the folder's listing before and after.

#include "library/AliasFile.h"
#include "library/AliasResolver.h"
#include "library/LibraryDisk.h"
#include "library/LibraryFolders.h"
#include "library/PathRepointer.h"
#include "slots/SlotFiles.h"

#include "TestEnvironment.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>

using namespace lumicord;

namespace {

// A riff folder holding the named files, each file holding its own name.
struct RiffFolder {
    // Every file's content is its original name, so a test can still tell after a rename which
    // file now sits under a given name.
    explicit RiffFolder(const QStringList &names)
    {
        folders.ApplicationDocumentsFolder = lib.root();
        path = lib.makeFolder(QStringLiteral("3-RIFFS - ALL/1-Riff"));
        for (const QString &name : names)
            lib.writeFile(QStringLiteral("3-RIFFS - ALL/1-Riff/") + name, name.toUtf8());
    }
    QString file(const QString &name) const { return QDir(path).filePath(name); }
    QStringList listing() const { return FileItems::entryNames(path); }
    // A file that cannot be opened reads as empty, so comparing a missing file with a non-empty
    // name fails in the caller's QCOMPARE.
    QByteArray contents(const QString &name) const
    {
        QFile in(file(name));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    test::TempLibrary lib;
    LibraryFolders folders;
    PathRepointer journal;
    // Declared after folders and journal because its initializer uses both, and members are built
    // in declaration order.
    LibraryDisk disk{folders, journal};
    QString path;
};

// The data rows list files by number, while a listing comes in text order: 10-Audio.aif stands
// before 9-Note.rtf. Expected lists pass through here before they are compared. The parameter is a
// copy, so the caller's list keeps its order.
QStringList sorted(QStringList names)
{
    names.sort(Qt::CaseInsensitive);
    return names;
}

} // namespace

// Qt Test runs each function that has a _data partner once per row of that partner. Tests that
// touch the disk build their own RiffFolder, so no test depends on files left by another.
class SlotFilesTest : public QObject {
    Q_OBJECT
private slots:
    void classification_data();
    void classification();
    void pageOrder();
    void removal_data();
    void removal();
    void removalThatCannotDeleteChangesNothing();
    void removingALinkKeepsItsTarget();
    void exchange_data();
    void exchange();
    void refusedExchangeIsUndone();
    void nextNumber();
};

void SlotFilesTest::classification_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    // The file name doubles as the row's tag, so a failure names the file. The kind is stored as
    // int here and cast to int again in classification(), which keeps the enum out of the fetch.
    const auto row = [](const char *name, SlotFileKind kind) { QTest::newRow(name) << QString::fromUtf8(name) << int(kind); };
    row("1-Audio.aif", SlotFileKind::Audio);
    // An upper-case extension counts the same as a lower-case one.
    row("2-Take.MP3", SlotFileKind::Audio);
    row("3-Take.wav", SlotFileKind::Audio);
    row("4-Note.rtf", SlotFileKind::RtfNote);
    row("4-Note.txt", SlotFileKind::PlainNote);
    // With a number in front this is an ordinary note; only the unnumbered info.txt is left out of
    // the slots.
    row("1-info.txt", SlotFileKind::PlainNote);
    row("2-Take.mov", SlotFileKind::Video);
    row("5-Video.mpg", SlotFileKind::Video);
    row("6-Transcription.tab", SlotFileKind::Transcription);
    // The last extension decides: the .aif inside the name does not make this Audio.
    row("3-Drum-Loop.aif.lnk", SlotFileKind::LinkedFile);
    // A leading number alone does not make a slot; the extension must be a known one too.
    row("7-Picture.png", SlotFileKind::None);
    row("8-no extension", SlotFileKind::None);
}

void SlotFilesTest::classification()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    // No file of this name is created, so the kind must come from the name alone.
    QCOMPARE(int(slotKindOfFile(name)), kind);
}

void SlotFilesTest::pageOrder()
{
    // Numeric order, not the names' order; the info file in any letter case, hidden files,
    // files of no slot kind and aliases whose target is gone are no slots.
    QStringList names;
    // Ten notes are needed to tell the orders apart: by text, 10-Note.rtf would come before
    // 2-Note.rtf.
    for (int n = 1; n <= 10; ++n)
        names << QStringLiteral("%1-Note.rtf").arg(n);
    // Where the file system ignores case, the two info names are one file. The expected order
    // holds neither, so it is the same either way.
    names << QStringLiteral("info.txt") << QStringLiteral("Info.TXT") << QStringLiteral(".5-Hidden.rtf")
          << QStringLiteral("11-Picture.png");
    RiffFolder riff(names);
    const QString outside = riff.lib.writeFile(QStringLiteral("outside/Loop.aif"), "loop");
    // The QFile closes when the lambda returns, so the record is on disk before the resolver reads
    // it.
    const auto writeAlias = [&riff](const QString &name, const AliasRecord &record) {
        QFile alias(riff.file(name));
        QVERIFY(alias.open(QIODevice::WriteOnly));
        alias.write(aliasFileContents(record));
    };
    // The record is made from the target on disk, so outside/Loop.aif has to be written first.
    writeAlias(QStringLiteral("12-Loop.aif.lnk"), *aliasRecordFor(outside, QString()));
    // This record is filled in by hand because its target, Gone.aif, is never created.
    writeAlias(QStringLiteral("13-Gone.aif.lnk"),
               {QString(), riff.lib.path(QStringLiteral("outside/Gone.aif")), 1, 1, QStringLiteral("Gone.aif")});

    AliasResolver resolver(riff.lib.root());
    QStringList order;
    for (const SlotFileEntry &entry : riffSlotFiles(riff.path, resolver))
        order << entry.path.section(QLatin1Char('/'), -1);
    QStringList expected;
    for (int n = 1; n <= 10; ++n)
        expected << QStringLiteral("%1-Note.rtf").arg(n);
    // A live link is listed under its own name and number, not under its target's name.
    expected << QStringLiteral("12-Loop.aif.lnk");
    QCOMPARE(order, expected);
}

void SlotFilesTest::removal_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("renamed"); // "old>new", in the order made

    QTest::newRow("only slot")
        << QStringList{"1-Note.rtf", "info.txt"} << 1 << QStringList{"info.txt"} << QStringList{};
    QTest::newRow("first of three")
        << QStringList{"1-Note.rtf", "2-Audio.aif", "3-Transcription.tab", "info.txt"} << 1
        << QStringList{"1-Audio.aif", "2-Transcription.tab", "info.txt"}
        << QStringList{"2-Audio.aif>1-Audio.aif", "3-Transcription.tab>2-Transcription.tab"};
    // Nothing is numbered above 2, so the removal renames nothing.
    QTest::newRow("last")
        << QStringList{"1-Note.rtf", "2-Audio.aif"} << 2 << QStringList{"1-Note.rtf"} << QStringList{};
    // Both files numbered 4 go in one removal, while the pair sharing number 2 stays.
    QTest::newRow("two files of one number")
        << QStringList{"1-Note.rtf", "2-Note.rtf", "2-Note.txt", "3-Audio.aif", "4-Audio.aif", "4-Movie.mov"} << 4
        << QStringList{"1-Note.rtf", "2-Note.rtf", "2-Note.txt", "3-Audio.aif"} << QStringList{};
    // Renames run upwards by number, so each file moves to a number already vacated: 3-c.rtf takes
    // 2 before 4-d.rtf takes 3. 10-Note.rtf comes last, although text order would put it first.
    QTest::newRow("ten becomes nine")
        << QStringList{"1-a.rtf", "2-b.rtf", "3-c.rtf", "4-d.rtf", "5-e.rtf", "6-f.rtf", "7-g.rtf", "8-h.rtf",
                       "9-i.rtf", "10-Note.rtf"}
        << 2
        << QStringList{"1-a.rtf", "2-c.rtf", "3-d.rtf", "4-e.rtf", "5-f.rtf", "6-g.rtf", "7-h.rtf", "8-i.rtf",
                       "9-Note.rtf"}
        << QStringList{"3-c.rtf>2-c.rtf", "4-d.rtf>3-d.rtf", "5-e.rtf>4-e.rtf", "6-f.rtf>5-f.rtf",
                       "7-g.rtf>6-g.rtf", "8-h.rtf>7-h.rtf", "9-i.rtf>8-i.rtf", "10-Note.rtf>9-Note.rtf"};
    // In "3 Info.txt" a space follows the digit instead of a dash, so it carries no slot number.
    QTest::newRow("hidden and info never renamed")
        << QStringList{".3-Hidden", "1-Note.rtf", "2-Audio.aif", "3 Info.txt", "info.txt"} << 1
        << QStringList{".3-Hidden", "1-Audio.aif", "3 Info.txt", "info.txt"}
        << QStringList{"2-Audio.aif>1-Audio.aif"};
    // 03 is read as 3, lowered to 2 and written without padding.
    QTest::newRow("leading zeros dropped")
        << QStringList{"1-a.rtf", "03-b.rtf"} << 1 << QStringList{"2-b.rtf"} << QStringList{"03-b.rtf>2-b.rtf"};
    // Higher numbers drop by exactly one and older gaps stay: removing 3 turns 5 into 4 and 6 into
    // 5, while 2 remains unused.
    QTest::newRow("folder skipping a number")
        << QStringList{"1-Note.rtf", "3-Audio.aif", "5-Transcription.tab", "6-Note.rtf"} << 3
        << QStringList{"1-Note.rtf", "4-Transcription.tab", "5-Note.rtf"}
        << QStringList{"5-Transcription.tab>4-Transcription.tab", "6-Note.rtf>5-Note.rtf"};
}

// Checks one removal from four sides: the listing, the returned renames, the renames the journal
// announced, and the contents. For "2-Audio.aif>1-Audio.aif", the file now called 1-Audio.aif must
// still contain "2-Audio.aif".
void SlotFilesTest::removal()
{
    QFETCH(QStringList, before);
    QFETCH(int, number);
    QFETCH(QStringList, after);
    QFETCH(QStringList, renamed);
    RiffFolder riff(before);
    QStringList heard;
    // Subscribed before the removal so that no rename is missed; paths are cut to "old>new" file
    // names to match the data rows.
    riff.journal.subscribe([&](const PathMapping &mapping) {
        for (const auto &[from, to] : mapping.renames())
            heard << from.section(QLatin1Char('/'), -1) + QLatin1Char('>') + to.section(QLatin1Char('/'), -1);
    }, PathRepointer::Stage::Memory);

    const SlotFilesChange change = removeSlotFiles(riff.path, number, riff.disk);
    QVERIFY2(change.result.ok, qPrintable(change.result.error));
    QCOMPARE(riff.listing(), sorted(after));
    QStringList made;
    for (const auto &[from, to] : change.renamed)
        made << from.section(QLatin1Char('/'), -1) + QLatin1Char('>') + to.section(QLatin1Char('/'), -1);
    // List equality also checks the order of the renames, and an empty list proves that none were
    // made.
    QCOMPARE(made, renamed);
    // Every rename reaches the journal, so rows and held records follow.
    QCOMPARE(heard, renamed);
    // Only the numbers change: each file keeps its content.
    for (const QString &step : renamed)
        QCOMPARE(riff.contents(step.section(QLatin1Char('>'), 1)), step.section(QLatin1Char('>'), 0, 0).toUtf8());
}

void SlotFilesTest::removalThatCannotDeleteChangesNothing()
{
    // A folder carrying the slot's number is never emptied: the removal stops before any rename.
    RiffFolder riff({"1-Note.rtf", "2-Audio.aif", "3-Note.rtf"});
    // The folder 2-Stuff now shares number 2 with 2-Audio.aif, so the removal below meets both.
    riff.lib.writeFile(QStringLiteral("3-RIFFS - ALL/1-Riff/2-Stuff/kept.txt"), "kept");
    const SlotFilesChange change = removeSlotFiles(riff.path, 2, riff.disk);
    QVERIFY(!change.result.ok);
    QVERIFY(change.result.error.contains(QStringLiteral("2-Stuff")));
    QVERIFY(change.renamed.isEmpty());
    QVERIFY(FileItems::exists(riff.lib.path(QStringLiteral("3-RIFFS - ALL/1-Riff/2-Stuff/kept.txt"))));
    // After a completed removal this file would be called 2-Note.rtf.
    QVERIFY(riff.listing().contains(QStringLiteral("3-Note.rtf")));
}

void SlotFilesTest::removingALinkKeepsItsTarget()
{
    RiffFolder riff({"1-Note.rtf", "3-Audio.aif"});
    const QString outside = riff.lib.writeFile(QStringLiteral("outside/Drum-Loop.aif"), "loop");
    QFile alias(riff.file(QStringLiteral("2-Drum-Loop.aif.lnk")));
    QVERIFY(alias.open(QIODevice::WriteOnly));
    alias.write(aliasFileContents(*aliasRecordFor(outside, QString())));
    // Unlike the lambda in pageOrder(), this QFile lives until the test ends, so it is closed by
    // hand to flush the record and release the file before the removal.
    alias.close();
    const SlotFilesChange change = removeSlotFiles(riff.path, 2, riff.disk);
    QVERIFY(change.result.ok);
    QCOMPARE(riff.listing(), (QStringList{"1-Note.rtf", "2-Audio.aif"}));
    // The deleted list holds the link's own full path, not its target's.
    QCOMPARE(change.deleted, QStringList{riff.file(QStringLiteral("2-Drum-Loop.aif.lnk"))});
    QVERIFY(FileItems::exists(outside));
}

void SlotFilesTest::exchange_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("transcription up")
        << QStringList{"1-Note.rtf", "2-Audio.aif", "3-Transcription.tab"} << "3-Transcription.tab" << "2-Audio.aif"
        << QStringList{"1-Note.rtf", "2-Transcription.tab", "3-Audio.aif"};
    // Each file wants the name the other holds, so a direct rename would collide. The listing is
    // the same before and after, so only the content checks in exchange() show that the swap
    // happened.
    QTest::newRow("two notes of one name")
        << QStringList{"1-Note.rtf", "2-Note.rtf"} << "1-Note.rtf" << "2-Note.rtf"
        << QStringList{"1-Note.rtf", "2-Note.rtf"};
    // 3-Drum-Loop.aif.lnk splits into 3 and Drum-Loop.aif.lnk; the later dash belongs to the name.
    QTest::newRow("only the first dash separates")
        << QStringList{"2-Audio.aif", "3-Drum-Loop.aif.lnk"} << "3-Drum-Loop.aif.lnk" << "2-Audio.aif"
        << QStringList{"2-Drum-Loop.aif.lnk", "3-Audio.aif"};
    QTest::newRow("ten and nine")
        << QStringList{"9-Audio.aif", "10-Note.rtf"} << "10-Note.rtf" << "9-Audio.aif"
        << QStringList{"9-Note.rtf", "10-Audio.aif"};
    // The two files trade 5 and 3 as they are; the gaps at 2 and 4 are not closed.
    QTest::newRow("folder skipping a number")
        << QStringList{"1-Note.rtf", "3-Audio.aif", "5-Transcription.tab"} << "5-Transcription.tab" << "3-Audio.aif"
        << QStringList{"1-Note.rtf", "3-Transcription.tab", "5-Audio.aif"};
}

void SlotFilesTest::exchange()
{
    QFETCH(QStringList, before);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QStringList, after);
    RiffFolder riff(before);
    const SlotFilesChange change = exchangeSlotFileNumbers(riff.file(a), riff.file(b), riff.disk);
    QVERIFY2(change.result.ok, qPrintable(change.result.error));
    QCOMPARE(riff.listing(), sorted(after));
    // Each file went to the other's number with its own content.
    QCOMPARE(change.renamed.size(), 2);
    // The result reports one pair per file, first argument first, from its old path to its final
    // one; a temporary name used on the way does not appear.
    QCOMPARE(change.renamed.at(0).first, riff.file(a));
    QCOMPARE(riff.contents(change.renamed.at(0).second.section(QLatin1Char('/'), -1)), a.toUtf8());
    QCOMPARE(riff.contents(change.renamed.at(1).second.section(QLatin1Char('/'), -1)), b.toUtf8());
}

// 2-b.rtf has to become 1-b.rtf, which a third file already holds. By then 1-a.rtf has moved to
// number 2, so the undo must restore both files.
void SlotFilesTest::refusedExchangeIsUndone()
{
    // The last step meets a file of the name it wants: the two renames before it are undone.
    RiffFolder riff({"1-a.rtf", "2-b.rtf", "1-b.rtf"});
    const QStringList before = riff.listing();
    const SlotFilesChange change =
        exchangeSlotFileNumbers(riff.file(QStringLiteral("2-b.rtf")), riff.file(QStringLiteral("1-a.rtf")), riff.disk);
    QVERIFY(!change.result.ok);
    // Renames that were undone are not reported, so a caller has nothing to follow up.
    QVERIFY(change.renamed.isEmpty());
    QCOMPARE(riff.listing(), before);
    QCOMPARE(riff.contents(QStringLiteral("2-b.rtf")), QByteArray("2-b.rtf"));

    // A name without a number cannot take part.
    const SlotFilesChange unnumbered =
        exchangeSlotFileNumbers(riff.file(QStringLiteral("1-a.rtf")), riff.lib.writeFile(
                                    QStringLiteral("3-RIFFS - ALL/1-Riff/Loose.rtf")), riff.disk);
    // Loose.rtf exists on disk, so it is its name that gets refused, and the error must mention
    // it.
    QVERIFY(!unnumbered.result.ok);
    QVERIFY(unnumbered.result.error.contains(QStringLiteral("Loose.rtf")));
}

void SlotFilesTest::nextNumber()
{
    RiffFolder riff({"1-Note.rtf", "4-Audio.aif", "info.txt", "2024 Tour.rtf"});
    // The next number is one above the highest, 4 + 1, and does not fill the gap at 2 and 3. Were
    // "2024 Tour.rtf" counted as numbered, the result would be 2025.
    QCOMPARE(nextSlotFileNumber(riff.path), 5);
    // Numbers passed in count as taken along with those in the folder: 7 is above 4, so 8 follows.
    QCOMPARE(nextSlotFileNumber(riff.path, {7}), 8);
    QCOMPARE(slotFileNumber(riff.file(QStringLiteral("4-Audio.aif"))), std::optional<qint64>(4));
    QCOMPARE(slotFileNumber(riff.file(QStringLiteral("2024 Tour.rtf"))), std::nullopt);
}

// The Q_OBJECT class is defined in this .cpp, so its moc output is included below, after the full
// class definition it needs.
LUMICORD_TEST_MAIN_CORE(SlotFilesTest)
#include "tst_slot_files.moc"
