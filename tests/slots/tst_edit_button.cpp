// The slot edit button: the retake of an audio or video take, a transcription's edit mode, and
// where the riff page's layout puts a transcription slot's buttons.

#include "SlotButtonsFixture.h"

#include "media/MoviePlayer.h"
#include "shell/CanvasInvisibleButton.h"
#include "slots/SlotCanvasButton.h"
#include "slots/SlotsController.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/render/EditingStripDrawing.h"

#include "TestMain.h"

#include <QScrollBar>
#include <QTimer>

using namespace lumicord;
using test::SlotButtonsFixture;

namespace {

// Compared with the dialog's whole message, so the wording and even the double space between the
// sentences have to match.
const QString AudioQuestion = QStringLiteral(
    "This audio recording will be permanently deleted and a new one will be recorded in its place.  Do you "
    "really want to delete this recording?");
// The band of an empty transcription, one staff, as the page lays it out.
const int Staff = transcriptionSlotHeight(1);

const QString VideoQuestion = QStringLiteral(
    "This video recording will be permanently deleted and a new one will be recorded in its place.  Do you "
    "really want to delete this video");

// Counts the moves of one widget, to show that painting never moves it.
class MoveCounter : public QObject {
public:
    // The widget does not own the filter, and Qt drops a filter that is destroyed, so a counter on
    // the stack may end before its widget. Moves made before this call are not counted.
    explicit MoveCounter(QWidget *widget) { widget->installEventFilter(this); }
    int moves = 0;

protected:
    // Returning false lets the event travel on to the widget, so counting does not change how it
    // behaves.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Move)
            ++moves;
        return false;
    }
};

} // namespace

// Most tests call the controller's action by slot index instead of sending mouse events, then
// compare the folder, the player, the slot's flags, the window's state and the countdown timer.
// Indexes start at 0 and file numbers at 1, so slot 2 usually goes with a file numbered 3; the
// tests about skipped numbers break that on purpose.
class EditButtonTest : public QObject {
    Q_OBJECT
private slots:
    void retakeLookWhenMade_data();
    void retakeLookWhenMade();
    void retakeLookKeepsDisabledState();
    void retake_data();
    void retake();
    void retakeCancelled();
    void retakeOfATakeThatCannotBeDeleted();
    void retakeWithoutItsDevice_data();
    void retakeWithoutItsDevice();
    void settingsWhileCapturing();
    void transcriptionEditMode();
    void twoTranscriptionsInEditMode();
    void transcriptionButtonsPlacedByLayout();
    void bandScrolledAwayTakesItsButtons();
};

// The retake look needs both a capture type and a file: "Audio" with "3-Audio.aif" has it, "Audio"
// with an empty name does not. A note or a transcription keeps the edit look even with a file.
void EditButtonTest::retakeLookWhenMade_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("retakeLook");
    QTest::addColumn<QString>("helpTag");
    QTest::newRow("audio take") << "Audio" << "3-Audio.aif" << true << "Redo the audio recording";
    QTest::newRow("video take") << "Video" << "3-Movie.mov" << true << "Redo the video recording";
    QTest::newRow("capture slot, no take yet") << "Audio" << "" << false << "";
    QTest::newRow("note") << "Note" << "3-Note.rtf" << false << "";
    QTest::newRow("transcription") << "Transcription" << "3-Transcription.tab" << false << "";
}

// Checks a slot's edit button straight after the slot is appended, before a layout has run. That
// is why the transcription row expects a hidden button here, while
// transcriptionButtonsPlacedByLayout finds it visible.
void EditButtonTest::retakeLookWhenMade()
{
    QFETCH(QString, type);
    QFETCH(QString, file);
    QFETCH(bool, retakeLook);
    QFETCH(QString, helpTag);
    SlotButtonsFixture f;
    // Two notes come first so that the tested slot has index 2, in step with the "3-" in its file
    // names.
    f.append(QStringLiteral("Note"));
    f.append(QStringLiteral("Note"));
    f.append(type, file);
    SlotCanvasButton *edit = f.c().SlotEditButton(2);
    const QString normal = retakeLook ? QStringLiteral("RetakeButtonImage") : QStringLiteral("EditButtonImage");
    const QString pressed = retakeLook ? QStringLiteral("RetakeButtonPressedImage") : QStringLiteral("EditButtonPressedImage");
    QCOMPARE(edit->PicNormal, f.pictures.picture(normal));
    QCOMPARE(edit->theDisplayPicture, f.pictures.picture(normal));
    QCOMPARE(edit->PicPressed, f.pictures.picture(pressed));
    // The disabled picture is the edit button's own in both looks; the retake look replaces the
    // normal and pressed pictures and leaves this one.
    QCOMPARE(edit->PicDisabled, f.pictures.picture(QStringLiteral("EditButtonImage")));
    // isVisibleTo asks whether the button would show if SlotList did, so the answer does not
    // depend on the window being on screen.
    QCOMPARE(edit->isVisibleTo(f.w().controls().SlotList), retakeLook);
    QCOMPARE(edit->toolTip(), helpTag);
}

