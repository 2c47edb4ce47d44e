/*
 * Runs recording takes on the riff page and the collage of preview tiles. A take begins when a
 * grabber is set up and a slot is added, passes through a timed countdown into recording, and ends
 * in stopTake, which keeps the file or removes the slot. SlotNumberBeingRecordedTo in the shared
 * window state marks the take while it lasts, so layout, painting and countdown steps test it
 * first. The collage places and paints its tiles from a CollageGrid, and a preview player gets its
 * movie after it is asked to play, through a check and a timer that answer later on the event
 * loop.
 */
#include "media/MediaController.h"

#include "library/FileTypes1.h"
#include "library/NumberedNames.h"
#include "library/RiffInfoFile.h"
#include "library/SongRiff.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListController.h"
#include "media/CollageGrid.h"
#include "media/MiniPickerViewCanvas.h"
#include "media/MoviePlayer.h"
#include "media/ProgressionDisplay.h"
#include "platform/FileItems.h"
#include "platform/ports/Ports.h"
#include "riffpage/RiffPageController.h"
#include "riffpage/SlotGeometry.h"
#include "riffpage/SlotListPainter.h"
#include "shell/Canvas.h"
#include "shell/CanvasButton.h"
#include "shell/CanvasToggleButton.h"
#include "shell/IconDisplayButton.h"
#include "shell/PictureStore.h"
#include "shell/SlotControls.h"
#include "shell/TextField.h"
#include "shell/Window1.h"
#include "slots/ExpandingFTC.h"
#include "slots/SlotCanvasButton.h"
#include "slots/SlotsController.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>


namespace lumicord {

const QString MediaController::AddSlotSound = QStringLiteral(":/sounds/AddSlotSound.wav");
const QString MediaController::MoveFileSound = QStringLiteral(":/sounds/MoveFileSound.wav");
const QString MediaController::StopRecordingSound = QStringLiteral(":/sounds/StopRecordingSound.wav");
const QString MediaController::RecordBeeps = QStringLiteral(":/sounds/RecordBeeps.wav");

namespace {

// Case is ignored, so a slot typed "video" takes the same branch as one typed "Video".
bool isType(const RiffSlot &slot, const char *type)
{
    return slot.Type.compare(QLatin1String(type), Qt::CaseInsensitive) == 0;
}

// The band pictures: a countdown figure for each second, then the recording light.
QString countdownPicture(bool video, int number)
{
    // Pictures are drawn for 0 to 3 alone, so another number gives an empty name instead of one
    // that was not stored.
    if (number < 0 || number > 3)
        return QString();
    return (video ? QStringLiteral("RecordingCountdown%1Image") : QStringLiteral("AudioRecordCountdown%1Image"))
        .arg(number);
}

void addMediaPictures(PictureStore &store)
{
    // The pictures are added together, so finding the first of them means the whole set is already
    // in the store. The name is the one countdownPicture gives for video and number 0.
    if (store.contains(QStringLiteral("RecordingCountdown0Image")))
        return;
    const QSize band(200, 37);
    for (int number = 0; number <= 3; ++number) {
        for (const bool video : {true, false}) {
            // Number and video are captured by value, so the drawing does not depend on the loop
            // variables, however late the store runs it.
            store.addPicture(countdownPicture(video, number), band, [number, video](QPainter &p, QSize s) {
                p.setRenderHint(QPainter::Antialiasing);
                // With the band 37 high the disc is 33 pixels across, and the text below starts at
                // x 41 with 159 pixels left of the 200.
                const QRectF disc(2, 2, s.height() - 4, s.height() - 4);
                p.setPen(Qt::NoPen);
                p.setBrush(number == 0 ? QColor(0xd0, 0x22, 0x22) : QColor(0x3a, 0x3a, 0x3a));
                p.drawEllipse(disc);
                p.setPen(Qt::white);
                QFont font = p.font();
                font.setPixelSize(20);
                font.setBold(true);
                p.setFont(font);
                p.drawText(disc, Qt::AlignCenter, QString::number(number));
                p.setPen(QColor(0xf0, 0xf0, 0xf0));
                font.setPixelSize(14);
                font.setBold(false);
                p.setFont(font);
                const QString text = number == 0 ? QStringLiteral("Recording…")
                                                 : (video ? QStringLiteral("Video in %1") : QStringLiteral("Audio in %1"))
                                                       .arg(number);
                p.drawText(QRectF(s.height() + 4, 0, s.width() - s.height() - 4, s.height()),
                           Qt::AlignVCenter | Qt::AlignLeft, text);
            });
        }
    }
    // The names end in the step number, and paintBand builds the same names from
    // RecordingAnimationStepNumber; both sides must agree on the range 0 to 15.
    for (int step = 0; step <= 15; ++step) {
        store.addPicture(QStringLiteral("RecordingInProgress%1").arg(step), QSize(120, 37),
                         [step](QPainter &p, QSize s) {
                             p.setRenderHint(QPainter::Antialiasing);
                             // A red light that swells and fades over the sixteen steps.
                             const double phase = step < 8 ? step / 8.0 : (16 - step) / 8.0;
                             // Phase rises from 0 at step 0 to 1 at step 8 and falls again to 1/8
                             // at step 15. Opacity follows it from 110 up to 255 and the radius
                             // from 7 to 11: step 4 gives phase 0.5, opacity 182 and radius 9, and
                             // step 12 gives the same, so the loop back to step 0 shows no jump.
                             const QColor red(0xd0, 0x22, 0x22, 110 + int(145 * phase));
                             p.setPen(Qt::NoPen);
                             p.setBrush(red);
                             const double r = 7 + 4 * phase;
                             p.drawEllipse(QPointF(s.height() / 2.0, s.height() / 2.0), r, r);
                             p.setPen(QColor(0xf0, 0xf0, 0xf0));
                             QFont font = p.font();
                             font.setPixelSize(14);
                             p.setFont(font);
                             p.drawText(QRectF(s.height(), 0, s.width() - s.height(), s.height()),
                                        Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("REC"));
                         });
    }
}


} // namespace

// The band and the camera view are not made here but by the first layoutRecordingControls, so code
// that can run earlier, such as showFrame and the timer actions, has to test them for null.
MediaController::MediaController(Window1 &window)
    : mWindow(window)
{
    // The ports outlive the window; the capture port is looked up at each check.
    mMovieChecks = std::make_unique<MovieChecks>(
        [&ports = mWindow.ports()](const QString &file) { return ports.capture->movieOpens(file); });
    addMediaPictures(mWindow.pictures());
    // A take still recording when the window closes for good ends as a playable file.
    connect(&mWindow, &Window1::quitRequested, this, [this] { FinishCaptureForClose(); });
}

// Watches the slot list's own paint and resize events to notice that the take's widgets no longer
// fit the take. It only asks for a layout, because moving child widgets in the middle of a paint
// would set off further painting. The event is always passed on, so the list still handles it.
bool MediaController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mWindow.controls().SlotList
        && (event->type() == QEvent::Paint || event->type() == QEvent::Resize)) {
        const Window1State &s = mWindow.state();
        // isVisibleTo asks whether the band would show if the list did, so a list that is itself
        // hidden does not count as a mismatch.
        const bool shown = mBand && mBand->isVisibleTo(mWindow.controls().SlotList);
        const bool take = s.SlotNumberBeingRecordedTo >= 0;
        // Position matters only during a take; without one the band is hidden and its old
        // rectangle may stay.
        if (shown != take || (take && mBand && mBand->geometry() != pictureBand()))
            requestRecordingLayout();
    }
    return QObject::eventFilter(watched, event);
}

void MediaController::requestRecordingLayout()
{
    // Scrolling can bring many paints before the event loop comes round, and the flag folds them
    // into one layout pass.
    if (mRecordingLayoutPending)
        return;
    mRecordingLayoutPending = true;
    QTimer::singleShot(0, this, [this] {
        // The flag drops before the layout runs, so a request made during the layout queues
        // another pass instead of being lost.
        mRecordingLayoutPending = false;
        layoutRecordingControls();
    });
}

