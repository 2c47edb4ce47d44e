// Linked-file slots (appending, the open button's help tag, making one from a chosen file, the
// panel's buttons, a song's linked file shown alone) and the add-transcription button.

#include "SlotButtonsFixture.h"

#include "../library/LibraryFixture.h"

#include "library/AliasFiles.h"
#include "library/AliasResolver.h"
#include "library/NamedStrings.h"
#include "library/Preferences.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListController.h"
#include "librarylist/LibraryRowModel.h"
#include "riffpage/RiffPageController.h"
#include "shell/MenuBar1.h"
#include "slots/SlotCanvasButton.h"
#include "slots/SlotsController.h"

#include "TestMain.h"

#include <QAction>

using namespace lumicord;
using test::SlotButtonsFixture;

namespace {

// A file outside the library, as users link them.
struct Outside {
    // Writes a small file and returns its absolute path, the form in which the tests compare it
    // with a slot's ExternalLinkedFile.
    QString file(const QString &name)
    {
        const QString path = dir.filePath(name);
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write("take");
        return QFileInfo(path).absoluteFilePath();
    }
    // The folder and its files vanish with this object, so it has to live as long as the links
    // that point into it are used.
    QTemporaryDir dir;
};

// Makes "<number>-<name>.lnk" in `folder` pointing at `target`.
QString makeLink(const QString &target, const QString &folder, int number, const QString &root)
{
    // The alias is first made under a name that CreateAliasFile chooses, then renamed to the
    // numbered form: number 2 and "Chart.pdf" give "2-Chart.pdf.lnk".
    const QString made = CreateAliasFile(target, folder, root).value_or(QString());
    const QString link =
        QDir(folder).filePath(QStringLiteral("%1-%2.lnk").arg(number).arg(QFileInfo(target).fileName()));
    // An empty result stands for failure of either step, so a caller can check one string.
    if (made.isEmpty() || !FileItems::renameNoReplace(made, link))
        return QString();
    return link;
}

// A song holding a link to "Score.pdf" outside the library, in the library list of a window; the
// song is the target song when asked. Selecting the link's row shows the file alone.
struct SongWithLinkedFile {
    // Builds the library on disk first, then hands its folders to the window, fills the list and
    // opens its rows. Nothing is selected yet; that is left to show().
    explicit SongWithLinkedFile(bool targetSong = false)
    {
        score = outside.file(QStringLiteral("Score.pdf"));
        song = lib.song(true, 1, QStringLiteral("Tune"));
        link = lib.link(score, song, 1);
        addRiffPagePictures(shell.pictures);
        shell.w().slotControls().CloseControlArraysOnStartup();
        // Assigns just the LibraryFolders part of the window's state and leaves the other fields
        // as they are.
        static_cast<LibraryFolders &>(shell.w().state()) = lib.folders;
        shell.fakes.desktop.setApplicationName(score, QStringLiteral("Document Viewer"));
        if (targetSong)
            shell.w().state().ActiveSongFolder = song;
        LibraryListController &list = shell.w().libraryList();
        list.PopulateLibraryListbox();
        LibraryRowModel &rows = list.list().LibraryListbox();
        // ListCount() is read anew on each pass, so rows that an expansion inserts further down
        // are reached and expanded as well.
        for (int r = 0; r < rows.ListCount(); ++r)
            rows.setExpanded(r, true);
    }
    /// Selects the link's row, as a click does; returns the riff record that shows it.
    SongRiffPtr show()
    {
        // value(0, -1) turns an empty search result into -1, and show() then returns null, which
        // the tests check before they use the record.
        LibraryList &list = shell.w().libraryList().list();
        const int row = list.GetLibraryListRowContainingName(QStringLiteral("Score.pdf")).value(0, -1);
        if (row < 0)
            return nullptr;
        // Setting the index stands in for the click; the selection it causes leaves the record in
        // SelectedSongRiff before the next line reads it.
        list.LibraryListbox().setListIndex(row);
        return shell.w().state().SelectedSongRiff;
    }

