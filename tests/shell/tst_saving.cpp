// Saving a riff as a user meets it on the running program: a library folder that vanishes for a
// moment, saves that fail on a full disk or a read-only library, and text typed into a note whose
// save failed. Every case checks what the disk holds afterwards, byte for byte, and how many
// dialogs the user saw.

#include "FakeApp.h"

#include "../library/LibraryFixture.h"

#include "library/FolderItemHelpers.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListController.h"
#include "libraryops/LibraryOpsController.h"
#include "riffpage/RiffHeaderPainter.h"
#include "riffpage/RiffPageController.h"
#include "search/CalBlock.h"
#include "search/CalendarDialog.h"
#include "librarylist/ListOperations.h"
#include "shell/LibraryOperation.h"
#include "shell/LibraryStorageController.h"
#include "shell/Window1.h"
#include "services/ChoiceLists.h"
#include "slots/UnsavedRiffs.h"
#include "shell/SlotControls.h"
#include "shell/TextField.h"
#include "slots/ExpandingFTC.h"
#include "slots/RichTextRtf.h"
#include "transcription/model/TranscriptionFile.h"

#include "TestMain.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextDocument>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

using namespace lumicord;
using test::FakeApp;

namespace {

// An RTF note as a word processor writes it: a rewrite by this program would change its bytes.
const QByteArray IntroNote = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Sans;}}{\\info{\\author Someone}}\n"
                             "\\f0\\fs24 Slow, with the thumb\\par\n}";

// Every file under `root` with its bytes.
QMap<QString, QByteArray> filesUnder(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // A pipe is never opened: it would wait for a writer.
        QFile in(path);
        const bool plain = QFileInfo(path).isFile() && !QFileInfo(path).isSymLink();
        files.insert(QDir(root).relativeFilePath(path),
                     !plain ? QByteArray("<not a file>") : in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("?"));
    }
    return files;
}

// The notes of a library: every file but the riffs' info files, with its bytes.
QMap<QString, QByteArray> notesUnder(const QString &root)
{
    QMap<QString, QByteArray> notes = filesUnder(root);
    for (const QString &file : notes.keys()) {
        if (file.endsWith(QLatin1String("/info.txt")))
            notes.remove(file);
    }
    return notes;
}

// The name of the entry of `folder` that is the item `id`; empty when none is.
QString nameOfItem(const QString &folder, const FileItems::EntryIdentity &id)
{
    for (const QString &name : FileItems::entryNames(folder)) {
        const FileItems::EntryIdentity entry = FileItems::identityOf(QDir(folder).filePath(name));
        if (entry.device == id.device && entry.inode == id.inode)
            return name;
    }
    return QString();
}

// The recovery files written, with their bytes.
QMap<QString, QByteArray> recoveryFiles()
{
    return filesUnder(recoveryFolder());
}

QByteArray bytesOf(const QString &path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
}

// Writes fail as the system fails them (ENOSPC: a full disk, EACCES: a read-only library) while
// it lives; each file the program tried to write is noted.
struct FailingWrites {
    explicit FailingWrites(int error, int times = -1)
    {
        FolderItemHelpers::setSaveFaultInjector([this, error, times](FolderItemHelpers::SaveStep step, const QString &file) {
            if (step != FolderItemHelpers::SaveStep::Create)
                return 0;
            tried << QFileInfo(file).fileName();
            if (times >= 0 && tried.size() > times)
                return 0;
            return error;
        });
    }
    ~FailingWrites() { FolderItemHelpers::setSaveFaultInjector(nullptr); }
    QStringList tried;
};

// The program as started on a library of two riffs: "Intro" with a note, "Verse" with a
// transcription.
struct Program {
    Program()
        : Program([](Program &p) { p.makeIntroAndVerse(); })
    {
    }
    // The program started on the library `make` makes.
    explicit Program(const std::function<void(Program &)> &make)
    {
        make(*this);
        Preferences::Prefs().Set(QStringLiteral("DocumentFolder"), QFileInfo(fix.lib.root()));
        a.app.start();
        quit = std::make_unique<QSignalSpy>(&w(), &Window1::quitRequested);
        before = filesUnder(fix.lib.root());
    }
    void makeIntroAndVerse()
    {
        intro = fix.riff(1, QStringLiteral("Intro"), 2, QStringLiteral("thumb"));
        verse = fix.riff(2, QStringLiteral("Verse"), 5);
        fix.lib.writeFile(QStringLiteral("3-RIFFS - ALL/1-Intro/1-Note.rtf"), IntroNote);
        RiffSlot tab;
        tab.TranscriptionLineCount = 5;
        tab.TranscriptionClef = 1;
        tab.TranscriptionKey = 3;
        tab.TranscriptionTimeSignatureUpper = 3;
        tab.TranscriptionTimeSignatureLower = 4;
        fix.lib.writeFile(QStringLiteral("3-RIFFS - ALL/2-Verse/1-Transcription.tab"), transcriptionXml(tab));
    }

    Window1 &w() { return *a.app.window(); }
    LibraryList &list() { return w().libraryList().list(); }
    LibraryRowModel &rows() { return list().LibraryListbox(); }
    int dialogs() const { return int(a.fakes.messageDialog.requests().size()); }
    QString lastDialog() const
    {
        const MessageDialogRequest &r = a.fakes.messageDialog.requests().last();
        return r.message + QLatin1Char('|') + r.explanation;
    }