MediaController::~MediaController()
{
    // Checks still reading finish before anything they might answer goes.
    mMovieChecks.reset();
}

// ---------------------------------------------------------------------------------------------
// Sounds

void MediaController::playEffect(const QString &sound)
{
    // An empty name is allowed and plays nothing: toggleRecordButton passes mBeepSound without
    // testing whether BeepPlayer_Open has filled it.
    if (!sound.isEmpty() && mWindow.state().PlaySoundEffects)
        mWindow.ports().sound->play(sound);
}

void MediaController::BeepPlayer_Open()
{
    mBeepSound = RecordBeeps;
}

void MediaController::BeepPlayer_Play()
{
    playEffect(mBeepSound);
}

// This loader and the two after it only store a resource path in the window state; nothing is
// played here.
void MediaController::LoadTrashSound()
{
    mWindow.state().TrashSound = QStringLiteral(":/sounds/TrashSound.wav");
}

void MediaController::LoadRemoveSound()
{
    mWindow.state().RemoveSound = QStringLiteral(":/sounds/RemoveSound.wav");
}

void MediaController::LoadAddFileSound()
{
    mWindow.state().AddFileSound = QStringLiteral(":/sounds/AddFileSound.wav");
}

// ---------------------------------------------------------------------------------------------
// Capture

bool MediaController::InitializeVideoCapture(int yLocation, bool audioOnly)
{
    // Builds a fresh grabber in a fixed order: frame buffer, grabber, sound, then video if wanted,
    // then compressor and frame size, and last the preview. True means the preview has been
    // started and s.q holds the grabber; false means s.q is empty again, so the caller has nothing
    // to undo.
    Window1State &s = mWindow.state();
    MessageDialogPort &messages = *mWindow.ports().messageDialog;
    // The previous capture, if any, goes with its replacement.
    s.q = mWindow.ports().capture->newGrabber();
    MyGrabber &q = *s.q;
    q.YLocation = yLocation;
    // Every take has its own grabber, so the signals are connected anew each time. It happens
    // before the Init calls, so that a failure reported during setup already reaches
    // captureFailed.
    connect(&q, &MyGrabber::NewFrame, this, [this] { showFrame(); });
    connect(&q, &MyGrabber::Failed, this, [this](const QString &reason) { captureFailed(reason); });
    if (!q.InitFrameBuffer(s.VideoDisplayWidth, s.VideoDisplayHeight))
        messages.showMessage(QStringLiteral("Failed to create frame buffer."));
    q.InitGrabber();
    q.InitSound();
    // LastError is read straight after each Init call, so the answer about sound is taken before
    // InitVideo could replace it.
    const bool hasSound = q.LastError() != MyGrabber::NoDeviceError;
    if (!hasSound)
        messages.showMessage(QStringLiteral("No Sound device found."));
    bool hasVideo = false;
    if (!audioOnly) {
        q.InitVideo();
        hasVideo = q.LastError() != MyGrabber::NoDeviceError;
        if (!hasVideo)
            messages.showMessage(QStringLiteral("No Video device found."));
    }
    // A take without the input it is about would record nothing: a video take goes on without
    // sound, but no take goes on without its picture or, for an audio take, its sound.
    if (audioOnly ? !hasSound : !hasVideo) {
        // An empty s.q is what the settings menus and StartVideoRecording read as "no capture".
        s.q.reset();
        return false;
    }
    // Audio takes come through here too: they are also recorded as a movie, which stopTake turns
    // into an AIFF afterwards.
    q.VideoCompressor(QStringLiteral("avc1"));
    q.SetVideoChannelSize(0, 0, s.VideoWidth, s.VideoHeight);
    q.Prepare();
    q.StartPreview();
    return true;
}

void MediaController::StartVideoRecording()
{
    // Starts the writing for audio and video takes alike. If it returns early, the movie name is
    // still empty, and stopTake later takes that to mean nothing was recorded.
    Window1State &s = mWindow.state();
    // A take that cannot name its movie must not stop into the file of an earlier take.
    s.MovieFileBeingRecorded.clear();
    const SongRiffPtr riff = s.SelectedSongRiff;
    if (!riff || riff->SongRiffFolder.isEmpty() || !FileItems::isFolder(riff->SongRiffFolder))
        return;
    // File names count slots from 1 while the index counts from 0: a take in slot index 4 is
    // written to "5-Movie.mov" in the riff's folder.
    s.MovieFileBeingRecorded =
        QDir(riff->SongRiffFolder).filePath(QStringLiteral("%1-Movie.mov").arg(s.SlotNumberBeingRecordedTo + 1));
    if (!s.q)
        return;
    // The running preview stops first and recording starts last, so the output file is set before
    // anything is to be written.
    s.q->Stop();
    s.q->SetDataOutput(s.MovieFileBeingRecorded, 1);
    s.q->StartRecord();
}

bool MediaController::RiffAudioSettingsMenu_Action()
{
    // The local copy shares ownership, so the grabber lives on while the message is up even if the
    // take ends and clears s.q. Without a capture the menu does nothing and still returns true.
    if (const auto q = mWindow.state().q)
        mWindow.ports().messageDialog->showMessage(q->AskAudioSettings());
    return true;
}

bool MediaController::RiffVideoSettingsMenu_Action()
{
    if (const auto q = mWindow.state().q)
        mWindow.ports().messageDialog->showMessage(q->AskVideoSettings());
    return true;
}

// ---------------------------------------------------------------------------------------------
// Takes

void MediaController::CreateAudioCaptureSlot()
{
    createCaptureSlot(false);
}

void MediaController::CreateVideoCaptureSlot()
{
    createCaptureSlot(true);
}

void MediaController::createCaptureSlot(bool video)
{
    // Adds the slot a take will go into and readies the page for it. Nothing is recorded yet: that
    // waits for the slot's record button and the countdown.
    Window1State &s = mWindow.state();
    const SongRiffPtr riff = s.SelectedSongRiff;
    // Only one take at a time; the buttons and items that lead here are disabled during one.
    if (!riff || s.SlotNumberBeingRecordedTo >= 0)
        return;
    // The capture is set up before the slot is added: a take without its device adds nothing.
    if (!InitializeVideoCapture(30, !video))
        return;
    playEffect(AddSlotSound);
    auto slot = std::make_shared<RiffSlot>();
    riff->Slot.append(slot);
    mWindow.slotControls().CreateControlsForNewSlot();
    mWindow.riffSlots().SetSlotMoveUpAndDownButtonEnabledStates();
    // The 50 extra pixels hold the record button and the picture band. With a display height of
    // 240 the slot is 290 high, and pictureBand puts a band of 37 at 250, which ends at 287,
    // inside the slot.
    slot->Height = video ? s.VideoDisplayHeight + 50 : SlotGeometry::AudioHeight;
    slot->Type = video ? QStringLiteral("Video") : QStringLiteral("Audio");
    slot->RiffFile = riff->SongRiffFolder;
    // Together with IsCountingDownToRecord this flag decides whether layoutRecordingControls shows
    // the record button.
    slot->IsBeingEdited = true;
    // From here a take exists, and a second call returns at the test above. The number has to be
    // set before DisableControlsWhileRecording, which spares this slot, and before
    // layoutRecordingControls, which hides the take's widgets while it is negative.
    s.SlotNumberBeingRecordedTo = int(riff->Slot.size()) - 1;
    if (video)
        mWindow.riffPage().ScrollToBottomOfRiff();
    DisableControlsWhileRecording();
    mWindow.riffPage().requestLayout();
    layoutRecordingControls();
    mWindow.controls().SlotList->update();
}

void MediaController::RecordVideoButton_Action(int index)
{
    toggleRecordButton(index, true);
}

void MediaController::RecordAudioButton_Action(int index)
{
    toggleRecordButton(index, false);
}

