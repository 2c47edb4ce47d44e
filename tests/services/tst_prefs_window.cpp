/*
 * Covers the preferences window: what it shows for a given store, what its controls write back,
 * and how it moves the program to another library folder. Controls are operated directly, while
 * the folder chooser, the messages and the desktop are fakes that record their requests. The
 * library tests first bind a window to a folder on disk and then compare the store, the window's
 * state, the database and the folders themselves. Moving either succeeds as a whole or leaves the
 * old library in use.
 */
#include "../library/LibraryFixture.h"
#include "../shell/ShellFixture.h"

#include "librarylist/LibraryListController.h"
#include "services/PrefsWindow.h"
#include "services/ServicesController.h"
#include "shell/LibraryStorageController.h"
#include "shell/WindowMenu.h"

#include "TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace lumicord;
using namespace lumicord::test;

namespace {

NamedStrings &prefs()
{
    return Preferences::Prefs();
}

// The user picks `index` in the pop-up menu.
void choose(QComboBox *menu, int index)
{
    menu->setCurrentIndex(index);
    // Setting the index in code does not emit activated, which Qt keeps for a choice by the user,
    // so it is sent by hand.
    emit menu->activated(index);
}

QStringList entries(const QString &folder)
{
    // Sorted by name, so the result can be compared with a fixed list; files are listed as well as
    // folders, which shows up anything left over.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

// Kept in name order, the order in which entries() returns them.
const QStringList TopFolders{"1-SONGS - COMPLETED", "2-SONGS - IN PROGRESS", "3-RIFFS - ALL", "4-RIFFS - UNUSED"};

// A window bound to the library in `root`, as at start-up.
void openLibrary(ShellFixture &f, const QString &root)
{
    // The steps build on each other: the folder is stored first, then its top folders are made and
    // bound to the window's state, and last the database is filled from them.
    prefs().Set("DocumentFolder", QFileInfo(root));
    f.w().libraryStorage().CreateInitialFolders();
    f.w().libraryStorage().SetupFolders();
    f.w().libraryList().PopulateLibraryListbox();
}

} // namespace

class PrefsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() { Preferences::setPrefs(std::make_unique<NamedStrings>()); }
    void shownValues_data();
    void shownValues();
    void storingChanges();
    void changingTheConvention_data();
    void changingTheConvention();
    void oneWindowAtATime();
    void movingTheLibrary();
    void refusedFolderKeepsTheLibrary_data();
    void refusedFolderKeepsTheLibrary();
    void showInFinder();
};

// Each row sets one key at most and gives what all the controls must then show, so a value that
// spills over into another control is caught.
void PrefsWindowTest::shownValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("convention");
    QTest::addColumn<QString>("clef");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("fontSize");
    QTest::addColumn<bool>("sounds");

    // These are the values for an empty store: Roman numerals, treble clef, 4 lines, size 24 and
    // sounds on.
    QTest::newRow("empty store") << "" << "" << "Roman Numeral" << "Treble" << "4" << "24" << true;
    QTest::newRow("sounds no, lower case") << "UseSoundEffects" << "no" << "Roman Numeral" << "Treble" << "4" << "24"
                                           << false;
    QTest::newRow("sounds yes") << "UseSoundEffects" << "Yes" << "Roman Numeral" << "Treble" << "4" << "24" << true;
    QTest::newRow("letters, lower case") << "ProgressionConvention" << "chordletter" << "Chord Letter" << "Treble"
                                         << "4" << "24" << true;
    QTest::newRow("roman") << "ProgressionConvention" << "RomanNumeral" << "Roman Numeral" << "Treble" << "4"
                           << "24" << true;
    QTest::newRow("bass") << "DefaultClef" << "2" << "Roman Numeral" << "Bass" << "4" << "24" << true;
    QTest::newRow("tablature") << "DefaultClef" << "0" << "Roman Numeral" << "Tablature" << "4" << "24" << true;
    // A clef number the window does not know is shown as the treble clef.
    QTest::newRow("unknown clef") << "DefaultClef" << "5" << "Roman Numeral" << "Treble" << "4" << "24" << true;
    QTest::newRow("7 lines") << "DefaultStaffLines" << "7" << "Roman Numeral" << "Treble" << "7" << "24" << true;
    // A number of lines outside the menu gives 6, which differs from the 4 shown when none is
    // stored. The row with 8 lines checks the same above the range.
    QTest::newRow("3 lines") << "DefaultStaffLines" << "3" << "Roman Numeral" << "Treble" << "6" << "24" << true;
    QTest::newRow("8 lines") << "DefaultStaffLines" << "8" << "Roman Numeral" << "Treble" << "6" << "24" << true;
    QTest::newRow("size 9") << "DefaultNoteFontSize" << "9" << "Roman Numeral" << "Treble" << "4" << "9" << true;
    // Size 11 is not in the menu, so the size for an empty store is shown; 9 in the row above is
    // in the menu.
    QTest::newRow("size 11") << "DefaultNoteFontSize" << "11" << "Roman Numeral" << "Treble" << "4" << "24" << true;
}