    // The row of the riff under "RIFFS - ALL", that folder expanded; every row's riff looked for
    // as the list's painting does.
    int riffRow(const QString &name)
    {
        const QList<int> top = list().GetLibraryListRowContainingName(QStringLiteral("RIFFS - ALL"));
        if (top.isEmpty())
            return -1;
        if (!rows().Expanded(top.first()))
            rows().setExpanded(top.first(), true);
        for (int r = top.first() + 1; r < rows().ListCount() && rows().depth(r) > rows().depth(top.first()); ++r) {
            if (const RowNodePtr node = rows().CellTag(r))
                list().isMissing(*node);
            if (rows().Cell(r, 0) == name)
                return r;
        }
        return -1;
    }
    void click(const QString &name) { rows().setListIndex(riffRow(name)); }
    // Clicks the riff `name` and returns it as opened.
    SongRiffPtr open(const QString &name)
    {
        click(name);
        return w().state().SelectedSongRiff;
    }
    // The row of the riff `n`th (from 0) under "RIFFS - ALL", that folder expanded: two riffs may
    // share a name.
    int riffRowAt(int n)
    {
        const QList<int> top = list().GetLibraryListRowContainingName(QStringLiteral("RIFFS - ALL"));
        if (top.isEmpty())
            return -1;
        if (!rows().Expanded(top.first()))
            rows().setExpanded(top.first(), true);
        return top.first() + 1 + n;
    }
    void clickAt(int n) { rows().setListIndex(riffRowAt(n)); }
    void typeIntoNote(int index, const QString &text)
    {
        QTextCursor cursor(w().slotControls().SlotTextField(index)->document());
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(text);
    }
    QString noteText(int index) { return w().slotControls().SlotTextField(index)->toPlainText().trimmed(); }
    // The program ends as the Quit command ends it.
    bool quitNow()
    {
        a.app.FileQuit();
        return QTest::qWaitFor([&] { return quit->count() == 1; }, 5000);
    }

    test::FixtureLibrary fix;
    QString intro;
    QString verse;
    FakeApp a;
    std::unique_ptr<QSignalSpy> quit;
    QMap<QString, QByteArray> before;
};

} // namespace

class SavingTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Preferences::setPrefs(std::make_unique<NamedStrings>());
        QDir(recoveryFolder()).removeRecursively();
    }
    void vanishedLibraryIsNeverWritten_data();
    void vanishedLibraryIsNeverWritten();
    void failedHeaderSaveShowsWhatDiskHolds_data();
    void failedHeaderSaveShowsWhatDiskHolds();
    void headerChangeGoesOnlyIntoItsRiff_data();
    void headerChangeGoesOnlyIntoItsRiff();
    void quitOnFullDisk_data();
    void quitOnFullDisk();
    void readOnlyLibrarySwitchesWithoutWriting();
    void typedNoteSurvivesFailedSave_data();
    void typedNoteSurvivesFailedSave();
    void typedKeywordsSurviveFailedSave();
    void keptWorkFollowsItsRiff_data();
    void keptWorkFollowsItsRiff();
    void keptWorkNeverReachesAnotherFolder_data();
    void keptWorkNeverReachesAnotherFolder();
    void quitQuestion_data();
    void quitQuestion();
    void unreadableDetailsAreNeverWritten_data();
    void unreadableDetailsAreNeverWritten();
};

void SavingTest::vanishedLibraryIsNeverWritten_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("riffOpenBefore");
    for (const bool open : {false, true}) {
        const char *before = open ? ", another riff open before" : "";
        QTest::addRow("close%s", before) << "close" << open;
        QTest::addRow("quit%s", before) << "quit" << open;
        QTest::addRow("switch%s", before) << "switch" << open;
    }
}

void SavingTest::vanishedLibraryIsNeverWritten()
{
    QFETCH(QString, ending);
    QFETCH(bool, riffOpenBefore);
    Program p;
    if (riffOpenBefore) {
        p.click(QStringLiteral("Verse"));
        QCOMPARE(p.w().state().SelectedSongRiff->Name, QStringLiteral("Verse"));
    }
    const int intro = p.riffRow(QStringLiteral("Intro"));
    QVERIFY(intro >= 0);

    // The library moves away for a moment, and the user clicks a riff meanwhile.
    const QString root = p.fix.lib.root();
    const QString away = root + QStringLiteral("-away");
    QVERIFY(QDir().rename(root, away));
    p.rows().setListIndex(intro);
    // No blank riff: the page says why it cannot show the riff, and nothing of it is open.
    QVERIFY(!p.w().state().SelectedSongRiff);
    QCOMPARE(p.w().state().UnopenedRiffName, QStringLiteral("Intro"));
    QCOMPARE(p.w().state().UnopenedRiffReason, QStringLiteral("The riff's folder can no longer be found."));
    QVERIFY(QDir().rename(away, root));

    if (ending == QLatin1String("close")) {
        p.w().close();
        QVERIFY(QTest::qWaitFor([&] { return p.quit->count() == 1; }, 5000));
    } else if (ending == QLatin1String("quit")) {
        QVERIFY(p.quitNow());
    } else {
        p.click(QStringLiteral("Verse"));
        QCOMPARE(p.w().state().SelectedSongRiff->Name, QStringLiteral("Verse"));
        QVERIFY(p.w().state().UnopenedRiffReason.isEmpty());
        // The riff opens in full once its folder is back.
        p.click(QStringLiteral("Intro"));
        QCOMPARE(p.w().state().SelectedSongRiff->Keywords, QStringLiteral("thumb"));
        QCOMPARE(p.w().state().SelectedSongRiff->FlagColor, 2);
        QVERIFY(p.quitNow());
    }
    QCOMPARE(filesUnder(root), p.before);
    QCOMPARE(p.dialogs(), 0);
}