void MediaController::toggleRecordButton(int index, bool video)
{
    // One button both starts and ends the take, and its Value is read as the state after the
    // click: true asks to begin, false asks to stop. The index only finds the button; the slot
    // itself comes from SlotNumberBeingRecordedTo.
    Window1State &s = mWindow.state();
    SlotControls &sc = mWindow.slotControls();
    SlotCanvasToggleButton *button = video ? sc.RecordVideoButton(index) : sc.RecordAudioButton(index);
    const int n = s.SlotNumberBeingRecordedTo;
    const SongRiffPtr riff = s.SelectedSongRiff;
    if (!button || !riff || n < 0 || n >= riff->Slot.size())
        return;
    RiffSlot &slot = *riff->Slot[n];
    if (button->Value) {
        // A second request to start would reset the countdown or start another one over a running
        // recording.
        if (s.IsRecording || slot.IsCountingDownToRecord)
            return;
        playEffect(mBeepSound);
        slot.IsCountingDownToRecord = true;
        // The figure 3 is shown at once, before the timer's first tick;
        // RecordingCountdownTimer_Action counts down from there.
        s.RecordCountDownNumber = 3;
        mWindow.controls().RecordingCountdownTimer->start();
        // Hides the button for the countdown. It also creates the band if this is the first
        // layout, which is why mBand can be used untested on the next line.
        layoutRecordingControls();
        mBand->update();
        return;
    }
    if (!s.IsRecording) {
        // A click while the countdown runs (the button may still be shown for a moment) neither
        // stops a take that has not begun nor leaves the countdown without its button.
        button->Value = true;
        button->update();
        return;
    }
    stopTake(true);
}

void MediaController::captureFailed(const QString &reason)
{
    // The slot number is already set during the preview and the countdown, so only IsRecording
    // tells whether a file is being written and has to be settled by stopTake.
    Window1State &s = mWindow.state();
    if (s.IsRecording) {
        // Stopped at once: every moment more would only add to a file that cannot grow.
        stopTake(true, reason);
        return;
    }
    // The preview or the countdown lost its capture: the take can still be cancelled or retried.
    mWindow.ports().messageDialog->showMessage(
        reason, QStringLiteral("Nothing can be recorded until this is put right; Escape gives up the take."));
}

// Ends a recording in three stages: capture, timers and shared state are cleared, then the file is
// judged and the slot kept or removed, then the controls come back and the outcome is told. The
// slot number and the riff are copied first because the state they come from is reset before they
// are used. showOutcome governs the stop sound alone; a lost or failed recording is reported
// either way.
void MediaController::stopTake(bool showOutcome, const QString &failure)
{
    Window1State &s = mWindow.state();
    const int n = s.SlotNumberBeingRecordedTo;
    const SongRiffPtr riff = s.SelectedSongRiff;
    // The grabber is stopped before it is dropped and before movieIsComplete looks at the file, so
    // the file judged below is no longer being written.
    if (s.q)
        s.q->Stop();
    s.IsRecording = false;
    s.q.reset();
    // From here the take is over: while its sound is converted (the event loop runs meanwhile)
    // neither Escape nor a remove button may cancel it.
    s.SlotNumberBeingRecordedTo = -1;
    mWindow.controls().RecordingAnimationThread->stop();
    mWindow.controls().RecordingCountdownTimer->stop();
    s.RecordCountDownNumber = 3;
    if (showOutcome)
        playEffect(StopRecordingSound);
    SlotControls &sc = mWindow.slotControls();
    for (auto *button : {sc.RecordVideoButton(n), sc.RecordAudioButton(n)}) {
        if (button) {
            button->Value = false;
            button->hide();
        }
    }
    // With the slot number now -1 this hides the band and the camera view.
    layoutRecordingControls();
    // The shared pointer keeps the slot alive and recognisable; the number n may be out of date
    // once the event loop has run during the conversion.
    const RiffSlotPtr slot = riff && n >= 0 && n < riff->Slot.size() ? riff->Slot[n] : nullptr;
    const QString movie = s.MovieFileBeingRecorded;
    // A take is kept only as a movie a player can open; one cut short has no index and is removed.
    const bool finished = !movie.isEmpty() && mWindow.ports().capture->movieIsComplete(movie);
    if (slot && !finished) {
        // An empty name means StartVideoRecording found no folder to write to, so there is no file
        // to delete.
        if (!movie.isEmpty() && FileItems::exists(movie))
            (void)FileItems::deleteItem(movie);
        slot->IsBeingEdited = false;
        slot->IsCountingDownToRecord = false;
        slot->SlotFile.clear();
        // Only the slot goes: no other file of the riff is touched, whatever its number.
        const int index = int(riff->Slot.indexOf(slot));
        if (index >= 0) {
            riff->Slot.removeAt(index);
            // The slot controls belong to the riff on the page. If another riff is selected by
            // now, only the slot list of the old one is changed and no control is touched.
            if (riff == s.SelectedSongRiff) {
                sc.RemoveSlotControls(index);
                mWindow.riffSlots().SetSlotMoveUpAndDownButtonEnabledStates();
            }
        }
    } else if (slot) {
        QString file = movie;
        if (!isType(*slot, "Video")) {
            const QString aiff = movie.isEmpty() ? QString() : ConvertMovieToAIF(movie);
            // ConvertMovieToAIF can hand back a path even after a failed export, so the file's
            // existence decides. The movie is deleted only once the AIFF is there, so the take
            // always has a file.
            if (!aiff.isEmpty() && FileItems::exists(aiff)) {
                (void)FileItems::deleteItem(movie);
                file = aiff;
            } else {
                // Without an AIFF the recorded movie is the only copy of the take: keep it.
                file = FileItems::exists(movie) ? movie : aiff;
            }
        }
        slot->SlotFile = file;
        slot->IsBeingEdited = false;
        slot->IsCountingDownToRecord = false;
        // The slot is found again: the page may have changed while the sound was converted.
        const int index = riff->Slot.indexOf(slot);
        // An index of -1, or another riff on the page, means the player at that place is not this
        // slot's, so none is loaded.
        if (MoviePlayer *player = index >= 0 && riff == s.SelectedSongRiff ? sc.SlotAudioPlayer(index) : nullptr) {
            player->clearMovie();
            if (!file.isEmpty())
                player->setMovieFile(file);
        }
    }
    // This runs after the slot was kept or removed, so the loop inside goes over the final list,
    // and before the messages below, so the page already works again when they appear.
    EnableControlsAfterRecording();
    mWindow.riffPage().requestLayout();
    mWindow.controls().SlotList->update();
    if (!slot)
        return;
    MessageDialogPort &messages = *mWindow.ports().messageDialog;
    const QString dropped = movie.isEmpty() ? QStringLiteral("Nothing was recorded, so no slot was added.")
                                            : QStringLiteral("What was recorded could not be finished as a movie "
                                                             "file, so it was removed and no slot was added.");
    // Three outcomes are told: a failure with the part recorded so far kept, a failure with
    // nothing kept, and an ordinary stop whose file could not be finished. An ordinary stop with a
    // good file shows nothing here.
    if (!failure.isEmpty())
        messages.showMessage(failure, QStringLiteral("The recording stopped. ")
                                          + (finished ? QStringLiteral("What was recorded until then is kept.") : dropped));
    else if (!finished)
        messages.showMessage(QStringLiteral("The recording could not be saved."), dropped);
}

void MediaController::FinishCaptureForClose()
{
    // Ends whatever take there is when the window quits or the collage opens another riff. A
    // running recording goes through stopTake, so its file is finished and judged; a preview or
    // countdown, which has no file yet, just loses its grabber and its place in the state. The
    // timers stop first, so no countdown tick can begin a recording in between.
    Window1State &s = mWindow.state();
    mWindow.controls().RecordingCountdownTimer->stop();
    mWindow.controls().RecordingAnimationThread->stop();
    s.RecordCountDownNumber = 3;
    if (s.IsRecording) {
        stopTake(false);
        return;
    }
    if (s.q || s.SlotNumberBeingRecordedTo >= 0) {
        s.q.reset();
        s.SlotNumberBeingRecordedTo = -1;
        layoutRecordingControls();
    }
}

