#pragma once

#include "slots/NoteFile.h"
#include "slots/UnsavedRiffs.h"

#include <QHash>
#include <QStringList>
#include <QTextBlockFormat>

#include <memory>
#include <optional>

class QString;

namespace lumicord {

struct RiffSlot;
struct SongRiff;

class Window1;

/// The main window's slot methods and the handlers of the per-slot controls and of the toolbar's
/// add buttons: opening a riff's slots, note slots and saving them, removing and moving slots.
///
/// A slot's place on disk is the number its own file carries (its SlotFile), which removal,
/// moving and saving use; it is the slot's index plus 1 unless the folder skips a number.
class SlotsController {
public:
    explicit SlotsController(Window1 &window);
    ~SlotsController();
    SlotsController(const SlotsController &) = delete;
    SlotsController &operator=(const SlotsController &) = delete;

    /// Adds a note slot to the open riff.
    void AddNoteButton_Action();
    /// Adds an audio slot and starts its capture.
    void AddAudioButton_Action();
    /// Adds a video slot and starts its capture.
    void AddVideoButton_Action();
    /// Adds a transcription slot.
    void AddTranscriptionButton_Action();
    /// Adds a slot linking an outside file.
    void AddExternalFileLinkButton_Action();
    /// Writes the open riff's notes and transcriptions that changed (and keywords whose save
    /// failed); tells the user in one message what could not be written, which stays on the page.
    void SaveSongRiffSlots();
    /// Saves what changed of the open riff before another riff (or nothing) is shown: what could
    /// not be written is kept, told once, shown again when the riff opens again and saved then or
    /// at quitting.
    void LeaveOpenRiff();
    /// Saves what is unsaved of the open riff and of the riffs left before, as the program quits;
    /// returns whether the program may end. While anything fails the user is asked to save again,
    /// to discard it or to cancel the quit (false). What cannot go back to its riff (the riff is
    /// gone, saving again did not help, or the session ends and nobody can answer) is written to
    /// a recovery file, which the message names.
    bool SaveBeforeQuitting();
    /// Saves what is unsaved as the session ends without asking anything: what cannot be saved in
    /// its riff goes to recovery files. Nothing once the quit was settled (discarded, recovered).
    void SaveForSessionEnd();
    /// Lets go what is kept unsaved of the riff whose folder had the identity `folder` before it
    /// was deleted, once it is gone.
    void forgetUnsaved(const FileItems::EntryIdentity &folder);

    /// Adds a note slot to the open riff.
    void CreateNoteSlot();
    /// Adds a slot linking an outside file to the open riff.
    void CreateExternalFileLinkSlot();
    /// Removes the slot at `index` with its controls and its file.
    void RemoveSlotFromSongRiff(int index);
    /// Closes the per-slot controls of the riff shown so far.
    void DeleteRiffControls();
    /// Loads the riff's slots and makes their controls.
    void OpenSlotContents(SongRiff &riff);

    // One slot appended for one file of the riff's folder: opening a riff, importing files into
    // it and showing a linked file alone. Each appends to `riff`, which is the open riff, and
    // makes the new slot's controls.
    /// Appends a note slot showing `file` (RTF or plain text; empty when it cannot be read).
    void AddNoteSlotToSongRiff(SongRiff &riff, const QString &file);
    /// Appends an audio slot playing `file`.
    void AddAudioSlotToSongRiff(SongRiff &riff, const QString &file);
    /// Appends a video slot playing `file`.
    void AddVideoSlotToSlotRiff(SongRiff &riff, const QString &file);
    /// Appends a transcription slot read from `file`.
    void AddTranscriptionSlotToSongRiff(SongRiff &riff, const QString &file);
    /// Appends a linked-file slot for the alias file `file`.
    void AddLinkedFileSlotToSongRiff(SongRiff &riff, const QString &file);
    /// Names the application that opens slot `index`'s linked file in its open button's help tag.
    void SetSlotOpenFileButtonHelpTag(int index);
    /// Shows the linked file `file` alone on the riff page; nothing when `file` is empty.
    void ShowLinkedFile(const QString &file);
    /// Writes note slot `index` to "<n>-Note.rtf" (n its file's number) when its text changed
    /// since it was loaded, it was a plain-text note or it has no file yet; returns what failed
    /// (also a riff folder that is gone: typed text is never dropped without a word).
    FileResult SaveNoteSlot(int index);
    /// Swaps slot `index` with the slot above it, on disk and on the page.
    void MoveSlotUp(int index);
    /// Swaps slot `index` with the slot below it, on disk and on the page.
    void MoveSlotDown(int index);
    /// Enables every slot's up arrow but the first's and every down arrow but the last's.
    void SetSlotMoveUpAndDownButtonEnabledStates();
    /// Brings the page up to date after slots were added, removed or moved: the arrows' states,
    /// the menus that follow the slots, and one layout pass that places every slot's controls and
    /// fits the scroll bar. While a riff is being opened this waits for the opening's end.
    void slotsChanged();

