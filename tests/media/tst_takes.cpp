// Recording a take on a fake capture with the countdown and the animation driven by hand.

#include "../shell/ShellFixture.h"

#include "media/MediaController.h"
#include "riffpage/RiffHeaderPainter.h"
#include "riffpage/RiffPageController.h"
#include "shell/Canvas.h"
#include "slots/SlotsController.h"
#include "media/MoviePlayer.h"
#include "shell/SlotControls.h"
#include "shell/CanvasButton.h"
#include "slots/SlotCanvasButton.h"

#include "TestMain.h"
#include "platform/fakes/FakeCapture.h"

#include <QDir>
#include <QResizeEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

using namespace lumicord;
using namespace lumicord::test;

namespace {

// A shell window with a selected riff whose folder is a temporary directory, so takes leave real
// files there. Tests call the media controller's handlers directly and read the results from the
// window state, the riff's slots and the call list of the fake capture.
struct TakeFixture : ShellFixture {
    TakeFixture()
    {
        w().slotControls().CloseControlArraysOnStartup();
        // Switched on so that the fake sound port lists what was played;
        // soundEffectsFollowTheSwitch turns it off again.
        w().state().PlaySoundEffects = true;
        w().media().LoadTrashSound();
        w().media().BeepPlayer_Open();
        riff = std::make_shared<SongRiff>();
        riff->Name = QStringLiteral("Riff 1");
        riff->SongRiffFolder = folder.path();
        // The window state and the fixture share this one riff, so slots added or removed by a
        // take can be read through f.riff.
        w().state().SelectedSongRiff = riff;
    }

    MediaController &media() { return w().media(); }
    Window1State &s() { return w().state(); }
    FakeCapture &capture() { return fakes.capture; }
    QStringList messages() const
    {
        QStringList texts;
        for (const MessageDialogRequest &request : fakes.messageDialog.requests())
            texts << request.message;
        return texts;
    }
    // Looked up by the slot being recorded to, which is -1 once a take has ended, so this is for
    // use while a take is armed.
    SlotCanvasToggleButton *recordButton(bool video)
    {
        SlotControls &sc = w().slotControls();
        return video ? sc.RecordVideoButton(s().SlotNumberBeingRecordedTo)
                     : sc.RecordAudioButton(s().SlotNumberBeingRecordedTo);
    }
    // A click on the record button: its value flips, then its handler runs.
    void clickRecord(bool video)
    {
        const int n = s().SlotNumberBeingRecordedTo;
        SlotCanvasToggleButton *button = recordButton(video);
        // A failing QVERIFY returns from this helper only; the calling test is marked as failed
        // but runs on.
        QVERIFY(button);
        // The flip happens before the handler, as with a real toggle button. A handler that
        // refuses the click therefore has to put the value back itself.
        button->Value = !button->Value;
        if (video)
            media().RecordVideoButton_Action(n);
        else
            media().RecordAudioButton_Action(n);
    }
    void ticks(int count)
    {
        // Stands in for the timer's timeouts, so no test waits for real seconds. Four ticks after
        // the click take the count from 3 through 2, 1 and 0 into the recording.
        for (int i = 0; i < count; ++i)
            media().RecordingCountdownTimer_Action();
    }
    QString file(const QString &name) const { return QDir(folder.path()).filePath(name); }