// What the open riff's record and the row of "Intro" show of the header value `change` changes.
QString shownHeaderValue(Program &p, const SongRiff &riff, const QString &change, int field)
{
    const int row = p.riffRow(QStringLiteral("Intro"));
    QString value;
    if (change == QLatin1String("date"))
        value = riff.CreationDate ? riff.CreationDate->toString(Qt::ISODate) : QString();
    else if (change == QLatin1String("flag"))
        value = QString::number(riff.FlagColor);
    else
        value = riff.Genre;
    return value + QLatin1Char('/') + p.rows().CellTag(row)->field(field);
}

// Changes the header of "Intro", the open riff, as the user does: its date to the 30th, its flag
// or its genre to `after`.
void changeHeaderOfIntro(Program &p, const QString &change, const QString &after)
{
    if (change == QLatin1String("date")) {
        p.a.fakes.modalWindows.play([](QDialog &dialog) {
            auto &d = static_cast<CalendarDialog &>(dialog);
            d.CalBlock1->MouseDown(20, 130); // the 30th
            d.OKButton->click();
        });
        p.w().riffPage().ChangeRiffDate();
    } else if (change == QLatin1String("flag")) {
        p.rows().setListIndex(p.riffRow(QStringLiteral("Intro")));
        p.w().libraryOps().SetFlagColorOfSelectedItem(after.toInt());
    } else {
        const QStringList choices = GetCharacteristicStringForRowAndColumn(1, 1).split(QLatin1Char(','));
        p.a.fakes.popupMenu.pick(int(choices.indexOf(after)));
        p.w().riffPage().HandleHeaderPopupClick(1, 1);
    }
}

// The value the info file in `folder` holds for the row field `field`.
QString storedHeaderValue(const QString &folder, const QString &root, int field)
{
    SongRiff reread;
    reread.SongRiffFolder = folder;
    if (!OpenInfoFileToSongRiff(reread))
        return QStringLiteral("<unread>");
    return reread.GetPropertiesAsRowString(root).split(QLatin1Char(';')).at(field);
}

void SavingTest::failedHeaderSaveShowsWhatDiskHolds_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("date") << "date" << int(RowField::CreationDate) << "2023-04-05" << "2023-04-30";
    QTest::newRow("flag") << "flag" << int(RowField::FlagColor) << "2" << "7";
    QTest::newRow("genre") << "genre" << int(RowField::Genre) << "Unspecified" << "Blues";
}

void SavingTest::failedHeaderSaveShowsWhatDiskHolds()
{
    QFETCH(QString, change);
    QFETCH(int, field);
    QFETCH(QString, before);
    QFETCH(QString, after);
    Program p;
    const SongRiffPtr riff = p.open(QStringLiteral("Intro"));
    QVERIFY(riff);
    const QString info = QDir(p.intro).filePath(QStringLiteral("info.txt"));
    const QByteArray infoBefore = bytesOf(info);
    const auto shown = [&] { return shownHeaderValue(p, *riff, change, field); };
    const auto make = [&] { changeHeaderOfIntro(p, change, after); };

    {
        FailingWrites full(ENOSPC);
        make();
        QCOMPARE(full.tried, QStringList{QStringLiteral("info.txt")});
    }
    // One message naming the riff and the system's reason; the header and the row keep the old
    // value, as the disk does.
    QCOMPARE(p.dialogs(), 1);
    QVERIFY2(p.lastDialog().contains(QStringLiteral("No space left on device")), qPrintable(p.lastDialog()));
    QVERIFY2(p.lastDialog().contains(QStringLiteral("Intro")), qPrintable(p.lastDialog()));
    QCOMPARE(shown(), before + QLatin1Char('/') + before);
    QCOMPARE(bytesOf(info), infoBefore);
    if (change == QLatin1String("date"))
        QCOMPARE(GetDisplayDateStringFromDate(riff->CreationDate), QStringLiteral("April 5, 2023"));

    // With room again the same change reaches the disk, the header and the row.
    make();
    QCOMPARE(p.dialogs(), 1);
    QCOMPARE(shown(), after + QLatin1Char('/') + after);
    QCOMPARE(storedHeaderValue(p.intro, p.fix.lib.root(), field).left(after.size()), after);
}

void SavingTest::headerChangeGoesOnlyIntoItsRiff_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("meanwhile"); // what happened to the open riff's folder
    QTest::addColumn<QString>("introAfter"); // the riff's folder then; empty: not at hand
    struct Change {
        const char *name;
        int field;
        const char *before;
        const char *after;
    };
    const Change changes[] = {{"date", int(RowField::CreationDate), "2023-04-05", "2023-04-30"},
                              {"flag", int(RowField::FlagColor), "2", "7"},
                              {"genre", int(RowField::Genre), "Unspecified", "Blues"}};
    for (const Change &c : changes) {
        const auto row = [&](const char *meanwhile, const char *introAfter) {
            QTest::addRow("%s, %s", c.name, meanwhile)
                << c.name << c.field << c.before << c.after << meanwhile << introAfter;
        };
        row("nothing", "1-Intro");
        row("renumbered by a drag", "2-Intro");
        row("another library at its path", "");
        row("renumbered outside, another riff at its path", "");
    }
}

