/*
 * Carries out the window's library work: binding and repairing folders, saving info files, and
 * making, deleting, importing and exporting riffs. A typical operation checks that there is
 * something to act on, asks through the ports' dialogs, runs a free library function, then brings
 * the list, page or counts up to date. Failures come back as results and are told to the user
 * instead of being thrown. The methods share the window's state and mWriter, which is waited for
 * before folders are rebound and before a riff's folder is copied into or out of.
 */
#include "shell/LibraryStorageController.h"

#include "library/FileTypes1.h"
#include "library/LibraryDisk.h"
#include "library/LibraryFolders.h"
#include "library/LibraryStorage.h"
#include "library/MiscHelpers.h"
#include "library/NumberedNames.h"
#include "library/Preferences.h"
#include "library/RiffInfoFile.h"
#include "library/SongRiffDatabase.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListController.h"
#include "librarylist/ListOperations.h"
#include "libraryops/LibraryOps.h"
#include "libraryops/LibraryOpsController.h"
#include "libraryops/LibraryRepair.h"
#include "media/MediaController.h"
#include "platform/ports/Ports.h"
#include "search/SearchController.h"
#include "shell/Canvas.h"
#include "shell/LibraryOperation.h"
#include "shell/Window1.h"
#include "riffpage/RiffPageController.h"
#include "slots/SlotsController.h"
#include "transcription/edit/TranscriptionEditController.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <limits>
#include <mutex>
#include <thread>