    /// Takes the edited text of the note field of slot `index`.
    void SlotTextField_TextChanged(int index);
    /// Gives the new note field of slot `index` its font size.
    void SlotTextField_Open(int index);
    /// Returns the default paragraph style of the note field of slot `index`; none keeps the field's own.
    std::optional<QTextBlockFormat> SlotTextField_DefaultParagraphStyle(int index);
    /// Switches slot `index` into or out of editing.
    void SlotEditButton_Action(int index);
    /// Answers a press on the edit button of slot `index`; true.
    bool SlotEditButton_MouseDown(int index, int x, int y);
    /// Answers the release of the edit button of slot `index`.
    void SlotEditButton_MouseUp(int index, int x, int y);
    /// Gives the new edit button of slot `index` its pictures and help tag.
    void SlotEditButton_Open(int index);
    /// Removes slot `index` once confirmed.
    void SlotRemoveButton_Action(int index);
    /// Answers a press on the remove button of slot `index`; true.
    bool SlotRemoveButton_MouseDown(int index, int x, int y);
    /// Answers the release of the remove button of slot `index`.
    void SlotRemoveButton_MouseUp(int index, int x, int y);
    /// Answers a press on the open button of slot `index`; true.
    bool SlotOpenLinkedFileButton_MouseDown(int index, int x, int y);
    /// Opens the linked file of slot `index`.
    void SlotOpenLinkedFileButton_Action(int index);
    /// Answers a press on the show button of slot `index`; true.
    bool SlotShowLinkedFileButton_MouseDown(int index, int x, int y);
    /// Reveals the linked file of slot `index`.
    void SlotShowLinkedFileButton_Action(int index);
    /// Gives the new show button of slot `index` its help tag.
    void SlotShowLinkedFileButton_Open(int index);
    /// Moves slot `index` one place up.
    void SlotMoveUpButton_Action(int index);
    /// Answers a press on the up arrow of slot `index`; true.
    bool SlotMoveUpButton_MouseDown(int index, int x, int y);
    /// Moves slot `index` one place down.
    void SlotMoveDownButton_Action(int index);
    /// Answers a press on the down arrow of slot `index`; true.
    bool SlotMoveDownButton_MouseDown(int index, int x, int y);

