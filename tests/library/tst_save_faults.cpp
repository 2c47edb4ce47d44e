// Every save of a user's file is whole or not at all: whichever step of the write the system
// refuses, the old file keeps its bytes, no temporary file is left, and the reason is told.

#include "TestMain.h"

#include "library/AliasFiles.h"
#include "library/FolderItemHelpers.h"
#include "library/NamedStrings.h"
#include "library/RiffInfoFile.h"
#include "library/SongRiff.h"
#include "slots/NoteFile.h"
#include "transcription/model/TranscriptionFile.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

using namespace lumicord;
using FolderItemHelpers::SaveStep;

// Registers the enum as a metatype so that a test table can hold a SaveStep in a column and QFETCH
// can read it back.
Q_DECLARE_METATYPE(SaveStep)

namespace {

// Replaces whatever is at the path. The checks return from this helper alone: a refused write
// marks the running test as failed, but the test's own body goes on after the call.
void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A missing file gives the marker and not an empty array, so a lost file cannot pass for an empty
// one. writesOnlyIntoTheSameFolder relies on the marker to show that nothing is at a path.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Hidden entries have to be listed, because temporary save names begin with a dot and would
// otherwise go unnoticed. Sorting by name lets two listings be compared as lists.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A riff folder with an earlier version of every file a save rewrites.
struct Riff {
    QString folder;
    SongRiff riff;
    RiffSlotPtr transcription = std::make_shared<RiffSlot>();
    QString note, tab, info, prefs, aliasTarget;

    // Expects an existing root folder; the riff folder, two levels down, is made before any file
    // is put into it. The preferences file and the alias target lie under root, outside the riff
    // folder, so tests that look for stray files may need both listings.
    explicit Riff(const QString &root)
        : folder(QDir(root).filePath(QStringLiteral("3-RIFFS - ALL/1-Blues")))
    {
        QDir().mkpath(folder);
        riff.Name = QStringLiteral("Blues");
        riff.SongRiffFolder = folder;
        riff.Genre = QStringLiteral("Delta");
        note = QDir(folder).filePath(QStringLiteral("1-Note.rtf"));
        tab = QDir(folder).filePath(QStringLiteral("2-Transcription.tab"));
        info = QDir(folder).filePath(QStringLiteral("info.txt"));
        prefs = QDir(root).filePath(QStringLiteral("Lumicord Preferences"));
        aliasTarget = QDir(root).filePath(QStringLiteral("3-RIFFS - ALL"));
        put(note, "{\\rtf1 the earlier note}");
        put(tab, QByteArray(10551, 'x'));
        put(info, "Name\tBlues\n");
        put(prefs, "Key\tearlier\n");
        transcription->Type = QStringLiteral("Transcription");
        transcription->SlotFile = tab;
        // The transcription takes index 1, behind an empty slot, in step with the 2 that begins
        // its file's name.
        riff.Slot << std::make_shared<RiffSlot>() << transcription;
    }

    // Saves one kind of file as the program does; returns what the save said.
    FileResult save(const QString &kind)
    {
        // Number 1 makes this save rewrite 1-Note.rtf, the file the constructor filled with the
        // earlier note.
        if (kind == QLatin1String("note")) {
            QTextDocument document;
            document.setPlainText(QStringLiteral("a new note"));
            return writeNoteFile(folder, 1, document);
        }
        if (kind == QLatin1String("transcription")) {
            const TranscriptionWriteResult written = TranscriptionToXML(riff, *transcription);
            // Any outcome other than Written counts as a failure and carries the writer's own
            // text, so the callers can look for the system's reason in it.
            return written.outcome == TranscriptionWriteResult::Outcome::Written ? FileResult::success()
                                                                                : FileResult::failure(written.error);
        }
        // The folder's identity is read at the moment of saving, so here it matches what stands at
        // the path. A folder exchanged in between is the subject of writesOnlyIntoTheSameFolder.
        if (kind == QLatin1String("info"))
            return SaveSongRiffInfoFile(riff, FileItems::identityOf(riff.SongRiffFolder));
        if (kind == QLatin1String("preferences")) {
            NamedStrings store(prefs);
            store.Set(QStringLiteral("Key"), {QStringLiteral("new")});
            return store.Save();
        }
        // Reached for "alias" and also for any string not matched above, so a misspelt kind would
        // test the alias. The alias is a new entry in the riff folder with no earlier version; a
        // failed one shows only as an extra name in the listing.
        const AliasMade made = createAlias(aliasTarget, folder, QFileInfo(aliasTarget).path());
        return made.alias ? FileResult::success() : FileResult::failure(made.error);
    }
};

} // namespace

class SaveFaultsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each data row, also when a check made the test return early. That
    // matters because failedStepKeepsTheOldFile installs a lambda that refers to its local
    // variables, which are gone once it returns.
    void cleanup() { FolderItemHelpers::setSaveFaultInjector({}); }
    void failedStepKeepsTheOldFile_data();
    void failedStepKeepsTheOldFile();
    void plainTextNoteGoesOnlyOnceTheRtfIsSaved();
    void temporaryNamesStayWithinTheNameLimit_data();
    void temporaryNamesStayWithinTheNameLimit();
    void fullDiskKeepsEveryFile();
    void writesOnlyIntoTheSameFolder_data();
    void writesOnlyIntoTheSameFolder();
};

void SaveFaultsTest::failedStepKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<SaveStep>("step");
    QTest::addColumn<int>("error");

    // Five kinds of file, five steps and three errors are combined in full, which gives 75 rows. A
    // new kind needs its branch in Riff::save as well as its name in the loop.
    const QList<std::pair<const char *, SaveStep>> steps{{"create", SaveStep::Create},
                                                          {"write", SaveStep::Write},
                                                          {"sync", SaveStep::Sync},
                                                          {"close", SaveStep::Close},
                                                          {"rename", SaveStep::Rename}};
    const QList<std::pair<const char *, int>> errors{{"ENOSPC", ENOSPC}, {"EACCES", EACCES}, {"EIO", EIO}};
    for (const char *kind : {"note", "transcription", "info", "preferences", "alias"}) {
        for (const auto &[stepName, step] : steps) {
            for (const auto &[errorName, error] : errors)
                QTest::addRow("%s, %s fails with %s", kind, stepName, errorName) << QString::fromLatin1(kind) << step << error;
        }
    }
}

void SaveFaultsTest::failedStepKeepsTheOldFile()
{
    QFETCH(QString, kind);
    QFETCH(SaveStep, step);
    QFETCH(int, error);
    QTemporaryDir root;
    Riff riff(root.path());
    // All four earlier files are compared whichever kind is saved, so a save that damages a
    // neighbouring file is caught too.
    const QStringList files{riff.note, riff.tab, riff.info, riff.prefs};
    QList<QByteArray> before;
    for (const QString &file : files)
        before << contents(file);
    const QStringList folderBefore = entries(riff.folder);
    const QStringList rootBefore = entries(root.path());

    int calls = 0;
    // A returned errno value makes the step it was asked about fail with that error, and 0 lets
    // the step proceed. With Rename chosen, for example, create, write, sync and close really
    // happen first, so there is a finished temporary file to clear away.
    FolderItemHelpers::setSaveFaultInjector([&](SaveStep at, const QString &) {
        ++calls;
        return at == step ? error : 0;
    });
    const FileResult saved = riff.save(kind);

    // Without a single call the save would have gone round the injector, and the unchanged files
    // checked below would prove nothing about failing steps.
    QVERIFY(calls > 0);
    QVERIFY2(!saved, "a save whose step failed must not report success");
    QVERIFY2(saved.error.contains(QString::fromLocal8Bit(std::strerror(error))), qPrintable(saved.error));
    for (int i = 0; i < files.size(); ++i)
        QCOMPARE(contents(files[i]), before[i]);
    // Equal listings mean no temporary file and no half-made alias. The root is compared as well,
    // since the preferences file is saved there and not in the riff folder.
    QCOMPARE(entries(riff.folder), folderBefore);
    QCOMPARE(entries(root.path()), rootBefore);
}

