/*
 * Checks the rules that turn the window's state into menu item states, with plain data and no
 * window or menu bar. menuItemStates takes a Window1State, three view flags and the progression
 * category names, and answers which items are enabled or checked, looked up by item name. Riffs
 * for the capture and tablature rules are put together by slotOf and riffWith. The tablature and
 * shared shortcut rules are separate functions, tested through tables of inputs and expected
 * answers.
 */
#include "library/RiffSlot.h"
#include "library/SongRiff.h"
#include "shell/MenuEnabling.h"
#include "shell/Window1State.h"

#include "TestMain.h"

using namespace lumicord;

namespace {

// A capture in progress as the window holds it; never looked into.
std::shared_ptr<MyGrabber> captureInProgress()
{
    // An aliasing shared_ptr built on an empty one owns nothing: it tests as non-null, yet nothing
    // is deleted when the last copy goes. The static int gives an address that stays valid for the
    // whole run. Dereferencing it as a MyGrabber would be undefined, so it suits code that asks
    // only whether a capture exists.
    static int token = 0;
    return std::shared_ptr<MyGrabber>(std::shared_ptr<MyGrabber>(), reinterpret_cast<MyGrabber *>(&token));
}

// The defaults, five lines and clef 1, do not count as tablature, so tests that care about the
// type alone can leave them out.
RiffSlotPtr slotOf(const QString &type, int lines = 5, int clef = 1)
{
    auto slot = std::make_shared<RiffSlot>();
    slot->Type = type;
    slot->TranscriptionLineCount = lines;
    slot->TranscriptionClef = clef;
    return slot;
}

// An empty list gives an open riff without slots, which is a different case from a null
// SongRiffPtr.
SongRiffPtr riffWith(const QList<RiffSlotPtr> &slotList)
{
    auto riff = std::make_shared<SongRiff>();
    riff->Slot = slotList;
    return riff;
}

} // namespace

// Qt Test runs these slots in order and, before a slot, calls the one of the same name ending in
// _data to fill the rows that QFETCH reads.
class MenuEnablingTest : public QObject {
    Q_OBJECT
private slots:
    void eachFlagEnablesItsItems();
    void captureItems_data();
    void captureItems();
    void viewCheckMarks_data();
    void viewCheckMarks();
    void progressionCategoriesFollowOneFlag();
    void tablature_data();
    void tablature();
    void sharedShortcuts_data();
    void sharedShortcuts();
};

void MenuEnablingTest::eachFlagEnablesItsItems()
{
    // With one flag set at a time, exactly the items of that flag are enabled.
    for (const FlagDrivenItem &item : flagDrivenMenuItems()) {
        // A fresh state in each round keeps the flag of the previous round from leaking into this
        // one.
        Window1State state;
        state.*item.flag = true;
        const MenuItemStates states = menuItemStates(state, {}, {});
        for (const FlagDrivenItem &other : flagDrivenMenuItems()) {
            const QString name = QLatin1String(other.item);
            // The lookup in the next line gives false for an unknown name, which would pass for a
            // disabled item. Checking that the name is present first rules that out.
            QVERIFY2(states.enabled.contains(name), qPrintable(name));
            // Items are compared by flag, not by name, so the four items that share
            // PaletteMenusState must all come on together.
            QCOMPARE(states.enabled.value(name), other.flag == item.flag);
        }
    }
    // 25 flags with one item plus one flag with four makes 29. The loops walk the table itself and
    // cannot notice an item dropped from it, so the count has to be pinned here and changed with
    // the table.
    QCOMPARE(flagDrivenMenuItems().size(), 29); // 26 flags, PaletteMenusState for four items
}

void MenuEnablingTest::captureItems_data()
{
    QTest::addColumn<bool>("capture");
    QTest::addColumn<QStringList>("slotTypes");
    QTest::addColumn<int>("recordedSlot");
    QTest::addColumn<bool>("audio");
    QTest::addColumn<bool>("video");

    QTest::newRow("no capture") << false << QStringList{"Video"} << 0 << false << false;
    // Slot numbers count from 0: slot 1 of Note, Video is the Video slot. A video capture enables
    // the audio settings as well as the video settings.
    QTest::newRow("video capture") << true << QStringList{"Note", "Video"} << 1 << true << true;
    QTest::newRow("audio capture") << true << QStringList{"Note", "Audio"} << 1 << true << false;
    // The slot type is matched without regard to letter case.
    QTest::newRow("video, letter case") << true << QStringList{"video"} << 0 << true << true;
    // A capture whose slot the open riff does not have is no video capture, and no crash.
    QTest::newRow("slot past the end") << true << QStringList{"Video"} << 3 << true << false;
    QTest::newRow("no slot recorded to") << true << QStringList{"Video"} << -1 << true << false;
    QTest::newRow("no riff open") << true << QStringList{} << 0 << true << false;
}

void MenuEnablingTest::captureItems()
{
    QFETCH(bool, capture);
    QFETCH(QStringList, slotTypes);
    QFETCH(int, recordedSlot);
    QFETCH(bool, audio);
    QFETCH(bool, video);

    Window1State state;
    if (capture)
        state.q = captureInProgress();
    // An empty type list leaves SelectedSongRiff null, so in these rows it means no riff at all
    // and cannot stand for a riff without slots.
    if (!slotTypes.isEmpty()) {
        QList<RiffSlotPtr> slotList;
        for (const QString &type : slotTypes)
            slotList << slotOf(type);
        state.SelectedSongRiff = riffWith(slotList);
    }
    state.SlotNumberBeingRecordedTo = recordedSlot;
    const MenuItemStates states = menuItemStates(state, {}, {});
    QCOMPARE(states.enabled.value("RiffAudioSettingsMenu"), audio);
    QCOMPARE(states.enabled.value("RiffVideoSettingsMenu"), video);
}

