#include "slots/SlotsController.h"

#include "library/AliasResolver.h"
#include "library/FolderItemHelpers.h"
#include "library/LibraryDisk.h"
#include "library/Preferences.h"
#include "library/RiffInfoFile.h"
#include "library/RiffSlot.h"
#include "library/SongRiff.h"
#include "media/MediaController.h"
#include "media/MoviePlayer.h"
#include "platform/ports/Ports.h"
#include "riffpage/RiffPageController.h"
#include "riffpage/SlotGeometry.h"
#include "shell/Canvas.h"
#include "shell/SlotControls.h"
#include "shell/TextField.h"
#include "shell/Window1.h"
#include "slots/ExpandingFTC.h"
#include "slots/NoteFile.h"
#include "slots/RichTextRtf.h"
#include "slots/SlotCanvasButton.h"
#include "slots/SlotFiles.h"
#include "transcription/edit/TranscriptionEditController.h"
#include "transcription/model/TranscriptionFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <utility>

namespace lumicord {

namespace {

bool isType(const RiffSlot &slot, const char *type)
{
    return slot.Type.compare(QLatin1String(type), Qt::CaseInsensitive) == 0;
}

// The text size of new note text: the preference "DefaultNoteFontSize" when it holds a number.
std::optional<int> preferredNoteFontSize()
{
    QString text;
    Preferences::Prefs().Get(QStringLiteral("DefaultNoteFontSize"), text);
    bool ok = false;
    const double size = text.trimmed().toDouble(&ok);
    if (!ok || !(size >= 1) || size > 1000)
        return std::nullopt;
    return int(size);
}

// A note field's width on a page this wide: the paper's margins and the text's inset on each side.
int noteFieldWidth(int pageWidth)
{
    return std::max(1, pageWidth - 2 * SlotGeometry::NoteBorder - 2 * SlotGeometry::NoteInset);
}

// How high a note's text may be, from its file alone (its lines at the usual text size), for a
// note not read yet. Only the file's beginning is looked at.
double estimatedNoteHeightOfFile(const QString &file)
{
    QFile in(file);
    if (!QFileInfo(file).isFile() || !in.open(QIODevice::ReadOnly))
        return 0;
    return estimatedNoteHeight(in.read(1024 * 1024), file.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive));
}

} // namespace

SlotsController::SlotsController(Window1 &window)
    : mWindow(window)
{
}

SongRiff *SlotsController::openRiff() const
{
    return mWindow.state().SelectedSongRiff.get();
}

const NoteFileState *SlotsController::noteState(const RiffSlot &slot) const
{
    const auto found = mNotes.constFind(&slot);
    return found == mNotes.constEnd() ? nullptr : &*found;
}

void SlotsController::tell(const QStringList &messages)
{
    if (!messages.isEmpty())
        mWindow.ports().messageDialog->showMessage(messages.join(QLatin1Char('\n')));
}

int SlotsController::appendSlot(SongRiff &riff, const RiffSlotPtr &slot)
{
    riff.Slot.append(slot);
    mWindow.slotControls().CreateControlsForNewSlot();
    return int(riff.Slot.size()) - 1;
}

// ---- the toolbar's add buttons ----

void SlotsController::AddNoteButton_Action()
{
    CreateNoteSlot();
}

void SlotsController::AddAudioButton_Action()
{
    mWindow.media().CreateAudioCaptureSlot();
}

void SlotsController::AddVideoButton_Action()
{
    mWindow.media().CreateVideoCaptureSlot();
}

// ---- opening a riff's slots ----