void SaveFaultsTest::plainTextNoteGoesOnlyOnceTheRtfIsSaved()
{
    QTemporaryDir root;
    const QString text = root.filePath(QStringLiteral("1-Note.txt"));
    const QByteArray plain("a plain note, from an import long ago\n");
    put(text, plain);
    // Only the write is refused, after the create step was allowed. The text file is then the sole
    // copy of the note, so it has to survive with its bytes and no rtf may appear beside it.
    FolderItemHelpers::setSaveFaultInjector([](SaveStep at, const QString &) { return at == SaveStep::Write ? ENOSPC : 0; });
    QTextDocument document;
    document.setPlainText(QStringLiteral("a plain note"));
    QVERIFY(!writeNoteFile(root.path(), 1, document));
    QCOMPARE(entries(root.path()), QStringList{"1-Note.txt"});
    QCOMPARE(contents(text), plain);

    // The same call with nothing refused now puts 1-Note.rtf in place and takes 1-Note.txt away,
    // so the note is not left in two files.
    FolderItemHelpers::setSaveFaultInjector({});
    QVERIFY(writeNoteFile(root.path(), 1, document));
    QCOMPARE(entries(root.path()), QStringList{"1-Note.rtf"});
}

void SaveFaultsTest::temporaryNamesStayWithinTheNameLimit_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("short") << QByteArray("info.txt");
    // 255 bytes is the longest file name common Linux file systems take. The name is valid by
    // itself, but a leading dot or a random part added to it would exceed the limit, so the
    // temporary name has to shorten it.
    QTest::newRow("255 bytes") << QByteArray(255, 'a');
    // The limit counts bytes, not letters: 125 letters make 250 bytes, and a dot with the ten-byte
    // token would bring that to 261. The next row has 127 letters, or 254 bytes.
    QTest::newRow("250 bytes of two-byte letters") << QString(125, QChar(0x00E9)).toUtf8();
    QTest::newRow("cut inside a letter") << QString(127, QChar(0x00FC)).toUtf8();
}

void SaveFaultsTest::temporaryNamesStayWithinTheNameLimit()
{
    QFETCH(QByteArray, name);
    const QByteArray temporary = FolderItemHelpers::temporarySaveName(name, "k3j9a8x7q2");
    QVERIFY(temporary.size() <= 255);
    QVERIFY(temporary.startsWith('.'));
    // Whole letters only: the name decodes back without a replacement character.
    QCOMPARE(QString::fromUtf8(temporary).toUtf8(), temporary);

    // And a file of the longest name there is can be saved.
    QTemporaryDir root;
    // The first half checks the name alone; this half sends it through a real save, where the
    // system itself would refuse a temporary name that is too long.
    const QString file = root.filePath(QString::fromUtf8(name));
    QVERIFY(FolderItemHelpers::writeWholeFile(file, "new"));
    QCOMPARE(contents(file), QByteArray("new"));
    QCOMPARE(entries(root.path()), QStringList{QString::fromUtf8(name)});
}