void MenuEnablingTest::viewCheckMarks_data()
{
    QTest::addColumn<bool>("list");
    QTest::addColumn<bool>("normal");
    QTest::addColumn<bool>("collage");

    QTest::newRow("normal") << false << true << false;
    QTest::newRow("list") << true << false << false;
    QTest::newRow("collage") << false << false << true;
}

void MenuEnablingTest::viewCheckMarks()
{
    QFETCH(bool, list);
    QFETCH(bool, normal);
    QFETCH(bool, collage);
    // The order in the braces is list, normal, collage. Each row sets one of them, so a swapped
    // pair shows up as two wrong check marks.
    const MenuItemStates states = menuItemStates(Window1State{}, {list, normal, collage}, {});
    QCOMPARE(states.checked.value("ViewListView"), list);
    QCOMPARE(states.checked.value("ViewNormalView"), normal);
    QCOMPARE(states.checked.value("ViewCollageView"), collage);
    // Exactly the three view items carry a check mark state; a fourth entry would fail here even
    // if it were false.
    QCOMPARE(states.checked.size(), 3);
}

void MenuEnablingTest::progressionCategoriesFollowOneFlag()
{
    const QStringList categories{"2-Chord", "Blues", "Minor"};
    for (const bool flag : {false, true}) {
        Window1State state;
        state.ProgressionMenuState = flag;
        const MenuItemStates states = menuItemStates(state, {}, categories);
        // The loop below passes on an empty list, so the size has to be checked first.
        QCOMPARE(states.progressionCategories.size(), 3);
        for (const auto &[name, enabled] : states.progressionCategories)
            QCOMPARE(enabled, flag);
    }
    // Before the categories are built there is nothing to set.
    QVERIFY(menuItemStates(Window1State{}, {}, {}).progressionCategories.isEmpty());
}

void MenuEnablingTest::tablature_data()
{
    QTest::addColumn<QList<RiffSlotPtr>>("slotList");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("expected");

    // This row and the next have the same empty list; the open column tells a null riff from a
    // riff without slots.
    QTest::newRow("no riff") << QList<RiffSlotPtr>{} << false << false;
    QTest::newRow("no slot") << QList<RiffSlotPtr>{} << true << false;
    QTest::newRow("standard notation only")
        << QList<RiffSlotPtr>{slotOf("Transcription"), slotOf("Transcription", 5, 2)} << true << false;
    // One matching slot is enough, wherever it stands in the list. It is written in lower case, so
    // letter case does not matter here either.
    QTest::newRow("one tablature among others")
        << QList<RiffSlotPtr>{slotOf("Note"), slotOf("Transcription"), slotOf("transcription", 6, 0),
                              slotOf("Audio")}
        << true << true;
    // Six lines make a transcription a tablature even with clef 1, the clef of the standard
    // notation slots. The line count decides here, not the clef.
    QTest::newRow("clef on six lines") << QList<RiffSlotPtr>{slotOf("Transcription", 6, 1)} << true << true;
    QTest::newRow("a note is no tablature") << QList<RiffSlotPtr>{slotOf("Note", 6, 0)} << true << false;
}

void MenuEnablingTest::tablature()
{
    QFETCH(QList<RiffSlotPtr>, slotList);
    QFETCH(bool, open);
    QFETCH(bool, expected);
    // hasTablatureSlot takes a raw pointer and has to accept null, which is what get() gives when
    // no riff is open.
    const SongRiffPtr riff = open ? riffWith(slotList) : nullptr;
    QCOMPARE(hasTablatureSlot(riff.get()), expected);
}

void MenuEnablingTest::sharedShortcuts_data()
{
    QTest::addColumn<int>("shortcut");
    QTest::addColumn<bool>("textField");
    QTest::addColumn<bool>("recordAudio");
    QTest::addColumn<bool>("recordVideo");
    QTest::addColumn<QString>("item");

    const int a = int(SharedShortcut::CtrlA), m = int(SharedShortcut::CtrlM);
    // With both recording flags set, a text field still wins Ctrl+A.
    QTest::newRow("A in a text field") << a << true << true << true << "EditSelectAll";
    QTest::newRow("A, riff open") << a << false << true << false << "RiffRecordAudio";
    QTest::newRow("A, nothing to do") << a << false << false << false << "";
    QTest::newRow("M, riff open") << m << false << false << true << "RiffRecordVideo";
    // Ctrl+M, in contrast, ignores the text field: recording video comes first, and minimising is
    // what remains when that is not possible.
    QTest::newRow("M in a text field, riff open") << m << true << true << true << "RiffRecordVideo";
    QTest::newRow("M, no riff open") << m << false << false << false << "WindowMinimize";
}

void MenuEnablingTest::sharedShortcuts()
{
    QFETCH(int, shortcut);
    QFETCH(bool, textField);
    QFETCH(bool, recordAudio);
    QFETCH(bool, recordVideo);
    QFETCH(QString, item);
    QCOMPARE(sharedShortcutItem(SharedShortcut(shortcut), textField, recordAudio, recordVideo), item);
}

// The test class is declared in this source file, so its moc output has to be included at the end.
LUMICORD_TEST_MAIN_CORE(MenuEnablingTest)
#include "tst_menu_enabling.moc"