void PrefsWindowTest::shownValues()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, convention);
    QFETCH(QString, clef);
    QFETCH(QString, lines);
    QFETCH(QString, fontSize);
    QFETCH(bool, sounds);

    if (!key.isEmpty())
        prefs().Set(key, value);
    // Taken after the row's own value is stored, so the comparison at the end finds just what
    // opening the window wrote.
    const auto before = prefs().Items();
    ShellFixture f;
    f.w().services().ShowPrefsWindow();
    PrefsWindow *window = f.w().services().prefsWindow();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), "Preferences");
    QCOMPARE(window->size(), PrefsWindow::Size);
    // One button is enough to tell the two conventions apart, as the other stands for the letters.
    QCOMPARE(window->ProgressionTypeButton[0]->isChecked() ? "Roman Numeral" : "Chord Letter", convention);
    QCOMPARE(window->ClefPopupMenu->currentText(), clef);
    QCOMPARE(window->TranscriptionLinesPopupMenu->currentText(), lines);
    // In spite of its name this menu holds the note font size, not the staff lines.
    QCOMPARE(window->TranscriptionLinesPopupMenu1->currentText(), fontSize);
    QCOMPARE(window->UseSoundEffectsCheckbox->isChecked(), sounds);
    QCOMPARE(window->DataFilePathDisplay->text(), "Untitled"); // no library bound
    // Showing the values stores nothing.
    QCOMPARE(prefs().Items(), before);
}

void PrefsWindowTest::storingChanges()
{
    ShellFixture f;
    f.w().services().ShowPrefsWindow();
    PrefsWindow *window = f.w().services().prefsWindow();
    // The menu's position is not the stored number. For the clefs positions 0, 1 and 2 store 1, 2
    // and 0, while the staff lines store the position plus 4. Both menus end on their first item,
    // which shows that going back to a default is stored too.
    const struct {
        QComboBox *menu;
        int index;
        const char *key;
        const char *stored;
    } changes[] = {{window->ClefPopupMenu, 1, "DefaultClef", "2"},
                   {window->ClefPopupMenu, 2, "DefaultClef", "0"},
                   {window->ClefPopupMenu, 0, "DefaultClef", "1"},
                   {window->TranscriptionLinesPopupMenu, 3, "DefaultStaffLines", "7"},
                   {window->TranscriptionLinesPopupMenu, 0, "DefaultStaffLines", "4"},
                   {window->TranscriptionLinesPopupMenu1, 0, "DefaultNoteFontSize", "9"},
                   {window->TranscriptionLinesPopupMenu1, 9, "DefaultNoteFontSize", "36"}};
    for (const auto &change : changes) {
        choose(change.menu, change.index);
        QCOMPARE(prefs().Value(change.key), change.stored);
    }

    // The store began empty, so sounds are on and the first click turns them off.
    QVERIFY(f.w().state().PlaySoundEffects);
    window->UseSoundEffectsCheckbox->click();
    QCOMPARE(prefs().Value("UseSoundEffects"), "No");
    QVERIFY(!f.w().state().PlaySoundEffects); // silent at once
    window->UseSoundEffectsCheckbox->click();
    QCOMPARE(prefs().Value("UseSoundEffects"), "Yes");
    QVERIFY(f.w().state().PlaySoundEffects);
}

// The chord list is written in one convention, so it is dropped when the convention changes and
// kept when the same one is chosen again, whatever the case it was stored in.
void PrefsWindowTest::changingTheConvention_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("chordsKept");
    QTest::newRow("roman to letters") << "RomanNumeral" << 1 << "ChordLetter" << false;
    QTest::newRow("roman again") << "RomanNumeral" << 0 << "RomanNumeral" << true;
    // The button is already checked, yet the click must still store the name in its proper case.
    QTest::newRow("roman again, stored in lower case") << "romannumeral" << 0 << "RomanNumeral" << true;
    // Roman numerals are shown when no convention is stored, but choosing them still counts as a
    // change and drops the chords.
    QTest::newRow("none stored, roman") << "" << 0 << "RomanNumeral" << false;
    QTest::newRow("none stored, letters") << "" << 1 << "ChordLetter" << false;
    QTest::newRow("letters to roman") << "ChordLetter" << 0 << "RomanNumeral" << false;
}