    // Members are destroyed in reverse order, so with shell declared last the window goes first,
    // while the library and the linked file still exist.
    test::FixtureLibrary lib;
    Outside outside;
    QString score, song, link;
    test::ShellFixture shell;
};

} // namespace

// The slots are reached in several ways: from an alias already in the riff folder, from a file
// picked in a dialog, and from a row of the library list. Calls go straight to the controllers,
// and the fakes record what the desktop, the dialogs and the sound player were asked to do.
class LinkedSlotsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init before each test function and each data row. The DefaultClef that
    // addTranscription stores therefore cannot reach its second row.
    void init() { Preferences::setPrefs(std::make_unique<NamedStrings>()); }

    void appendLinkedFile_data();
    void appendLinkedFile();
    void appendLinkWhoseTargetIsGone();
    void createLink_data();
    void createLink();
    void createLinkRefused();
    void openAndShowButtons();
    void showSongsLinkedFileFromList();
    void linkedFileShownAloneOffersNoRiffCommand_data();
    void linkedFileShownAloneOffersNoRiffCommand();
    void addTranscription_data();
    void addTranscription();
};

// An ending of ".app" is dropped from the application's name whatever its case, so "Preview.APP"
// becomes "Preview". The same letters in the middle of a name stay.
void LinkedSlotsTest::appendLinkedFile_data()
{
    QTest::addColumn<QString>("application"); // empty: the desktop knows none
    QTest::addColumn<QString>("helpTag");
    QTest::newRow("named application") << "Text Editor" << "Open file with Text Editor";
    QTest::newRow("name ending in .APP") << "Preview.APP" << "Open file with Preview";
    QTest::newRow(".app inside the name") << "My.app Player" << "Open file with My.app Player";
    QTest::newRow("no application") << "" << "Open file with the application that created it";
}

// Appends an alias that already exists, as opposed to createLink, where the alias is made as well.
void LinkedSlotsTest::appendLinkedFile()
{
    QFETCH(QString, application);
    QFETCH(QString, helpTag);
    SlotButtonsFixture f;
    Outside outside;
    const QString target = outside.file(QStringLiteral("Chart.pdf"));
    if (!application.isEmpty())
        f.fakes.desktop.setApplicationName(target, application);
    f.append(QStringLiteral("Note"));
    // Number 2 fits the slot's place after the note.
    const QString link = makeLink(target, f.riffFolder, 2, f.library.path());
    QVERIFY(!link.isEmpty());

    f.w().riffSlots().AddLinkedFileSlotToSongRiff(*f.riff, link);
    QCOMPARE(f.riff->Slot.size(), 2);
    // The array of slot controls has to grow together with the riff's slots, as both are reached
    // by the same index.
    QCOMPARE(f.c().slotCount(), 2);
    const RiffSlot &slot = *f.riff->Slot.at(1);
    QCOMPARE(slot.Type, QStringLiteral("LinkedFile"));
    QCOMPARE(slot.Height, 168);
    QCOMPARE(slot.RiffFile, f.riffFolder);
    // The two paths are kept apart: SlotFile is the alias inside the riff folder,
    // ExternalLinkedFile the file it leads to.
    QCOMPARE(slot.SlotFile, link);
    QCOMPARE(slot.ExternalLinkedFile, target);
    QCOMPARE(f.c().SlotOpenLinkedFileButton(1)->toolTip(), helpTag);
    QCOMPARE(f.c().SlotShowLinkedFileButton(1)->toolTip(), QStringLiteral("Show file in Finder"));
}