void SlotsController::OpenSlotContents(SongRiff &riff)
{
    if (riff.SongRiffFolder.isEmpty() || !FileItems::isFolder(riff.SongRiffFolder))
        return;
    mWindow.transcriptionEdit().CancelTranscriptionDrag();
    DeleteRiffControls();
    riff.Slot.clear();
    Window1State &state = mWindow.state();
    state.ActiveTranscriptionPalletNumber = 0;
    mWindow.transcriptionEdit().SetupTranscriptionPaletteMenus();

    AliasResolver resolver(state.ApplicationDocumentsFolder);
    const QList<SlotFileEntry> files = riffSlotFiles(riff.SongRiffFolder, resolver);
    mOpening = true;
    mOpeningMessages.clear();
    for (const SlotFileEntry &file : files) {
        switch (file.kind) {
        case SlotFileKind::Audio:
            AddAudioSlotToSongRiff(riff, file.path);
            break;
        case SlotFileKind::RtfNote:
        case SlotFileKind::PlainNote:
            AddNoteSlotToSongRiff(riff, file.path);
            break;
        case SlotFileKind::Video:
            AddVideoSlotToSlotRiff(riff, file.path);
            break;
        case SlotFileKind::Transcription:
            AddTranscriptionSlotToSongRiff(riff, file.path);
            break;
        case SlotFileKind::LinkedFile:
            AddLinkedFileSlotToSongRiff(riff, file.path);
            break;
        case SlotFileKind::None:
            break;
        }
    }
    mOpening = false;
    // The widgets are placed once for the whole page, then it is painted.
    slotsChanged();
    const QStringList messages = std::exchange(mOpeningMessages, {});
    tell(messages);
}

void SlotsController::AddNoteSlotToSongRiff(SongRiff &riff, const QString &file)
{
    auto slot = std::make_shared<RiffSlot>();
    const int index = appendSlot(riff, slot);
    slot->Type = QStringLiteral("Note");
    slot->RiffFile = riff.SongRiffFolder;
    slot->SlotFile = file;
    slot->textFieldRTF = QStringLiteral("No Initial Data");

    ExpandingFTC *field = mWindow.slotControls().SlotTextField(index);
    if (!field) {
        slot->Height = SlotGeometry::noteBandHeight(0);
        slotsChanged();
        return;
    }
    field->resize(noteFieldWidth(mWindow.controls().SlotList->width()), SlotGeometry::MinimumNoteFieldHeight);
    // While a riff opens, a note whose band starts below the first screen is read only when it
    // scrolls into view; meanwhile its band is as high as its file's lines suggest.
    const int top = riff.GetTotalHeightOfAllSlots() - slot->Height;
    if (mOpening && top >= mWindow.controls().SlotList->height()) {
        slot->Height = SlotGeometry::noteBandHeight(estimatedNoteHeightOfFile(file));
        mPendingNotes.insert(slot.get(), file);
        return;
    }
    loadNote(index, *slot, file);
    slotsChanged();
    if (!mOpening)
        tell(std::exchange(mOpeningMessages, {}));
}

void SlotsController::loadNote(int index, RiffSlot &slot, const QString &file)
{
    ExpandingFTC *field = mWindow.slotControls().SlotTextField(index);
    if (!field)
        return;
    const int width = noteFieldWidth(mWindow.controls().SlotList->width());
    field->resize(width, SlotGeometry::MinimumNoteFieldHeight);
    QTextDocument &document = *field->document();
    // Loading is no edit: the field's change handler hears of the user's typing only.
    NoteFileState note;
    {
        const QSignalBlocker quiet(field);
        note = readNoteFile(file, document);
        document.setModified(false);
        document.clearUndoRedoStacks();
    }
    // The field keeps no scroll bars or frame, so its text is as wide as the field.
    document.setTextWidth(width);
    const double contentHeight = document.size().height();
    field->resize(width, SlotGeometry::noteFieldHeight(contentHeight));
    slot.Height = SlotGeometry::noteBandHeight(contentHeight);
    const QString name = QFileInfo(file).fileName();
    for (const QString &message : std::as_const(note.messages))
        mOpeningMessages << (note.unreadable ? message : QStringLiteral("\"%1\": %2").arg(name, message));
    mNotes.insert(&slot, std::move(note));
}

bool SlotsController::isNotePending(int index) const
{
    const SongRiff *riff = openRiff();
    return riff && index >= 0 && index < riff->Slot.size() && mPendingNotes.contains(riff->Slot.at(index).get());
}

