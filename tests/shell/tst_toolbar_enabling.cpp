#include "shell/ToolbarEnabling.h"
#include "shell/Window1State.h"

#include "TestMain.h"

using namespace lumicord;

namespace {

// The outputs a row of the table lists, each by a short token; a token present means on or true.
//   minus action flag  - the buttons that follow the selection
//   delRiff delSong     - the two delete flags
//   add                 - the five Add buttons and their five flags
//   importNew importCur export - the import and export flags (export also gives Progression and
//                         Change Date, which always go with it)
//   toSong complete inProgress songLink - AddToSong, the two song-status flags, AddLinkedFileToSong
QStringList outputsOf(const ToolbarEnabling &e)
{
    QStringList on;
    const auto add = [&on](bool value, const char *token) {
        if (value)
            on << QLatin1String(token);
    };
    add(e.buttons.value("MinusButton"), "minus");
    add(e.buttons.value("ActionButton"), "action");
    add(e.buttons.value("FlagButton"), "flag");
    add(e.flag("DeleteRiffMenuState"), "delRiff");
    add(e.flag("DeleteSongMenuState"), "delSong");
    // Outputs that go together; one that strays shows as a token of its own.
    const bool add5 = e.buttons.value("AddNoteButton");
    for (const char *name : {"AddNoteButton", "AddAudioButton", "AddVideoButton", "AddTranscriptionButton",
                             "AddExternalFileLinkButton"})
        add(e.buttons.value(name) != add5, name);
    for (const char *name : {"AddNoteMenuState", "RecordAudioMenuState", "RecordVideoMenuState",
                             "AddTranscriptionMenuState", "AddLinkedFileMenuState"})
        add(e.flag(name) != add5, name);
    add(add5, "add");
    add(e.flag("ImportToNewMenuState"), "importNew");
    add(e.flag("ImportToCurrentMenuState"), "importCur");
    add(e.flag("ProgressionMenuState") != e.flag("ExportMenuState"), "ProgressionMenuState");
    add(e.flag("ChangeRiffDateMenuState") != e.flag("ExportMenuState"), "ChangeRiffDateMenuState");
    add(e.flag("ExportMenuState"), "export");
    add(e.flag("AddToSongMenuState"), "toSong");
    add(e.flag("SongCompleteMenuState"), "complete");
    add(e.flag("SongInProgressMenuState"), "inProgress");
    add(e.flag("AddLinkedFileToSongMenuState"), "songLink");
    return on;
}

// The buttons and flags that are on whatever is selected, unless a name is being typed.
const QStringList AlwaysOnButtons{"PlusButton", "SearchButton", "FlagPickerButton", "ViewListButton",
                                  "ViewNormalButton", "ViewMiniPickerButton", "MetronomeButton"};
const QStringList AlwaysTrueFlags{"NewRiffMenuState", "NewSongMenuState", "SearchMenuState", "ViewListMenuState",
                                  "ViewNormalMenuState", "ViewCollageMenuState"};

} // namespace

class ToolbarEnablingTest : public QObject {
    Q_OBJECT
private slots:
    void truthTable_data();
    void truthTable();
    void namingTurnsEverythingOff();
    void songStatusNeverKeepsAnEarlierValue();
};

void ToolbarEnablingTest::truthTable_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("row");     // kind of the selected row; empty for none
    QTest::addColumn<bool>("collageRiff");
    QTest::addColumn<bool>("riffOpen");
    QTest::addColumn<QString>("song");    // "", "elsewhere", "holds it": the target song and the selection
    QTest::addColumn<QString>("status");  // "", "in progress", "complete", "both"
    QTest::addColumn<QString>("on");

    const int normal = int(ShownView::Normal), list = int(ShownView::List), collage = int(ShownView::Collage);
    QTest::newRow("normal, nothing") << normal << "" << false << false << "" << "" << "importNew";
    QTest::newRow("normal, top folder") << normal << "Folder" << false << false << "" << "" << "importNew";
    QTest::newRow("unknown kind as folder") << normal << "Thing" << false << false << "" << "" << "importNew";
    QTest::newRow("normal, song") << normal << "Song" << false << false << "elsewhere" << "in progress"
                                  << "minus action delSong importNew complete songLink";
    QTest::newRow("normal, riff, no song") << normal << "SongRiff" << false << true << "" << ""
                                           << "minus flag delRiff add importNew importCur export";
    QTest::newRow("riff, kind in other case") << normal << "songriff" << false << true << "" << ""
                                              << "minus flag delRiff add importNew importCur export";
    QTest::newRow("riff, song elsewhere") << normal << "SongRiff" << false << true << "elsewhere" << ""
                                          << "minus action flag delRiff add importNew importCur export toSong songLink";
    QTest::newRow("riff already in the song") << normal << "SongRiff" << false << true << "holds it" << ""
                                              << "minus flag delRiff add importNew importCur export toSong songLink";
    // The riff of the chosen row could not be opened: adding it stays on, to say why it cannot be done.
    QTest::newRow("riff not opened, song elsewhere") << normal << "SongRiff" << false << false << "elsewhere" << ""
                                                     << "minus action flag delRiff importNew toSong songLink";
    QTest::newRow("riff not opened, no song") << normal << "SongRiff" << false << false << "" << ""
                                              << "minus flag delRiff importNew";
    QTest::newRow("normal, linked file") << normal << "LinkedFile" << false << false << "" << ""
                                         << "minus importNew";
    // Shown alone, a linked file's page has no riff folder: nothing can be added to it, and it has
    // no date, header or folder for the riff commands to act on.
    QTest::newRow("normal, linked file shown alone") << normal << "LinkedFile" << false << true << "" << ""
                                                     << "minus importNew";
    QTest::newRow("linked file shown alone, song elsewhere") << normal << "LinkedFile" << false << true << "elsewhere"
                                                             << "in progress" << "minus importNew complete songLink";
    QTest::newRow("list, linked file shown alone") << list << "LinkedFile" << false << true << "" << "" << "minus";
    QTest::newRow("list, riff") << list << "SongRiff" << false << true << "" << "" << "minus flag delRiff export";
    QTest::newRow("list, nothing") << list << "" << false << false << "" << "" << "";
    QTest::newRow("collage, no tile") << collage << "SongRiff" << false << true << "" << "" << "export";
    QTest::newRow("collage, tile") << collage << "" << true << true << "" << "" << "minus flag export";
    QTest::newRow("collage, tile, song elsewhere") << collage << "" << true << true << "elsewhere" << "complete"
                                                   << "minus action flag export toSong inProgress songLink";
    QTest::newRow("song complete wins over in progress") << normal << "Song" << false << false << "elsewhere"
                                                          << "both" << "minus action delSong importNew inProgress songLink";
}

