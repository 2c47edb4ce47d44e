// The slot's edit button, its linked-file buttons and the page's add buttons for transcriptions
// and linked files.

#include "slots/SlotsController.h"

#include "library/AliasFiles.h"
#include "library/AliasResolver.h"
#include "library/FinderRequests.h"
#include "library/NumberedNames.h"
#include "media/MediaController.h"
#include "media/MoviePlayer.h"
#include "platform/FileItems.h"
#include "platform/ports/Ports.h"
#include "riffpage/RiffPageController.h"
#include "riffpage/SlotGeometry.h"
#include "shell/Canvas.h"
#include "shell/CanvasInvisibleButton.h"
#include "shell/PictureStore.h"
#include "shell/SlotControls.h"
#include "shell/Window1.h"
#include "slots/SlotCanvasButton.h"
#include "transcription/edit/TranscriptionEditController.h"
#include "transcription/model/TranscriptionFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

namespace lumicord {

namespace {

bool isType(const RiffSlot &slot, const char *type)
{
    return slot.Type.compare(QLatin1String(type), Qt::CaseInsensitive) == 0;
}

// The slot at `index` of the open riff; null when no riff is open or it has no such slot.
RiffSlot *openSlot(Window1 &window, int index)
{
    const SongRiffPtr &riff = window.state().SelectedSongRiff;
    if (!riff || index < 0 || index >= riff->Slot.size())
        return nullptr;
    return riff->Slot.at(index).get();
}

// The 22 controls of a slot's editing strip, in the order edit mode shows them.
QList<QWidget *> editingStripControls(SlotControls &c, int index)
{
    QList<QWidget *> controls{c.TranscriptionNumberOfLinesButton(index), c.TranscriptionClefButton(index),
                              c.TranscriptionKeyButton(index), c.TranscriptionTimeSigNumeratorButton(index),
                              c.TranscriptionTimeSigDenominatorButton(index), c.TranscriptionBarControlButton(index),
                              c.TranscriptionBeamControlButton(index), c.TranscriptionBeatControlButton(index),
                              c.TranscriptionPaletteBankUpButton(index)};
    for (ControlArray<Canvas> &cell : c.TranscriptionPaletteButton)
        controls.append(cell(index));
    controls.append(c.TranscriptionPaletteBankDownButton(index));
    return controls;
}

// What the retake of an audio or a video slot says and does.
struct RetakeKind {
    const char *action;
    const char *message;
    bool audioOnly;
};

const RetakeKind AudioRetake{
    "Delete Current Recording",
    "This audio recording will be permanently deleted and a new one will be recorded in its place.  Do you "
    "really want to delete this recording?",
    true};
const RetakeKind VideoRetake{
    "Delete Current Video",
    "This video recording will be permanently deleted and a new one will be recorded in its place.  Do you "
    "really want to delete this video",
    false};

// The take a retake replaces: the slot's own file, when it lies in the riff's folder. A video take
// is only ever one recorded here ("<n>-Movie.mov"); an imported video is not retaken. The slot's
// own file is taken rather than "the first file numbered <index + 1>": in a folder whose numbers
// skip one, that would be another slot's file.
std::optional<QString> retakeFile(const SongRiff &riff, const RiffSlot &slot, bool video)
{
    if (slot.SlotFile.isEmpty() || riff.SongRiffFolder.isEmpty())
        return std::nullopt;
    const QFileInfo file(slot.SlotFile);
    if (QDir::cleanPath(file.absolutePath()) != QDir::cleanPath(QFileInfo(riff.SongRiffFolder).absoluteFilePath()))
        return std::nullopt;
    static const QRegularExpression recordedMovie(QStringLiteral("^[0-9]+-Movie\\.mov$"),
                                                  QRegularExpression::CaseInsensitiveOption);
    if (video && !recordedMovie.match(file.fileName()).hasMatch())
        return std::nullopt;
    if (!FileItems::exists(slot.SlotFile))
        return std::nullopt;
    return slot.SlotFile;
}

void playAddSlotSound(Window1 &window)
{
    window.media().playEffect(MediaController::AddSlotSound);
}

// Deletes the take of audio or video slot `index` once the user confirms, and starts recording a
// new one into the slot at once, with the countdown.
void retake(Window1 &window, int index, bool video)
{
    const RetakeKind &kind = video ? VideoRetake : AudioRetake;
    MessageDialogRequest question;
    question.icon = MessageIcon::Caution;
    question.message = QString::fromUtf8(kind.message);
    question.actionCaption = QString::fromUtf8(kind.action);
    question.cancelVisible = true;
    question.alternateVisible = false;
    question.alternateCaption = QString();
    if (window.ports().messageDialog->showModal(question) == MessageButton::Cancel)
        return;

    // The answer may have come after the page changed: the slot is looked up again.
    const SongRiffPtr riff = window.state().SelectedSongRiff;
    RiffSlot *slot = openSlot(window, index);
    if (!riff || !slot)
        return;
    SlotControls &c = window.slotControls();
    const std::optional<QString> take = retakeFile(*riff, *slot, video);
    if (!take) {
        if (MoviePlayer *player = c.SlotAudioPlayer(index)) {
            player->clearMovie();
            player->hide();
        }
        return;
    }
    // The old take goes only once the new one can be recorded: without its device the slot keeps
    // what it has.
    Window1State &state = window.state();
    if (!window.media().InitializeVideoCapture(30, kind.audioOnly))
        return;
    if (MoviePlayer *player = c.SlotAudioPlayer(index)) {
        player->clearMovie();
        player->hide();
    }
    // A take that stays would be a second file with the slot's number once the new one is saved.
    const FileResult deleted = FileItems::deleteItem(*take);
    if (!deleted) {
        state.q.reset();
        if (MoviePlayer *player = c.SlotAudioPlayer(index))
            player->setMovieFile(*take);
        window.riffPage().LayoutSlotControls();
        window.ports().messageDialog->showMessage(
            QStringLiteral("\"%1\" could not be deleted, so no new recording is made.").arg(QFileInfo(*take).fileName()),
            deleted.error);
        return;
    }

    slot->IsBeingEdited = true;
    if (state.PlaySoundEffects)
        window.media().BeepPlayer_Play();
    slot->IsCountingDownToRecord = true;
    QTimer *countdown = window.controls().RecordingCountdownTimer;
    countdown->setSingleShot(false);
    countdown->start();
    state.SlotNumberBeingRecordedTo = index;
    window.media().DisableControlsWhileRecording();
    if (SlotCanvasToggleButton *record = video ? c.RecordVideoButton(index) : c.RecordAudioButton(index))
        record->setValue(true);
    window.riffPage().LayoutSlotControls();
}

// Switches transcription slot `index` into or out of edit mode, with its editing strip.
void toggleEditMode(Window1 &window, int index)
{
    const SongRiffPtr riff = window.state().SelectedSongRiff;
    RiffSlot &slot = *riff->Slot.at(index);
    slot.IsBeingEdited = !slot.IsBeingEdited;
    if (slot.IsBeingEdited) {
        slot.Height += SlotGeometry::TranscriptionEditExtra;
    } else {
        slot.Height -= SlotGeometry::TranscriptionEditExtra;
        const TranscriptionWriteResult written = TranscriptionToXML(*riff, slot);
        if (!written.error.isEmpty())
            window.ports().messageDialog->showMessage(written.error);
    }
    window.riffPage().LayoutSlotControls();
    for (QWidget *control : editingStripControls(window.slotControls(), index)) {
        if (control)
            control->setVisible(slot.IsBeingEdited);
    }
    window.transcriptionEdit().SetupTranscriptionPaletteMenus();
}

} // namespace

void SlotsController::AddLinkedFileSlotToSongRiff(SongRiff &riff, const QString &file)
{
    auto slot = std::make_shared<RiffSlot>();
    riff.Slot.append(slot);
    mWindow.slotControls().CreateControlsForNewSlot();
    slot->Type = QStringLiteral("LinkedFile");
    slot->Height = SlotGeometry::LinkedFileHeight;
    slot->RiffFile = riff.SongRiffFolder;
    slot->SlotFile = file;
    // An alias whose target is gone leads nowhere: the slot then has no target.
    AliasResolver aliases(mWindow.state().ApplicationDocumentsFolder);
    slot->ExternalLinkedFile = aliases.resolveAlias(file).value_or(QString());
    if (const SongRiffPtr &open = mWindow.state().SelectedSongRiff)
        SetSlotOpenFileButtonHelpTag(int(open->Slot.size()) - 1);
    slotsChanged();
}

void SlotsController::SetSlotOpenFileButtonHelpTag(int index)
{
    const RiffSlot *slot = openSlot(mWindow, index);
    SlotCanvasButton *button = mWindow.slotControls().SlotOpenLinkedFileButton(index);
    if (!slot || !button || slot->ExternalLinkedFile.isEmpty())
        return;
    const std::optional<QString> application = mWindow.ports().desktop->applicationNameFor(slot->ExternalLinkedFile);
    if (!application) {
        button->setToolTip(QStringLiteral("Open file with the application that created it"));
        return;
    }
    QString name = *application;
    if (name.endsWith(QLatin1String(".app"), Qt::CaseInsensitive))
        name.chop(4);
    button->setToolTip(QStringLiteral("Open file with ") + name);
}

void SlotsController::ShowLinkedFile(const QString &file)
{
    if (file.isEmpty())
        return;
    LeaveOpenRiff();
    DeleteRiffControls();
    auto riff = std::make_shared<SongRiff>();
    mWindow.state().SelectedSongRiff = riff;
    AddLinkedFileSlotToSongRiff(*riff, file);
}

void SlotsController::SlotEditButton_Action(int index)
{
    Window1State &state = mWindow.state();
    RiffSlot *slot = openSlot(mWindow, index);
    if (!slot)
        return;
    state.SlotNumberBeingEdited = slot->IsBeingEdited ? -1 : index;
    if (isType(*slot, "Audio") || isType(*slot, "Video")) {
        const bool video = isType(*slot, "Video");
        if (!slot->IsBeingEdited) {
            retake(mWindow, index, video);
        } else if (video) {
            mWindow.media().RiffVideoSettingsMenu_Action();
        } else {
            mWindow.media().RiffAudioSettingsMenu_Action();
        }
    } else if (isType(*slot, "Transcription")) {
        toggleEditMode(mWindow, index);
    }
}

bool SlotsController::SlotEditButton_MouseDown(int index, int, int)
{
    if (SlotCanvasButton *button = mWindow.slotControls().SlotEditButton(index))
        button->update();
    mWindow.controls().SlotList->update();
    return true;
}

void SlotsController::SlotEditButton_MouseUp(int, int, int)
{
    mWindow.controls().SlotList->update();
}

void SlotsController::SlotEditButton_Open(int index)
{
    const RiffSlot *slot = openSlot(mWindow, index);
    SlotCanvasButton *button = mWindow.slotControls().SlotEditButton(index);
    if (!slot || !button || slot->SlotFile.isEmpty())
        return;
    const bool audio = isType(*slot, "Audio");
    if (!audio && !isType(*slot, "Video"))
        return;
    button->PicNormal = mWindow.pictures().picture(QStringLiteral("RetakeButtonImage"));
    button->theDisplayPicture = button->PicNormal;
    button->PicPressed = mWindow.pictures().picture(QStringLiteral("RetakeButtonPressedImage"));
    button->show();
    button->setToolTip(audio ? QStringLiteral("Redo the audio recording") : QStringLiteral("Redo the video recording"));
}

bool SlotsController::SlotOpenLinkedFileButton_MouseDown(int index, int, int)
{
    if (SlotCanvasButton *button = mWindow.slotControls().SlotOpenLinkedFileButton(index))
        button->update();
    mWindow.controls().SlotList->update();
    return true;
}

void SlotsController::SlotOpenLinkedFileButton_Action(int index)
{
    const RiffSlot *slot = openSlot(mWindow, index);
    if (!slot)
        return;
    // The desktop opens the target with the application it assigns; nothing goes through a shell.
    const QString target = slot->ExternalLinkedFile;
    if (target.isEmpty() || !QFileInfo::exists(target)) {
        mWindow.ports().messageDialog->showMessage(QStringLiteral("The linked file could not be found."));
        return;
    }
    if (!mWindow.ports().desktop->openFile(target)) {
        mWindow.ports().messageDialog->showMessage(
            QStringLiteral("\"%1\" could not be opened.").arg(QFileInfo(target).fileName()),
            QStringLiteral("No application is set to open files of this kind."));
    }
}

bool SlotsController::SlotShowLinkedFileButton_MouseDown(int index, int, int)
{
    if (SlotCanvasButton *button = mWindow.slotControls().SlotShowLinkedFileButton(index))
        button->update();
    mWindow.controls().SlotList->update();
    return true;
}

void SlotsController::SlotShowLinkedFileButton_Action(int index)
{
    if (const RiffSlot *slot = openSlot(mWindow, index))
        FinderRequests(*mWindow.ports().desktop).ShowFile(slot->ExternalLinkedFile);
}

void SlotsController::SlotShowLinkedFileButton_Open(int index)
{
    if (SlotCanvasButton *button = mWindow.slotControls().SlotShowLinkedFileButton(index))
        button->setToolTip(QStringLiteral("Show file in Finder"));
}

void SlotsController::AddTranscriptionButton_Action()
{
    mWindow.transcriptionEdit().CreateTranscriptionSlot();
}

void SlotsController::AddExternalFileLinkButton_Action()
{
    CreateExternalFileLinkSlot();
}

void SlotsController::CreateExternalFileLinkSlot()
{
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    if (!riff)
        return;
    const std::optional<QString> chosen = mWindow.ports().fileDialogs->openFile({});
    if (!chosen)
        return;
    const QString folder = riff->SongRiffFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        mWindow.ports().messageDialog->showMessage(QStringLiteral("Files can be linked only to a riff of the library."));
        return;
    }
    const QString targetName = QFileInfo(*chosen).fileName();
    const std::optional<QString> alias = CreateAliasFile(*chosen, folder, mWindow.state().ApplicationDocumentsFolder);
    if (!alias) {
        mWindow.ports().messageDialog->showMessage(
            QStringLiteral("\"%1\" could not be linked to this riff.").arg(targetName));
        return;
    }
    // Numbered after the riff's last file: a folder whose numbers skip one must not get a second
    // file with a number that is taken.
    const int number = std::max(int(riff->Slot.size()), GetHighestPrefixUsedInFolder(folder)) + 1;
    const QString aliasName = QFileInfo(*alias).fileName();
    const QString linkName = QString::number(number) + QLatin1Char('-') + aliasName.left(aliasName.size() - 6)
                             + QStringLiteral(".lnk");
    const QString link = QDir(folder).filePath(linkName);
    if (const FileResult renamed = FileItems::renameNoReplace(*alias, link); !renamed) {
        FileItems::deleteItem(*alias);
        mWindow.ports().messageDialog->showMessage(
            QStringLiteral("\"%1\" could not be linked to this riff.").arg(targetName), renamed.error);
        return;
    }

    playAddSlotSound(mWindow);
    auto slot = std::make_shared<RiffSlot>();
    riff->Slot.append(slot);
    mWindow.slotControls().CreateControlsForNewSlot();
    slot->Height = SlotGeometry::LinkedFileHeight;
    slot->Type = QStringLiteral("LinkedFile");
    slot->RiffFile = folder;
    slot->ExternalLinkedFile = *chosen;
    slot->SlotFile = link;
    slotsChanged();
    mWindow.riffPage().ScrollToBottomOfRiff();
    SaveSongRiffSlots();
}

} // namespace lumicord