// Runs the layout once with the button disabled and once enabled. The two pictures differ,
// EditButtonImage against RetakeButtonImage, so a layout that put the retake picture back
// regardless would fail the first comparison.
void EditButtonTest::retakeLookKeepsDisabledState()
{
    SlotButtonsFixture f;
    f.write(QStringLiteral("1-Audio.aif"));
    f.append(QStringLiteral("Audio"), QStringLiteral("1-Audio.aif"), 44);
    SlotCanvasButton *edit = f.c().SlotEditButton(0);
    // Disabled while another slot records: the page's layout keeps the disabled look.
    edit->SetEnabled(false);
    f.layout();
    QCOMPARE(edit->theDisplayPicture, edit->PicDisabled);
    edit->SetEnabled(true);
    f.layout();
    QCOMPARE(edit->theDisplayPicture, f.pictures.picture(QStringLiteral("RetakeButtonImage")));
}

// In these rows a new take starts exactly when the pressed slot's own file was deleted. Where
// "after" equals "files", nothing was deleted and "recording" is false.
void EditButtonTest::retake_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("slotSpecs"); // "<type>:<file>"
    // An index into slotSpecs, not a file number: in the row whose numbers skip one, 2 stands for
    // "4-Second.aif".
    QTest::addColumn<int>("pressed");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("recording");

    QTest::newRow("audio")
        << QStringList{"1-Note.rtf", "2-Note.rtf", "3-Audio.aif"}
        << QStringList{"Note:1-Note.rtf", "Note:2-Note.rtf", "Audio:3-Audio.aif"} << 2 << AudioQuestion
        << QStringList{"1-Note.rtf", "2-Note.rtf"} << true;
    // The two video rows differ in the file's name: "1-Movie.mov" is deleted and recorded anew,
    // "1-Video.mov" stays in the folder.
    QTest::newRow("recorded video")
        << QStringList{"1-Movie.mov", "2-Note.rtf"} << QStringList{"Video:1-Movie.mov", "Note:2-Note.rtf"} << 0
        << VideoQuestion << QStringList{"2-Note.rtf"} << true;
    // A folder whose numbers skip one: slot 2 is "4-Second.aif". "The first file numbered 3" would be
    // slot 1's take.
    QTest::newRow("numbers skip one")
        << QStringList{"1-Note.rtf", "3-First.aif", "4-Second.aif"}
        << QStringList{"Note:1-Note.rtf", "Audio:3-First.aif", "Audio:4-Second.aif"} << 2 << AudioQuestion
        << QStringList{"1-Note.rtf", "3-First.aif"} << true;
    // Another file with the slot's number is no take of it.
    QTest::newRow("a note with the take's number")
        << QStringList{"2-Audio.aif", "2-Note.txt"} << QStringList{"Audio:2-Audio.aif", "Note:2-Note.txt"} << 0
        << AudioQuestion << QStringList{"2-Note.txt"} << true;
    // Only a video recorded here is retaken; an imported one only leaves its player empty.
    QTest::newRow("imported video")
        << QStringList{"1-Video.mov"} << QStringList{"Video:1-Video.mov"} << 0 << VideoQuestion
        << QStringList{"1-Video.mov"} << false;
    // The slot names "2-Audio.aif", which is not in the folder. The question is still asked and
    // the player emptied, but with nothing deleted no countdown begins.
    QTest::newRow("take missing")
        << QStringList{"1-Note.rtf"} << QStringList{"Note:1-Note.rtf", "Audio:2-Audio.aif"} << 1 << AudioQuestion
        << QStringList{"1-Note.rtf"} << false;
}