    // Removed with everything in it when the fixture goes. As a member of the derived struct it is
    // destroyed before the ShellFixture base.
    QTemporaryDir folder;
    SongRiffPtr riff;
};

// A take on a shown riff page that already holds an audio take, so the new slot's arrows would
// both be drawn (up enabled, down not).
struct ShownTakeFixture : TakeFixture {
    ShownTakeFixture()
    {
        addRiffPagePictures(pictures);
        w().show();
        // The difference between the window and its central widget is added to the new size, so
        // that the central widget itself becomes 1242 by 843. It is measured once the window is
        // shown.
        const QSize frameExtra = w().size() - w().centralWidget()->size();
        w().resize(QSize(1242, 843) + frameExtra);
        QFile take(file(QStringLiteral("1-Audio.aif")));
        if (take.open(QIODevice::WriteOnly))
            take.write("take");
        // This slot is built by hand as index 0, so the take under test becomes slot 1. Slot 0
        // then has a neighbour below and can be moved down, slot 1 can be moved up.
        auto slot = std::make_shared<RiffSlot>();
        slot->Type = QStringLiteral("Audio");
        slot->Height = 44;
        slot->RiffFile = folder.path();
        slot->SlotFile = take.fileName();
        riff->Slot.append(slot);
        // The slot did not come through the media controller, so its controls, the enabled states
        // of its arrows and the layout are brought up to date by hand, in this order.
        w().slotControls().CreateControlsForNewSlot();
        w().riffSlots().SetSlotMoveUpAndDownButtonEnabledStates();
        w().riffPage().LayoutSlotControls();
    }
    // True when the picture of slot `index`'s up or down arrow shows on the page: something other
    // than the page's grey where the arrow stands.
    bool arrowDrawn(int index, bool up)
    {
        // Pending layout and show or hide events are handled first, or the picture would show the
        // page as it was before the change.
        QCoreApplication::processEvents();
        Canvas *page = w().controls().SlotList;
        const int top = w().riffPage().FirstPixelOfSlot(*riff->Slot.at(index));
        const int h = riff->Slot.at(index)->Height;
        // Both arrows stand in a 15 by 8 px box, 18 px from the right edge. In a slot 44 px high
        // the up arrow begins 4 px below the slot's top and the down arrow 30 px below it.
        const QRect place(page->width() - 18, up ? top + 4 : top + h - 14, 15, 8);
        const QImage shot = page->grab().toImage().copy(place);
        // One pixel of another colour is enough. A disabled arrow is not drawn, so it reads as
        // false just like a hidden one.
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (QColor(shot.pixel(x, y)) != QColor(0x7E, 0x7E, 0x7E))
                    return true;
        return false;
    }
};

// The file `name` in `dir`, holding `bytes`.
QString writtenFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // QVERIFY cannot be used in a function that returns a value, so a file that cannot be written
    // ends the whole test program. The QFile closes on return, which puts the bytes on disk before
    // a caller reads them.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

// Follows a take through its states: armed by adding a slot, counting down after the first click
// on the record button, recording after the fourth tick, and ended by a second click, a failure or
// the closing of the window. SlotNumberBeingRecordedTo and the grabber q are set from arming to
// the end, and most tests check that both are given up together.
class TestTakes : public QObject {
    Q_OBJECT
private slots:
    void addingASlotArmsTheTake_data()
    {
        QTest::addColumn<bool>("video");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("height");
        // The calls are compared as an exact list, so their order counts. Video differs from audio
        // by one call, InitVideo, placed between InitSound and the compressor.
        const QStringList common{"new grabber", "InitFrameBuffer 640 480", "InitGrabber", "InitSound"};
        const QStringList tail{"VideoCompressor avc1", "SetVideoChannelSize 0 0 640 480", "Prepare", "StartPreview"};
        // The slot heights differ because a video slot has room for the picture: 530 px against 44
        // px.
        QTest::newRow("video") << true << (common + QStringList{"InitVideo"} + tail) << 530;
        QTest::newRow("audio: no video input") << false << (common + tail) << 44;
    }
    void addingASlotArmsTheTake()
    {
        QFETCH(bool, video);
        TakeFixture f;
        if (video)
            f.media().CreateVideoCaptureSlot();
        else
            f.media().CreateAudioCaptureSlot();
        QTEST(f.capture().calls, "calls");
        QCOMPARE(f.riff->Slot.size(), 1);
        const RiffSlot &slot = *f.riff->Slot[0];
        QTEST(slot.Height, "height");
        QCOMPARE(slot.Type, video ? QStringLiteral("Video") : QStringLiteral("Audio"));
        QVERIFY(slot.IsBeingEdited);
        QVERIFY(!slot.IsCountingDownToRecord);
        QCOMPARE(f.s().SlotNumberBeingRecordedTo, 0);
        QVERIFY(f.s().q);
        // While a take is armed the user can neither open another riff from the list nor add a
        // second take.
        QVERIFY(!f.w().controls().LibraryListbox->isEnabled());
        QVERIFY(!f.w().controls().AddVideoButton->isEnabled());
        QVERIFY(!f.s().RecordVideoMenuState);
        // One sound and no more: the countdown beeps belong to the click on the record button.
        QCOMPARE(f.fakes.sound.played(), QStringList{MediaController::AddSlotSound});
    }

    void videoTakeFromCountdownToSlotFile()
    {
        TakeFixture f;
        f.media().CreateVideoCaptureSlot();
        // Drops the calls made on arming, so that the list compared below holds just those that
        // start the recording.
        f.capture().calls.clear();
        f.clickRecord(true);
        QVERIFY(f.riff->Slot[0]->IsCountingDownToRecord);
        QVERIFY(f.w().controls().RecordingCountdownTimer->isActive());
        QCOMPARE(f.fakes.sound.played().last(), MediaController::RecordBeeps);

        // 3, 2, 1, 0 each stand a second; the fourth tick starts the recording.
        for (const int shown : {2, 1, 0}) {
            f.ticks(1);
            QCOMPARE(f.s().RecordCountDownNumber, shown);
            QVERIFY(!f.s().IsRecording);
        }
        f.ticks(1);
        QVERIFY(f.s().IsRecording);
        // The count is back at 3 as soon as the recording starts, ready for the next take.
        QCOMPARE(f.s().RecordCountDownNumber, 3);
        QVERIFY(!f.w().controls().RecordingCountdownTimer->isActive());
        QVERIFY(!f.riff->Slot[0]->IsCountingDownToRecord);
        const QString movie = f.file(QStringLiteral("1-Movie.mov"));
        QCOMPARE(f.s().MovieFileBeingRecorded, movie);
        // The preview is stopped before the output file is set, and the recording starts last.
        QCOMPARE(f.capture().calls, (QStringList{"Stop", "SetDataOutput " + movie + " 1", "StartRecord"}));

        // The animation runs 0 to 15 and round again, never reset between takes.
        const int before = f.s().RecordingAnimationStepNumber;
        for (int i = 0; i < 16; ++i)
            f.media().RecordingAnimationThread_Run();
        QCOMPARE(f.s().RecordingAnimationStepNumber, before);

        // The same button ends the take, since a recording is now running.
        f.clickRecord(true);
        QVERIFY(f.capture().calls.contains(QStringLiteral("Stop")));
        QVERIFY(!f.s().q);
        QVERIFY(!f.s().IsRecording);
        QCOMPARE(f.s().SlotNumberBeingRecordedTo, -1);
        QCOMPARE(f.riff->Slot[0]->SlotFile, movie);
        QVERIFY(!f.riff->Slot[0]->IsBeingEdited);
        // The player of the slot has the new movie open already, without the riff being opened
        // again.
        QCOMPARE(f.w().slotControls().SlotAudioPlayer(0)->movieFile(), movie);
        QCOMPARE(f.fakes.sound.played().last(), MediaController::StopRecordingSound);
        QVERIFY(f.w().controls().LibraryListbox->isEnabled());
        QVERIFY(!f.w().controls().RecordingAnimationThread->isActive());
    }