// A broken alias still gets its slot; an empty ExternalLinkedFile marks it, and its open button
// has no help tag.
void LinkedSlotsTest::appendLinkWhoseTargetIsGone()
{
    SlotButtonsFixture f;
    Outside outside;
    const QString target = outside.file(QStringLiteral("Gone.pdf"));
    const QString link = makeLink(target, f.riffFolder, 1, f.library.path());
    // Removed after the alias was made, so the alias itself is sound and just its target is
    // missing.
    QVERIFY(QFile::remove(target));
    f.w().riffSlots().AddLinkedFileSlotToSongRiff(*f.riff, link);
    QVERIFY(f.riff->Slot.at(0)->ExternalLinkedFile.isEmpty());
    QVERIFY(f.c().SlotOpenLinkedFileButton(0)->toolTip().isEmpty());
    // Its open button says so instead of handing the desktop nothing.
    f.w().riffSlots().SlotOpenLinkedFileButton_Action(0);
    QVERIFY(f.fakes.desktop.requests().isEmpty());
    // The user gets one message, while the desktop is asked for nothing.
    QCOMPARE(f.fakes.messageDialog.requests().size(), 1);
}

void LinkedSlotsTest::createLink_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("link");
    // The chosen name is kept whole, spaces and extension included, between the number and ".lnk".
    QTest::newRow("after two slots") << QStringList{"1-Note.rtf", "2-Note.rtf"} << "Song Take.mp3"
                                     << "3-Song Take.mp3.lnk";
    QTest::newRow("dashes kept") << QStringList{} << "Drum-Loop.aif" << "1-Drum-Loop.aif.lnk";
    // Two slots whose numbers skip one: the link comes after the last number, not onto "3".
    QTest::newRow("numbers skip one") << QStringList{"1-Note.rtf", "3-Note.rtf"} << "Chart.pdf" << "4-Chart.pdf.lnk";
}

// Runs the whole path from the button: choose a file, make the alias, append the slot, play the
// sound.
void LinkedSlotsTest::createLink()
{
    QFETCH(QStringList, files);
    QFETCH(QString, chosen);
    QFETCH(QString, link);
    SlotButtonsFixture f;
    for (const QString &file : files) {
        f.write(file);
        f.append(QStringLiteral("Note"), file);
    }
    Outside outside;
    const QString target = outside.file(chosen);
    // The fake dialog needs its answer before the action opens it.
    f.fakes.fileDialogs.pick(target);
    f.w().riffSlots().AddExternalFileLinkButton_Action();

    QStringList expected = files;
    expected << link;
    // The listing is compared in sorted order, so the new link has to be sorted in among the old
    // files.
    expected.sort();
    QCOMPARE(f.listing(), expected);
    QCOMPARE(f.fakes.fileDialogs.requests().size(), 1);
    // No filters, so that files of whatever kind can be chosen.
    QVERIFY(f.fakes.fileDialogs.requests().constFirst().request.filters.isEmpty());
    // Indexes start at 0, so the new slot's index equals the number of slots there were before.
    const int index = int(files.size());
    QCOMPARE(f.riff->Slot.size(), index + 1);
    QCOMPARE(f.c().slotCount(), index + 1);
    const RiffSlot &slot = *f.riff->Slot.at(index);
    QCOMPARE(slot.Type, QStringLiteral("LinkedFile"));
    QCOMPARE(slot.Height, 168);
    QCOMPARE(slot.ExternalLinkedFile, target);
    QCOMPARE(slot.SlotFile, QDir(f.riffFolder).filePath(link));
    QCOMPARE(slot.RiffFile, f.riffFolder);
    // The alias leads to the chosen file; the target itself is left where it is.
    QCOMPARE(AliasResolver(f.library.path()).resolveAlias(slot.SlotFile).value_or(QString()), target);
    QVERIFY(QFileInfo::exists(target));
    QCOMPARE(f.fakes.sound.played(), QStringList{":/sounds/AddSlotSound.wav"});
    // A new link's open button has no help tag until the riff is opened again.
    QVERIFY(f.c().SlotOpenLinkedFileButton(index)->toolTip().isEmpty());
}