QString MediaController::ConvertMovieToAIF(const QString &movie)
{
    // Writes the AIFF beside the movie and returns its path. An empty result means there was no
    // movie, it could not be read, or the user cancelled; stopTake then keeps the movie itself.
    if (movie.isEmpty() || !FileItems::exists(movie))
        return QString();
    const QFileInfo info(movie);
    const QString aiff = info.dir().filePath(GetLeadingNumberOfName(info.fileName()) + QStringLiteral("-Audio.aif"));
    CapturePort *capture = mWindow.ports().capture.get();
    // Result and progress live in this call and the work uses them by reference, so
    // runInBackground must not return before the work has ended. The switch below relies on the
    // same thing when it reads the outcome.
    AiffExport result{};
    BackgroundProgress progress;
    // A long take converts for a while: Cancel keeps the take as its movie.
    mWindow.ports().progress->runInBackground(QStringLiteral("Converting the recording…"), progress, true,
                                              [&] { result = capture->exportAiff(movie, aiff, progress); });
    MessageDialogPort &messages = *mWindow.ports().messageDialog;
    switch (result.outcome) {
    case AiffExport::Outcome::Written:
        break;
    case AiffExport::Outcome::MovieUnreadable:
    case AiffExport::Outcome::Cancelled:
        // No message here: after a cancel the user knows, and in both cases stopTake goes on with
        // the movie.
        return QString();
    // The conversion's own words say what happened; a bare code only where it has none.
    case AiffExport::Outcome::ExporterMissing:
        messages.showMessage(QStringLiteral("Can't open the AIFF Exporter. (%1)").arg(result.code), result.detail);
        break;
    case AiffExport::Outcome::FormatRefused:
        messages.showMessage(QStringLiteral("Can't set sound format: %1").arg(result.code), result.detail);
        break;
    case AiffExport::Outcome::ConversionFailed:
        messages.showMessage(QStringLiteral("Error on converting movie: %1").arg(result.code),
                             result.detail.isEmpty() ? QString()
                                                     : result.detail + QStringLiteral(" The recording is kept as a movie."));
        break;
    }
    // The three error cases arrive here as well, after their message, so a returned path does not
    // prove that the file exists; the caller has to check.
    return aiff;
}

void MediaController::RecordingCountdownTimer_Action()
{
    // One tick of the countdown. The click shows 3, the next ticks show 2, 1 and 0, and the fourth
    // tick takes the number to -1, which starts the recording and puts the number back to 3 for
    // the next take.
    Window1State &s = mWindow.state();
    const SongRiffPtr riff = s.SelectedSongRiff;
    const int n = s.SlotNumberBeingRecordedTo;
    if (!riff || n < 0 || n >= riff->Slot.size()) {
        // The take went away while the timer ran, so the timer stops itself and leaves the number
        // ready for the next countdown.
        mWindow.controls().RecordingCountdownTimer->stop();
        s.RecordCountDownNumber = 3;
        return;
    }
    s.RecordCountDownNumber -= 1;
    if (s.RecordCountDownNumber < 0) {
        // Clearing the flag brings the button back at the layout below, now as the way to stop,
        // and moves paintBand from the countdown figures to the recording light.
        riff->Slot[n]->IsCountingDownToRecord = false;
        s.RecordCountDownNumber = 3;
        mWindow.controls().RecordingCountdownTimer->stop();
        StartVideoRecording();
        s.IsRecording = true;
        // The first step is taken directly, so the light moves on without waiting for the first
        // firing; an animation that already runs is not started twice.
        if (!mWindow.controls().RecordingAnimationThread->isActive()) {
            mWindow.controls().RecordingAnimationThread->start();
            RecordingAnimationThread_Run();
        }
    }
    layoutRecordingControls();
    if (mBand)
        mBand->update();
}

void MediaController::RecordingAnimationThread_Run()
{
    // Moves the recording light one picture on, and stops its own timer once nothing is being
    // recorded.
    Window1State &s = mWindow.state();
    if (!s.IsRecording) {
        mWindow.controls().RecordingAnimationThread->stop();
        return;
    }
    s.RecordingAnimationStepNumber += 1;
    // The count is the highest step, not the number of steps: with 15 the values run 0 to 15 and
    // then start over. A higher count would ask for pictures that addMediaPictures does not draw,
    // and paintBand leaves out a picture it cannot get.
    if (s.RecordingAnimationStepNumber > s.RecordingAnimationStepCount)
        s.RecordingAnimationStepNumber = 0;
    if (mBand)
        mBand->update();
}

void MediaController::DisableControlsWhileRecording()
{
    // Shuts off what could change or leave the riff during a take: the toolbar, the library list,
    // the header, the other slots and the menu items. EnableControlsAfterRecording is the
    // counterpart, so a control added here must be enabled again there or in what it calls.
    Window1State &s = mWindow.state();
    const SongRiffPtr riff = s.SelectedSongRiff;
    if (!riff)
        return;
    const Window1Controls &c = mWindow.controls();
    for (QWidget *control :
         std::initializer_list<QWidget *>{c.PlusButton, c.MinusButton, c.ActionButton, c.SearchButton, c.FlagButton,
                                          c.FlagPickerButton, c.AddNoteButton, c.AddAudioButton, c.AddVideoButton,
                                          c.AddTranscriptionButton, c.AddExternalFileLinkButton, c.ViewListButton,
                                          c.ViewNormalButton, c.ViewMiniPickerButton, c.LibraryListbox, c.RiffHeader}) {
        if (control) {
            control->setEnabled(false);
            control->update();
        }
    }
    SlotControls &sc = mWindow.slotControls();
    const int n = s.SlotNumberBeingRecordedTo;
    for (int i = 0; i < riff->Slot.size(); ++i) {
        // The slot being recorded keeps its controls, since its button starts and stops the take.
        if (i == n)
            continue;
        if (auto *player = sc.SlotAudioPlayer(i))
            player->setEnabled(false);
        if (auto *field = sc.SlotTextField(i))
            field->setEnabled(false);
        for (SlotCanvasButton *button :
             {sc.SlotEditButton(i), sc.SlotRemoveButton(i), sc.SlotOpenLinkedFileButton(i), sc.SlotShowLinkedFileButton(i)}) {
            if (button) {
                // The slot buttons only look disabled; they are kept from the mouse as well.
                button->SetEnabled(false);
                button->setAttribute(Qt::WA_TransparentForMouseEvents, true);
            }
        }
    }
    // Each entry is a pointer to a bool member of Window1State, so one statement clears them all.
    // A new menu item that must rest during a take is added to this list; requestMenuUpdate below
    // passes the change on.
    for (bool Window1State::*flag :
         {&Window1State::NewRiffMenuState, &Window1State::NewSongMenuState, &Window1State::DeleteRiffMenuState,
          &Window1State::DeleteSongMenuState, &Window1State::AddNoteMenuState, &Window1State::RecordAudioMenuState,
          &Window1State::RecordVideoMenuState, &Window1State::AddTranscriptionMenuState,
          &Window1State::AddLinkedFileMenuState, &Window1State::ImportToNewMenuState,
          &Window1State::ImportToCurrentMenuState, &Window1State::ASCIITabExportMenuState,
          &Window1State::ExportMenuState, &Window1State::ChangeRiffDateMenuState, &Window1State::AddToSongMenuState,
          &Window1State::SearchMenuState, &Window1State::SongCompleteMenuState,
          &Window1State::SongInProgressMenuState, &Window1State::AddLinkedFileToSongMenuState,
          &Window1State::ProgressionMenuState, &Window1State::PaletteMenusState,
          &Window1State::TranscriptionPaletteNextMenuState, &Window1State::TranscriptionPalettePreviousMenuState,
          &Window1State::ViewListMenuState, &Window1State::ViewNormalMenuState,
          &Window1State::ViewCollageMenuState})
        s.*flag = false;
    requestRecordingLayout();
    mWindow.update();
    mWindow.requestMenuUpdate();
}