void ToolbarEnablingTest::truthTable()
{
    QFETCH(int, view);
    QFETCH(QString, row);
    QFETCH(bool, collageRiff);
    QFETCH(bool, riffOpen);
    QFETCH(QString, song);
    QFETCH(QString, status);
    QFETCH(QString, on);

    ToolbarInput in;
    in.view = ShownView(view);
    in.rowSelected = !row.isEmpty();
    in.rowKind = row;
    in.collageRiffSelected = collageRiff;
    in.riffOpen = riffOpen;
    in.riffHasFolder = riffOpen && row != QLatin1String("LinkedFile");
    in.activeSong = !song.isEmpty();
    in.selectionInActiveSong = song == QLatin1String("holds it");
    in.activeSongInProgress = status == QLatin1String("in progress") || status == QLatin1String("both");
    in.activeSongComplete = status == QLatin1String("complete") || status == QLatin1String("both");

    const ToolbarEnabling e = activateProperToolbarButtons(in);
    QCOMPARE(outputsOf(e).join(' '), on);
    QCOMPARE(e.buttons.size(), 15);
    for (const QString &name : AlwaysOnButtons)
        QVERIFY2(e.buttons.value(name), qPrintable(name));
    for (const QString &name : AlwaysTrueFlags)
        QVERIFY2(e.flag(name), qPrintable(name));
    QVERIFY(e.runSetters);
    // Printing is not the toolbar's business.
    for (const ToolbarFlag &f : e.flags)
        QVERIFY(QLatin1String(f.name) != QLatin1String("PrintMenuState"));
}

void ToolbarEnablingTest::namingTurnsEverythingOff()
{
    ToolbarInput in;
    in.naming = true;
    in.rowSelected = true;
    in.rowKind = QStringLiteral("SongRiff");
    in.riffOpen = in.activeSong = in.activeSongInProgress = true;
    const ToolbarEnabling e = activateProperToolbarButtons(in);
    QCOMPARE(e.buttons.size(), 15);
    for (auto it = e.buttons.cbegin(); it != e.buttons.cend(); ++it)
        QVERIFY2(!it.value(), qPrintable(it.key()));
    QCOMPARE(e.flags.size(), 26); // 22 of its own, and the four the setters would write
    Window1State state;
    for (const ToolbarFlag &f : e.flags) {
        QVERIFY2(!f.value, f.name);
        state.*f.flag = true;
    }
    applyToolbarFlags(e, state);
    QVERIFY(!state.ASCIITabExportMenuState && !state.PaletteMenusState && !state.ViewNormalMenuState);
    QVERIFY(!e.runSetters);
}

void ToolbarEnablingTest::songStatusNeverKeepsAnEarlierValue()
{
    // A song in progress was selected: moving it to the completed songs is offered.
    Window1State state;
    ToolbarInput in;
    in.rowSelected = true;
    in.rowKind = QStringLiteral("Song");
    in.activeSong = true;
    in.activeSongInProgress = true;
    applyToolbarFlags(activateProperToolbarButtons(in), state);
    QVERIFY(state.SongCompleteMenuState);
    // Now a song that is in neither list is the target: nothing is offered for it.
    in.activeSongInProgress = false;
    applyToolbarFlags(activateProperToolbarButtons(in), state);
    QVERIFY(!state.SongCompleteMenuState);
    QVERIFY(!state.SongInProgressMenuState);
}

LUMICORD_TEST_MAIN_CORE(ToolbarEnablingTest)
#include "tst_toolbar_enabling.moc"