void PrefsWindowTest::changingTheConvention()
{
    QFETCH(QString, before);
    QFETCH(int, clicked);
    QFETCH(QString, after);
    QFETCH(bool, chordsKept);
    prefs().Set("ProgressionConvention", before);
    prefs().Set("ProgressionChordChoices", "I,IV,V,H");
    // The variants do not depend on the convention, so they have to outlast each of these clicks.
    prefs().Set("ProgressionChordVariantChoices", "maj,m");
    ShellFixture f;
    f.w().services().ShowPrefsWindow();
    // click() emits clicked on a radio button that is already checked, but not toggled; the rows
    // that choose Roman again depend on that.
    f.w().services().prefsWindow()->ProgressionTypeButton[clicked]->click();
    QCOMPARE(prefs().Value("ProgressionConvention"), after);
    QCOMPARE(prefs().Value("ProgressionChordChoices"), chordsKept ? "I,IV,V,H" : "");
    QCOMPARE(prefs().Value("ProgressionChordVariantChoices"), "maj,m");
}

void PrefsWindowTest::oneWindowAtATime()
{
    ShellFixture f;
    f.w().services().ShowPrefsWindow();
    // A QPointer turns null when the window is deleted, which is how the end of the test sees that
    // closing it really destroys it.
    QPointer<PrefsWindow> first = f.w().services().prefsWindow();
    // Changed behind the open window's back: asking for the window again returns the same one with
    // its old values.
    prefs().Set("DefaultClef", "2");
    f.w().services().ShowPrefsWindow();
    QCOMPARE(f.w().services().prefsWindow(), first.data());
    QCOMPARE(first->ClefPopupMenu->currentText(), "Treble"); // not read again
    QVERIFY(f.w().windowMenu().windows().contains(first.data()));

    first->close();
    // The deletion may come later through the event loop, so the check is repeated until it holds
    // or times out.
    QTRY_VERIFY(!first);
    f.w().services().ShowPrefsWindow();
    // The new window reads the store, where the 2 set above means the bass clef.
    QCOMPARE(f.w().services().prefsWindow()->ClefPopupMenu->currentText(), "Bass");
}

// Goes through cancelling, moving to an empty folder and choosing the current folder again, all in
// one window. The steps build on each other, so their order has to stay.
void PrefsWindowTest::movingTheLibrary()
{
    FixtureLibrary old;
    old.riff(1, "Old riff");
    TempLibrary chosen;
    ShellFixture f;
    openLibrary(f, old.lib.root());
    QCOMPARE(f.w().database().size(), 1);
    // The riff, the song folder and the menu state belong to the old library; they are set so that
    // the move has something to clear.
    f.w().state().SelectedSongRiff = f.w().database().riffs().first();
    f.w().state().ActiveSongFolder = old.lib.root() + "/1-SONGS - COMPLETED/1-Song";
    f.w().state().ProgressionMenuState = true;
    f.w().services().ShowPrefsWindow();
    PrefsWindow *window = f.w().services().prefsWindow();
    QCOMPARE(window->DataFilePathDisplay->text(), old.lib.root());

    // Cancelled: nothing changes.
    f.fakes.fileDialogs.cancel();
    window->ChangeDataPathButton->click();
    QCOMPARE(f.fakes.fileDialogs.requests().size(), 1);
    QCOMPARE(f.fakes.fileDialogs.requests().first().kind, FakeFileDialogs::Kind::ChooseFolder);
    // The riff being still selected shows that a cancelled choice resets nothing, not even the
    // state that a move would clear.
    QVERIFY(f.w().state().SelectedSongRiff);
    QCOMPARE(f.w().state().ApplicationDocumentsFolder, old.lib.root());

    f.fakes.fileDialogs.pick(chosen.root());
    window->ChangeDataPathButton->click();
    // The chosen folder was empty, so the move itself has made the four top folders.
    QCOMPARE(entries(chosen.root()), TopFolders);
    QFileInfo stored;
    // Read as a file, the way openLibrary stores it, so that the path can be compared and not the
    // stored text.
    prefs().Get("DocumentFolder", stored);
    QCOMPARE(stored.filePath(), chosen.root());
    QCOMPARE(f.w().state().ApplicationDocumentsFolder, chosen.root());
    QCOMPARE(f.w().state().AllRiffsFolder, chosen.root() + "/3-RIFFS - ALL");
    QCOMPARE(window->DataFilePathDisplay->text(), chosen.root());
    // A riff left selected would point into a library that is no longer open.
    QVERIFY(!f.w().state().SelectedSongRiff);
    QVERIFY(f.w().state().ActiveSongFolder.isEmpty());
    QVERIFY(!f.w().state().ProgressionMenuState);
    // The new library has no riffs yet, so the old one must be gone from the database.
    QCOMPARE(f.w().database().size(), 0);
    QVERIFY(f.fakes.messageDialog.requests().isEmpty());
    // The old library stays where it was, whole.
    QVERIFY(QFileInfo(old.lib.root() + "/3-RIFFS - ALL/1-Old riff").isDir());

    // Choosing the library in use again rebuilds the list from it.
    QDir(chosen.root()).mkpath("3-RIFFS - ALL/4-New riff");
    f.fakes.fileDialogs.pick(chosen.root());
    window->ChangeDataPathButton->click();
    // The folder was made on disk behind the program's back, so a count of 1 means the disk was
    // read again although the path did not change.
    QCOMPARE(f.w().database().size(), 1);
}