bool SlotsController::ensureNoteLoaded(int index)
{
    SongRiff *riff = openRiff();
    if (!riff || index < 0 || index >= riff->Slot.size())
        return false;
    RiffSlot &slot = *riff->Slot[index];
    const auto pending = mPendingNotes.constFind(&slot);
    if (pending == mPendingNotes.constEnd())
        return false;
    const QString file = *pending;
    mPendingNotes.erase(pending);
    loadNote(index, slot, file);
    tell(std::exchange(mOpeningMessages, {}));
    return true;
}

void SlotsController::loadAllNotes()
{
    SongRiff *riff = openRiff();
    if (!riff || mPendingNotes.isEmpty())
        return;
    for (int i = 0; i < riff->Slot.size(); ++i)
        ensureNoteLoaded(i);
    mWindow.riffPage().LayoutSlotControls();
}

void SlotsController::AddAudioSlotToSongRiff(SongRiff &riff, const QString &file)
{
    auto slot = std::make_shared<RiffSlot>();
    slot->Type = QStringLiteral("Audio");
    slot->RiffFile = riff.SongRiffFolder;
    slot->SlotFile = file;
    const int index = appendSlot(riff, slot);
    // A file that is no movie still gets its slot, with an empty player.
    mWindow.media().loadCheckedMovie(mWindow.slotControls().SlotAudioPlayer(index), file);
    slot->Height = SlotGeometry::AudioHeight;
    slotsChanged();
}

void SlotsController::AddVideoSlotToSlotRiff(SongRiff &riff, const QString &file)
{
    auto slot = std::make_shared<RiffSlot>();
    slot->Type = QStringLiteral("Video");
    slot->RiffFile = riff.SongRiffFolder;
    slot->SlotFile = file;
    const int index = appendSlot(riff, slot);
    // A file that is no movie gets the invalid-video notice in place of its player.
    mWindow.media().loadCheckedMovie(mWindow.slotControls().SlotAudioPlayer(index), file);
    slot->Height = mWindow.state().VideoDisplayHeight + 50;
    slotsChanged();
}

void SlotsController::AddTranscriptionSlotToSongRiff(SongRiff &riff, const QString &file)
{
    const TranscriptionSlotAdded added = lumicord::AddTranscriptionSlotToSongRiff(riff, file);
    mWindow.slotControls().CreateControlsForNewSlot();
    mWindow.state().ActiveTranscriptionPalletNumber = 1;
    TranscriptionEditController &editing = mWindow.transcriptionEdit();
    editing.SetupTranscriptionPaletteMenus();
    // The file has been read: the controls follow the notation it gave.
    editing.SetTranscriptionControlsEnabledState(int(riff.Slot.size()) - 1);
    slotsChanged();
    if (added.read.outcome == TranscriptionReadResult::Outcome::Unreadable) {
        mOpeningMessages << QStringLiteral("The transcription \"%1\" could not be read: %2")
                                .arg(QDir::toNativeSeparators(file), added.read.error);
        if (!mOpening)
            tell(std::exchange(mOpeningMessages, {}));
    }
}

// ---- the page's controls ----

void SlotsController::DeleteRiffControls()
{
    Window1State &state = mWindow.state();
    SlotControls &controls = mWindow.slotControls();
    SongRiff *riff = openRiff();
    mWindow.transcriptionEdit().CancelTranscriptionDrag();
    // A take in progress ends as a playable movie before its slot goes.
    mWindow.media().FinishCaptureForClose();
    // The focus stays on the page rather than passing on to the next text field (the keywords)
    // when the control holding it goes: what the user types next must not land where they did
    // not click.
    const Window1Controls &page = mWindow.controls();
    if (QWidget *focus = QApplication::focusWidget(); focus && page.SlotList->isAncestorOf(focus))
        page.SlotList->setFocus(Qt::OtherFocusReason);
    // Every member goes, also one the slots no longer account for, so the arrays end empty.
    int highest = riff ? int(riff->Slot.size()) - 1 : -1;
    highest = std::max({highest, controls.SlotTextField.count() - 1, controls.SlotMoveUpButton.count() - 1,
                        controls.SlotEditButton.count() - 1});
    for (int i = highest; i >= 0; --i)
        controls.RemoveSlotControls(i);
    if (riff)
        riff->Slot.clear();
    mNotes.clear();
    mPendingNotes.clear();
    state.q.reset();
    state.SlotNumberBeingRecordedTo = -1;
    state.IsRecording = false;
    const Window1Controls &c = mWindow.controls();
    mWindow.riffPage().resetPageScroll();
    c.RiffHeader->update();
    mWindow.riffPage().SetPrintMenuEnabledState();
    // Whatever is shown next (another riff, a linked file, nothing) is placed afresh.
    mWindow.riffPage().requestLayout();
}