// Three refusals in a row on one fixture, so the request count adds up: one message after the
// second, two after the third. Cancelling adds none.
void LinkedSlotsTest::createLinkRefused()
{
    SlotButtonsFixture f;
    Outside outside;
    const QString target = outside.file(QStringLiteral("Chart.pdf"));

    // Cancelled: nothing happens.
    f.fakes.fileDialogs.cancel();
    f.w().riffSlots().CreateExternalFileLinkSlot();
    QVERIFY(f.listing().isEmpty());
    QVERIFY(f.riff->Slot.isEmpty());

    // A riff without a folder (a song's linked file shown alone) cannot hold a link.
    f.riff->SongRiffFolder.clear();
    // A file is picked here, so the refusal comes from the empty folder and not from a cancelled
    // dialog.
    f.fakes.fileDialogs.pick(target);
    f.w().riffSlots().CreateExternalFileLinkSlot();
    QVERIFY(f.riff->Slot.isEmpty());
    QCOMPARE(f.fakes.messageDialog.requests().size(), 1);
    // The sound goes with a slot that was added; a refused link stays silent.
    QVERIFY(f.fakes.sound.played().isEmpty());

    // An entry in the way of the alias: no slot, nothing left behind.
    f.riff->SongRiffFolder = f.riffFolder;
    // This entry takes the name under which the alias is first made, so the step fails before
    // there is a numbered link.
    f.write(QStringLiteral("TempName alias"));
    f.fakes.fileDialogs.pick(target);
    f.w().riffSlots().CreateExternalFileLinkSlot();
    QVERIFY(f.riff->Slot.isEmpty());
    // The entry is still there and nothing new stands beside it, so the failed attempt neither
    // replaced it nor left a part behind.
    QCOMPARE(f.listing(), QStringList{"TempName alias"});
    QCOMPARE(f.fakes.messageDialog.requests().size(), 2);
}

void LinkedSlotsTest::openAndShowButtons()
{
    SlotButtonsFixture f;
    Outside outside;
    const QString target = outside.file(QStringLiteral("Chart.pdf"));
    f.w().riffSlots().AddLinkedFileSlotToSongRiff(*f.riff, makeLink(target, f.riffFolder, 1, f.library.path()));
    // The handler has to claim the press; without that the button would not report its Action.
    QVERIFY(f.w().riffSlots().SlotOpenLinkedFileButton_MouseDown(0, 5, 5));
    f.w().riffSlots().SlotOpenLinkedFileButton_Action(0);
    QVERIFY(f.w().riffSlots().SlotShowLinkedFileButton_MouseDown(0, 5, 5));
    f.w().riffSlots().SlotShowLinkedFileButton_Action(0);
    // A reference to the fake's own list, checked before the failing attempt further down.
    const QList<FakeDesktop::Request> &asked = f.fakes.desktop.requests();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(0).kind, FakeDesktop::Kind::OpenFile);
    // Both requests name the chosen file outside the library, not the ".lnk" in the riff folder.
    QCOMPARE(asked.at(0).target, target);
    QCOMPARE(asked.at(1).kind, FakeDesktop::Kind::RevealFile);
    QCOMPARE(asked.at(1).target, target);
    QVERIFY(f.fakes.messageDialog.requests().isEmpty());

    // No application for it: the user is told.
    f.fakes.desktop.setOpenSucceeds(false);
    f.w().riffSlots().SlotOpenLinkedFileButton_Action(0);
    QCOMPARE(f.fakes.messageDialog.requests().size(), 1);
}