// Agrees to the question and follows the result through the dialog, the folder, the player, the
// slot and the timer. Some results hold in each row, others follow the "recording" column, and the
// checks below keep the two kinds apart.
void EditButtonTest::retake()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, slotSpecs);
    QFETCH(int, pressed);
    QFETCH(QString, question);
    QFETCH(QStringList, after);
    QFETCH(bool, recording);
    SlotButtonsFixture f;
    for (const QString &file : files)
        f.write(file);
    // Splits at the colon: "Audio:3-First.aif" gives the type "Audio" and the file "3-First.aif".
    for (const QString &slot : slotSpecs)
        f.append(slot.section(QLatin1Char(':'), 0, 0), slot.section(QLatin1Char(':'), 1));
    RiffSlot &slot = *f.riff->Slot.at(pressed);
    MoviePlayer *player = f.c().SlotAudioPlayer(pressed);
    // The result is not checked here, since the "take missing" row hands over a file that does not
    // exist.
    player->setMovieFile(slot.SlotFile);
    // Shown by hand, so that finding the player hidden afterwards is the work of the action.
    player->show();
    const bool video = slot.Type == QLatin1String("Video");

    // The answer has to be set up beforehand, because the question is asked and answered inside
    // the action.
    f.fakes.messageDialog.press(MessageButton::Action);
    f.w().riffSlots().SlotEditButton_Action(pressed);

    QCOMPARE(f.fakes.messageDialog.requests().size(), 1);
    const MessageDialogRequest &asked = f.fakes.messageDialog.requests().constFirst();
    QCOMPARE(asked.icon, MessageIcon::Caution);
    QCOMPARE(asked.message, question);
    QVERIFY(asked.explanation.isEmpty());
    QCOMPARE(asked.actionCaption, video ? QStringLiteral("Delete Current Video") : QStringLiteral("Delete Current Recording"));
    QVERIFY(asked.cancelVisible);
    QVERIFY(!asked.alternateVisible);

    QCOMPARE(f.listing(), after);
    // The player is emptied and hidden in each row, including those where no file is deleted.
    QVERIFY(player->movieFile().isEmpty());
    QVERIFY(!player->isVisibleTo(f.w().controls().SlotList));
    // Set to the pressed slot whether or not a take starts, unlike the slot's own IsBeingEdited
    // just below, which follows "recording".
    QCOMPARE(f.w().state().SlotNumberBeingEdited, pressed);
    SlotCanvasToggleButton *record = video ? f.c().RecordVideoButton(pressed) : f.c().RecordAudioButton(pressed);
    QCOMPARE(slot.IsBeingEdited, recording);
    QCOMPARE(slot.IsCountingDownToRecord, recording);
    // -1 means that no slot is being recorded to. It cannot be 0, which is the first slot's index.
    QCOMPARE(f.w().state().SlotNumberBeingRecordedTo, recording ? pressed : -1);
    QCOMPARE(record->Value, recording);
    // Compares two booleans, so it fails both when the toggled picture is missing during a take
    // and when it is shown without one.
    QCOMPARE(record->theDisplayPicture == record->PicToggled, recording);
    QTimer *countdown = f.w().controls().RecordingCountdownTimer;
    QCOMPARE(countdown->isActive(), recording);
    // The countdown must repeat instead of firing once; this is checked where the timer was
    // started.
    if (recording)
        QVERIFY(!countdown->isSingleShot());
    // The slot keeps its file until the new take is stored.
    QCOMPARE(QFileInfo(slot.SlotFile).fileName(), slotSpecs.at(pressed).section(QLatin1Char(':'), 1));
}

// After Cancel the take stays in the folder and in the player, and neither the flags nor the timer
// show a recording.
void EditButtonTest::retakeCancelled()
{
    SlotButtonsFixture f;
    f.write(QStringLiteral("1-Audio.aif"));
    RiffSlot &slot = f.append(QStringLiteral("Audio"), QStringLiteral("1-Audio.aif"), 44);
    MoviePlayer *player = f.c().SlotAudioPlayer(0);
    QVERIFY(player->setMovieFile(slot.SlotFile));
    // Set explicitly so that the 0 found at the end can only come from the action.
    f.w().state().SlotNumberBeingEdited = -1;
    f.fakes.messageDialog.press(MessageButton::Cancel);
    f.w().riffSlots().SlotEditButton_Action(0);
    QCOMPARE(f.listing(), QStringList{"1-Audio.aif"});
    // The player reports an absolute path, so the expected path is made absolute before the two
    // are compared.
    QCOMPARE(player->movieFile(), QFileInfo(slot.SlotFile).absoluteFilePath());
    QVERIFY(!slot.IsBeingEdited);
    QCOMPARE(f.w().state().SlotNumberBeingRecordedTo, -1);
    QVERIFY(!f.w().controls().RecordingCountdownTimer->isActive());
    // Only the slot being edited changes.
    QCOMPARE(f.w().state().SlotNumberBeingEdited, 0);
}