void SlotsController::slotsChanged()
{
    if (mOpening)
        return;
    mWindow.riffPage().SetPrintMenuEnabledState();
    SetSlotMoveUpAndDownButtonEnabledStates();
    mWindow.riffPage().LayoutSlotControls();
    mWindow.controls().SlotList->update();
    mWindow.SetExportACSIITabMenuState();
    mWindow.SetImportToCurrentMenuState();
    mWindow.SetExportMenuState();
}

void SlotsController::SetSlotMoveUpAndDownButtonEnabledStates()
{
    SongRiff *riff = openRiff();
    if (!riff)
        return;
    SlotControls &controls = mWindow.slotControls();
    for (int i = 0; i < riff->Slot.size(); ++i) {
        const int last = int(riff->Slot.size()) - 1;
        SlotCanvasButton *up = controls.SlotMoveUpButton(i);
        SlotCanvasButton *down = controls.SlotMoveDownButton(i);
        if (up) {
            up->SetEnabled(i != 0);
            up->update();
        }
        if (down) {
            down->SetEnabled(i != last);
            down->update();
        }
    }
    mWindow.controls().SlotList->update();
}

// ---- note fields ----

void SlotsController::SlotTextField_TextChanged(int index)
{
    Window1State &state = mWindow.state();
    state.SlotNumberBeingEdited = index;
    SongRiff *riff = openRiff();
    ExpandingFTC *field = mWindow.slotControls().SlotTextField(index);
    if (!riff || !field || index < 0 || index >= riff->Slot.size())
        return;
    RiffSlot &slot = *riff->Slot[index];
    const QString rtf = QString::fromLatin1(writeRtf(*field->document()));
    if (rtf.compare(slot.textFieldRTF, Qt::CaseInsensitive) == 0)
        return;
    slot.textFieldRTF = rtf;
    mWindow.controls().ResizeEditFieldTimer->start();
}

void SlotsController::SlotTextField_Open(int index)
{
    ExpandingFTC *field = mWindow.slotControls().SlotTextField(index);
    if (!field)
        return;
    QFont font = field->document()->defaultFont();
    font.setPixelSize(preferredNoteFontSize().value_or(24));
    field->document()->setDefaultFont(font);
}

std::optional<QTextBlockFormat> SlotsController::SlotTextField_DefaultParagraphStyle(int)
{
    const auto size = preferredNoteFontSize();
    if (!size)
        return std::nullopt;
    QTextBlockFormat style;
    style.setProperty(QTextFormat::FontPixelSize, *size);
    return style;
}

// ---- saving ----