// Selecting a linked file's row builds a riff record with one slot and neither a name nor a
// folder. The empty SongRiffFolder is what sets such a page apart from a real riff.
void LinkedSlotsTest::showSongsLinkedFileFromList()
{
    SongWithLinkedFile f;
    test::ShellFixture &shell = f.shell;
    const QString score = f.score;
    const QString link = f.link;
    const SongRiffPtr shown = f.show();
    QVERIFY(shown);
    QVERIFY(shown->SongRiffFolder.isEmpty());
    QVERIFY(shown->Name.isEmpty());
    QCOMPARE(shown->Slot.size(), 1);
    QCOMPARE(shown->Slot.at(0)->Type, QStringLiteral("LinkedFile"));
    QCOMPARE(shown->Slot.at(0)->SlotFile, link);
    QCOMPARE(shown->Slot.at(0)->ExternalLinkedFile, score);
    // The page's controls match the record: one slot, one set of buttons.
    QCOMPARE(shell.w().slotControls().slotCount(), 1);
    QCOMPARE(shell.w().slotControls().SlotOpenLinkedFileButton(0)->toolTip(), QStringLiteral("Open file with Document Viewer"));

    // Nothing can be added to a page without a riff folder: no command offers it, and the
    // operation itself refuses, so nothing typed is ever lost on leaving.
    for (const char *name : {"AddNoteButton", "AddAudioButton", "AddVideoButton", "AddTranscriptionButton",
                             "AddExternalFileLinkButton"})
        QVERIFY2(!shell.w().control(QLatin1String(name))->isEnabled(), name);
    for (const char *item : {"RiffAddNote", "RiffRecordAudio", "RiffRecordVideo", "RiffAddTranscription",
                             "RiffAddLinkedFile", "FileImporttoCurrentRiff"})
        QVERIFY2(!shell.w().menuBar1().item(QLatin1String(item))->isEnabled(), item);
    // Called directly, past the disabled button and menu item, to show that the operation has its
    // own guard.
    shell.w().riffSlots().CreateNoteSlot();
    QCOMPARE(shown->Slot.size(), 1);

    // No file: the page stays as it was.
    shell.w().riffSlots().ShowLinkedFile(QString());
    // Compares the pointers, so the very same record must still be selected, not an equal new one.
    QCOMPARE(shell.w().state().SelectedSongRiff, shown);
}

// The rows differ in whether the link's song is the target song, and that changes the expectation
// for SongAddLinkedFile alone.
void LinkedSlotsTest::linkedFileShownAloneOffersNoRiffCommand_data()
{
    QTest::addColumn<bool>("targetSong");
    QTest::newRow("no target song") << false;
    QTest::newRow("its song is the target") << true;
}

// Checks the commands twice: first that the menu does not offer them, then that calling two of
// them directly changes nothing.
void LinkedSlotsTest::linkedFileShownAloneOffersNoRiffCommand()
{
    QFETCH(bool, targetSong);
    SongWithLinkedFile f(targetSong);
    test::ShellFixture &shell = f.shell;
    const SongRiffPtr shown = f.show();
    QVERIFY(shown && shown->SongRiffFolder.isEmpty());

    // The riff commands have no riff to act on; what needs no riff stays offered.
    const QHash<QString, bool> expected{
        {"RiffChangeDate", false},     {"FileExport", false},        {"FileImporttoCurrentRiff", false},
        {"RiffAddtoTargetSong", false}, {"FilePrint", false},        {"FileSaveTabasASCII", false},
        {"RiffDelete", false},         {"RiffAddNote", false},       {"RiffRecordAudio", false},
        {"RiffRecordVideo", false},    {"RiffAddTranscription", false}, {"RiffAddLinkedFile", false},
        {"FileImport", true},          {"FileNewRiff", true},        {"RiffSearch", true},
        {"SongAddLinkedFile", targetSong},
    };
    // The item's name is passed as the message, so a failure tells which command was wrong.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(shell.w().menuBar1().item(it.key())->isEnabled() == it.value(), qPrintable(it.key()));
    QVERIFY(!shell.w().state().ProgressionMenuState);

    // Reached another way (a shortcut held over from before), the commands do nothing.
    const SongRiff before = *shown;
    shell.w().riffPage().ChangeRiffDate();
    shell.w().riffPage().SetRiffToStandardProgression(QStringLiteral("C G"), QStringLiteral("0 0"), QStringLiteral("4/4"));
    // ChangeRiffDate must give up before it opens a window.
    QCOMPARE(shell.fakes.modalWindows.shownCount(), 0);
    // "before" is a copy of the record made ahead of the two calls. A second pointer to the same
    // record would change with it and hide a difference.
    QCOMPARE(shown->ProgressionString, before.ProgressionString);
    QCOMPARE(shown->CreationDate, before.CreationDate);
    QVERIFY(shell.fakes.messageDialog.requests().isEmpty());
}