    /// What reading the note of `slot` found; none for a slot that is not a loaded note.
    const NoteFileState *noteState(const RiffSlot &slot) const;
    /// Whether note slot `index` still waits to be read: a riff opens reading only the notes of
    /// its first screen, and the others when they scroll into view (or are printed).
    bool isNotePending(int index) const;
    /// Reads note slot `index` into its field now if it waits; returns whether it was read.
    bool ensureNoteLoaded(int index);
    /// Reads every note of the open riff that still waits.
    void loadAllNotes();
    /// The identity of the open riff's folder as the riff was opened: the item what is typed and
    /// edited on its page belongs to; nothing is written into another folder put at its path.
    FileItems::EntryIdentity openRiffFolderIdentity() const;

private:
    /// Where a note is written and the plain-text files its RTF replaces.
    struct NoteSavePlan {
        QString file;
        QStringList replaced;
        FileResult problem;
    };
    NoteSavePlan planNoteSave(const SongRiff &riff, const RiffSlot &slot) const;
    /// Whether note slot `index` of the open riff holds text its file does not.
    bool noteIsUnsaved(int index) const;
    /// Whether that text is the user's (not only a plain-text note waiting to become RTF).
    bool noteHasTypedChanges(int index) const;
    /// Saves what changed before slots change places; false, having told the user, when
    /// anything could not be saved (the move would read the page again from disk).
    bool saveBeforeMoving();
    /// Whether the transcription slot holds what its file does not (a slot whose file could not
    /// be read never counts: it is never written).
    bool transcriptionIsUnsaved(const RiffSlot &slot) const;
    /// Writes what changed of the open riff; returns one line for each failure.
    QStringList saveChangesOfOpenRiff();
    /// What of the open riff is unsaved, to be kept once the riff closes.
    UnsavedRiff unsavedOfOpenRiff() const;
    /// Whether the open riff's folder is still that item at the riff's path.
    bool openRiffFolderIsAtHand() const;
    /// Saves what is unsaved; what cannot be saved is asked about unless `mustEnd`, or written to
    /// recovery files. Returns whether the program may end; `settled` tells whether what was
    /// unsaved is settled for good (discarded or written to recovery files).
    bool saveOrRecover(bool mustEnd, bool &settled);
    /// Writes `lost` as recovery files; returns the lines naming the files written, and adds a
    /// line to `failures` for each that could not be.
    QStringList recover(QList<UnsavedRiff> &lost, QStringList &failures);
    /// Shows on the page of `riff`, just opened, what was kept unsaved of it; returns whether
    /// anything was.
    bool restoreUnsaved(SongRiff &riff);
    /// Gives `slot` the transcription of `kept`.
    static void takeTranscription(RiffSlot &slot, const RiffSlot &kept);
    /// Appends an empty note slot with its controls; returns its index.
    int appendNoteSlot(SongRiff &riff);
    /// Tells in one message what of `riff` could not be saved, and `what` happens with it.
    void tellUnsaved(const SongRiff &riff, const QStringList &failures, const QString &what);

    SongRiff *openRiff() const;
    /// Appends `slot` to `riff` and makes its controls; returns its index.
    int appendSlot(SongRiff &riff, const std::shared_ptr<RiffSlot> &slot);
    /// Rebuilds the page of the open riff from its folder, as a fresh riff record.
    void reopenRiff();
    /// Moves slot `index` to the place of slot `other` (its neighbour) on disk and on the page.
    void exchangeSlots(int index, int other);
    /// Tells the user what went wrong, when anything did.
    void tell(const QStringList &messages);
    /// Reads `file` into the note field of slot `index` and fits the slot's height to it.
    void loadNote(int index, RiffSlot &slot, const QString &file);

    Window1 &mWindow;
    /// What reading each loaded note found, kept until the page's slots close.
    QHash<const RiffSlot *, NoteFileState> mNotes;
    /// Each transcription's content (its digest) as its file held it when read or last written by
    /// a save here.
    QHash<const RiffSlot *, QByteArray> mTranscriptionsSaved;
    /// Notes not read yet, with their files: they lie below the page's first screen.
    QHash<const RiffSlot *, QString> mPendingNotes;
    /// What could not be saved of the riffs left, until it is saved or discarded.
    UnsavedRiffs mUnsaved;
    /// The open riff and the identity of its folder when it was opened (or first looked at).
    mutable const SongRiff *mIdentifiedRiff = nullptr;
    mutable FileItems::EntryIdentity mOpenRiffFolder;
    /// Hears of the program's renames, so that kept work follows its riffs.
    int mRenameSubscription = 0;
    /// What was unsaved at quitting was let go or written to recovery files: the last close saves
    /// nothing.
    bool mQuitSettled = false;
    bool mOpening = false;          ///< a riff's slots are being read
    QStringList mOpeningMessages;   ///< what could not be read while opening
};

} // namespace lumicord