namespace lumicord {

namespace {


} // namespace

LibraryStorageController::LibraryStorageController(Window1 &window)
    : mWindow(window)
{
}

void LibraryStorageController::tell(const QString &message, const QString &explanation)
{
    mWindow.ports().messageDialog->showMessage(message, explanation);
}

// An empty sound name or switched-off sound effects make this silent, so callers test neither.
void LibraryStorageController::playSound(const QString &sound)
{
    if (!sound.isEmpty() && mWindow.state().PlaySoundEffects)
        mWindow.ports().sound->play(sound);
}

// Keeps the root it was given in mRootOfThisRun, which BindFolders passes on. It therefore has to
// run before the folders are bound if that root is to be used.
void LibraryStorageController::CreateInitialFolders()
{
    const InitialFolders made = lumicord::CreateInitialFolders(Preferences::Prefs());
    mRootOfThisRun = made.root;
    if (!made.message.isEmpty())
        mWindow.ports().messageDialog->showMessage(made.message);
}

void LibraryStorageController::SetupFolders()
{
    // Binding comes first, because the repair works on the folders the window's state names.
    BindFolders();
    // A write cut short (the program killed while it wrote) leaves entries under temporary names
    // and temporary files of its own: they are repaired before the library is read.
    warnOfUnrepaired(repairInterruptedWrites(mWindow.state()).problems);
}

void LibraryStorageController::BindFolders()
{
    // Background writes still under way belong to the folders bound so far, so they end before the
    // state is pointed at others.
    mWriter.waitUntilIdle();
    lumicord::SetupFolders(mWindow.state(), Preferences::Prefs(), mRootOfThisRun);
}

// Works out the folders from the preferences into a local LibraryFolders and leaves the window's
// state alone, so it can run before binding. It returns null unless all five folders have a path
// and exist; readingOfBoundLibrary accepts that null and starts a reading of its own.
std::unique_ptr<LibraryReading> LibraryStorageController::readStoredLibraryAhead()
{
    LibraryFolders folders;
    lumicord::SetupFolders(folders, Preferences::Prefs());
    for (const QString *folder : {&folders.ApplicationDocumentsFolder, &folders.CompletedSongsFolder,
                                  &folders.InProgressSongsFolder, &folders.AllRiffsFolder, &folders.UnusedRiffsFolder}) {
        if (folder->isEmpty() || !QFileInfo(*folder).isDir())
            return nullptr;
    }
    return std::make_unique<LibraryReading>(folders, repairOf(folders));
}

// Takes over the reading made ahead and hands it back when its folders equal the ones now bound,
// so that work is not done twice. A null or mismatched reading is replaced by a new one.
std::unique_ptr<LibraryReading> LibraryStorageController::readingOfBoundLibrary(std::unique_ptr<LibraryReading> ahead) const
{
    const LibraryFolders bound(mWindow.state());
    if (ahead && ahead->folders() == bound)
        return ahead;
    // Another library was bound: the work on the one read ahead ends before this one starts.
    ahead.reset();
    return std::make_unique<LibraryReading>(bound, repairBeforeReading());
}

BackgroundListBuild::Preparation LibraryStorageController::repairBeforeReading() const
{
    return repairOf(mWindow.state());
}

// Returns three steps: one for the top folders, one for a listed song or riff folder, and one that
// logs what could not be repaired. They share a single Repair through a shared pointer, which
// lives as long as any of the steps does.
BackgroundListBuild::Preparation LibraryStorageController::repairOf(const LibraryFolders &folders)
{
    // The top folders first; then each song and riff folder as the reading lists it, so that a
    // start-up lists each of those folders once. The reading's threads add to one report.
    struct Repair {
        // Guards the report while the middle step adds to it. The first and last steps use the
        // report without the lock, so neither may overlap the middle one.
        std::mutex lock;
        LibraryRepairReport report;
    };
    const auto repair = std::make_shared<Repair>();
    // The folders are captured by copy, because this step may run after the reference passed in
    // has gone.
    return {[repair, folders] { repair->report = repairInterruptedWritesInTopFolders(folders); },
            [repair](const QString &folder, bool riffFolder, const QStringList &names) {
                // The repair fills a report of its own without holding the lock, so disk work in
                // one thread does not hold up the others. Only the adding up is serialised:
                // folders with 2 and 3 renamed entries bring the shared count to 5 in either
                // order.
                LibraryRepairReport report;
                if (!repairListedFolder(folder, riffFolder, names, report))
                    return false;
                const std::lock_guard<std::mutex> held(repair->lock);
                repair->report.renamed += report.renamed;
                repair->report.removed += report.removed;
                repair->report.problems << report.problems;
                return true;
            },
            [repair] { warnOfUnrepaired(repair->report.problems); }};
}

// Problems go to the log, a line for each, and no dialog holds up the start.
void LibraryStorageController::warnOfUnrepaired(const QStringList &problems)
{
    for (const QString &problem : problems)
        qWarning("Lumicord could not repair what an interrupted write left: %s", qPrintable(problem));
}

// Saves without undoing anything: after a failure the record keeps its new values. Failures with
// the texts A, A, B give two messages, and A is told again once a save has worked in between. A
// failure without a text is not told.
void LibraryStorageController::SaveSongRiffInfoFile(SongRiff &riff)
{
    if (const FileResult saved = saveInfoFile(riff); !saved) {
        // The header is saved on every change, down to each key typed: the same failure is told
        // once, until a save works again.
        if (!saved.error.isEmpty() && saved.error != mLastSaveFailure) {
            mLastSaveFailure = saved.error;
            tell(riffDetailsNotSavedText(riff), saved.error);
        }
    }
}

// Applies the change to the record, saves it, and puts the earlier copy back when saving fails, so
// the caller gets all of the change or none. Unlike SaveSongRiffInfoFile it tells a failure even
// when the same one was told just before, since the user's change is being taken back.
bool LibraryStorageController::SaveSongRiffHeaderChange(SongRiff &riff, const std::function<void(SongRiff &)> &change,
                                                        std::optional<FileItems::EntryIdentity> folder)
{
    // A full copy taken before the change: it is both what a failure restores and what the rows
    // are compared with.
    const SongRiff before = riff;
    change(riff);
    const FileResult saved = saveInfoFile(riff, folder);
    if (saved) {
        // The riff's rows show what its info file now holds.
        LibraryList &list = mWindow.libraryList().list();
        // Hides the parameter of the same name: in this block the folder is a cleaned path by
        // which the list finds the rows, not an identity.
        const QString folder = QDir::cleanPath(riff.SongRiffFolder);
        // The second test guards the dereference, as the date can be empty.
        if (riff.CreationDate != before.CreationDate && riff.CreationDate)
            list.UpdateLibraryListData(folder, RowField::CreationDate, MiscHelpers::sqlDate(*riff.CreationDate));
        const auto &characteristics = riffCharacteristics();
        // The characteristics must stand in the same order as the row fields after FlagColor:
        // entry 0 goes to FlagColor + 1 and entry 2 to FlagColor + 3. Reordering one side alone
        // would put values into the wrong fields.
        for (int i = 0; i < int(characteristics.size()); ++i) {
            const QString SongRiff::*field = characteristics[i].field;
            if (riff.*field != before.*field)
                list.UpdateLibraryListData(folder, RowField::FlagColor + 1 + i, rowStringValue(riff.*field));
        }
        return true;
    }
    // The record goes back to what the disk holds, so the header, the rows and the collage show it.
    riff = before;
    // Remembered so that SaveSongRiffInfoFile does not tell the same failure again straight
    // afterwards.
    mLastSaveFailure = saved.error;
    tell(riffDetailsNotSavedText(riff), saved.error.isEmpty() ? riffFolderMissingText() : saved.error);
    return false;
}

// Both saving methods end here. Success clears mLastSaveFailure, so that a later failure with the
// same text is told again; a failure returns early and leaves the riff database untouched.
FileResult LibraryStorageController::saveInfoFile(SongRiff &riff, std::optional<FileItems::EntryIdentity> folder)
{
    // Without the folder it belongs in, only the open riff's details are saved here, into its
    // folder as the item it was opened as.
    if (!folder) {
        // Compared by address, so a copy of the open riff is refused even with equal contents: the
        // identity fetched below belongs to the open record.
        if (mWindow.state().SelectedSongRiff.get() != &riff)
            return FileResult::failure(riffFolderMissingText());
        folder = mWindow.riffSlots().openRiffFolderIdentity();
    }
    const FileResult saved = lumicord::SaveSongRiffInfoFile(riff, *folder);
    if (!saved)
        return saved;
    mLastSaveFailure.clear();
    // The riff written is the open one, whose entry in the database is brought up to date.
    if (const SongRiffPtr &open = mWindow.state().SelectedSongRiff)
        mWindow.database().SaveSelectedSongRiffSettingsToSongRiffDatabase(open);
    return saved;
}

QString riffDetailsNotSavedText(const SongRiff &riff)
{
    return riff.Name.isEmpty() ? QStringLiteral("The riff's details could not be saved.")
                               : QStringLiteral("The details of \"%1\" could not be saved.").arg(riff.Name);
}

bool LibraryStorageController::CreateNewRiffEntry(const QString &name)
{
    Window1State &state = mWindow.state();
    // Played before the attempt, so it is heard even when the riff cannot be made.
    playSound(state.AddFileSound);
    LibraryOperation op(mWindow);
    const NewRiffEntry made = lumicord::CreateNewRiffEntry(op.storage, name, QDateTime::currentDateTime());
    if (!made.result) {
        mWindow.libraryList().rebuildRowsOnceLibraryIsBack();
        tell(QStringLiteral("The new riff could not be made."), made.result.error);
        return false;
    }
    // Reached on success alone; after a failure the riff selected before stays selected.
    state.SelectedSongRiff = made.riff;
    state.ProgressionMenuState = true;
    mWindow.requestMenuUpdate();
    return true;
}

// Leaves SelectedSongRiff as it is, unlike CreateNewRiffEntry, and returns true when the storage
// reports success.
bool LibraryStorageController::CreateNewSongEntry(const QString &name)
{
    playSound(mWindow.state().AddFileSound);
    LibraryOperation op(mWindow);
    const FileResult made = lumicord::CreateNewSongEntry(op.storage, name);
    if (!made) {
        tell(QStringLiteral("The new song could not be made."), made.error);
        return false;
    }
    return true;
}

void LibraryStorageController::DeleteSongRiffFromSong(const QString &riffFolder, const QString &songFolder)
{
    LibraryOperation op(mWindow);
    if (const FileResult result = lumicord::DeleteSongRiffFromSong(op.storage, riffFolder, songFolder); !result)
        tell(QStringLiteral("The riff could not be taken out of the song completely."), result.error);
}

void LibraryStorageController::AddSongRiffToUnusedFolderIfNecessary(const QString &riffFolder,
                                                                    const FakeFolderItemRow2 &departing,
                                                                    const FakeFolderItemRow2 *excludedSong)
{
    LibraryOperation op(mWindow);
    if (const FileResult result = lumicord::AddSongRiffToUnusedFolderIfNecessary(op.storage, riffFolder, departing,
                                                                                  excludedSong);
        !result)
        tell(QStringLiteral("The riff could not be listed among the riffs in no song."), result.error);
}

void LibraryStorageController::RemoveRiffFromUnusedFolder(const FakeFolderItemRow2 &row)
{
    LibraryOperation op(mWindow);
    if (const FileResult result = lumicord::RemoveRiffFromUnusedFolder(op.storage, row); !result)
        tell(QStringLiteral("The riff could not be taken out of the riffs in no song."), result.error);
}

void LibraryStorageController::DeleteSongRiffEverywhere(const QString &riffFolder)
{
    LibraryOperation op(mWindow);
    const FileResult result = lumicord::DeleteSongRiffEverywhere(op.storage, riffFolder);
    // Read again whether or not the deletion succeeded. The 64-bit answer is capped before the
    // cast, so 3000000000 becomes 2147483647 and not a negative number.
    mWindow.state().RiffCount = int(std::min<qint64>(highestNumberedNameInFolder(mWindow.state().AllRiffsFolder),
                                                     std::numeric_limits<int>::max()));
    if (!result)
        tell(QStringLiteral("The riff could not be deleted completely."), result.error);
}

// The order matters: ask, close the page, note the folder's identity, delete, then refresh the
// counts and previews. A null riff or one without a folder is ignored without a question.
void LibraryStorageController::DeleteSongRiff(const SongRiffPtr &riff)
{
    if (!riff || riff->SongRiffFolder.isEmpty())
        return;
    Window1State &state = mWindow.state();
    MessageDialogRequest question;
    question.icon = MessageIcon::Caution;
    question.message = deleteSongRiffQuestion(riff->Name);
    question.explanation = deleteSongRiffExplanation();
    question.actionCaption = QStringLiteral("Delete");
    question.cancelVisible = true;
    // Any answer but the action button leaves everything as it was, and the trash sound is not
    // heard.
    if (mWindow.ports().messageDialog->showModal(question) != MessageButton::Action)
        return;
    playSound(state.TrashSound);

    // The riff page closes before anything goes, so nothing of the riff is written back later. A
    // page that shows another riff keeps its typed notes first; either way nothing stays shown or
    // selected of a page whose controls are gone.
    const bool wasOpen = state.SelectedSongRiff == riff
        || (state.SelectedSongRiff && QDir::cleanPath(state.SelectedSongRiff->SongRiffFolder) == QDir::cleanPath(riff->SongRiffFolder));
    // The same riff may be held by two records, so wasOpen also compares cleaned paths: "/a/b" and
    // "/a/b/" are one riff. When it is the one being deleted, its page is closed without this
    // step.
    if (!wasOpen)
        mWindow.riffSlots().LeaveOpenRiff();
    mWindow.riffPage().CloseOpenRiff();
    // Taken while the folder still exists, because after the deletion nothing is left at the path
    // to identify. forgetUnsaved needs it further down.
    const FileItems::EntryIdentity deleted = FileItems::identityOf(riff->SongRiffFolder);
    state.ActiveTranscriptionPalletNumber = 0;
    mWindow.transcriptionEdit().SetupTranscriptionPaletteMenus();

    LibraryOperation op(mWindow);
    const FileResult result = deleteSongRiffRecord(op.storage, riff);
    // The riff's kept work goes with it, once it is gone.
    mWindow.riffSlots().forgetUnsaved(deleted);
    state.RiffCount = int(std::min<qint64>(highestNumberedNameInFolder(state.AllRiffsFolder), std::numeric_limits<int>::max()));
    mWindow.media().CreatePreviewPlayers();
    if (!result) {
        // What could not go is still on disk, and the list shows it again.
        mWindow.libraryList().rebuildRowsFromDisk(QString());
        tell(QStringLiteral("The riff \"%1\" could not be deleted completely.").arg(riff->Name), result.error);
    }
}

void LibraryStorageController::ImportToCurrentRiff()
{
    // Held in a pointer of its own, so the file goes into the riff that was open when the command
    // began, even if the selection changes while the dialog is up.
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    if (!riff || riff->SongRiffFolder.isEmpty()) {
        tell(QStringLiteral("Please open a riff first."),
             QStringLiteral("A file is imported into the riff that is open."));
        return;
    }
    FileDialogRequest request;
    request.title = QStringLiteral("Import to Current");
    request.filters = {{QStringLiteral("Media, notes and transcriptions"), FileTypes1::namePatterns(importFilter())}};
    const auto file = mWindow.ports().fileDialogs->openFile(request);
    if (!file)
        return;
    importInto(riff, *file);
}

void LibraryStorageController::ImportToNewRiff()
{
    // Without a library there is nowhere to make the riff: nothing is asked.
    if (!QFileInfo(mWindow.state().AllRiffsFolder).isDir()) {
        tell(QStringLiteral("There is no library to make a new riff in."),
             QStringLiteral("The library folder could not be found."));
        return;
    }
    // The file is asked for before the riff is made, so cancelling the dialog leaves no empty riff
    // behind.
    FileDialogRequest request;
    request.title = QStringLiteral("Import to New");
    request.filters = {{QStringLiteral("Media, notes and transcriptions"), FileTypes1::namePatterns(importFilter())}};
    const auto file = mWindow.ports().fileDialogs->openFile(request);
    if (!file)
        return;
    // Creating a riff returns nothing to this method; success shows when the selection afterwards
    // points to a different record.
    const SongRiffPtr before = mWindow.state().SelectedSongRiff;
    mWindow.libraryOps().CreateRiffButtonPressed();
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    // No new riff (it could not be made, and the user was told): nothing to import into.
    if (!riff || riff == before || riff->SongRiffFolder.isEmpty())
        return;
    importInto(riff, *file);
}

// Both import commands end here. The slot is added only once the file has been copied into the
// riff's folder, so a refused, failed or cancelled import adds none.
void LibraryStorageController::importInto(const SongRiffPtr &riff, const QString &file)
{
    const auto kind = importKindOf(file);
    if (!kind) {
        tell(QStringLiteral("\"%1\" cannot be imported.").arg(QFileInfo(file).fileName()),
             QStringLiteral("Audio (MP3, AIFF), movies (MPEG, QuickTime), notes (RTF, text) and transcriptions can "
                            "be imported."));
        return;
    }
    const QString failed = QStringLiteral("\"%1\" could not be imported.").arg(QFileInfo(file).fileName());
    // A library moved away meanwhile is told as such, and nothing is made where it was.
    if (const FileResult atHand = libraryAtHand(mWindow.libraryList().list().folders()); !atHand) {
        tell(failed, atHand.error);
        return;
    }
    // Queued library writes end first, so they do not run alongside the copy into the riff's
    // folder.
    mWriter.waitUntilIdle();
    // One past the present number of slots: a riff with 3 slots imports its next file as number 4.
    const int number = int(riff->Slot.size()) + 1;
    const QString riffFolder = riff->SongRiffFolder;
    // The background work holds these two by reference, so runInBackground has to finish that work
    // before it returns.
    CopyProgress progress;
    ImportedFile imported;
    // Media can be large: the copy runs in the background and can be cancelled, leaving nothing.
    mWindow.ports().progress->runInBackground(
        QStringLiteral("Importing \"%1\"\u2026").arg(QFileInfo(file).fileName()), progress, true,
        [&] { imported = importFileIntoRiff(file, riffFolder, number, *kind, progress); });
    // Tested before the result, so that the user's own cancelling is not told as a failure.
    if (imported.cancelled)
        return;
    if (!imported.result) {
        tell(failed, imported.result.error);
        return;
    }
    SlotsController &slotsOfRiff = mWindow.riffSlots();
    // Whatever is not Audio, Video or Note is added as a transcription, so a new slot type from
    // importKindOf needs a branch of its own here.
    if (kind->slotType == QLatin1String("Audio"))
        slotsOfRiff.AddAudioSlotToSongRiff(*riff, imported.path);
    else if (kind->slotType == QLatin1String("Video"))
        slotsOfRiff.AddVideoSlotToSlotRiff(*riff, imported.path);
    else if (kind->slotType == QLatin1String("Note"))
        slotsOfRiff.AddNoteSlotToSongRiff(*riff, imported.path);
    else
        slotsOfRiff.AddTranscriptionSlotToSongRiff(*riff, imported.path);
    // The slot was laid out with the page; the page shows it, as it shows any slot just added.
    if (riff == mWindow.state().SelectedSongRiff)
        mWindow.riffPage().ScrollToBottomOfRiff();
}

void LibraryStorageController::ExportSongRiff()
{
    const SongRiffPtr riff = mWindow.state().SelectedSongRiff;
    if (!riff || riff->SongRiffFolder.isEmpty()) {
        tell(QStringLiteral("Please open a riff first."), QStringLiteral("The riff that is open is exported."));
        return;
    }
    FileDialogRequest request;
    request.title = QStringLiteral("Export");
    request.proposedName = exportProposedName(riff->Name);
    const auto destination = mWindow.ports().fileDialogs->saveFile(request);
    if (!destination)
        return;
    const QString root = mWindow.state().ApplicationDocumentsFolder;
    // A returned text is the reason for refusing the destination; an empty optional lets the
    // export go on. This is settled before any copying starts.
    if (const auto problem = exportDestinationProblem(*destination, root)) {
        tell(QStringLiteral("The riff was not exported."), *problem);
        return;
    }
    // Writes still queued end first, so the folder is not copied while they are changing the
    // library.
    mWriter.waitUntilIdle();
    CopyProgress progress;
    ExportResult exported;
    const QString riffFolder = riff->SongRiffFolder;
    mWindow.ports().progress->runInBackground(QStringLiteral("Exporting \"%1\"\u2026").arg(riff->Name), progress, true,
                                              [&] { exported = exportRiffFolder(riffFolder, *destination, root, progress); });
    if (exported.cancelled)
        return;
    if (!exported.result) {
        tell(QStringLiteral("The riff was not exported."), exported.result.error);
        return;
    }
    // Items passed over do not make the export a failure: they are listed one per line, and the
    // result is still revealed.
    if (!exported.passedOver.isEmpty()) {
        tell(QStringLiteral("Some items of the riff were not exported."), exported.passedOver.join(QLatin1Char('\n')));
    }
    mWindow.ports().desktop->revealFile(*destination);
}

// Without an active song it returns silently, where the import and export commands tell the user
// to open a riff.
void LibraryStorageController::CreateLinkedFileInSongFolder()
{
    const QString song = mWindow.state().ActiveSongFolder;
    if (song.isEmpty())
        return;
    FileDialogRequest request;
    request.title = QStringLiteral("Add Linked File");
    const auto file = mWindow.ports().fileDialogs->openFile(request);
    if (!file)
        return;
    LibraryOperation op(mWindow);
    const NewLinkedFile made = lumicord::CreateLinkedFileInSongFolder(op.storage, song, *file);
    if (!made.result) {
        mWindow.libraryList().rebuildRowsOnceLibraryIsBack();
        tell(QStringLiteral("The file \"%1\" could not be linked into the song \"%2\".")
                 .arg(FileItems::lastNameOf(*file), GlobalFunctions::RemoveLeadingNumberAndDash(FileItems::lastNameOf(song))),
             made.result.error);
        return;
    }
    // Shown only after the link was made, using the link the storage returned and not the path the
    // user picked.
    mWindow.riffSlots().ShowLinkedFile(made.link);
    mWindow.controls().SlotList->update();
}

void LibraryStorageController::FinishLibraryWrites()
{
    // With nothing left to write, no progress display is started.
    if (mWriter.isIdle())
        return;
    BackgroundProgress progress;
    // Cancel stops the writing after the alias at hand; those not rewritten keep their old
    // records, which still lead to their riffs.
    mWindow.ports().progress->runInBackground(QStringLiteral("Saving the changes to your library\u2026"), progress,
                                              true, [&] {
                                                  // Runs in the background and carries news both ways:
                                                  // the user's cancel to the writer, and the writer's
                                                  // counts to the display. After a cancel it keeps
                                                  // going until the writer is idle, so cancel() may be
                                                  // called many times and has to bear that.
                                                  while (!mWriter.isIdle()) {
                                                      if (progress.cancelled)
                                                          mWriter.cancel();
                                                      const auto [done, total] = mWriter.progress();
                                                      progress.done = done;
                                                      progress.total = total;
                                                      // Without the pause the loop would keep a processor
                                                      // core busy; 20 ms allows at most 50 readings a
                                                      // second.
                                                      std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                                  }
                                              });
    // Whatever ended the progress display, the writer is idle when this method returns.
    mWriter.waitUntilIdle();
}

} // namespace lumicord