    void audioTakeEndsAsAiff_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("slotFile");
        QTest::addColumn<bool>("movieKept");
        QTest::addColumn<QStringList>("messages");
        using O = AiffExport::Outcome;
        // An audio take is recorded as a movie first and then converted. The movie is deleted
        // after a successful conversion; with each other outcome listed here it stays and becomes
        // the slot's file, so no sound is lost.
        QTest::newRow("converted: the movie goes") << int(O::Written) << "1-Audio.aif" << false << QStringList{};
        QTest::newRow("conversion failed: the movie is kept")
            << int(O::ConversionFailed) << "1-Movie.mov" << true << QStringList{"Error on converting movie: -7"};
        QTest::newRow("no exporter: the movie is kept")
            << int(O::ExporterMissing) << "1-Movie.mov" << true << QStringList{"Can't open the AIFF Exporter. (-7)"};
        QTest::newRow("format refused: the movie is kept")
            << int(O::FormatRefused) << "1-Movie.mov" << true << QStringList{"Can't set sound format: -7"};
        // The fake returns -7 here too, but cancelling is no error to report.
        QTest::newRow("conversion cancelled: the movie is kept, nothing said")
            << int(O::Cancelled) << "1-Movie.mov" << true << QStringList{};
    }
    void audioTakeEndsAsAiff()
    {
        QFETCH(int, outcome);
        QFETCH(QString, slotFile);
        TakeFixture f;
        // The second click on the record button runs the conversion, so its result has to be in
        // place before that. The -7 is the error number that the messages repeat.
        f.capture().nextExport = {AiffExport::Outcome(outcome), -7, QString()};
        f.media().CreateAudioCaptureSlot();
        f.clickRecord(false);
        f.ticks(4);
        QVERIFY(f.s().IsRecording);
        f.clickRecord(false);
        QCOMPARE(f.capture().exports,
                 QStringList{f.file(QStringLiteral("1-Movie.mov")) + " -> " + f.file(QStringLiteral("1-Audio.aif"))});
        QCOMPARE(f.riff->Slot[0]->SlotFile, f.file(slotFile));
        QTEST(QFile::exists(f.file(QStringLiteral("1-Movie.mov"))), "movieKept");
        // The player must follow the slot's file, whichever of the two it turned out to be.
        QCOMPARE(f.w().slotControls().SlotAudioPlayer(0)->movieFile(), f.file(slotFile));
        QTEST(f.messages(), "messages");
    }