void SaveFaultsTest::fullDiskKeepsEveryFile()
{
    // A real small disk: the system, not a stand-in, says that it is full.
    QTemporaryDir root;
    // The small disk is mounted over the temporary folder, so the paths made from root below lie
    // on it.
    const QByteArray mountPoint = QFile::encodeName(root.path());
    // Mounting needs privileges that an ordinary account lacks. The test is then skipped and not
    // failed.
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=2m") != 0)
        QSKIP(qPrintable(QStringLiteral("A small disk cannot be mounted here (%1); the fault table covers the same "
                                        "steps.")
                             .arg(QString::fromLocal8Bit(std::strerror(errno)))));
    // Declared after root, so it runs first: the disk is detached before QTemporaryDir removes its
    // folder. MNT_DETACH lets the unmount succeed even if something on the disk is still in use.
    const auto unmount = qScopeGuard([&] { ::umount2(mountPoint.constData(), MNT_DETACH); });
    // Made only after the mount; files written earlier would be hidden beneath the new disk.
    Riff riff(root.path());
    const QStringList files{riff.note, riff.tab, riff.info, riff.prefs};
    QList<QByteArray> before;
    for (const QString &file : files)
        before << contents(file);

    // Fill the disk as a take does, to the last byte.
    {
        QFile filler(root.filePath(QStringLiteral("3-RIFFS - ALL/1-Blues/3-Movie.mov")));
        // Unbuffered, so each write reaches the disk and a short count shows at once that it is
        // full. With buffering, write could report success for bytes that were not stored yet.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'm');
        // Whole blocks go in until one is not taken completely, then single bytes until not even
        // one fits. Stopping after the blocks could leave enough room for a small file such as
        // info.txt to be saved.
        while (filler.write(block) == block.size()) {
        }
        while (filler.write(block.left(1)) == 1) {
        }
    }
    // Listed after the filling, so that 3-Movie.mov is part of both listings.
    const QStringList folderBefore = entries(riff.folder);
    for (const QString kind : {"note", "transcription", "info", "preferences", "alias"}) {
        const FileResult saved = riff.save(kind);
        QVERIFY2(!saved, qPrintable(kind));
        QVERIFY2(saved.error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(saved.error));
    }
    for (int i = 0; i < files.size(); ++i)
        QCOMPARE(contents(files[i]), before[i]);
    QCOMPARE(entries(riff.folder), folderBefore);
}

void SaveFaultsTest::writesOnlyIntoTheSameFolder_data()
{
    QTest::addColumn<QString>("atPath"); // what is at the folder's path when the file is written
    QTest::addColumn<bool>("written");
    QTest::newRow("the folder itself") << "same" << true;
    QTest::newRow("the folder renamed and another made in its place") << "another" << false;
    // The link leads to the very folder that was meant, now under its other name, and the write is
    // refused all the same: what stands at the path must be the folder itself.
    QTest::newRow("a link to the folder in its place") << "link" << false;
    QTest::newRow("nothing") << "gone" << false;
}

// A file written for a folder as an item never lands in another folder at its path.
void SaveFaultsTest::writesOnlyIntoTheSameFolder()
{
    QFETCH(QString, atPath);
    QFETCH(bool, written);
    QTemporaryDir root;
    const QString folder = QDir(root.path()).filePath(QStringLiteral("2-Take"));
    const QString moved = QDir(root.path()).filePath(QStringLiteral("1-Take"));
    QVERIFY(QDir().mkdir(folder));
    // Taken while the folder is still at its path; the changes below come between this moment and
    // the write.
    const FileItems::EntryIdentity item = FileItems::identityOf(folder);
    // In the three other rows the folder moves to 1-Take. For "gone" that is all that happens, and
    // the old path stays empty.
    if (atPath != QLatin1String("same"))
        QVERIFY(QDir().rename(folder, moved));
    if (atPath == QLatin1String("another"))
        QVERIFY(QDir().mkdir(folder));
    if (atPath == QLatin1String("link"))
        QVERIFY(QFile::link(moved, folder));
    const QString file = QDir(folder).filePath(QStringLiteral("1-Note.rtf"));
    const FileResult result = FolderItemHelpers::writeWholeFileInFolder(item, file, "{\\rtf1 typed}");
    QCOMPARE(bool(result), written);
    QCOMPARE(contents(file), written ? QByteArray("{\\rtf1 typed}") : QByteArray("<unreadable>"));
    // The moved folder is the one the identity belongs to, yet it must stay empty too: a write is
    // refused, not redirected to wherever the folder went.
    if (!written)
        QCOMPARE(entries(moved), QStringList());
    if (atPath == QLatin1String("another"))
        QCOMPARE(entries(folder), QStringList());
}

LUMICORD_TEST_MAIN_GUI(SaveFaultsTest)
#include "tst_save_faults.moc"