// A header change goes into the open riff's own folder, wherever the program's renumbering put it,
// and never into another folder that took its path: that fails, told once, and the header and
// the row keep what the riff's info file holds.
void SavingTest::headerChangeGoesOnlyIntoItsRiff()
{
    QFETCH(QString, change);
    QFETCH(int, field);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, meanwhile);
    QFETCH(QString, introAfter);
    Program p;
    const SongRiffPtr riff = p.open(QStringLiteral("Intro"));
    QVERIFY(riff);
    const QString root = p.fix.lib.root();
    const QString all = QDir(root).filePath(QStringLiteral("3-RIFFS - ALL"));
    const FileItems::EntryIdentity intro = FileItems::identityOf(p.intro);
    const QString away = root + QStringLiteral("-away");
    const QByteArray otherInfo = "Genre\tRock\nFlagColor\t3\n";

    if (meanwhile == QLatin1String("renumbered by a drag")) {
        p.w().libraryList().LibraryListbox_DragReorderRows(p.riffRowAt(0), p.riffRowAt(1));
        p.w().libraryStorage().libraryWriter().waitUntilIdle();
        QCOMPARE(p.w().state().SelectedSongRiff, riff);
    } else if (meanwhile == QLatin1String("another library at its path")) {
        // The library moved away, another made at its path with the same folders.
        QVERIFY(QDir().rename(root, away));
        QDirIterator folders(away, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (folders.hasNext())
            QVERIFY(QDir(root).mkpath(QDir(away).relativeFilePath(folders.next())));
        p.fix.lib.writeFile(QStringLiteral("3-RIFFS - ALL/1-Intro/info.txt"), otherInfo);
    } else if (meanwhile == QLatin1String("renumbered outside, another riff at its path")) {
        QVERIFY(QDir(all).rename(QStringLiteral("1-Intro"), QStringLiteral("3-Intro")));
        QVERIFY(QDir(all).mkdir(QStringLiteral("1-Intro")));
        p.fix.lib.writeFile(QStringLiteral("3-RIFFS - ALL/1-Intro/info.txt"), otherInfo);
    }
    const QMap<QString, QByteArray> filesBefore = filesUnder(root);
    const QMap<QString, QByteArray> awayBefore = filesUnder(away);
    const int dialogsBefore = p.dialogs();

    changeHeaderOfIntro(p, change, after);

    if (introAfter.isEmpty()) {
        // Nothing written anywhere: not into the folder at the riff's path, nor into the riff
        // moved away with its library; one message says why.
        QCOMPARE(filesUnder(root), filesBefore);
        QCOMPARE(filesUnder(away), awayBefore);
        QCOMPARE(p.dialogs(), dialogsBefore + 1);
        QVERIFY2(p.lastDialog().contains(riffFolderMissingText()), qPrintable(p.lastDialog()));
        QCOMPARE(shownHeaderValue(p, *riff, change, field), before + QLatin1Char('/') + before);
    } else {
        // Saved in the riff's folder, wherever the program put it; nothing else written.
        QCOMPARE(nameOfItem(all, intro), introAfter);
        const QString folder = QDir(all).filePath(introAfter);
        QCOMPARE(riff->SongRiffFolder, folder);
        QCOMPARE(p.dialogs(), dialogsBefore);
        QCOMPARE(shownHeaderValue(p, *riff, change, field), after + QLatin1Char('/') + after);
        QCOMPARE(storedHeaderValue(folder, root, field).left(after.size()), after);
        QMap<QString, QByteArray> filesAfter = filesUnder(root);
        const QString info = QStringLiteral("3-RIFFS - ALL/%1/info.txt").arg(introAfter);
        QVERIFY(filesAfter.take(info) != filesBefore.value(info));
        QMap<QString, QByteArray> others = filesBefore;
        others.remove(info);
        QCOMPARE(filesAfter, others);
    }
    QDir(away).removeRecursively();
}

void SavingTest::quitOnFullDisk_data()
{
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("dialogs");
    QTest::newRow("unchanged riff") << false << "" << 0;
    QTest::newRow("typed note, discard") << true << "Discard" << 1;
    QTest::newRow("typed note, save again") << true << "Save again" << 1;
}

void SavingTest::quitOnFullDisk()
{
    QFETCH(bool, typed);
    QFETCH(QString, answer);
    QFETCH(int, dialogs);
    Program p;
    p.click(QStringLiteral("Intro"));
    if (typed)
        p.typeIntoNote(0, QStringLiteral(" and the fingers"));
    if (answer == QLatin1String("Discard"))
        p.a.fakes.messageDialog.press(MessageButton::Alternate);
    else if (!answer.isEmpty())
        p.a.fakes.messageDialog.press(MessageButton::Action);
    {
        // "Save again" finds room the second time.
        FailingWrites full(ENOSPC, answer == QLatin1String("Save again") ? 1 : -1);
        QVERIFY(p.quitNow());
        QCOMPARE(full.tried.size(), typed ? (answer == QLatin1String("Save again") ? 2 : 1) : 0);
    }
    QCOMPARE(p.dialogs(), dialogs);
    if (typed) {
        const MessageDialogRequest &question = p.a.fakes.messageDialog.requests().first();
        QCOMPARE(question.actionCaption, QStringLiteral("Save again"));
        QCOMPARE(question.alternateCaption, QStringLiteral("Discard"));
        QVERIFY(question.explanation.contains(QStringLiteral("1-Note.rtf")));
        QVERIFY(question.explanation.contains(QStringLiteral("No space left on device")));
    }
    const QByteArray note = bytesOf(QDir(p.intro).filePath(QStringLiteral("1-Note.rtf")));
    if (answer == QLatin1String("Save again"))
        QCOMPARE(readRtf(note).document->toPlainText().trimmed(), QStringLiteral("Slow, with the thumb and the fingers"));
    else
        QCOMPARE(filesUnder(p.fix.lib.root()), p.before);
}