    void missingDevicesAreTold_data()
    {
        QTest::addColumn<bool>("video");
        QTest::addColumn<bool>("noSound");
        QTest::addColumn<bool>("noVideo");
        QTest::addColumn<bool>("noBuffer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("armed");
        // The device a take cannot do without decides whether it is armed: the microphone for
        // audio, the camera for video. Each missing device that matters to the kind of take gets
        // its own message.
        QTest::newRow("video, nothing there: no take")
            << true << true << true << false << QStringList{"No Sound device found.", "No Video device found."} << false;
        QTest::newRow("audio, no microphone: no take, no word of video")
            << false << true << true << false << QStringList{"No Sound device found."} << false;
        QTest::newRow("video, no camera: no take")
            << true << false << true << false << QStringList{"No Video device found."} << false;
        // Sound is optional for video, so the user is told and the take goes on.
        QTest::newRow("video, no microphone: a picture without sound")
            << true << true << false << false << QStringList{"No Sound device found."} << true;
        QTest::newRow("audio, no camera: nothing to tell") << false << false << true << false << QStringList{} << true;
        // A missing frame buffer is reported but does not prevent the take.
        QTest::newRow("no frame buffer") << true << false << false << true
                                         << QStringList{"Failed to create frame buffer."} << true;
    }
    void missingDevicesAreTold()
    {
        QFETCH(bool, video);
        QFETCH(bool, armed);
        TakeFixture f;
        QFETCH(bool, noSound);
        QFETCH(bool, noVideo);
        QFETCH(bool, noBuffer);
        // Set before the slot is created, because the devices are opened while the take is being
        // armed.
        f.capture().noSoundDevice = noSound;
        f.capture().noVideoDevice = noVideo;
        f.capture().noFrameBuffer = noBuffer;
        if (video)
            f.media().CreateVideoCaptureSlot();
        else
            f.media().CreateAudioCaptureSlot();
        QTEST(f.messages(), "messages");
        // StartPreview is the last call of arming, so it tells whether arming ran to its end.
        QCOMPARE(f.capture().calls.contains(QStringLiteral("StartPreview")), armed);
        QCOMPARE(f.s().SlotNumberBeingRecordedTo, armed ? 0 : -1);
        QCOMPARE(f.riff->Slot.size(), armed ? 1 : 0);
        QCOMPARE(bool(f.s().q), armed);
        if (!armed) {
            // Nothing was added, nothing counts down, and the window stays usable.
            QVERIFY(f.capture().calls.contains(QStringLiteral("released")));
            QVERIFY(f.w().slotControls().SlotAudioPlayer.count() == 0);
            QVERIFY(!f.w().controls().RecordingCountdownTimer->isActive());
            QVERIFY(f.w().controls().LibraryListbox->isEnabled());
            QVERIFY(f.fakes.sound.played().isEmpty());
            // Four ticks would start a recording if a take were armed. Here they must change
            // nothing and leave the riff's folder empty.
            f.ticks(4);
            QVERIFY(!f.s().IsRecording);
            QVERIFY(QDir(f.folder.path()).isEmpty());
        }
    }

    void recordingHidesTheArrows_data()
    {
        QTest::addColumn<bool>("video");
        QTest::addColumn<int>("state"); // 0 armed, 1 counting down, 2 recording
        // Two kinds in three states make six rows, from audio armed to video recording.
        for (const bool video : {false, true}) {
            const char *kind = video ? "video" : "audio";
            QTest::addRow("%s armed", kind) << video << 0;
            QTest::addRow("%s counting down", kind) << video << 1;
            QTest::addRow("%s recording", kind) << video << 2;
        }
    }
    void recordingHidesTheArrows()
    {
        QFETCH(bool, video);
        QFETCH(int, state);
        ShownTakeFixture f;
        if (video)
            f.media().CreateVideoCaptureSlot();
        else
            f.media().CreateAudioCaptureSlot();
        // The states build on each other: recording needs the click as well as the four ticks,
        // counting down only the click.
        if (state >= 1)
            f.clickRecord(video);
        if (state >= 2)
            f.ticks(4);
        QCOMPARE(f.s().IsRecording, state == 2);
        QCOMPARE(f.riff->Slot[1]->IsCountingDownToRecord, state == 1);
        QCoreApplication::processEvents();
        SlotControls &sc = f.w().slotControls();
        // The widgets and the picture are checked separately, because a hidden button does not by
        // itself show that no arrow is left painted on the page.
        QVERIFY(sc.SlotMoveUpButton(1)->isHidden());
        QVERIFY(sc.SlotMoveDownButton(1)->isHidden());
        QVERIFY(!f.arrowDrawn(1, true));
        QVERIFY(!f.arrowDrawn(1, false));
        // The remove button stays, and the other slot keeps its arrows.
        QVERIFY(!sc.SlotRemoveButton(1)->isHidden());
        QVERIFY(!sc.SlotMoveUpButton(0)->isHidden());
        // Slot 0 has the new slot below it, so its down arrow is enabled and drawn.
        QVERIFY(f.arrowDrawn(0, false));

        // Idle again, the slot shows its arrows (the up one enabled, so drawn).
        if (state == 2)
            f.clickRecord(video);
        else
            QTest::keyClick(&f.w(), Qt::Key_Escape);
        // Both ways out give the slot number back. The click keeps the recording as slot 1, while
        // Escape cancels a take that has recorded nothing and removes its slot, leaving the audio
        // slot from the fixture.
        QCOMPARE(f.s().SlotNumberBeingRecordedTo, -1);
        QCoreApplication::processEvents();
        if (state == 2) {
            QVERIFY(!sc.SlotMoveUpButton(1)->isHidden());
            QVERIFY(f.arrowDrawn(1, true));
        } else {
            QCOMPARE(f.riff->Slot.size(), 1);
        }
    }

    void clickDuringTheCountdownChangesNothing()
    {
        TakeFixture f;
        f.media().CreateVideoCaptureSlot();
        f.clickRecord(true);
        f.capture().calls.clear();
        f.clickRecord(true);
        // clickRecord flipped the value to false, so finding it true shows that the handler set it
        // back and the button still looks pressed.
        QVERIFY(f.recordButton(true)->Value);
        QVERIFY(f.riff->Slot[0]->IsCountingDownToRecord);
        QVERIFY(f.w().controls().RecordingCountdownTimer->isActive());
        QVERIFY(f.capture().calls.isEmpty());
        QVERIFY(f.s().q);
        // The countdown was neither restarted nor shortened by the extra click: it still takes
        // four ticks.
        f.ticks(4);
        QVERIFY(f.s().IsRecording);
    }

    void eachTakeNamesItsOwnMovie()
    {
        TakeFixture f;
        // A name left over from an earlier take. If it survived, this take would end by claiming
        // that older movie as its own.
        f.s().MovieFileBeingRecorded = f.file(QStringLiteral("1-Movie.mov"));
        f.media().CreateVideoCaptureSlot();
        f.clickRecord(true);
        // The riff's folder went away during the countdown.
        f.riff->SongRiffFolder = f.file(QStringLiteral("gone"));
        // The movie's name is worked out when the recording starts and not at the click, so the
        // folder that changed in between counts.
        f.ticks(4);
        // The state moves to recording although the capture was not started, which lets the user
        // end the take with the usual click.
        QVERIFY(f.s().IsRecording);
        QCOMPARE(f.s().MovieFileBeingRecorded, QString());
        QVERIFY(!f.capture().calls.contains(QStringLiteral("StartRecord")));
        f.clickRecord(true);
        QVERIFY(f.riff->Slot.isEmpty()); // nothing was recorded: no slot without a file
        QCOMPARE(f.s().SlotNumberBeingRecordedTo, -1);
    }

    void closingTheWindowFinishesTheTake()
    {
        TakeFixture f;
        f.media().CreateVideoCaptureSlot();
        f.clickRecord(true);
        f.ticks(4);
        QVERIFY(f.s().IsRecording);
        f.capture().calls.clear();
        // Quitting runs the whole closing path, where the next test calls the media controller's
        // part of it alone.
        emit f.w().quitRequested();
        // The recording is stopped before the grabber is released, so that the movie is finished
        // first.
        QCOMPARE(f.capture().calls, (QStringList{"Stop", "released"}));
        QVERIFY(!f.s().IsRecording);
        QCOMPARE(f.s().SlotNumberBeingRecordedTo, -1);
        QCOMPARE(f.riff->Slot[0]->SlotFile, f.file(QStringLiteral("1-Movie.mov")));
        QVERIFY(QFile::exists(f.file(QStringLiteral("1-Movie.mov"))));
        QVERIFY(!f.w().controls().RecordingAnimationThread->isActive());
    }

    void closingDuringTheCountdownStopsTheTimer()
    {
        TakeFixture f;
        f.media().CreateAudioCaptureSlot();
        f.clickRecord(false);
        // Two ticks leave the count at 1, so the 3 expected below shows that closing resets it.
        f.ticks(2);
        f.media().FinishCaptureForClose();
        QVERIFY(!f.w().controls().RecordingCountdownTimer->isActive());
        QCOMPARE(f.s().RecordCountDownNumber, 3);
        QVERIFY(!f.s().q);
        QCOMPARE(f.s().SlotNumberBeingRecordedTo, -1);
        // The grabber was armed for the preview, so it has to be released even though nothing was
        // recorded.
        QVERIFY(f.capture().calls.endsWith(QStringLiteral("released")));
        QVERIFY(!f.capture().calls.contains(QStringLiteral("StartRecord")));
    }

    void picturesGoWhenTheTakeEndsElsewhere()
    {
        TakeFixture f;
        f.media().CreateVideoCaptureSlot();
        QWidget *slotList = f.w().controls().SlotList;
        auto *band = slotList->findChild<QWidget *>(QStringLiteral("RecordingPictureBand"));
        auto *preview = slotList->findChild<QWidget *>(QStringLiteral("CapturePreview"));
        QVERIFY(band && preview);
        // isVisibleTo asks whether the widget would show if the slot list did, so it gives an
        // answer even when the window itself is not on screen.
        QVERIFY(band->isVisibleTo(slotList));
        QVERIFY(preview->isVisibleTo(slotList));
        // Another riff opened: its closing drops the capture without asking the media side.
        f.s().q.reset();
        // With q and the slot number cleared by hand, the media controller has not been told of
        // the end and has to find out from the state.
        f.s().SlotNumberBeingRecordedTo = -1;
        // The size is the same as before; the event itself is what makes the pictures be looked at
        // again.
        QResizeEvent resize(slotList->size(), slotList->size());
        QCoreApplication::sendEvent(slotList, &resize);
        // The hiding may come through the event loop, so it is waited for. The preview goes
        // together with the band and is checked at once.
        QTRY_VERIFY(!band->isVisibleTo(slotList));
        QVERIFY(!preview->isVisibleTo(slotList));
        // A countdown tick with no take left stops the timer instead of counting on.
        f.w().controls().RecordingCountdownTimer->start();
        f.ticks(1);
        QVERIFY(!f.w().controls().RecordingCountdownTimer->isActive());
        // The tick stopped the timer before counting, so the number did not go down to 2.
        QCOMPARE(f.s().RecordCountDownNumber, 3);
    }

    void soundEffectsFollowTheSwitch()
    {
        TakeFixture f;
        // Switched off before arming, because adding the slot already plays a sound. The take then
        // passes through the moments of the beeps and the stop sound as well.
        f.s().PlaySoundEffects = false;
        f.media().CreateAudioCaptureSlot();
        f.clickRecord(false);
        f.ticks(4);
        f.clickRecord(false);
        QVERIFY(f.fakes.sound.played().isEmpty());
    }

    // A capture that stops by itself (a full disk) ends the take at once and says why; the take is
    // kept only when its movie was finished, never as a slot whose movie cannot be played.
    void failedCaptureStopsTheTake_data()
    {
        QTest::addColumn<bool>("video");
        QTest::addColumn<bool>("movieFinished");
        QTest::addColumn<QString>("explanation");
        // The same explanation serves video and audio, since what is lost is the movie both are
        // recorded into.
        const QString removed = QStringLiteral(
            "What was recorded could not be finished as a movie file, so it was removed and no slot was added.");
        QTest::newRow("video, movie cut short") << true << false << removed;
        QTest::newRow("audio, movie cut short") << false << false << removed;
        QTest::newRow("video, movie finished") << true << true << QStringLiteral("What was recorded until then is kept.");
        // The capture's reason is the message; what became of the take explains it.
    }
    void failedCaptureStopsTheTake()
    {
        QFETCH(bool, video);
        QFETCH(bool, movieFinished);
        TakeFixture f;
        // A file of the riff that no slot of the page accounts for: the take's end leaves it be.
        const QString bystander = f.file(QStringLiteral("1-Note.rtf"));
        {
            QFile file(bystander);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{\\rtf1 kept}");
        }
        // A conversion, if one were tried, would fail. The user must still get the one message
        // about the full disk and no second one about the conversion.
        f.capture().nextExport = {AiffExport::Outcome::MovieUnreadable, -1, QString()};
        if (video)
            f.media().CreateVideoCaptureSlot();
        else
            f.media().CreateAudioCaptureSlot();
        f.clickRecord(video);
        f.ticks(4);
        QVERIFY(f.s().IsRecording);
        const QString movie = f.file(QStringLiteral("1-Movie.mov"));
        // The movie is marked as cut short before the failure is raised, because the take is
        // ended, and the movie judged, inside fail().
        if (!movieFinished)
            f.capture().incompleteMovies << movie;
        // The fixture's grabber is a FakeGrabber, so the cast holds. The pointer belongs to q,
        // which is empty after the failure, so it must not be used again below.
        auto *grabber = static_cast<FakeGrabber *>(f.s().q.get());
        grabber->fail(QStringLiteral("The disk is full (No space left on device)."));

        QVERIFY(!f.s().IsRecording);
        QVERIFY(!f.s().q);
        QCOMPARE(f.s().SlotNumberBeingRecordedTo, -1);
        QVERIFY(!f.w().controls().RecordingAnimationThread->isActive());
        QVERIFY(f.w().controls().LibraryListbox->isEnabled());
        // The complete list is compared, so a second message would fail the test.
        QCOMPARE(f.messages(), QStringList{"The disk is full (No space left on device)."});
        QFETCH(QString, explanation);
        QCOMPARE(f.fakes.messageDialog.requests().first().explanation, "The recording stopped. " + explanation);
        QCOMPARE(f.riff->Slot.size(), movieFinished ? 1 : 0);
        QCOMPARE(QFile::exists(movie), movieFinished);
        if (movieFinished)
            QCOMPARE(f.riff->Slot[0]->SlotFile, movie);
        // Cleaning up removes the take's own movie and nothing else in the riff's folder.
        QVERIFY(QFile::exists(bystander));
    }

    void captureFailuresInWords_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("text");
        using P = CapturePart;
        using F = CaptureFailure;
        // The part and the failure choose the sentence and the detail follows a colon. A full stop
        // is added when the detail has none, and not doubled when it has one, as in the camera
        // rows.
        QTest::newRow("microphone refused") << int(P::Microphone) << int(F::Opening) << "Connection refused"
                                            << "The microphone could not be opened: Connection refused.";
        QTest::newRow("camera busy") << int(P::Camera) << int(F::Opening) << "Device '/dev/video0' is busy."
                                     << "The camera could not be opened: Device '/dev/video0' is busy.";
        QTest::newRow("camera unplugged") << int(P::Camera) << int(F::Running) << "Could not read from resource."
                                          << "The camera stopped sending pictures: Could not read from resource.";
        // Without a detail the colon goes too, and the sentence ends with its full stop.
        QTest::newRow("microphone gone") << int(P::Microphone) << int(F::Running) << ""
                                         << "The microphone stopped sending sound.";
        // A full disk outranks the part, and its detail is dropped for a fixed sentence.
        QTest::newRow("disk full, whatever the element") << int(P::Other) << int(F::DiskFull) << "Error writing"
                                                         << "The disk is full (No space left on device).";
        QTest::newRow("file refused") << int(P::MovieFile) << int(F::Opening) << "Permission denied"
                                      << "The movie file could not be written: Permission denied.";
        QTest::newRow("anything else") << int(P::Other) << int(F::Running) << "Internal data stream error."
                                       << "The recording failed: Internal data stream error.";
    }
    void captureFailuresInWords()
    {
        QFETCH(int, part);
        QFETCH(int, failure);
        QFETCH(QString, detail);
        QTEST(captureFailureText(CapturePart(part), CaptureFailure(failure), detail), "text");
    }