FileResult SlotsController::SaveNoteSlot(int index)
{
    SongRiff *riff = openRiff();
    if (!riff || index < 0 || index >= riff->Slot.size())
        return FileResult::success();
    const QString folder = riff->SongRiffFolder;
    if (folder.isEmpty() || !FileItems::isFolder(folder))
        return FileResult::success();
    ExpandingFTC *field = mWindow.slotControls().SlotTextField(index);
    if (!field)
        return FileResult::success();
    RiffSlot &slot = *riff->Slot[index];
    // A note not read yet cannot have changed: its file stays as it is.
    if (mPendingNotes.contains(&slot))
        return FileResult::success();
    NoteFileState &note = mNotes[&slot];
    const QTextDocument &document = *field->document();
    if (!noteNeedsWriting(document, note))
        return FileResult::success();

    // The note keeps its own number; a note without a file takes the next free one. A number
    // whose ".rtf" belongs to another slot (a ".txt" note beside it) is not taken from it.
    QList<qint64> taken;
    bool shared = false;
    const QString ownRtf = [&] {
        const auto number = slotFileNumber(slot.SlotFile);
        return number ? QDir(folder).filePath(QString::number(*number) + QStringLiteral("-Note.rtf")) : QString();
    }();
    for (const RiffSlotPtr &other : std::as_const(riff->Slot)) {
        if (const auto number = slotFileNumber(other->SlotFile))
            taken << *number;
        if (other.get() != &slot && !ownRtf.isEmpty() && other->SlotFile == ownRtf)
            shared = true;
    }
    auto number = slotFileNumber(slot.SlotFile);
    if (!number || shared)
        number = nextSlotFileNumber(folder, taken);
    if (*number > std::numeric_limits<int>::max())
        return FileResult::failure(QStringLiteral("The note could not be saved: its number is too large."));
    const QDir dir(folder);
    const QString file = dir.filePath(noteFileName(int(*number)));
    const QByteArray rtf = writeRtf(document);
    if (const FileResult written = FolderItemHelpers::writeWholeFile(file, rtf); !written)
        return written;
    // Only then the plain text it replaces: the note's own ".txt" file and "<n>-Note.txt", unless
    // that one is another slot's note.
    const auto isOtherSlotsFile = [&](const QString &path) {
        return std::any_of(riff->Slot.cbegin(), riff->Slot.cend(),
                           [&](const RiffSlotPtr &other) { return other.get() != &slot && other->SlotFile == path; });
    };
    QStringList replaced;
    if (note.plainText && !slot.SlotFile.isEmpty())
        replaced << slot.SlotFile;
    const QString sameNumber = dir.filePath(QString::number(*number) + QStringLiteral("-Note.txt"));
    if (!replaced.contains(sameNumber) && !isOtherSlotsFile(sameNumber))
        replaced << sameNumber;
    FileResult result;
    for (const QString &text : std::as_const(replaced)) {
        if (FileItems::exists(text) && !FileItems::deleteItem(text)) {
            result = FileResult::failure(QStringLiteral("The note was saved, but \"%1\" could not be removed.")
                                             .arg(QDir::toNativeSeparators(text)));
        }
    }
    slot.SlotFile = file;
    note.file = file;
    note.plainText = false;
    note.unreadable = false;
    note.baseline = rtf;
    return result;
}

void SlotsController::SaveSongRiffSlots()
{
    SongRiff *riff = openRiff();
    if (!riff)
        return;
    // An edit's write still queued must not land after this one.
    mWindow.transcriptionEdit().FinishTranscriptionWrites();
    QStringList failures;
    for (int i = 0; i < riff->Slot.size(); ++i) {
        RiffSlot &slot = *riff->Slot[i];
        if (isType(slot, "Note")) {
            if (const FileResult saved = SaveNoteSlot(i); !saved)
                failures << saved.error;
        } else if (isType(slot, "Transcription")) {
            const TranscriptionWriteResult written = TranscriptionToXML(*riff, slot);
            if (written.outcome == TranscriptionWriteResult::Outcome::Failed)
                failures << written.error;
        }
    }
    tell(failures);
}

void SlotsController::CreateNoteSlot()
{
    SongRiff *riff = openRiff();
    // A note is kept in the riff's folder: without one, what the user typed would be lost.
    if (!riff || riff->SongRiffFolder.isEmpty())
        return;
    mWindow.media().playEffect(MediaController::AddSlotSound);
    auto slot = std::make_shared<RiffSlot>();
    const int index = appendSlot(*riff, slot);
    ExpandingFTC *field = mWindow.slotControls().SlotTextField(index);
    const int width = noteFieldWidth(mWindow.controls().SlotList->width());
    if (field) {
        field->resize(width, field->height());
        field->document()->setTextWidth(width);
    }
    slot->Height = SlotGeometry::noteBandHeight(field ? field->document()->size().height() : 0);
    slot->Type = QStringLiteral("Note");
    slot->RiffFile = riff->SongRiffFolder;
    slotsChanged();
    mWindow.riffPage().ScrollToBottomOfRiff();
    SaveSongRiffSlots();
    if (field)
        field->setFocus();
}