void SavingTest::readOnlyLibrarySwitchesWithoutWriting()
{
    Program p;
    // An older plain-text note: it becomes RTF where that can be written, and stays as it is,
    // without a word, where it cannot.
    const QString plain = p.fix.lib.writeFile(QStringLiteral("3-RIFFS - ALL/2-Verse/2-Note.txt"), "Palm muted");
    p.before = filesUnder(p.fix.lib.root());
    FailingWrites readOnly(EACCES);
    for (const QString &name : {QStringLiteral("Intro"), QStringLiteral("Verse"), QStringLiteral("Intro"),
                                QStringLiteral("Verse")}) {
        p.click(name);
        QCOMPARE(p.w().state().SelectedSongRiff->Name, name);
    }
    QCOMPARE(p.noteText(1), QStringLiteral("Palm muted"));
    QVERIFY(p.quitNow());
    // Nothing but the plain-text note's RTF was tried; nothing was said.
    readOnly.tried.removeAll(QStringLiteral("2-Note.rtf"));
    QCOMPARE(readOnly.tried, QStringList());
    QCOMPARE(p.dialogs(), 0);
    QCOMPARE(filesUnder(p.fix.lib.root()), p.before);
}

void SavingTest::typedNoteSurvivesFailedSave_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("come back with room") << "room";
    QTest::newRow("come back to a full disk") << "full";
    QTest::newRow("quit, save again") << "quit save";
    QTest::newRow("quit, discard") << "quit discard";
}

void SavingTest::typedNoteSurvivesFailedSave()
{
    QFETCH(QString, then);
    Program p;
    const QString note = QDir(p.intro).filePath(QStringLiteral("1-Note.rtf"));
    const QString typed = QStringLiteral("Slow, with the thumb, then faster");
    p.click(QStringLiteral("Intro"));
    p.typeIntoNote(0, QStringLiteral(", then faster"));
    {
        FailingWrites full(ENOSPC);
        p.click(QStringLiteral("Verse"));
        QCOMPARE(full.tried, QStringList{QStringLiteral("1-Note.rtf")});
    }
    // Told once, naming the riff, the file and the reason; the file keeps its bytes.
    QCOMPARE(p.dialogs(), 1);
    QVERIFY2(p.lastDialog().contains(QStringLiteral("\"Intro\"")), qPrintable(p.lastDialog()));
    QVERIFY2(p.lastDialog().contains(QStringLiteral("1-Note.rtf")), qPrintable(p.lastDialog()));
    QVERIFY2(p.lastDialog().contains(QStringLiteral("No space left on device")), qPrintable(p.lastDialog()));
    QCOMPARE(bytesOf(note), IntroNote);

    if (then == QLatin1String("room")) {
        // Coming back shows the typed text and saves it.
        p.click(QStringLiteral("Intro"));
        QCOMPARE(p.noteText(0), typed);
        QCOMPARE(readRtf(bytesOf(note)).document->toPlainText().trimmed(), typed);
        QCOMPARE(p.dialogs(), 1);
        p.click(QStringLiteral("Verse"));
        QVERIFY(p.quitNow());
        QCOMPARE(p.dialogs(), 1);
    } else if (then == QLatin1String("full")) {
        {
            FailingWrites full(ENOSPC);
            p.click(QStringLiteral("Intro"));
            QCOMPARE(p.noteText(0), typed);
            QCOMPARE(p.dialogs(), 2); // the save tried again on coming back, told once
        }
        // Still on the page, it is saved when the riff is left with room again.
        p.click(QStringLiteral("Verse"));
        QCOMPARE(readRtf(bytesOf(note)).document->toPlainText().trimmed(), typed);
        QVERIFY(p.quitNow());
        QCOMPARE(p.dialogs(), 2);
    } else {
        const bool saveAgain = then == QLatin1String("quit save");
        p.a.fakes.messageDialog.press(saveAgain ? MessageButton::Action : MessageButton::Alternate);
        {
            FailingWrites full(ENOSPC, saveAgain ? 1 : -1);
            QVERIFY(p.quitNow());
        }
        QCOMPARE(p.dialogs(), 2);
        QCOMPARE(p.a.fakes.messageDialog.requests().last().actionCaption, QStringLiteral("Save again"));
        if (saveAgain)
            QCOMPARE(readRtf(bytesOf(note)).document->toPlainText().trimmed(), typed);
        else
            QCOMPARE(bytesOf(note), IntroNote);
    }
}

void SavingTest::typedKeywordsSurviveFailedSave()
{
    Program p;
    const QString info = QDir(p.intro).filePath(QStringLiteral("info.txt"));
    const QByteArray infoBefore = bytesOf(info);
    p.click(QStringLiteral("Intro"));
    {
        FailingWrites full(ENOSPC);
        // Typed key by key: the failure is told once.
        for (const QString &text : {QStringLiteral("thumb,"), QStringLiteral("thumb, slide")}) {
            p.w().controls().KeywordField->setText(text);
            p.w().riffPage().KeywordField_TextChange();
        }
        QCOMPARE(p.dialogs(), 1);
        p.click(QStringLiteral("Verse"));
        QCOMPARE(p.dialogs(), 2); // leaving the riff tried again, and says so
        QCOMPARE(bytesOf(info), infoBefore);
    }
    // Coming back shows the typed keywords and saves them; nothing else of the file changes.
    p.click(QStringLiteral("Intro"));
    QCOMPARE(p.w().controls().KeywordField->text(), QStringLiteral("thumb, slide"));
    SongRiff reread;
    reread.SongRiffFolder = p.intro;
    QVERIFY(OpenInfoFileToSongRiff(reread));
    QCOMPARE(reread.Keywords, QStringLiteral("thumb, slide"));
    QCOMPARE(reread.FlagColor, 2);
    QVERIFY(p.quitNow());
    QCOMPARE(p.dialogs(), 2);
}