// A folder with something inside takes the place of the take, which makes the deletion fail
// without changing file permissions. The user has agreed by then, so this is a failure in the
// middle of a retake.
void EditButtonTest::retakeOfATakeThatCannotBeDeleted()
{
    SlotButtonsFixture f;
    // A take the file system refuses to delete (here a folder that is not empty).
    QDir(f.riffFolder).mkpath(QStringLiteral("1-Audio.aif/inside"));
    RiffSlot &slot = f.append(QStringLiteral("Audio"), QStringLiteral("1-Audio.aif"), 44);
    f.fakes.messageDialog.press(MessageButton::Action);
    f.w().riffSlots().SlotEditButton_Action(0);
    // The first request is the question, the second the report that the deletion failed.
    QCOMPARE(f.fakes.messageDialog.requests().size(), 2);
    QVERIFY(f.fakes.messageDialog.requests().at(1).message.contains(QStringLiteral("could not be deleted")));
    // No take starts: it would give the slot's number to a second file.
    QVERIFY(!slot.IsBeingEdited);
    QCOMPARE(f.w().state().SlotNumberBeingRecordedTo, -1);
    QVERIFY(!f.c().RecordAudioButton(0)->Value);
    QVERIFY(!f.w().controls().RecordingCountdownTimer->isActive());
    QCOMPARE(f.listing(), QStringList{"1-Audio.aif"});
}

// The messages are compared as a list, so their order counts: a video retake reports the sound
// device before the video device.
void EditButtonTest::retakeWithoutItsDevice_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("audio, no microphone") << "Audio" << "1-Audio.aif" << QStringList{"No Sound device found."};
    QTest::newRow("video, no camera") << "Video" << "1-Movie.mov"
                                      << QStringList{"No Sound device found.", "No Video device found."};
}

// The devices are looked for after the user agrees but before anything is removed. A failed retake
// therefore leaves the slot as it was, with its file still loaded.
void EditButtonTest::retakeWithoutItsDevice()
{
    QFETCH(QString, type);
    QFETCH(QString, file);
    SlotButtonsFixture f;
    // Both devices are absent in both rows, yet the audio row expects a single message, so an
    // audio retake must not ask for a camera.
    f.fakes.capture.noSoundDevice = true;
    f.fakes.capture.noVideoDevice = true;
    f.write(file);
    RiffSlot &slot = f.append(type, file, type == QLatin1String("Audio") ? 44 : 530);
    MoviePlayer *player = f.c().SlotAudioPlayer(0);
    QVERIFY(player->setMovieFile(slot.SlotFile));
    f.fakes.messageDialog.press(MessageButton::Action);
    f.w().riffSlots().SlotEditButton_Action(0);
    QStringList told;
    // mid(1) skips the question itself and leaves the messages that followed it.
    for (const MessageDialogRequest &request : f.fakes.messageDialog.requests().mid(1))
        told << request.message;
    QTEST(told, "messages");
    // The take that cannot be replaced stays, in its file and in its player.
    QCOMPARE(f.listing(), QStringList{file});
    QCOMPARE(player->movieFile(), QFileInfo(slot.SlotFile).absoluteFilePath());
    QVERIFY(!slot.IsBeingEdited);
    QVERIFY(!slot.IsCountingDownToRecord);
    QVERIFY(!f.w().state().q);
    QCOMPARE(f.w().state().SlotNumberBeingRecordedTo, -1);
    QVERIFY(!f.w().controls().RecordingCountdownTimer->isActive());
}

// With the slot already in edit mode and no take yet, the same button takes another path and ends
// the editing instead of asking about a deletion.
void EditButtonTest::settingsWhileCapturing()
{
    SlotButtonsFixture f;
    RiffSlot &slot = f.append(QStringLiteral("Video"), QString(), 530);
    // The flag and the window's slot number are set by hand as a pair, which gives the state of a
    // capture slot being edited without running a countdown.
    slot.IsBeingEdited = true;
    f.w().state().SlotNumberBeingEdited = 0;
    f.w().riffSlots().SlotEditButton_Action(0);
    // Capture mode: no question, nothing deleted, no take started.
    QVERIFY(f.fakes.messageDialog.requests().isEmpty());
    QCOMPARE(f.w().state().SlotNumberBeingEdited, -1);
    QVERIFY(!slot.IsCountingDownToRecord);
    // The handler answers true in this mode too; a press the owner does not claim would get no
    // release and so no Action.
    QVERIFY(f.w().riffSlots().SlotEditButton_MouseDown(0, 3, 3));
}