void MediaController::EnableControlsAfterRecording()
{
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    if (!riff)
        return;
    // Which toolbar buttons come back is decided by this call and not by a list here. stopTake has
    // cleared IsRecording and the slot number before it gets this far, so the state it works from
    // no longer shows a take.
    mWindow.ActivateProperToolbarButtons();
    const Window1Controls &c = mWindow.controls();
    c.LibraryListbox->setEnabled(true);
    c.RiffHeader->setEnabled(true);
    SlotControls &sc = mWindow.slotControls();
    // No slot is skipped, unlike when disabling: by now the take is an ordinary slot or has been
    // removed.
    for (int i = 0; i < riff->Slot.size(); ++i) {
        if (auto *player = sc.SlotAudioPlayer(i))
            player->setEnabled(true);
        if (auto *field = sc.SlotTextField(i))
            field->setEnabled(true);
        for (SlotCanvasButton *button :
             {sc.SlotEditButton(i), sc.SlotRemoveButton(i), sc.SlotOpenLinkedFileButton(i), sc.SlotShowLinkedFileButton(i)}) {
            if (button) {
                button->SetEnabled(true);
                // Undoes both halves of the disabling; with the attribute left on, a button would
                // look enabled and still ignore clicks.
                button->setAttribute(Qt::WA_TransparentForMouseEvents, false);
            }
        }
    }
    requestRecordingLayout();
    mWindow.update();
}

// ---------------------------------------------------------------------------------------------
// The take's pictures on the riff page

int MediaController::slotTopOnPage(int slot) const
{
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    if (!riff)
        return 0;
    // The heights are gathered at each call because adding, removing or resizing a slot moves the
    // ones after it. Their total, the height of the list and the scroll bar give the offset, which
    // slotTop takes into account for the result.
    QList<int> heights;
    for (const RiffSlotPtr &s : riff->Slot)
        heights << s->Height;
    const Window1Controls &c = mWindow.controls();
    const int offset = SlotGeometry::scrollOffset(SlotGeometry::totalHeight(heights), c.SlotList->height(),
                                                  c.ScrollBar1->value());
    return SlotGeometry::slotTop(heights, slot, offset);
}

QRect MediaController::pictureBand() const
{
    // Gives the strip across the slot list where the countdown or the recording light is drawn, or
    // an empty rectangle without a valid take. eventFilter compares the band with it, so it must
    // give the same answer as long as nothing has moved.
    const Window1State &s = mWindow.state();
    const SongRiffPtr riff = s.SelectedSongRiff;
    const int n = s.SlotNumberBeingRecordedTo;
    if (!riff || n < 0 || n >= riff->Slot.size())
        return QRect();
    const bool video = isType(*riff->Slot[n], "Video");
    const int top = slotTopOnPage(n);
    // A video slot has its button below the picture, an audio slot near the top. For a slot top of
    // 100 and a display height of 240 the button goes to 348 and the band to 350; for audio they
    // are 103 and 105.
    const int buttonTop = video ? top + 5 + s.VideoDisplayHeight + 3 : top + 3;
    const int height = mWindow.pictures().picture(QStringLiteral("RecordingCountdown0Image")).height();
    // The lower limit of 37 keeps the band usable if the picture is missing and its height is 0.
    return QRect(0, buttonTop + 2, mWindow.controls().SlotList->width(), std::max(height, 37));
}

void MediaController::layoutRecordingControls()
{
    // Brings the band, the camera view and the record button into line with the present take. It
    // works from the state alone, so it can be called again at any time, and the first call also
    // creates the two canvases and installs the event filter.
    const Window1State &s = mWindow.state();
    const Window1Controls &c = mWindow.controls();
    if (!mBand) {
        // The take's pictures follow the riff page: scrolling, resizing, and a take ended
        // elsewhere (a removed slot, another riff opened).
        c.SlotList->installEventFilter(this);
        // Both canvases are children of the slot list, which owns them and clips them to its area.
        // They let the mouse through, so clicks reach what lies beneath.
        mBand = new Canvas(c.SlotList);
        mBand->setObjectName(QStringLiteral("RecordingPictureBand"));
        mBand->setAttribute(Qt::WA_TransparentForMouseEvents);
        mBand->setPaintHandler([this](QPainter &g) { paintBand(g); });
        mFrameView = new Canvas(c.SlotList);
        mFrameView->setObjectName(QStringLiteral("CapturePreview"));
        mFrameView->setAttribute(Qt::WA_TransparentForMouseEvents);
        mFrameView->setPaintHandler([this](QPainter &g) {
            // The handler asks the grabber for its latest frame at each paint. Without a grabber,
            // or before the first frame has come, the view is plain black.
            const auto q = mWindow.state().q;
            const QImage frame = q ? q->CurrentFrame() : QImage();
            if (frame.isNull())
                g.fillRect(mFrameView->rect(), Qt::black);
            else
                g.drawImage(mFrameView->rect(), frame);
        });
    }
    const SongRiffPtr riff = s.SelectedSongRiff;
    const int n = s.SlotNumberBeingRecordedTo;
    SlotControls &sc = mWindow.slotControls();
    // With no valid take both canvases are hidden, which is how the end of a take clears them from
    // the page.
    if (!riff || n < 0 || n >= riff->Slot.size()) {
        mBand->hide();
        mFrameView->hide();
        return;
    }
    const RiffSlot &slot = *riff->Slot[n];
    const bool video = isType(slot, "Video");
    const QRect band = pictureBand();
    mBand->setGeometry(band);
    mBand->show();
    mBand->raise();
    if (video) {
        mFrameView->setGeometry(SlotListPainter::videoPlayerRect(slotTopOnPage(n), c.SlotList->width(), true));
        mFrameView->show();
    } else {
        mFrameView->hide();
    }
    SlotCanvasToggleButton *button = video ? sc.RecordVideoButton(n) : sc.RecordAudioButton(n);
    if (button) {
        // Taking off 2 undoes the 2 that pictureBand added, so the button sits at the height
        // worked out there.
        button->move((c.SlotList->width() - button->width()) / 2, band.top() - 2);
        // The button shows before the countdown, to start, and again during the recording, to
        // stop; in between it makes room for the figures.
        button->setVisible(slot.IsBeingEdited && !slot.IsCountingDownToRecord);
        // Raised after the band, so the button lies on top where the two overlap.
        button->raise();
    }
}

void MediaController::paintBand(QPainter &g)
{
    const Window1State &s = mWindow.state();
    const SongRiffPtr riff = s.SelectedSongRiff;
    const int n = s.SlotNumberBeingRecordedTo;
    if (!riff || n < 0 || n >= riff->Slot.size())
        return;
    const RiffSlot &slot = *riff->Slot[n];
    const bool video = isType(slot, "Video");
    const int width = mBand->width();
    // Until the record button is pressed neither branch applies, and the band stays empty.
    if (slot.IsCountingDownToRecord) {
        const QImage picture = mWindow.pictures().picture(countdownPicture(video, s.RecordCountDownNumber));
        // The left edge lines up with a centred video display: in a list 800 wide with a display
        // width of 320, the picture starts at 240.
        if (!picture.isNull())
            g.drawImage(QPoint((width - s.VideoDisplayWidth) / 2, 0), picture);
    } else if (s.IsRecording) {
        const QImage picture =
            mWindow.pictures().picture(QStringLiteral("RecordingInProgress%1").arg(s.RecordingAnimationStepNumber));
        if (!picture.isNull()) {
            // Left of the centred stop button, so both show.
            g.drawImage(QPoint(width / 2 + 30, 0), picture);
        }
    }
}

// Only a repaint is requested; the paint handler fetches the frame. Qt merges requests that come
// faster than it paints, so a fast camera does not pile up work.
void MediaController::showFrame()
{
    if (mFrameView && mFrameView->isVisible())
        mFrameView->update();
}

// ---------------------------------------------------------------------------------------------
// Slot players

void MediaController::SlotAudioPlayer_Open(int)
{
}