const QByteArray LeadNote = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Sans;}}\n\\f0\\fs24 Lead line\\par\n}";

// A library where two riffs share a name, as takes do: "1-Lead" with an RTF note, "2-Take"
// with an RTF note (the riff typed into) and "3-Take" with a plain-text note.
void makeTakes(Program &p)
{
    p.fix.riff(1, QStringLiteral("Lead"));
    p.fix.lib.writeFile(QStringLiteral("3-RIFFS - ALL/1-Lead/1-Note.rtf"), LeadNote);
    p.intro = p.fix.riff(2, QStringLiteral("Take"));
    p.fix.lib.writeFile(QStringLiteral("3-RIFFS - ALL/2-Take/1-Note.rtf"), IntroNote);
    p.verse = p.fix.riff(3, QStringLiteral("Take"));
    p.fix.lib.writeFile(QStringLiteral("3-RIFFS - ALL/3-Take/1-Note.txt"), "The other take");
}

const QString TypedIntoTake = QStringLiteral("Slow, with the thumb, then faster");

// Opens "2-Take", types into its note and leaves it for "1-Lead" while the disk is full: the text
// is kept.
void typeIntoTakeOnFullDisk(Program &p)
{
    p.clickAt(1);
    QCOMPARE(p.w().state().SelectedSongRiff->SongRiffFolder, p.intro);
    p.typeIntoNote(0, QStringLiteral(", then faster"));
    FailingWrites full(ENOSPC);
    p.clickAt(0);
    QCOMPARE(p.dialogs(), 1);
    QVERIFY2(p.lastDialog().contains(QStringLiteral("It is kept")), qPrintable(p.lastDialog()));
}

void SavingTest::keptWorkFollowsItsRiff_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("comeBack");
    QTest::addColumn<QString>("typedRiffAfter"); // the folder of the riff typed into
    QTest::addColumn<QString>("otherTakeAfter");
    QTest::addColumn<QString>("leadAfter");      // empty: deleted
    for (const bool back : {true, false}) {
        const char *then = back ? "come back" : "quit";
        QTest::addRow("delete riff 1, %s", then) << "delete" << back << "1-Take" << "2-Take" << "";
        QTest::addRow("drag riff 1 below riff 3, %s", then) << "drag" << back << "1-Take" << "2-Take" << "3-Lead";
        QTest::addRow("rename the riff, %s", then) << "rename" << back << "2-Solo" << "3-Take" << "1-Lead";
    }
}

// Kept text belongs to the riff it was typed into, whatever number or name that riff takes
// later: it is shown there and saved there, and the other riff of the same name keeps its note.
void SavingTest::keptWorkFollowsItsRiff()
{
    QFETCH(QString, change);
    QFETCH(bool, comeBack);
    QFETCH(QString, typedRiffAfter);
    QFETCH(QString, otherTakeAfter);
    QFETCH(QString, leadAfter);
    Program p(makeTakes);
    const QString all = QDir(p.fix.lib.root()).filePath(QStringLiteral("3-RIFFS - ALL"));
    const FileItems::EntryIdentity typed = FileItems::identityOf(p.intro);
    const FileItems::EntryIdentity other = FileItems::identityOf(p.verse);
    typeIntoTakeOnFullDisk(p);

    if (change == QLatin1String("delete")) {
        p.clickAt(0);
        p.a.fakes.messageDialog.press(MessageButton::Action);
        p.w().libraryOps().DeleteSongRiffInSelectedRow();
    } else if (change == QLatin1String("drag")) {
        p.w().libraryList().LibraryListbox_DragReorderRows(p.riffRowAt(0), p.riffRowAt(2));
    } else {
        LibraryOperation op(p.w());
        QVERIFY(renameRowItem(p.list(), op.disk, p.riffRowAt(1), QStringLiteral("Solo")));
    }
    p.w().libraryStorage().libraryWriter().waitUntilIdle();
    QCOMPARE(nameOfItem(all, typed), typedRiffAfter);
    QCOMPARE(nameOfItem(all, other), otherTakeAfter);
    // Nothing said but the kept message (and the delete's question).
    const int dialogs = change == QLatin1String("delete") ? 2 : 1;
    QCOMPARE(p.dialogs(), dialogs);

    const QString typedFolder = QDir(all).filePath(typedRiffAfter);
    if (comeBack) {
        p.clickAt(change == QLatin1String("rename") ? 1 : 0);
        QCOMPARE(p.w().state().SelectedSongRiff->SongRiffFolder, typedFolder);
        QCOMPARE(p.noteText(0), TypedIntoTake);
    }
    QVERIFY(p.quitNow());
    QCOMPARE(p.dialogs(), dialogs);

    // Every note as it was, in its riff's folder wherever that went; the riff typed into holds the
    // typed text, and nothing was written anywhere else.
    QMap<QString, QByteArray> expected;
    expected.insert(QStringLiteral("3-RIFFS - ALL/%1/1-Note.txt").arg(otherTakeAfter), "The other take");
    if (!leadAfter.isEmpty())
        expected.insert(QStringLiteral("3-RIFFS - ALL/%1/1-Note.rtf").arg(leadAfter), LeadNote);
    const QString typedNote = QStringLiteral("3-RIFFS - ALL/%1/1-Note.rtf").arg(typedRiffAfter);
    QMap<QString, QByteArray> notes = notesUnder(p.fix.lib.root());
    QCOMPARE(readRtf(notes.take(typedNote)).document->toPlainText().trimmed(), TypedIntoTake);
    QCOMPARE(notes, expected);
    QVERIFY(recoveryFiles().isEmpty());
}