// Calls the same action twice: the first call opens the editing strip, the second closes it and
// stores the transcription.
void EditButtonTest::transcriptionEditMode()
{
    SlotButtonsFixture f;
    f.append(QStringLiteral("Note"));
    RiffSlot &slot = f.append(QStringLiteral("Transcription"), QString(), 160);
    f.layout();
    // Slot index 1 becomes number 2 in the file name.
    const QString file = QDir(f.riffFolder).filePath(QStringLiteral("2-Transcription.tab"));
    const QWidget *slotList = f.w().controls().SlotList;

    f.w().riffSlots().SlotEditButton_Action(1);
    QVERIFY(slot.IsBeingEdited);
    // The strip adds 32 to the band's height below the staff; leaving edit mode takes the same 32
    // away.
    QCOMPARE(slot.Height, Staff + 32);
    QCOMPARE(f.w().state().SlotNumberBeingEdited, 1);
    QVERIFY(!QFileInfo::exists(file)); // entering edit mode writes nothing
    // The strip's controls are shown at their places below the staff.
    const EditingStripLayout strip = editingStripLayout(f.top(1) + Staff);
    QVERIFY(f.c().TranscriptionClefButton(1)->isVisibleTo(slotList));
    QCOMPARE(f.c().TranscriptionClefButton(1)->geometry(), strip.clef);
    QVERIFY(f.c().TranscriptionPaletteButton[11](1)->isVisibleTo(slotList));
    QCOMPARE(f.c().TranscriptionPaletteButton[11](1)->geometry(), strip.paletteCells[11]);
    QCOMPARE(f.c().TranscriptionPaletteBankDownButton(1)->geometry(), strip.bankDown);
    // The note in slot 0 has such controls of its own, and they must stay hidden while slot 1 is
    // edited.
    QVERIFY(!f.c().TranscriptionClefButton(0)->isVisibleTo(slotList));
    // The edit button and the arrows stay with the staff, above the strip.
    QCOMPARE(f.c().SlotEditButton(1)->pos(), QPoint(0, f.top(1) + Staff - 14));
    // Measured from the staff's height and not from slot.Height. The latter is 32 larger in edit
    // mode and would put the arrow down in the strip.
    QCOMPARE(f.c().SlotMoveDownButton(1)->pos(), QPoint(f.slotListWidth() - 18, f.top(1) + Staff - 14));

    f.w().riffSlots().SlotEditButton_Action(1);
    QVERIFY(!slot.IsBeingEdited);
    QCOMPARE(slot.Height, Staff);
    QCOMPARE(f.w().state().SlotNumberBeingEdited, -1);
    QVERIFY(QFileInfo::exists(file)); // leaving it writes the file
    // The slot started without a file and learns its path when the transcription is written.
    QCOMPARE(slot.SlotFile, file);
    QVERIFY(!f.c().TranscriptionClefButton(1)->isVisibleTo(slotList));
    QVERIFY(!f.c().TranscriptionPaletteButton[0](1)->isVisibleTo(slotList));
    QVERIFY(f.fakes.messageDialog.requests().isEmpty());
}

// Each slot has its own edit flag, while the window keeps one slot number. Both strips can
// therefore be open with the number naming the slot opened last.
void EditButtonTest::twoTranscriptionsInEditMode()
{
    SlotButtonsFixture f;
    f.append(QStringLiteral("Transcription"), QString(), 160);
    f.append(QStringLiteral("Transcription"), QString(), 160);
    f.layout();
    f.w().riffSlots().SlotEditButton_Action(0);
    f.w().riffSlots().SlotEditButton_Action(1);
    QCOMPARE(f.w().state().SlotNumberBeingEdited, 1);
    const QWidget *slotList = f.w().controls().SlotList;
    QVERIFY(f.c().TranscriptionKeyButton(0)->isVisibleTo(slotList));
    QVERIFY(f.c().TranscriptionKeyButton(1)->isVisibleTo(slotList));
    // The second strip follows the first slot's taller band.
    QCOMPARE(f.c().TranscriptionKeyButton(1)->geometry(), editingStripLayout(f.top(1) + Staff).key);
    // Closing slot 0 resets the number to -1 although slot 1 is still being edited. Code that
    // needs to know whether a strip is open has to ask the slot, not the window's number.
    f.w().riffSlots().SlotEditButton_Action(0);
    QCOMPARE(f.w().state().SlotNumberBeingEdited, -1);
    QVERIFY(f.riff->Slot.at(1)->IsBeingEdited);
    QVERIFY(f.c().TranscriptionKeyButton(1)->isVisibleTo(slotList));
}