// Keeps one slot player sounding at a time by stopping the others when one starts.
void MediaController::SlotAudioPlayer_Play(int index)
{
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    if (!riff)
        return;
    SlotControls &sc = mWindow.slotControls();
    for (int i = 0; i < riff->Slot.size(); ++i) {
        if (i == index)
            continue;
        if (MoviePlayer *player = sc.SlotAudioPlayer(i); player && player->isPlaying())
            player->stop();
    }
}

// Loads a file into a player according to what is known of it. A file known not to open empties
// the player, a file known to open is loaded with no further check, and one not yet checked is
// loaded at once and taken out again if the background check fails it.
void MediaController::loadCheckedMovie(MoviePlayer *player, const QString &file)
{
    if (!player)
        return;
    const std::optional<bool> known = mMovieChecks->known(file);
    // An optional without a value is not equal to false, so this holds only when a check has
    // already said that the file does not open.
    if (known == false) {
        player->clearMovie();
        return;
    }
    // Since false returned above, an answer here can only be true, and testing that there is one
    // is enough to leave out the check.
    if (!player->setMovieFile(file) || known)
        return;
    // The name is read back from the player, so the later comparison holds the player's own form
    // of it against itself.
    const QString loaded = player->movieFile();
    // The answer comes later, when the player may be gone or hold another movie; the QPointer
    // turns null when the widget is destroyed.
    mMovieChecks->check(file, player, [this, player = QPointer<MoviePlayer>(player), loaded](bool opens) {
        // Only the answer for the movie the player still holds counts.
        if (opens || !player || player->movieFile() != loaded)
            return;
        player->clearMovie();
        mWindow.riffPage().requestLayout();
        mWindow.controls().SlotList->update();
    });
}

void MediaController::DrawInvalidVideoMessage(QPainter &g, int slotTop, int scrollOffset, int inset) const
{
    // Draws a grey panel with three centred lines at y 100, 150 and 200 below its top. For a
    // device 800 wide and a video width of 640 the panel starts at x 80. The painter keeps the
    // changed font and pen, so a caller that needs its own must save them.
    const Window1State &s = mWindow.state();
    const int width = g.device()->width();
    const int y = slotTop + inset - scrollOffset;
    g.fillRect(QRect(int(width / 2.0 - s.VideoWidth / 2.0), y, s.VideoWidth, s.VideoHeight + 16), QColor(0xC0, 0xC0, 0xC0));
    QFont font = g.font();
    font.setPixelSize(24);
    g.setFont(font);
    g.setPen(QColor(0x80, 0x80, 0x80));
    const QFontMetrics metrics(font);
    const QStringList lines{QStringLiteral("Video file is invalid."), QStringLiteral("Press Redo button to the lower left"),
                            QStringLiteral("to record a replacement video.")};
    for (int k = 0; k < lines.size(); ++k) {
        const int w = metrics.horizontalAdvance(lines.at(k));
        g.drawText(int(width / 2.0 - w / 2.0), y + 100 + 50 * k, lines.at(k));
    }
}

// ---------------------------------------------------------------------------------------------
// The collage view

void MediaController::MiniPickerView_Paint(QPainter &g)
{
    // Paints the collage tile by tile around the players, which are child widgets of the view. It
    // moves nothing itself: it notes where a player or the scroll bar does not fit the grid and
    // leaves the correction to LayoutPreviewPlayers once the paint is over.
    const Window1State &s = mWindow.state();
    const Window1Controls &c = mWindow.controls();
    MiniPickerViewCanvas &view = *c.MiniPickerView;
    const QColor background = s.SlotListBackgroundColor;
    const QColor highlight(0x53, 0x53, 0x53);
    const int W = g.device()->width();
    const int H = g.device()->height();
    const QList<SongRiffPtr> riffs = mWindow.collageList();
    const CollageGrid grid(W, H, int(riffs.size()), c.ScrollBar1->value());
    const int cw = grid.columnWidth();
    const int tw = grid.tileWidth();
    const QImage redFlag = mWindow.pictures().picture(QStringLiteral("FlagRedImage"));
    const int fw = redFlag.width();
    static const char *const flags[] = {"FlagRedImage",   "FlagMagentaImage", "FlagYellowImage", "FlagLightBlueImage",
                                        "FlagBlueImage",  "FlagGreenImage",   "FlagBlackImage",  "FlagWhiteImage"};
    const QFontMetrics metrics = g.fontMetrics();
    SlotControls &sc = mWindow.slotControls();
    bool layoutStale = false;

    for (int i = 0; i < riffs.size(); ++i) {
        const SongRiff &riff = *riffs.at(i);
        const QRect cell = grid.cell(i);
        const int x0 = cell.left();
        const int y0 = cell.top();
        // Four pieces frame the player strip: 40 pixels above it, 20 wide at either side for its
        // 16 pixels, and 53 below, 109 in all. The strip itself is left out and filled further
        // down only where no player covers it.
        g.fillRect(QRect(x0, y0, cw, 40), background);
        g.fillRect(QRect(x0, y0 + 40, 20, 16), background);
        g.fillRect(QRect(x0 + 20 + tw, y0 + 40, 20, 16), background);
        g.fillRect(QRect(x0, y0 + 56, cw, 53), background);
        const bool selected = i == view.SelectedItem;
        if (selected) {
            g.save();
            g.setRenderHint(QPainter::Antialiasing);
            g.setPen(Qt::NoPen);
            g.setBrush(highlight);
            g.drawRoundedRect(QRectF(x0 + 1, y0 + 1, cw - 2, 39), 10, 10);
            // The side pieces run from 20 to 76 and so cover the inner corners of the two rounded
            // boxes, leaving one shape that is rounded only at the outside.
            g.fillRect(QRect(x0, y0 + 20, 20, 56), highlight);
            g.fillRect(QRect(x0 + 20 + tw, y0 + 20, 20, 56), highlight);
            g.drawRoundedRect(QRectF(x0 + 1, y0 + 56, cw - 2, 52), 10, 10);
            g.setPen(QPen(QColor(0xFF, 0xE9, 0x42), 2));
            g.setBrush(Qt::NoBrush);
            g.drawRoundedRect(QRectF(x0 + 1, y0 + 1, cw - 2, 109 - 2), 10, 10);
            g.restore();
        }
        // Leaves room for the flag at the right: a tile width of 160 and a flag width of 20 give
        // 143. The lower limit of 0 guards against a tile narrower than the flag.
        const int nameLimit = std::max(0, tw - fw + 3);
        g.setPen(QColor(0xFF, 0xFF, 0xFF));
        g.drawText(x0 + 20, y0 + 78,
                   metrics.elidedText(GlobalFunctions::ReplaceNumberAndDashWithNumberAndColon(riff.Name), Qt::ElideRight, nameLimit));
        g.setPen(QColor(0xA0, 0xA0, 0xA0));
        if (riff.CreationDate) {
            // The English locale is fixed, so the month names do not change with the system's
            // language.
            const QString date = QLocale(QLocale::English).toString(*riff.CreationDate, QStringLiteral("MMM d, yyyy"));
            g.drawText(x0 + 20, y0 + 92, metrics.elidedText(date, Qt::ElideRight, nameLimit));
        }
        const QString progression = CreateDisplayProgressionString(riff);
        if (!progression.isEmpty()) {
            const int w = metrics.horizontalAdvance(progression);
            // The text is centred but starts no further left than 4 pixels into the tile. In a
            // tile 200 wide a text of 300 would start at -50, so it starts at 4 and is cut to 192.
            const int x = std::max(int(x0 + cw / 2.0 - w / 2.0), x0 + 4);
            g.drawText(x, y0 + 30, metrics.elidedText(progression, Qt::ElideRight, std::max(0, cw - 8)));
        }
        // The players are placed by the layout pass; the paint draws the strip as the layout
        // leaves it.
        const QRect strip = grid.playerStrip(i);
        MoviePlayer *player = sc.PreviewPlayer(i);
        // QRect::bottom is the last row inside, so adding 1 gives the lower edge: a strip at 290
        // that is 16 high ends at 306 and does not fit a view of 300.
        const bool belowView = strip.bottom() + 1 > H;
        const QRect wanted = belowView ? QRect(strip.topLeft(), QSize(strip.width(), 0)) : strip;
        // The wanted rectangle must follow the same folding rule as LayoutPreviewPlayers; if the
        // two differed, each paint would ask for another layout.
        if (player && player->geometry() != wanted)
            layoutStale = true;
        if (!player || belowView || player->isHidden())
            g.fillRect(strip, selected ? highlight : background);
        const int flag = riff.FlagColor;
        // Colours count from 1: 1 takes FlagRedImage from the table and 8 takes FlagWhiteImage. A
        // value outside that range draws no flag and never reaches the table.
        if (flag >= 1 && flag <= 8) {
            const QImage picture = mWindow.pictures().picture(QLatin1String(flags[flag - 1]));
            g.drawImage(QPoint(x0 + cw - 17 - picture.width(), y0 + 80 - picture.height()), picture);
        }
    }
    // Background after the last tile, below the last row and right of the last column.
    const int count = int(riffs.size());
    // Without riffs both are 0: the first rectangle then falls above the view and the second
    // covers all of it.
    const int r = count == 0 ? 0 : grid.rowOf(count - 1);
    const int col = count == 0 ? 0 : grid.columnOf(count - 1);
    const int s0 = grid.scrollOffset();
    g.fillRect(QRect(col * cw, (r - 1) * CollageGrid::RowHeight - s0, std::max(0, W - col * cw), CollageGrid::RowHeight),
               background);
    g.fillRect(QRect(0, r * CollageGrid::RowHeight - s0, W, std::max(0, H - (r * CollageGrid::RowHeight - s0))),
               background);
    g.fillRect(QRect(grid.columns() * cw, 0, std::max(0, W - grid.columns() * cw), H), background);

    // The bar is stale if it is enabled without overflow, disabled with it, or scrolled although
    // everything fits. LayoutPreviewPlayers settles these same conditions, so the repaint it asks
    // for finds nothing left to do and the cycle ends.
    const bool barStale = grid.overflows() != c.ScrollBar1->isEnabled() || (!grid.overflows() && c.ScrollBar1->value() != 0);
    if ((layoutStale || barStale) && !mLayoutPending) {
        mLayoutPending = true;
        QTimer::singleShot(0, this, [this] {
            mLayoutPending = false;
            LayoutPreviewPlayers();
        });
    }
}