void SavingTest::keptWorkNeverReachesAnotherFolder_data()
{
    QTest::addColumn<QString>("inPlace"); // what takes the library's place
    QTest::addColumn<bool>("kept");       // the text was kept (else still on the open riff's page)
    for (const bool kept : {true, false}) {
        const char *how = kept ? "kept" : "on the page";
        QTest::addRow("a copy of the library, %s", how) << "copy" << kept;
        QTest::addRow("a second library at the same path, %s", how) << "second library" << kept;
        QTest::addRow("an empty folder, %s", how) << "empty folder" << kept;
    }
}

// The library is moved away and something else is put at its path: the text typed is written
// into none of it, nor into the library moved away, but into a recovery file the message names.
void SavingTest::keptWorkNeverReachesAnotherFolder()
{
    QFETCH(QString, inPlace);
    QFETCH(bool, kept);
    Program p(makeTakes);
    if (kept) {
        typeIntoTakeOnFullDisk(p);
    } else {
        p.clickAt(1);
        p.typeIntoNote(0, QStringLiteral(", then faster"));
    }
    const int dialogsBefore = p.dialogs();
    const QString root = p.fix.lib.root();
    const QString away = root + QStringLiteral("-away");
    QVERIFY(QDir().rename(root, away));
    if (inPlace == QLatin1String("copy")) {
        QVERIFY(FileItems::copyNoOverwrite(away, root));
    } else {
        QVERIFY(QDir().mkdir(root));
        if (inPlace == QLatin1String("second library")) {
            for (const char *folder : {"3-RIFFS - ALL/1-Lead", "3-RIFFS - ALL/2-Take", "3-RIFFS - ALL/3-Take"})
                QVERIFY(QDir(root).mkpath(QString::fromLatin1(folder)));
            QFile note(QDir(root).filePath(QStringLiteral("3-RIFFS - ALL/2-Take/1-Note.txt")));
            QVERIFY(note.open(QIODevice::WriteOnly) && note.write("A note of the second library") > 0);
        }
    }
    const QMap<QString, QByteArray> inPlaceBefore = filesUnder(root);
    const QMap<QString, QByteArray> awayBefore = filesUnder(away);

    QVERIFY(p.quitNow());
    QCOMPARE(filesUnder(root), inPlaceBefore);
    // The library moved away is the riff's, but no longer the library: it is not written either.
    QCOMPARE(filesUnder(away), awayBefore);
    const QMap<QString, QByteArray> recovered = recoveryFiles();
    QCOMPARE(recovered.size(), 1);
    const QString file = recovered.firstKey();
    QVERIFY2(file.startsWith(QLatin1String("2-Take ")) && file.endsWith(QLatin1String(" 1-Note.rtf")), qPrintable(file));
    QCOMPARE(readRtf(recovered.first()).document->toPlainText().trimmed(), TypedIntoTake);
    // One message, naming the file and why.
    QCOMPARE(p.dialogs(), dialogsBefore + 1);
    QVERIFY2(p.lastDialog().contains(QDir(recoveryFolder()).filePath(file)), qPrintable(p.lastDialog()));
    QVERIFY2(p.lastDialog().contains(riffFolderMissingText()), qPrintable(p.lastDialog()));
    QDir(away).removeRecursively();
}

void SavingTest::quitQuestion_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("cancel") << "Cancel";
    QTest::newRow("discard") << "Discard";
    QTest::newRow("save again with room") << "Save again";
    QTest::newRow("save again, still no room") << "Save again, full";
    QTest::newRow("save again, no room for a recovery file either") << "Save again, recovery refused";
    QTest::newRow("the session ends") << "session ends";
    QTest::newRow("the session manager asks to save") << "session saves";
}