    void previewThatLosesItsCaptureSaysSo()
    {
        TakeFixture f;
        f.media().CreateVideoCaptureSlot();
        auto *grabber = static_cast<FakeGrabber *>(f.s().q.get());
        // The take is armed but not recording, so the failure is told without ending it: the slot
        // number stays 0, where a failure during a recording sets it to -1.
        grabber->fail(QStringLiteral("The camera stopped sending pictures: Could not read from resource."));
        QCOMPARE(f.messages(), QStringList{"The camera stopped sending pictures: Could not read from resource."});
        QVERIFY(!f.fakes.messageDialog.requests().first().explanation.isEmpty());
        // The take is still there to be cancelled.
        QCOMPARE(f.s().SlotNumberBeingRecordedTo, 0);
    }

    void unfinishedMovieNeverBecomesASlot()
    {
        TakeFixture f;
        f.media().CreateVideoCaptureSlot();
        f.clickRecord(true);
        f.ticks(4);
        const QString movie = f.file(QStringLiteral("1-Movie.mov"));
        // Marked while the recording still runs, because the second click ends the take and looks
        // at whether the movie is whole.
        f.capture().incompleteMovies << movie;
        f.clickRecord(true);
        QVERIFY(f.riff->Slot.isEmpty());
        QVERIFY(!QFile::exists(movie));
        // The capture reported no failure here, so the message comes from the check of the movie
        // alone.
        QCOMPARE(f.messages(), QStringList{"The recording could not be saved."});
    }