void EditButtonTest::transcriptionButtonsPlacedByLayout()
{
    SlotButtonsFixture f;
    f.append(QStringLiteral("Note"));
    f.append(QStringLiteral("Transcription"), QString(), 160);
    // The layout alone places them: no paint has run.
    f.layout();
    // Read after the layout, since the expected places below are offsets from this band's top.
    const int top = f.top(1);
    const int W = f.slotListWidth();
    const QWidget *slotList = f.w().controls().SlotList;
    SlotCanvasButton *edit = f.c().SlotEditButton(1);
    QCOMPARE(edit->pos(), QPoint(0, top + Staff - 14));
    QVERIFY(edit->isVisibleTo(slotList));
    QCOMPARE(f.c().SlotRemoveButton(1)->pos(), QPoint(6, top + 2));
    QCOMPARE(f.c().SlotMoveUpButton(1)->pos(), QPoint(W - 18, top + 4));
    // The down arrow sits 14 above the staff's lower edge, level with the edit button at the other
    // side.
    QCOMPARE(f.c().SlotMoveDownButton(1)->pos(), QPoint(W - 18, top + Staff - 14));
    // Painting draws them where they are and moves none.
    MoveCounter editMoves(edit);
    // The counters are attached after the layout, so its moves are left out and the zeros below
    // speak for painting alone.
    MoveCounter arrowMoves(f.c().SlotMoveDownButton(1));
    // grab renders the widget and its children into an image, so the page is painted without
    // waiting for the screen.
    const QImage page = f.w().controls().SlotList->grab().toImage();
    QCOMPARE(editMoves.moves, 0);
    QCOMPARE(arrowMoves.moves, 0);
    // The arrow the layout placed is drawn by the page at its place.
    const QImage arrow = f.c().SlotMoveDownButton(1)->theDisplayPicture.convertToFormat(QImage::Format_ARGB32);
    const QPoint at(W - 18, top + Staff - 14);
    // One pixel is enough. The flag ends both loops at the first match and, checked afterwards,
    // makes the test fail if the arrow had no opaque pixel to compare.
    bool compared = false;
    for (int y = 0; y < arrow.height() && !compared; ++y) {
        for (int x = 0; x < arrow.width() && !compared; ++x) {
            // Pixels that are partly transparent would be mixed with the page behind them, so the
            // first fully opaque one is used. The mask drops the alpha byte and leaves the colour.
            if (qAlpha(arrow.pixel(x, y)) == 255) {
                QCOMPARE(page.pixel(at + QPoint(x, y)) & 0xFFFFFF, arrow.pixel(x, y) & 0xFFFFFF);
                compared = true;
            }
        }
    }
    QVERIFY(compared);
}

// Buttons of a band outside the view must follow it; left at their old places they would lie over
// the bands that scrolled in.
void EditButtonTest::bandScrolledAwayTakesItsButtons()
{
    SlotButtonsFixture f;
    // Twelve bands make the page longer than its view, so that the scroll bar has somewhere to go.
    for (int i = 0; i < 12; ++i)
        f.append(QStringLiteral("Note"));
    f.layout();
    SlotCanvasButton *firstRemove = f.c().SlotRemoveButton(0);
    QCOMPARE(firstRemove->pos(), QPoint(6, 2));
    // Moving the bar is followed by another layout, which gives the buttons their new places.
    f.w().controls().ScrollBar1->setValue(f.w().controls().ScrollBar1->maximum());
    f.layout();
    // The first band lies wholly above the page now; its buttons went with it, out of view.
    QVERIFY(f.top(0) + 118 < 0);
    // The offset of (6, 2) within the band is unchanged; the top is negative now, so with a top of
    // -200 the button would stand at y = -198.
    QCOMPARE(firstRemove->pos(), QPoint(6, f.top(0) + 2));
    // A negative bottom edge means that the whole button is above the view, not just its upper
    // part.
    QVERIFY(firstRemove->geometry().bottom() < 0);
    QVERIFY(f.c().SlotMoveDownButton(0)->geometry().bottom() < 0);
}

LUMICORD_TEST_MAIN_WIDGETS(EditButtonTest)
#include "tst_edit_button.moc"