// The quit question over a note that cannot be saved: Cancel goes back with the text on the
// page, Discard lets it go, Save again saves it or puts it in a recovery file; when the session
// ends nobody is asked and the text goes to a recovery file.
void SavingTest::quitQuestion()
{
    QFETCH(QString, answer);
    Program p;
    const QString note = QDir(p.intro).filePath(QStringLiteral("1-Note.rtf"));
    const QString typed = QStringLiteral("Slow, with the thumb and the fingers");
    p.click(QStringLiteral("Intro"));
    p.typeIntoNote(0, QStringLiteral(" and the fingers"));
    if (answer == QLatin1String("Save again, recovery refused")) {
        // A file where the recovery folder would be: nothing can be written there.
        QVERIFY(QDir().mkpath(QFileInfo(recoveryFolder()).path()));
        QFile blocker(recoveryFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    const auto pressed = [&](MessageButton button) { p.a.fakes.messageDialog.press(button); };
    if (answer == QLatin1String("Cancel"))
        pressed(MessageButton::Cancel);
    else if (answer == QLatin1String("Discard"))
        pressed(MessageButton::Alternate);
    else if (answer.startsWith(QLatin1String("Save again")))
        pressed(MessageButton::Action);
    if (answer == QLatin1String("Save again, recovery refused"))
        pressed(MessageButton::Cancel);
    if (answer == QLatin1String("session ends"))
        p.w().state().SessionEnding = true;

    bool quit = false;
    {
        FailingWrites full(ENOSPC, answer == QLatin1String("Save again") ? 1 : -1);
        if (answer == QLatin1String("session saves"))
            p.a.app.SaveForSessionEnd();
        else
            quit = p.quitNow();
    }
    const bool goesOn = answer == QLatin1String("Cancel") || answer == QLatin1String("Save again, recovery refused")
        || answer == QLatin1String("session saves");
    QCOMPARE(quit, !goesOn);
    QCOMPARE(p.a.fakes.messageDialog.pendingAnswers(), 0);

    const QMap<QString, QByteArray> recovered = answer == QLatin1String("Save again, recovery refused")
        ? QMap<QString, QByteArray>()
        : recoveryFiles();
    const bool recovers = answer == QLatin1String("Save again, full") || answer.startsWith(QLatin1String("session"));
    QCOMPARE(recovered.size(), recovers ? 1 : 0);
    if (recovers) {
        const QString file = recovered.firstKey();
        QVERIFY2(file.startsWith(QLatin1String("1-Intro ")) && file.endsWith(QLatin1String(" 1-Note.rtf")), qPrintable(file));
        QCOMPARE(readRtf(recovered.first()).document->toPlainText().trimmed(), typed);
    }
    if (answer == QLatin1String("Save again"))
        QCOMPARE(readRtf(bytesOf(note)).document->toPlainText().trimmed(), typed);
    else
        QCOMPARE(bytesOf(note), IntroNote);

    // The question offers all three answers, Cancel among them.
    const QList<MessageDialogRequest> &shown = p.a.fakes.messageDialog.requests();
    if (answer.startsWith(QLatin1String("session"))) {
        QCOMPARE(shown.size(), 0);
    } else {
        QCOMPARE(shown.first().actionCaption, QStringLiteral("Save again"));
        QCOMPARE(shown.first().alternateCaption, QStringLiteral("Discard"));
        QVERIFY(shown.first().cancelVisible);
        QVERIFY(shown.first().explanation.contains(QStringLiteral("No space left on device")));
    }
    if (answer == QLatin1String("Save again, full")) {
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown.last().explanation.contains(QDir(recoveryFolder()).filePath(recovered.firstKey())),
                 qPrintable(shown.last().explanation));
        QVERIFY2(shown.last().explanation.contains(QStringLiteral("No space left on device")),
                 qPrintable(shown.last().explanation));
    }
    if (answer == QLatin1String("Save again, recovery refused")) {
        // Asked again, saying why not even a recovery file could be written.
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown.last().explanation.contains(QStringLiteral("No recovery file")), qPrintable(shown.last().explanation));
        QVERIFY(QFile::remove(recoveryFolder()));
    }
    if (goesOn) {
        // The program goes on with the text on the page; with room, the next quit saves it.
        QVERIFY(p.w().isVisible() || answer == QLatin1String("session saves"));
        QCOMPARE(p.noteText(0), typed);
        QVERIFY(p.quitNow());
        QCOMPARE(readRtf(bytesOf(note)).document->toPlainText().trimmed(), typed);
    }
}

void SavingTest::unreadableDetailsAreNeverWritten_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");
    QTest::newRow("info.txt is a pipe") << "fifo" << "is not a file";
    QTest::newRow("info.txt is a folder") << "folder" << "is not a file";
    QTest::newRow("info.txt without permission") << "chmod" << "Permission denied";
}

void SavingTest::unreadableDetailsAreNeverWritten()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    if (damage == QLatin1String("chmod") && ::geteuid() == 0)
        QSKIP("Permissions do not keep the superuser from reading.");
    Program p;
    const QString info = QDir(p.intro).filePath(QStringLiteral("info.txt"));
    QVERIFY(QFile::remove(info));
    if (damage == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(info).constData(), 0600), 0);
    else if (damage == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(info));
    else
        QVERIFY(QFile(info).open(QIODevice::WriteOnly) && QFile::setPermissions(info, {}));
    const QMap<QString, QByteArray> damaged = filesUnder(p.fix.lib.root());

    p.click(QStringLiteral("Intro"));
    QVERIFY(!p.w().state().SelectedSongRiff);
    QCOMPARE(p.w().state().UnopenedRiffName, QStringLiteral("Intro"));
    QVERIFY2(p.w().state().UnopenedRiffReason.contains(reason), qPrintable(p.w().state().UnopenedRiffReason));
    QCOMPARE(p.dialogs(), 0);
    // Its row is let go, so that a click tries again; nothing of it is there to be flagged.
    QCOMPARE(p.rows().ListIndex(), -1);
    p.w().libraryOps().SetFlagColorOfSelectedItem(6);
    p.click(QStringLiteral("Intro"));
    QVERIFY(!p.w().state().SelectedSongRiff);
    p.click(QStringLiteral("Verse"));
    QVERIFY(p.quitNow());
    QCOMPARE(p.dialogs(), 0);
    QCOMPARE(filesUnder(p.fix.lib.root()), damaged);
    QCOMPARE(QFileInfo(info).isFile(), damage == QLatin1String("chmod"));
}

LUMICORD_TEST_MAIN_WIDGETS(SavingTest)
#include "tst_saving.moc"