// Two ways for a move to fail: the folder is there but one of its top folders cannot be made, or
// the folder itself does not exist.
void PrefsWindowTest::refusedFolderKeepsTheLibrary_data()
{
    QTest::addColumn<QString>("problem");
    QTest::newRow("a file where a top folder goes") << "file";
    QTest::newRow("folder gone") << "gone";
}

void PrefsWindowTest::refusedFolderKeepsTheLibrary()
{
    QFETCH(QString, problem);
    FixtureLibrary old;
    old.riff(1, "Old riff");
    TempLibrary chosen;
    QString folder = chosen.root();
    // In the first case a plain file takes the name of the third top folder. In the second the
    // path leads to a folder that is never created inside the temporary one.
    if (problem == "file")
        chosen.writeFile("3-RIFFS - ALL", "in the way");
    else
        folder = chosen.path("gone");
    ShellFixture f;
    openLibrary(f, old.lib.root());
    // Keeps the riff itself, so the later comparison shows that the same object stays selected and
    // not a copy loaded again.
    const SongRiffPtr open = f.w().database().riffs().first();
    f.w().state().SelectedSongRiff = open;
    // Kept as the raw stored text, so that even a rewrite of the same folder in another form would
    // be noticed.
    const QString storedBefore = prefs().Value("DocumentFolder");
    f.w().services().ShowPrefsWindow();
    PrefsWindow *window = f.w().services().prefsWindow();

    f.fakes.fileDialogs.pick(folder);
    window->ChangeDataPathButton->click();
    // The refusal is told once, with the folder that was tried in the explanation.
    QCOMPARE(f.fakes.messageDialog.requests().size(), 1);
    const MessageDialogRequest &told = f.fakes.messageDialog.requests().first();
    QVERIFY2(told.message.contains("goes on using the library it has"), qPrintable(told.message));
    QVERIFY2(told.explanation.contains(folder), qPrintable(told.explanation));
    QCOMPARE(prefs().Value("DocumentFolder"), storedBefore);
    // The stored folder, the bound folder, the selected riff and the path on display must all
    // still agree on the old library.
    QCOMPARE(f.w().state().ApplicationDocumentsFolder, old.lib.root());
    QCOMPARE(f.w().state().SelectedSongRiff, open);
    QCOMPARE(window->DataFilePathDisplay->text(), old.lib.root());
    // The folders tried are taken away again: the chosen folder is as it was.
    QCOMPARE(entries(chosen.root()), problem == "file" ? QStringList{"3-RIFFS - ALL"} : QStringList());
}

// The window opens before any library is bound, and the same window is used again once there is
// one.
void PrefsWindowTest::showInFinder()
{
    ShellFixture f;
    f.w().services().ShowPrefsWindow();
    f.w().services().prefsWindow()->ChangeDataPathButton1->click();
    QVERIFY(f.fakes.desktop.requests().isEmpty()); // no library: nothing to show

    FixtureLibrary library;
    openLibrary(f, library.lib.root());
    // The window was not opened again, so the button has to look up the library at the click and
    // not keep the one from opening time.
    f.w().services().prefsWindow()->ChangeDataPathButton1->click();
    // Exactly one request shows that the earlier click without a library left nothing waiting.
    QCOMPARE(f.fakes.desktop.requests().size(), 1);
    QCOMPARE(f.fakes.desktop.requests().first().kind, FakeDesktop::Kind::RevealFile);
    QCOMPARE(f.fakes.desktop.requests().first().target, library.lib.root());
}

LUMICORD_TEST_MAIN_WIDGETS(PrefsWindowTest)
#include "tst_prefs_window.moc"