// ---- removing a slot ----

void SlotsController::SlotRemoveButton_Action(int index)
{
    SongRiff *riff = openRiff();
    if (!riff || index < 0 || index >= riff->Slot.size())
        return;
    const RiffSlot &slot = *riff->Slot[index];
    static const QList<std::pair<const char *, const char *>> messages{
        {"Audio", "The audio recording will be deleted."},
        {"Video", "The video recording will be deleted."},
        {"Note", "The text note will be deleted."},
        {"Transcription", "The transcription will be deleted."},
        {"LinkedFile", "The file link will be deleted.  The file itself will remain intact."},
    };
    QString message;
    for (const auto &[type, text] : messages) {
        if (isType(slot, type))
            message = QString::fromLatin1(text);
    }
    if (message.isEmpty())
        return;
    MessageDialogRequest request;
    request.icon = MessageIcon::Caution;
    request.message = message;
    request.actionCaption = QStringLiteral("Delete");
    request.cancelVisible = true;
    request.alternateVisible = false;
    request.alternateCaption.clear();
    if (mWindow.ports().messageDialog->showModal(request) != MessageButton::Action)
        return;

    Window1State &state = mWindow.state();
    const Window1Controls &c = mWindow.controls();
    if (!state.TrashSound.isEmpty() && state.PlaySoundEffects)
        mWindow.ports().sound->play(state.TrashSound);
    c.RecordingAnimationThread->stop();
    c.RecordingCountdownTimer->stop();
    if (state.IsRecording) {
        state.q.reset();
        state.IsRecording = false;
        state.SlotNumberBeingRecordedTo = -1;
        state.SlotNumberBeingEdited = -1;
        mWindow.media().EnableControlsAfterRecording();
        const QString movie = state.MovieFileBeingRecorded;
        if (!movie.isEmpty() && FileItems::exists(movie))
            (void)FileItems::deleteItem(movie);
    }
    RemoveSlotFromSongRiff(index);
    mWindow.ActivateProperToolbarButtons();
}

bool SlotsController::SlotRemoveButton_MouseDown(int, int, int)
{
    mWindow.controls().SlotList->update();
    return true;
}

void SlotsController::SlotRemoveButton_MouseUp(int, int, int)
{
}

