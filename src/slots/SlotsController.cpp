#include "slots/SlotsController.h"

#include "library/AliasResolver.h"
#include "library/FolderItemHelpers.h"
#include "library/LibraryDisk.h"
#include "library/PathRepointer.h"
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
#include "slots/UnsavedRiffs.h"
#include "shell/LibraryStorageController.h"
#include "transcription/edit/TranscriptionEditController.h"
#include "transcription/model/TranscriptionFile.h"

#include <QApplication>
#include <QDateTime>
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
    // Kept work follows its riff through the program's renames (renumbering, drags, renames).
    mRenameSubscription = mWindow.repointer().subscribe([this](const PathMapping &mapping) { mUnsaved.follow(mapping); });
}

SlotsController::~SlotsController()
{
    mWindow.repointer().unsubscribe(mRenameSubscription);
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
    // What is typed here belongs to this folder as the item it is now.
    mIdentifiedRiff = &riff;
    mOpenRiffFolder = FileItems::identityOf(riff.SongRiffFolder);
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
    if (state.ActiveTranscriptionPalletNumber != 0)
        mWindow.transcriptionEdit().SetupTranscriptionPaletteMenus();
    // What the user typed here and could not save when leaving the riff is shown again.
    const bool restored = restoreUnsaved(riff);
    // The widgets are placed once for the whole page, then it is painted.
    slotsChanged();
    const QStringList messages = std::exchange(mOpeningMessages, {});
    tell(messages);
    // ... and saved again at once.
    if (restored)
        SaveSongRiffSlots();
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
    // The field keeps no scroll bars or frame, so its text is as wide as the field. The width is
    // set before the note is read, so that the text is laid out once, at this width.
    document.setTextWidth(width);
    // Loading is no edit: the field's change handler hears of the user's typing only.
    NoteFileState note;
    {
        const QSignalBlocker quiet(field);
        note = readNoteFile(file, document);
        document.setModified(false);
        document.clearUndoRedoStacks();
    }
    // A note too large to show says so in its field, which takes no typing that could not be saved.
    field->setReadOnly(note.tooLarge);
    if (document.textWidth() != width)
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
    // A riff being opened sets its palette menus once, when all its slots are there.
    if (!mOpening)
        editing.SetupTranscriptionPaletteMenus();
    // The file has been read: the controls follow the notation it gave.
    editing.SetTranscriptionControlsEnabledState(int(riff.Slot.size()) - 1);
    slotsChanged();
    mTranscriptionsSaved.insert(added.slot.get(), transcriptionContentDigest(*added.slot));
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
    mTranscriptionsSaved.clear();
    // Whatever the page shows next replaces the notice of a riff that could not be opened.
    state.UnopenedRiffName.clear();
    state.UnopenedRiffReason.clear();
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

SlotsController::NoteSavePlan SlotsController::planNoteSave(const SongRiff &riff, const RiffSlot &slot) const
{
    NoteSavePlan plan;
    const QString folder = riff.SongRiffFolder;
    // The note keeps its own number; a note without a file takes the next free one. A number
    // whose ".rtf" belongs to another slot (a ".txt" note beside it) is not taken from it.
    QList<qint64> taken;
    bool shared = false;
    const QString ownRtf = [&] {
        const auto number = slotFileNumber(slot.SlotFile);
        return number ? QDir(folder).filePath(QString::number(*number) + QStringLiteral("-Note.rtf")) : QString();
    }();
    for (const RiffSlotPtr &other : std::as_const(riff.Slot)) {
        if (const auto number = slotFileNumber(other->SlotFile))
            taken << *number;
        if (other.get() != &slot && !ownRtf.isEmpty() && other->SlotFile == ownRtf)
            shared = true;
    }
    auto number = slotFileNumber(slot.SlotFile);
    if (!number || shared)
        number = nextSlotFileNumber(folder, taken);
    if (*number > std::numeric_limits<int>::max()) {
        plan.problem = FileResult::failure(QStringLiteral("The note could not be saved: its number is too large."));
        return plan;
    }
    const QDir dir(folder);
    plan.file = dir.filePath(noteFileName(int(*number)));
    // The plain text it replaces: the note's own ".txt" file and "<n>-Note.txt", unless that one
    // is another slot's note.
    const auto isOtherSlotsFile = [&](const QString &path) {
        return std::any_of(riff.Slot.cbegin(), riff.Slot.cend(),
                           [&](const RiffSlotPtr &other) { return other.get() != &slot && other->SlotFile == path; });
    };
    const NoteFileState *note = noteState(slot);
    if (note && note->plainText && !slot.SlotFile.isEmpty())
        plan.replaced << slot.SlotFile;
    const QString sameNumber = dir.filePath(QString::number(*number) + QStringLiteral("-Note.txt"));
    if (!plan.replaced.contains(sameNumber) && !isOtherSlotsFile(sameNumber))
        plan.replaced << sameNumber;
    return plan;
}

bool SlotsController::noteHasTypedChanges(int index) const
{
    if (!noteIsUnsaved(index))
        return false;
    const NoteFileState *note = noteState(*openRiff()->Slot.at(index));
    // A plain-text note only shown is rewritten as RTF, but holds nothing the user typed.
    return !note || note->file.isEmpty() || !note->plainText
        || writeRtf(*mWindow.slotControls().SlotTextField(index)->document()) != note->baseline;
}

bool SlotsController::noteIsUnsaved(int index) const
{
    const SongRiff *riff = openRiff();
    const ExpandingFTC *field = mWindow.slotControls().SlotTextField(index);
    if (!riff || !field || index < 0 || index >= riff->Slot.size())
        return false;
    const RiffSlot &slot = *riff->Slot.at(index);
    // A note not read yet cannot have changed: its file stays as it is.
    if (!isType(slot, "Note") || mPendingNotes.contains(&slot))
        return false;
    const NoteFileState *note = noteState(slot);
    return noteNeedsWriting(*field->document(), note ? *note : NoteFileState());
}

FileResult SlotsController::SaveNoteSlot(int index)
{
    SongRiff *riff = openRiff();
    if (!riff || index < 0 || index >= riff->Slot.size())
        return FileResult::success();
    const QString folder = riff->SongRiffFolder;
    if (folder.isEmpty())
        return FileResult::success();
    if (!noteIsUnsaved(index))
        return FileResult::success();
    RiffSlot &slot = *riff->Slot[index];
    // Typed text is never dropped without a word: a folder that is gone, or another one put in
    // its place, is a failure to tell.
    if (!openRiffFolderIsAtHand())
        return FileResult::failure(QStringLiteral("The note could not be saved: %1").arg(riffFolderMissingText()));
    const NoteSavePlan plan = planNoteSave(*riff, slot);
    if (!plan.problem)
        return plan.problem;
    const QByteArray rtf = writeRtf(*mWindow.slotControls().SlotTextField(index)->document());
    if (const FileResult written = FolderItemHelpers::writeWholeFileInFolder(mOpenRiffFolder, plan.file, rtf); !written)
        return written;
    FileResult result;
    for (const QString &text : plan.replaced) {
        if (FileItems::exists(text) && (!openRiffFolderIsAtHand() || !FileItems::deleteItem(text))) {
            result = FileResult::failure(QStringLiteral("The note was saved, but \"%1\" could not be removed.")
                                             .arg(QDir::toNativeSeparators(text)));
        }
    }
    NoteFileState &note = mNotes[&slot];
    slot.SlotFile = plan.file;
    note.file = plan.file;
    note.plainText = false;
    note.unreadable = false;
    note.baseline = rtf;
    return result;
}

bool SlotsController::transcriptionIsUnsaved(const RiffSlot &slot) const
{
    if (!isType(slot, "Transcription") || slot.transcriptionFileUnreadable)
        return false;
    // Unchanged since it was read or written: nothing to save, also when its folder is gone.
    const auto saved = mTranscriptionsSaved.constFind(&slot);
    if (saved != mTranscriptionsSaved.constEnd() && *saved == transcriptionContentDigest(slot))
        return false;
    // An edit written in the background is on disk already.
    return slot.SlotFile.isEmpty() || !fileHoldsExactly(slot.SlotFile, transcriptionXml(slot));
}

QStringList SlotsController::saveChangesOfOpenRiff()
{
    SongRiff *riff = openRiff();
    if (!riff)
        return {};
    // An edit's write still queued must not land after this one.
    mWindow.transcriptionEdit().FinishTranscriptionWrites();
    QStringList failures;
    for (int i = 0; i < riff->Slot.size(); ++i) {
        RiffSlot &slot = *riff->Slot[i];
        if (isType(slot, "Note")) {
            // A plain-text note that could not be rewritten as RTF stays as it is, and is read
            // as before: only what the user typed is worth a word.
            if (const FileResult saved = SaveNoteSlot(i); !saved && noteHasTypedChanges(i))
                failures << saved.error;
        } else if (transcriptionIsUnsaved(slot)) {
            if (!openRiffFolderIsAtHand()) {
                failures << QStringLiteral("The transcription could not be saved: %1").arg(riffFolderMissingText());
                continue;
            }
            // Only what differs from its file is written: a transcription only shown is left alone.
            const TranscriptionWriteResult written = TranscriptionToXML(*riff, slot);
            if (written.outcome == TranscriptionWriteResult::Outcome::Written)
                mTranscriptionsSaved.insert(&slot, transcriptionContentDigest(slot));
            else if (written.outcome == TranscriptionWriteResult::Outcome::Failed)
                failures << written.error;
            else if (written.outcome == TranscriptionWriteResult::Outcome::NoRiffFolder)
                failures << QStringLiteral("The transcription could not be saved: %1").arg(riffFolderMissingText());
        }
    }
    if (riff->HeaderUnsaved) {
        if (!openRiffFolderIsAtHand())
            failures << riffFolderMissingText();
        else if (const FileResult saved = mWindow.libraryStorage().saveInfoFile(*riff); !saved)
            failures << (saved.error.isEmpty() ? riffFolderMissingText() : saved.error);
    }
    return failures;
}

void SlotsController::SaveSongRiffSlots()
{
    const SongRiff *riff = openRiff();
    const QStringList failures = saveChangesOfOpenRiff();
    if (riff && !failures.isEmpty())
        tellUnsaved(*riff, failures, QString());
}

void SlotsController::tellUnsaved(const SongRiff &riff, const QStringList &failures, const QString &what)
{
    const QString name = riff.Name.isEmpty() ? QFileInfo(riff.SongRiffFolder).fileName() : riff.Name;
    QString explanation = failures.join(QLatin1Char('\n'));
    if (!what.isEmpty())
        explanation += QStringLiteral("\n\n") + what;
    mWindow.ports().messageDialog->showMessage(
        QStringLiteral("What you typed in \"%1\" could not be saved.").arg(name), explanation);
}

UnsavedRiff SlotsController::unsavedOfOpenRiff() const
{
    const SongRiff *riff = openRiff();
    if (!riff)
        return {};
    UnsavedRiff kept = unsavedRiffIn(riff->SongRiffFolder, openRiffFolderIdentity(),
                                     mWindow.state().ApplicationDocumentsFolder, riff->Name);
    if (riff->HeaderUnsaved)
        kept.keywords = riff->Keywords;
    for (int i = 0; i < riff->Slot.size(); ++i) {
        const RiffSlotPtr &slot = riff->Slot.at(i);
        // The files are named within the riff's folder, wherever it is when they are written.
        UnsavedSlot unsaved;
        unsaved.file = FileItems::lastNameOf(slot->SlotFile);
        if (noteHasTypedChanges(i)) {
            const NoteSavePlan plan = planNoteSave(*riff, *slot);
            unsaved.target = FileItems::lastNameOf(plan.file);
            for (const QString &replaced : plan.replaced)
                unsaved.replaces << FileItems::lastNameOf(replaced);
            unsaved.note = writeRtf(*mWindow.slotControls().SlotTextField(i)->document());
        } else if (transcriptionIsUnsaved(*slot)) {
            unsaved.target = !slot->SlotFile.isEmpty() ? unsaved.file : transcriptionFileName(i);
            unsaved.transcription = slot;
        } else {
            continue;
        }
        if (!unsaved.target.isEmpty())
            kept.unsavedSlots << unsaved;
    }
    return kept;
}

void SlotsController::LeaveOpenRiff()
{
    const SongRiff *riff = openRiff();
    if (!riff || riff->SongRiffFolder.isEmpty())
        return;
    const QStringList failures = saveChangesOfOpenRiff();
    if (failures.isEmpty())
        return;
    // What could not be written stays: coming back to the riff shows it and saves it again, and
    // quitting asks about it.
    mUnsaved.keep(unsavedOfOpenRiff());
    tellUnsaved(*riff, failures,
                QStringLiteral("It is kept, and saved again when you come back to the riff or quit."));
}

void SlotsController::forgetUnsaved(const FileItems::EntryIdentity &folder)
{
    mUnsaved.forgetDeleted(folder);
}

FileItems::EntryIdentity SlotsController::openRiffFolderIdentity() const
{
    const SongRiff *riff = openRiff();
    if (!riff)
        return {};
    // A riff made open without its slots being read here is taken as its folder holds it now.
    if (riff != mIdentifiedRiff) {
        mIdentifiedRiff = riff;
        mOpenRiffFolder = FileItems::identityOf(riff->SongRiffFolder);
    }
    return mOpenRiffFolder;
}

bool SlotsController::openRiffFolderIsAtHand() const
{
    const SongRiff *riff = openRiff();
    if (!riff || riff->SongRiffFolder.isEmpty() || !FileItems::isFolder(riff->SongRiffFolder))
        return false;
    const FileItems::EntryIdentity opened = openRiffFolderIdentity();
    const FileItems::EntryIdentity now = FileItems::identityOf(riff->SongRiffFolder);
    return opened.exists && now.exists && opened.device == now.device && opened.inode == now.inode;
}

bool SlotsController::restoreUnsaved(SongRiff &riff)
{
    std::optional<UnsavedRiff> kept = mUnsaved.take(riff.SongRiffFolder);
    if (!kept)
        return false;
    if (kept->keywords) {
        riff.Keywords = *kept->keywords;
        riff.HeaderUnsaved = true;
        mWindow.controls().KeywordField->setText(riff.Keywords);
    }
    for (const UnsavedSlot &unsaved : std::as_const(kept->unsavedSlots)) {
        int index = -1;
        for (int i = 0; i < riff.Slot.size() && index < 0; ++i) {
            if (!unsaved.file.isEmpty() && FileItems::lastNameOf(riff.Slot.at(i)->SlotFile) == unsaved.file)
                index = i;
        }
        if (unsaved.transcription) {
            if (index < 0) {
                AddTranscriptionSlotToSongRiff(riff, QString());
                index = int(riff.Slot.size()) - 1;
            }
            takeTranscription(*riff.Slot[index], *unsaved.transcription);
            continue;
        }
        if (index < 0)
            index = appendNoteSlot(riff);
        ensureNoteLoaded(index);
        if (ExpandingFTC *field = mWindow.slotControls().SlotTextField(index)) {
            const QSignalBlocker quiet(field);
            readRtfInto(*field->document(), unsaved.note, RtfLimits());
            field->document()->setTextWidth(noteFieldWidth(mWindow.controls().SlotList->width()));
            riff.Slot[index]->Height = SlotGeometry::noteBandHeight(field->document()->size().height());
        }
    }
    return true;
}

void SlotsController::takeTranscription(RiffSlot &slot, const RiffSlot &kept)
{
    slot.TranscriptionLineCount = kept.TranscriptionLineCount;
    slot.TranscriptionClef = kept.TranscriptionClef;
    slot.TranscriptionKey = kept.TranscriptionKey;
    slot.TranscriptionTimeSignatureUpper = kept.TranscriptionTimeSignatureUpper;
    slot.TranscriptionTimeSignatureLower = kept.TranscriptionTimeSignatureLower;
    slot.TranscriptionBarSetting = kept.TranscriptionBarSetting;
    slot.TranscriptionBeamSetting = kept.TranscriptionBeamSetting;
    slot.TranscriptionBeatSplitSetting = kept.TranscriptionBeatSplitSetting;
    slot.TranscriptionItem = kept.TranscriptionItem;
    slot.transcriptionFileUnreadable = false;
}

bool SlotsController::SaveBeforeQuitting()
{
    if (mQuitSettled)
        return true;
    bool settled = false;
    const bool mayEnd = saveOrRecover(mWindow.state().SessionEnding, settled);
    mQuitSettled = settled;
    return mayEnd;
}

void SlotsController::SaveForSessionEnd()
{
    if (mQuitSettled)
        return;
    // The session may yet go on (another program kept it from ending): nothing is settled here.
    bool settled = false;
    saveOrRecover(true, settled);
}

QStringList SlotsController::recover(QList<UnsavedRiff> &lost, QStringList &failures)
{
    QStringList written;
    const QDateTime now = QDateTime::currentDateTime();
    for (UnsavedRiff &riff : lost) {
        for (const RecoveryWrite &write : writeRecoveryFiles(riff, now)) {
            if (write.result)
                written << QDir::toNativeSeparators(write.file);
            else
                failures << write.result.error;
        }
    }
    return written;
}

bool SlotsController::saveOrRecover(bool mustEnd, bool &settled)
{
    settled = false;
    bool openRecovered = false;
    for (bool savingAgain = false;; savingAgain = true) {
        QStringList failures = saveChangesOfOpenRiff();
        failures << mUnsaved.saveAll();
        // Work whose riff cannot be found as the same item cannot go back to it: it goes to a
        // recovery file, as does what still fails when nobody can answer or saving again did not help.
        const bool recoverAll = mustEnd || savingAgain;
        QList<UnsavedRiff> lost = mUnsaved.takeLost();
        // Why each goes there: its riff is gone, or what saving said.
        QStringList reasons = recoverAll ? failures : QStringList();
        const auto gone = [&](const UnsavedRiff &riff) {
            reasons << QStringLiteral("\"%1\": %2").arg(riff.name.isEmpty() ? riff.folder.name : riff.name,
                                                          riffFolderMissingText());
        };
        for (const UnsavedRiff &riff : std::as_const(lost))
            gone(riff);
        if (recoverAll)
            lost << mUnsaved.takeAll();
        QList<UnsavedRiff> open{unsavedOfOpenRiff()};
        const bool openUnsaved = !open.first().isEmpty() && !openRecovered;
        const bool recoverOpen = openUnsaved && (recoverAll || !openRiffFolderIsAtHand());
        if (recoverOpen && !recoverAll)
            gone(open.first());
        if (lost.isEmpty() && !openUnsaved && mUnsaved.isEmpty())
            return true;
        QStringList recoveryFailures;
        QStringList recovered = recover(lost, recoveryFailures);
        for (const UnsavedRiff &left : std::as_const(lost)) {
            // What could not be written even there is kept for the next try.
            if (!left.isEmpty())
                mUnsaved.keep(left);
        }
        if (recoverOpen) {
            recovered << recover(open, recoveryFailures);
            openRecovered = open.first().isEmpty();
        }
        settled = !recovered.isEmpty();
        const bool unsavedLeft = !mUnsaved.isEmpty() || (openUnsaved && !openRecovered);
        const QString where = QDir::toNativeSeparators(recoveryFolder());
        if (mustEnd) {
            for (const QString &file : recovered)
                qWarning("What could not be saved in its riff was saved in \"%s\".", qPrintable(file));
            for (const QString &failure : std::as_const(recoveryFailures))
                qWarning("%s", qPrintable(failure));
            settled = true;
            return true;
        }
        if (!recovered.isEmpty()) {
            mWindow.ports().messageDialog->showMessage(
                QStringLiteral("What you typed could not be saved in its riff, so it was saved in a recovery file."),
                reasons.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + recovered.join(QLatin1Char('\n'))
                    + QStringLiteral("\n\nRecovery files are kept in \"%1\".").arg(where));
        }
        if (!unsavedLeft)
            return true;
        MessageDialogRequest question;
        question.icon = MessageIcon::Caution;
        question.message = QStringLiteral("Some of what you typed could not be saved.");
        question.explanation = (failures + recoveryFailures).join(QLatin1Char('\n'))
            + QStringLiteral("\n\nSave again once the cause is mended: what still cannot be saved then goes to a "
                             "recovery file in \"%1\". Discard lets it go and quits; Cancel goes back to Lumicord.")
                  .arg(where);
        question.actionCaption = QStringLiteral("Save again");
        question.alternateVisible = true;
        question.alternateCaption = QStringLiteral("Discard");
        question.cancelVisible = true;
        // Escape and closing the box cancel the quit.
        const MessageButton answer = mWindow.ports().messageDialog->showModal(question);
        if (answer == MessageButton::Alternate) {
            mUnsaved.clear();
            settled = true;
            return true;
        }
        if (answer != MessageButton::Action) {
            // The program goes on: what it shows is saved at the next quit, also what was
            // written to a recovery file meanwhile.
            settled = false;
            return false;
        }
    }
}

void SlotsController::CreateNoteSlot()
{
    SongRiff *riff = openRiff();
    // A note is kept in the riff's folder: without one, what the user typed would be lost.
    if (!riff || riff->SongRiffFolder.isEmpty())
        return;
    mWindow.media().playEffect(MediaController::AddSlotSound);
    const int index = appendNoteSlot(*riff);
    ExpandingFTC *field = mWindow.slotControls().SlotTextField(index);
    slotsChanged();
    mWindow.riffPage().ScrollToBottomOfRiff();
    SaveSongRiffSlots();
    if (field)
        field->setFocus();
}

int SlotsController::appendNoteSlot(SongRiff &riff)
{
    auto slot = std::make_shared<RiffSlot>();
    const int index = appendSlot(riff, slot);
    ExpandingFTC *field = mWindow.slotControls().SlotTextField(index);
    const int width = noteFieldWidth(mWindow.controls().SlotList->width());
    if (field) {
        field->resize(width, field->height());
        field->document()->setTextWidth(width);
    }
    slot->Height = SlotGeometry::noteBandHeight(field ? field->document()->size().height() : 0);
    slot->Type = QStringLiteral("Note");
    slot->RiffFile = riff.SongRiffFolder;
    return index;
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
    mTranscriptionsSaved.remove(slot.get());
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

bool SlotsController::saveBeforeMoving()
{
    const SongRiff *riff = openRiff();
    const QStringList failures = saveChangesOfOpenRiff();
    if (!riff || failures.isEmpty())
        return true;
    // The page is read again from disk after a move: what is not on disk would be lost.
    tellUnsaved(*riff, failures, QStringLiteral("The slot was not moved, so that nothing typed is lost."));
    return false;
}

void SlotsController::MoveSlotUp(int index)
{
    if (!saveBeforeMoving())
        return;
    if (index < 1)
        return;
    exchangeSlots(index, index - 1);
}

void SlotsController::MoveSlotDown(int index)
{
    if (!saveBeforeMoving())
        return;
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
    const QString name = old->Name;
    DeleteRiffControls();
    auto riff = std::make_shared<SongRiff>();
    riff->SongRiffFolder = folder;
    OpenInfoFileToSongRiff(*riff);
    if (!riff->InfoFileUnreadable.isEmpty()) {
        mWindow.riffPage().ShowUnopenedRiff(name, riff->InfoFileUnreadable);
        return;
    }
    mWindow.state().SelectedSongRiff = riff;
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