void LinkedSlotsTest::addTranscription_data()
{
    QTest::addColumn<bool>("soundEffects");
    QTest::newRow("sound effects on") << true;
    QTest::newRow("sound effects off") << false;
}

// Adds a staff to a riff of three slots and follows its defaults, its file, the scrolling and the
// menu, then repeats it with a tablature staff and without a riff.
void LinkedSlotsTest::addTranscription()
{
    QFETCH(bool, soundEffects);
    SlotButtonsFixture f;
    f.w().state().PlaySoundEffects = soundEffects;
    for (const char *name : {"1-Note.rtf", "2-Note.rtf", "3-Audio.aif"})
        f.write(QString::fromLatin1(name));
    f.append(QStringLiteral("Note"), QStringLiteral("1-Note.rtf"));
    f.append(QStringLiteral("Note"), QStringLiteral("2-Note.rtf"));
    f.append(QStringLiteral("Audio"), QStringLiteral("3-Audio.aif"), 44);
    f.w().riffSlots().AddTranscriptionButton_Action();

    QCOMPARE(f.riff->Slot.size(), 4);
    QCOMPARE(f.c().slotCount(), 4);
    const RiffSlot &slot = *f.riff->Slot.at(3);
    QCOMPARE(slot.Type, QStringLiteral("Transcription"));
    // With no DefaultClef stored, the staff starts with clef 1 and five lines.
    QCOMPARE(slot.TranscriptionClef, 1);
    QCOMPARE(slot.TranscriptionLineCount, 5);
    QVERIFY(!slot.IsBeingEdited);
    QCOMPARE(slot.SlotFile, QDir(f.riffFolder).filePath(QStringLiteral("4-Transcription.tab")));
    // Unlike entering edit mode, adding a transcription writes its file at once, so number 4 is
    // taken from then on.
    QVERIFY(QFileInfo::exists(slot.SlotFile));
    QCOMPARE(f.w().state().ActiveTranscriptionPalletNumber, 1);
    QVERIFY(f.w().state().PrintMenuState);
    // With sound effects off, the list has to be empty; the slot itself is added either way.
    QCOMPARE(f.fakes.sound.played(), soundEffects ? QStringList{":/sounds/AddSlotSound.wav"} : QStringList{});
    // The page went to its end, where the new staff's buttons are placed.
    const int top = f.top(3);
    // The lower edge of the new band must lie within the visible height, which shows that the page
    // was scrolled far enough.
    QVERIFY(top + slot.Height <= f.w().controls().SlotList->height());
    // The slot is not in edit mode, so its height is that of the staff and 14 above its lower edge
    // is the edit button's usual place.
    QCOMPARE(f.c().SlotEditButton(3)->pos(), QPoint(0, top + slot.Height - 14));
    QVERIFY(f.fakes.messageDialog.requests().isEmpty());

    // A tablature staff offers its export as text at once.
    QVERIFY(!f.w().state().ASCIITabExportMenuState);
    // The preference is stored as text; "0" selects tablature, and the next transcription picks it
    // up.
    Preferences::Prefs().Set(QStringLiteral("DefaultClef"), QStringLiteral("0"));
    f.w().riffSlots().AddTranscriptionButton_Action();
    QCOMPARE(f.riff->Slot.size(), 5);
    QVERIFY(f.w().state().ASCIITabExportMenuState);

    // Without an open riff the button does nothing.
    f.w().state().SelectedSongRiff.reset();
    // The fixture holds its own reference to the riff, so the slot count can still be read after
    // the window has let go of it.
    f.w().riffSlots().AddTranscriptionButton_Action();
    QCOMPARE(f.riff->Slot.size(), 5);
}

LUMICORD_TEST_MAIN_WIDGETS(LinkedSlotsTest)
#include "tst_linked_slots.moc"