    void movieCompleteness_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("quickTime"); // begins as a QuickTime file does
        // Builds one box of a QuickTime file: a 4-byte length, big-endian, a 4-character type and
        // the payload. The length counts its own 8 header bytes, so a payload of 12 gives 20,
        // written 00 00 00 14.
        const auto box = [](const char *type, int payload) {
            QByteArray b;
            const quint32 size = quint32(8 + payload);
            b.append(char(size >> 24)).append(char(size >> 16)).append(char(size >> 8)).append(char(size));
            return b + QByteArray(type) + QByteArray(payload, 'x');
        };
        QTest::newRow("header, index and data") << box("ftyp", 12) + box("moov", 100) + box("mdat", 4000) << true << true;
        QTest::newRow("data before the index") << box("ftyp", 12) + box("mdat", 4000) + box("moov", 100) << true << true;
        // A movie can begin as QuickTime does and still be incomplete, which is why the two
        // answers have separate columns.
        QTest::newRow("no index: the take was cut short") << box("ftyp", 12) + box("mdat", 4000) << false << true;
        // The box announces 4008 bytes but only 2000 are there, so it runs past the end of the
        // file.
        QTest::newRow("data box cut short") << box("ftyp", 12) + box("moov", 100) + box("mdat", 4000).left(2000) << false << true;
        // Three bytes cannot hold the 8-byte header of another box, so the boxes do not add up to
        // the file's length.
        QTest::newRow("a few bytes after the last box") << box("ftyp", 12) + box("moov", 100) + QByteArray("abc") << false << true;
        QByteArray wide = box("ftyp", 12);
        // A length of 1 means that the real one follows the type in 8 bytes. Here it is 0x18, or
        // 24: 16 bytes of header and 8 of payload.
        wide += QByteArray::fromHex("00000001") + "mdat" + QByteArray::fromHex("0000000000000018") + QByteArray(8, 'x');
        QTest::newRow("64-bit length") << wide + box("moov", 10) << true << true;
        // A length of 0 means that the box reaches to the end of the file, so nothing can be
        // missing from it.
        QTest::newRow("last box runs to the end") << box("ftyp", 12) + box("moov", 10) + QByteArray::fromHex("00000000")
                + "mdat" + QByteArray(500, 'x') << true << true;
        QTest::newRow("empty file") << QByteArray() << false << false;
        QTest::newRow("not a movie") << QByteArray("fake movie") << false << false;
    }
    void movieCompleteness()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString movie = writtenFile(dir, QStringLiteral("1-Movie.mov"), bytes);
        QTEST(quickTimeFileIsComplete(movie), "complete");
        QTEST(isQuickTimeFile(movie), "quickTime");
    }

    // Audio takes as they are kept are answered from their chunks, without the media framework;
    // anything else goes to it.
    void wholePcmAiff_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("whole");
        // Writes the lowest `count` bytes of the value, highest first, as AIFF stores numbers:
        // be(200, 4) gives 00 00 00 C8.
        const auto be = [](quint64 value, int count) {
            QByteArray b;
            for (int i = count - 1; i >= 0; --i)
                b.append(char(value >> (8 * i)));
            return b;
        };
        const auto chunk = [&](const char *type, const QByteArray &body) {
            QByteArray c = QByteArray(type) + be(quint64(body.size()), 4) + body;
            // AIFF chunks start at even offsets, so an odd body gets a zero byte after it. The
            // size field does not count that byte.
            return body.size() % 2 ? c + QByteArray(1, '\0') : c;
        };
        // AIFF stores the sample rate as an 80-bit floating point number, so it is given as bytes
        // and not through be().
        const QByteArray rate44100 = QByteArray::fromHex("400EAC44000000000000");
        const auto comm = [&](int channels, int frames, int bits, const QByteArray &rate) {
            return chunk("COMM", be(quint64(channels), 2) + be(quint64(frames), 4) + be(quint64(bits), 2) + rate);
        };
        // Two 4-byte fields, both zero here, come before the samples, so the chunk's size is 8
        // more than the sample bytes.
        const auto ssnd = [&](int bytes) { return chunk("SSND", be(0, 4) + be(0, 4) + QByteArray(bytes, '\0')); };
        const auto form = [&](const char *kind, const QByteArray &chunks) {
            // The size counts the kind and the chunks but not the 8 bytes before them. For the
            // first row that is 4 + 26 + 216 = 246, in a file of 254 bytes.
            return QByteArray("FORM") + be(quint64(4 + chunks.size()), 4) + kind + chunks;
        };
        QTest::newRow("mono, 16 bits, 44.1 kHz") << form("AIFF", comm(1, 100, 16, rate44100) + ssnd(200)) << true;
        // 100 frames of 2 channels at 3 bytes make the 600 sample bytes. The sound may stand
        // before the chunk that describes it.
        QTest::newRow("stereo, 24 bits, sound first")
            << form("AIFF", ssnd(600) + comm(2, 100, 24, rate44100)) << true;
        // The body of ANNO has 3 bytes and one of padding. Stepping on by the size alone would
        // land one byte early and miss the sound chunk.
        QTest::newRow("another chunk of odd length before the sound")
            << form("AIFF", comm(1, 10, 16, rate44100) + chunk("NAME", "Take") + chunk("ANNO", "odd") + ssnd(20))
            << true;
        // 100 frames need 200 bytes. The pad byte brings the 199 up to 200 in the file, so the
        // chunk's own size has to be used for the comparison.
        QTest::newRow("fewer samples than frames announced") << form("AIFF", comm(1, 100, 16, rate44100) + ssnd(199))
                                                           << false;
        // The form's size now reaches 50 bytes beyond the end of the file.
        QTest::newRow("cut short") << form("AIFF", comm(1, 100, 16, rate44100) + ssnd(200)).chopped(50) << false;
        QTest::newRow("bytes after the form") << form("AIFF", comm(1, 100, 16, rate44100) + ssnd(200)) + "xx" << false;
        QTest::newRow("compressed (AIFF-C)") << form("AIFC", comm(1, 100, 16, rate44100) + ssnd(200)) << false;
        // 12-bit samples take 2 bytes each, so the 200 bytes do fit the frames; the row is refused
        // for its sample size.
        QTest::newRow("12-bit samples") << form("AIFF", comm(1, 100, 12, rate44100) + ssnd(200)) << false;
        QTest::newRow("no rate") << form("AIFF", comm(1, 100, 16, QByteArray(10, '\0')) + ssnd(200)) << false;
        // Zero frames and zero sample bytes agree with each other, yet a take without sound does
        // not count as whole.
        QTest::newRow("no frames") << form("AIFF", comm(1, 0, 16, rate44100) + ssnd(0)) << false;
        QTest::newRow("no sound chunk") << form("AIFF", comm(1, 100, 16, rate44100)) << false;
        QTest::newRow("no common chunk") << form("AIFF", ssnd(200)) << false;
        // The form's size is right for the file here, so the fault shows only when the sound
        // chunk's own size is checked.
        QTest::newRow("a chunk longer than the file")
            << form("AIFF", comm(1, 100, 16, rate44100) + "SSND" + be(100000, 4) + QByteArray(200, '\0')) << false;
        QTest::newRow("empty file") << QByteArray() << false;
        QTest::newRow("a movie") << QByteArray::fromHex("00000014") + "ftypqt  " + QByteArray(8, 'x') << false;
    }
    void wholePcmAiff()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString take = writtenFile(dir, QStringLiteral("1-Audio.aif"), bytes);
        QTEST(isWholePcmAiff(take), "whole");
        // Through a link it is not read.
        const QString link = dir.filePath(QStringLiteral("2-Audio.aif"));
        QVERIFY(QFile::link(take, link));
        // The target was judged on its own above, so in the first rows it is the link alone that
        // turns the answer to false.
        QVERIFY(!isWholePcmAiff(link));
    }

    void settingsMenusAnswerWithAndWithoutCapture()
    {
        TakeFixture f;
        // With no take armed there is no capture to show settings for; the menus still report the
        // action as handled and say nothing.
        QVERIFY(f.media().RiffAudioSettingsMenu_Action());
        QVERIFY(f.media().RiffVideoSettingsMenu_Action());
        QVERIFY(f.messages().isEmpty());
        f.media().CreateVideoCaptureSlot();
        QVERIFY(f.media().RiffVideoSettingsMenu_Action());
        // One message in the whole list shows that the earlier calls without a capture added none.
        QCOMPARE(f.messages(), QStringList{"fake video input"});
    }
};

LUMICORD_TEST_MAIN_WIDGETS(TestTakes)
#include "tst_takes.moc"