void MediaController::LayoutPreviewPlayers()
{
    // Sets the scroll bar for the collage and puts the players on their strips. Paints rely on
    // this to happen outside of them, so it must not be called from a paint handler.
    const Window1Controls &c = mWindow.controls();
    MiniPickerViewCanvas &view = *c.MiniPickerView;
    const QList<SongRiffPtr> riffs = mWindow.collageList();
    const CollageGrid grid(view.width(), view.height(), int(riffs.size()), c.ScrollBar1->value());
    // The scroll bar belongs to the riff page while the collage is not shown.
    if (!view.isHidden()) {
        if (grid.overflows()) {
            c.ScrollBar1->setEnabled(true);
        } else {
            c.ScrollBar1->setValue(0);
            c.ScrollBar1->setEnabled(false);
        }
    }
    SlotControls &sc = mWindow.slotControls();
    // The grid is built a second time because the scroll bar may just have gone back to 0; the
    // first grid could still hold the old offset.
    const CollageGrid placed(view.width(), view.height(), int(riffs.size()), c.ScrollBar1->value());
    // The loop runs over players, not riffs, as the list may have grown or shrunk since the
    // players were made; a player without a riff is left where it is.
    for (int i = 0; i < sc.PreviewPlayer.count(); ++i) {
        MoviePlayer *player = sc.PreviewPlayer(i);
        if (!player || i >= riffs.size())
            continue;
        QRect strip = placed.playerStrip(i);
        // A player that would reach below the view is folded away; its strip is painted.
        if (strip.bottom() + 1 > view.height())
            strip.setHeight(0);
        // An unchanged rectangle is not set again, which saves needless move and resize events.
        if (player->geometry() != strip)
            player->setGeometry(strip);
    }
    view.update();
}

bool MediaController::MiniPickerView_MouseDown(int x, int y)
{
    // A click on a tile opens its riff; a click beside the tiles only takes the mark away and
    // leaves the open riff as it is.
    const Window1Controls &c = mWindow.controls();
    MiniPickerViewCanvas &view = *c.MiniPickerView;
    const QList<SongRiffPtr> riffs = mWindow.collageList();
    const CollageGrid grid(view.width(), view.height(), int(riffs.size()), c.ScrollBar1->value());
    const int index = grid.tileAt(x, y);
    if (index >= 0) {
        view.SelectedItem = index;
        OpenCollageRiff(index);
        mWindow.state().ProgressionMenuState = true;
        mWindow.requestMenuUpdate();
    } else {
        view.SelectedItem = -1;
    }
    mWindow.update();
    view.update();
    mWindow.ActivateProperToolbarButtons();
    return false;
}

bool MediaController::MiniPickerView_MouseWheel()
{
    return false;
}

void MediaController::OpenCollageRiff(int tile)
{
    // Replaces the riff on the page with the one of a tile. The order matters: the open riff is
    // left, a take in it is ended and its controls are deleted while it is still the selected one,
    // and only then is the new riff read and put in its place. The local copy of the list keeps
    // the tile number valid, whatever these steps change.
    const QList<SongRiffPtr> collage = mWindow.collageList();
    if (tile < 0 || tile >= collage.size() || !collage.at(tile))
        return;
    const Window1Controls &c = mWindow.controls();
    c.MiniPickerView->SelectedItem = tile;
    c.MiniPickerView->update();
    SlotsController &riffSlots = mWindow.riffSlots();
    riffSlots.LeaveOpenRiff();
    // A take of the riff closing ends before its controls go.
    FinishCaptureForClose();
    riffSlots.DeleteRiffControls();
    Window1State &s = mWindow.state();
    const SongRiffPtr chosen = collage.at(tile);
    // The riff is now opened in full, so selectionIsPreviewOnly must no longer hold for an earlier
    // preview.
    mPreviewSelection.reset();
    OpenInfoFileToSongRiff(*chosen);
    // This way out comes before SelectedSongRiff is assigned, so a riff whose info file cannot be
    // read is not made the selected one here.
    if (!chosen->InfoFileUnreadable.isEmpty()) {
        // The tile stays chosen; the page says why its riff cannot be shown.
        mWindow.riffPage().ShowUnopenedRiff(chosen->Name, chosen->InfoFileUnreadable);
        c.MiniPickerView->SelectedItem = tile;
        return;
    }
    s.SelectedSongRiff = chosen;
    c.KeywordField->setText(s.SelectedSongRiff->Keywords);
    riffSlots.OpenSlotContents(*s.SelectedSongRiff);
    // The library list is cleared along with its index, so it does not go on marking a riff that
    // was opened from there.
    c.LibraryListbox->clearSelection();
    mWindow.libraryList().list().LibraryListbox().setListIndex(-1);
    mWindow.ActivateProperToolbarButtons();
}