void SlotsController::RemoveSlotFromSongRiff(int index)
{
    SongRiff *riff = openRiff();
    if (!riff || index < 0 || index >= riff->Slot.size())
        return;
    const QString folder = riff->SongRiffFolder;
    if (folder.isEmpty() || !FileItems::isFolder(folder))
        return;
    Window1State &state = mWindow.state();
    const RiffSlotPtr slot = riff->Slot[index];
    // A drag or a queued write of this riff's transcriptions would outlive the renumbering.
    mWindow.transcriptionEdit().CancelTranscriptionDrag();

    // The files numbered like the slot's own file go; a slot still without a file (a capture not
    // recorded yet) owns its index's number unless another slot's file carries it.
    std::optional<qint64> number = slotFileNumber(slot->SlotFile);
    if (!number && slot->SlotFile.isEmpty()) {
        const qint64 place = qint64(index) + 1;
        const bool taken = std::any_of(riff->Slot.cbegin(), riff->Slot.cend(), [&](const RiffSlotPtr &other) {
            return other != slot && slotFileNumber(other->SlotFile).value_or(0) == place;
        });
        if (!taken)
            number = place;
    }
    QList<QString> filesBefore;
    for (const RiffSlotPtr &other : std::as_const(riff->Slot))
        filesBefore << other->SlotFile;

    SlotFilesChange change;
    LibraryDisk disk(state, mWindow.repointer());
    if (number) {
        change = removeSlotFiles(folder, *number, disk);
    } else if (FileItems::exists(slot->SlotFile)) {
        // A file without a number stands alone: only it goes, and no other file is renumbered.
        change.result = FileItems::deleteItem(slot->SlotFile);
        if (change.result)
            change.deleted << slot->SlotFile;
    }
    if (!change.result && change.deleted.isEmpty()) {
        // Nothing of the slot was deleted: it stays on the page as it was.
        tell({QStringLiteral("The slot could not be removed.") + QLatin1Char(' ') + change.result.error});
        return;
    }

    riff->Slot.removeAt(index);
    filesBefore.removeAt(index);
    mNotes.remove(slot.get());
    mPendingNotes.remove(slot.get());
    mWindow.slotControls().RemoveSlotControls(index);
    if (index == state.SlotNumberBeingRecordedTo) {
        state.q.reset();
        state.SlotNumberBeingRecordedTo = -1;
        mWindow.media().EnableControlsAfterRecording();
    }
    // The later slots' files carry their new numbers now.
    for (int i = 0; i < riff->Slot.size(); ++i) {
        RiffSlot &other = *riff->Slot[i];
        other.SlotFile = renamedPath(filesBefore.at(i), change.renamed);
        const auto note = mNotes.find(&other);
        if (note != mNotes.end() && !note->file.isEmpty())
            note->file = other.SlotFile;
        const auto pending = mPendingNotes.find(&other);
        if (pending != mPendingNotes.end())
            *pending = other.SlotFile;
    }

    slotsChanged();
    mWindow.transcriptionEdit().SetupTranscriptionPaletteMenus();
    if (!change.result) {
        tell({QStringLiteral("The slot was removed, but the files after it could not be given their new "
                             "numbers.")
              + QLatin1Char(' ') + change.result.error});
    }
}

// ---- moving slots ----

void SlotsController::MoveSlotUp(int index)
{
    SaveSongRiffSlots();
    if (index < 1)
        return;
    exchangeSlots(index, index - 1);
}

void SlotsController::MoveSlotDown(int index)
{
    SaveSongRiffSlots();
    SongRiff *riff = openRiff();
    if (!riff || index < 0 || index >= riff->Slot.size() - 1)
        return;
    exchangeSlots(index, index + 1);
}

void SlotsController::exchangeSlots(int index, int other)
{
    SongRiff *riff = openRiff();
    if (!riff || index >= riff->Slot.size() || other < 0 || other >= riff->Slot.size())
        return;
    const QString a = riff->Slot[index]->SlotFile;
    const QString b = riff->Slot[other]->SlotFile;
    if (a.isEmpty() || b.isEmpty())
        return;
    mWindow.transcriptionEdit().FinishTranscriptionWrites();
    mWindow.media().playEffect(MediaController::MoveFileSound);
    LibraryDisk disk(mWindow.state(), mWindow.repointer());
    const SlotFilesChange change = exchangeSlotFileNumbers(a, b, disk);
    // The page shows what the folder holds, whatever the renames did.
    reopenRiff();
    if (!change.result)
        tell({QStringLiteral("The slot could not be moved.") + QLatin1Char(' ') + change.result.error});
}

void SlotsController::reopenRiff()
{
    SongRiff *old = openRiff();
    if (!old)
        return;
    const QString folder = old->SongRiffFolder;
    DeleteRiffControls();
    auto riff = std::make_shared<SongRiff>();
    riff->SongRiffFolder = folder;
    mWindow.state().SelectedSongRiff = riff;
    OpenInfoFileToSongRiff(*riff);
    const Window1Controls &c = mWindow.controls();
    c.RiffHeader->update();
    c.KeywordField->setText(riff->Keywords);
    OpenSlotContents(*riff);
}

void SlotsController::SlotMoveUpButton_Action(int index)
{
    MoveSlotUp(index);
}

bool SlotsController::SlotMoveUpButton_MouseDown(int, int, int)
{
    return true;
}

void SlotsController::SlotMoveDownButton_Action(int index)
{
    MoveSlotDown(index);
}

bool SlotsController::SlotMoveDownButton_MouseDown(int, int, int)
{
    return true;
}

} // namespace lumicord