void MediaController::PutSelectedRiffsIndexinMiniPickerView()
{
    // Marks the tile of the open riff, or none. The comparison goes by name without regard to
    // case, not by pointer, so a tile that holds another object for the same riff is still found;
    // the first match wins.
    MiniPickerViewCanvas &view = *mWindow.controls().MiniPickerView;
    const SongRiffPtr open = mWindow.state().SelectedSongRiff;
    view.SelectedItem = -1;
    if (!open)
        return;
    const QList<SongRiffPtr> riffs = mWindow.collageList();
    for (int i = 0; i < riffs.size(); ++i) {
        if (riffs.at(i) && riffs.at(i)->Name.compare(open->Name, Qt::CaseInsensitive) == 0) {
            view.SelectedItem = i;
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Preview players

QString MediaController::GetFirstMovieFileInRiff(const QString &folder)
{
    return firstRecordingIn(folder);
}

void MediaController::collageListChanged()
{
    // In the other views the players are not rebuilt.
    if (mWindow.shownView() == ShownView::Collage)
        CreatePreviewPlayers();
}

// Rebuilds one player for each riff, in list order, because the rest of the collage code takes
// player i to belong to tile i. The movies are not loaded here, so a long collage opens no
// recordings until one is played.
void MediaController::CreatePreviewPlayers()
{
    SlotControls &sc = mWindow.slotControls();
    // Closing from the end keeps the lower indexes valid while players go.
    for (int i = sc.PreviewPlayer.count() - 1; i >= 0; --i)
        sc.PreviewPlayer.close(i);
    // These indexes, and IndexToLoadMovieInto below, refer to the players just closed. A timer
    // that fires later would otherwise clear or load one of the new players.
    mStoppedPreviews.clear();
    MiniPickerViewCanvas &view = *mWindow.controls().MiniPickerView;
    view.IndexToLoadMovieInto = -1;
    const QList<SongRiffPtr> riffs = mWindow.collageList();
    // A view still narrower than one tile has one column: the build never divides by zero.
    const CollageGrid grid(view.width(), view.height(), int(riffs.size()), mWindow.controls().ScrollBar1->value());
    for (int i = 0; i < riffs.size(); ++i) {
        sc.createPreviewPlayerPrototype(&view);
        MoviePlayer *player = sc.PreviewPlayer(i);
        if (!player)
            continue;
        const QString first = riffs.at(i) ? mFirstRecordings.of(riffs.at(i)->SongRiffFolder) : QString();
        const QRect strip = grid.playerStrip(i);
        // The size is provisional: the paint requested below finds that the player does not match
        // its strip and has LayoutPreviewPlayers correct it.
        player->setGeometry(strip.left(), strip.top(), 120, 16);
        // A riff without a recording gets a hidden player, so the numbering stays whole and the
        // paint fills its strip.
        player->setVisible(!first.isEmpty());
    }
    view.update();
}

void MediaController::PreviewPlayer_Play(int index)
{
    // Handles a preview being started: it stops the others, marks the tile, makes the riff the
    // selected one and, if the player is still empty, has the riff's first recording checked and
    // handed to the loading timer. A player that already has its movie skips that last part.
    SlotControls &sc = mWindow.slotControls();
    for (int i = 0; i < sc.PreviewPlayer.count(); ++i) {
        if (i == index)
            continue;
        if (MoviePlayer *player = sc.PreviewPlayer(i); player && player->isPlaying())
            player->stop();
    }
    MiniPickerViewCanvas &view = *mWindow.controls().MiniPickerView;
    view.SelectedItem = index;
    view.update();
    const QList<SongRiffPtr> riffs = mWindow.collageList();
    if (index < 0 || index >= riffs.size() || !riffs.at(index))
        return;
    const SongRiffPtr riff = riffs.at(index);
    Window1State &s = mWindow.state();
    // The riff open on the page, previewed, stays open as it is.
    const bool previewingOpenRiff = s.SelectedSongRiff && !riff->SongRiffFolder.isEmpty()
        && FileItems::samePath(s.SelectedSongRiff->SongRiffFolder, riff->SongRiffFolder);
    // The open riff may be a different object from the tile's, so the folders are compared as
    // well. An empty folder does not count as a match, which keeps two riffs without folders
    // apart.
    if (s.SelectedSongRiff != riff && !previewingOpenRiff) {
        // The page's controls belong to the riff open so far: they are saved into its files and
        // the page closes before another riff becomes the selected one, unopened.
        mWindow.riffSlots().LeaveOpenRiff();
        mWindow.riffPage().CloseOpenRiff();
        // The riff becomes selected without its slots being opened. With the list empty, the loops
        // over its slots find nothing and do not reach for controls the page does not have.
        riff->Slot.clear();
        s.SelectedSongRiff = riff;
        mPreviewSelection = riff;
    }
    s.ProgressionMenuState = true;
    mWindow.ActivateProperToolbarButtons();
    MoviePlayer *player = sc.PreviewPlayer(index);
    if (player && !player->hasMovie()) {
        const QString first = GetFirstMovieFileInRiff(riff->SongRiffFolder);
        if (first.isEmpty())
            return;
        // A recording that does not open as a movie is not loaded: the player stays empty.
        mMovieChecks->check(first, player, [this, index, first, player = QPointer<MoviePlayer>(player)](bool opens) {
            // The check answers later. By then the player may be destroyed or loaded, or a rebuild
            // may have given its index to another player, and in each case the answer is dropped.
            if (!opens || !player || player->hasMovie() || mWindow.slotControls().PreviewPlayer(index) != player)
                return;
            // The file and the index wait here for LoadMiniPickerMovieAndPlay_Action, which the
            // timer runs; both have to be set before it starts.
            mMovieToLoad = first;
            mWindow.controls().MiniPickerView->IndexToLoadMovieInto = index;
            mWindow.controls().LoadMiniPickerMovieAndPlay->start();
        });
    }
}

bool MediaController::selectionIsPreviewOnly() const
{
    const SongRiffPtr selected = mWindow.state().SelectedSongRiff;
    // A preview whose riff is gone locks to null, so the test for a selected riff comes first;
    // otherwise no selection and no preview would count as equal.
    return selected && selected == mPreviewSelection.lock();
}

// Starting one preview can stop others, so the indexes are collected, each once, until the timer
// fires. Waiting for it lets a player that starts again keep its movie.
void MediaController::PreviewPlayer_Stop(int index)
{
    if (!mStoppedPreviews.contains(index))
        mStoppedPreviews << index;
    mWindow.controls().ClearMiniPickerMovieTimer->start();
}

void MediaController::PreviewPlayer_MouseEnter(int)
{
}

void MediaController::LoadMiniPickerMovie_Action()
{
    MiniPickerViewCanvas &view = *mWindow.controls().MiniPickerView;
    if (MoviePlayer *player = mWindow.slotControls().PreviewPlayer(view.IndexToLoadMovieInto))
        player->setMovieFile(mMovieToLoad);
}

void MediaController::ClearMiniPickerMovieTimer_Action()
{
    // Each player that stopped gives up its movie, unless it plays again by now.
    SlotControls &sc = mWindow.slotControls();
    // The list is emptied before the loop, so a stop reported while movies are being cleared is
    // kept for the next round.
    const QList<int> stopped = std::exchange(mStoppedPreviews, {});
    for (const int i : stopped) {
        if (MoviePlayer *player = sc.PreviewPlayer(i); player && !player->isPlaying())
            player->clearMovie();
    }
}

// Finishes what PreviewPlayer_Play began once the check has passed: the stored file goes into the
// player at the stored index, which then plays. After a rebuild the index is -1, and without a
// player for it nothing happens.
void MediaController::LoadMiniPickerMovieAndPlay_Action()
{
    MiniPickerViewCanvas &view = *mWindow.controls().MiniPickerView;
    MoviePlayer *player = mWindow.slotControls().PreviewPlayer(view.IndexToLoadMovieInto);
    if (!player)
        return;
    player->hide();
    const bool loaded = player->setMovieFile(mMovieToLoad);
    // A player folded away below the view has a height of 0, so the strip height is set again
    // before it is shown.
    player->resize(player->width(), MoviePlayer::StripHeight);
    player->show();
    // A pending clear for this index is withdrawn, or the timer could empty the player just loaded
    // if it is not playing at that moment.
    mStoppedPreviews.removeAll(view.IndexToLoadMovieInto);
    if (loaded)
        player->play();
}

void MediaController::PlayOrStopPreviewPlayer(int index)
{
    MoviePlayer *player = mWindow.slotControls().PreviewPlayer(index);
    if (!player)
        return;
    if (player->isPlaying())
        player->stop();
    else
        player->play();
}

} // namespace lumicord
