// The library operations of the main window on fake ports and a small library on disk: every
// answer of the delete questions, the folder listings after each, the open riff added to a song,
// flags written to the flagged row's riff, songs moved between the song folders (a refused
// rename undone, a move cut short repaired at start), and the toolbar's menus. After each
// operation the list equals a list built afresh from disk.

#include "LibraryFixture.h"
#include "TestMain.h"

#include "../librarylist/ListTrees.h"
#include "../shell/ShellFixture.h"

#include "library/FolderItemHelpers.h"
#include "library/LibraryStorage.h"
#include "librarylist/DragImage.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListController.h"
#include "libraryops/LibraryOps.h"
#include "libraryops/LibraryOpsController.h"
#include "libraryops/LibraryRepair.h"
#include "library/LibraryFolders.h"
#include "library/NamedStrings.h"
#include "riffpage/RiffPageController.h"
#include "media/MiniPickerViewCanvas.h"
#include "search/SearchController.h"
#include "shell/Canvas.h"
#include "shell/CanvasToggleButton.h"
#include "shell/IconDisplayButton.h"
#include "shell/LibraryStorageController.h"
#include "shell/MenuBar1.h"
#include "shell/SlotControls.h"
#include "shell/Window1Controls.h"
#include "slots/ExpandingFTC.h"
#include "slots/SlotsController.h"

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableView>
#include <QTextCursor>
#include <QTest>
#include <QToolTip>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lumicord;
using namespace lumicord::test;

namespace {

const QString Trash = QStringLiteral(":/sounds/Trash.wav");
const QString Remove = QStringLiteral(":/sounds/Remove.wav");

// A library of riffs Intro, Verse, Coda; the completed song "Rock-Pop" holding Verse and Intro,
// the in-progress song "Ballad" holding Verse and a link to an outside file; Coda unused.
struct OpsLibrary {
    OpsLibrary()
    {
        intro = fix.riff(1, QStringLiteral("Intro"));
        verse = fix.riff(2, QStringLiteral("Verse"), 0, QStringLiteral("keep"));
        coda = fix.riff(3, QStringLiteral("Coda"));
        rock = fix.song(true, 1, QStringLiteral("Rock-Pop"));
        ballad = fix.song(false, 1, QStringLiteral("Ballad"));
        fix.alias(verse, rock, 1);
        fix.alias(intro, rock, 2);
        fix.alias(verse, ballad, 1);
        outsideFile = QDir::cleanPath(fix.lib.root() + QStringLiteral("/../outside/my-file.pdf"));
        QDir().mkpath(QFileInfo(outsideFile).path());
        QFile file(outsideFile);
        if (!file.open(QIODevice::WriteOnly) || file.write("pdf") != 3)
            qFatal("cannot write the outside file");
        file.close();
        fix.link(outsideFile, ballad, 2);
        fix.alias(coda, fix.folders.UnusedRiffsFolder, 1);
        static_cast<LibraryFolders &>(shell.w().state()) = fix.folders;
        shell.w().libraryList().PopulateLibraryListbox();
        w().state().TrashSound = Trash;
        w().state().RemoveSound = Remove;
    }

    Window1 &w() { return shell.w(); }
    LibraryOpsController &ops() { return w().libraryOps(); }
    LibraryRowModel &rows() { return w().libraryList().list().LibraryListbox(); }
    FakePorts &fakes() { return shell.fakes; }

    // Shows and selects the row `name` under the shown row `parent` (under a top row when
    // `grandParent` names it first).
    int select(const QString &name, const QString &parent, const QString &grandParent = QString())
    {
        if (!grandParent.isEmpty())
            expand(grandParent);
        expand(parent);
        const int under = rowNamed(parent);
        for (int r = under + 1; r < rows().ListCount() && rows().depth(r) > rows().depth(under); ++r) {
            if (rows().Cell(r, 0) == name) {
                rows().setListIndex(r);
                return r;
            }
        }
        qFatal("no row %s under %s", qPrintable(name), qPrintable(parent));
    }
    int rowNamed(const QString &name)
    {
        const QList<int> found = w().libraryList().list().GetLibraryListRowContainingName(name);
        if (found.isEmpty())
            qFatal("no row %s", qPrintable(name));
        return found.first();
    }
    void expand(const QString &name)
    {
        const int r = rowNamed(name);
        if (!rows().Expanded(r))
            rows().setExpanded(r, true);
    }
    QStringList tree()
    {
        w().libraryStorage().libraryWriter().waitUntilIdle();
        return treeOf(rows());
    }
    QStringList rebuilt()
    {
        w().libraryStorage().libraryWriter().waitUntilIdle();
        return rebuiltTree(fix.folders);
    }
    // Every folder of the library with its names, for comparing the disk before and after.
    QStringList disk()
    {
        // The aliases are rewritten in the background; the listing shows the library once they are.
        w().libraryStorage().libraryWriter().waitUntilIdle();
        QStringList all;
        for (const QString &top : FixtureLibrary::names(fix.lib.root())) {
            const QString folder = QDir(fix.lib.root()).filePath(top);
            all << top + QStringLiteral(": ") + FixtureLibrary::names(folder).join(QStringLiteral(", "));
            if (top.startsWith(QLatin1String("1-")) || top.startsWith(QLatin1String("2-"))) {
                for (const QString &song : FixtureLibrary::names(folder))
                    all << song + QStringLiteral(": ") + FixtureLibrary::names(QDir(folder).filePath(song)).join(QStringLiteral(", "));
            }
        }
        return all;
    }
    QStringList databaseNames() const
    {
        QStringList names;
        for (const SongRiffPtr &riff : shell.database.riffs())
            names << riff->Name;
        return names;
    }
    SongRiffPtr openRiff(const QString &name)
    {
        for (const SongRiffPtr &riff : shell.database.riffs()) {
            if (riff->Name == name) {
                auto open = std::make_shared<SongRiff>(*riff);
                w().state().SelectedSongRiff = open;
                return open;
            }
        }
        qFatal("no riff %s", qPrintable(name));
    }

    FixtureLibrary fix;
    ShellFixture shell;
    QString intro, verse, coda, rock, ballad, outsideFile;
};

// A library that refuses operations for real while the guard lives: made read-only (every
// folder and file without write permission; a test running as root, for whom permissions do not
// hold, drops its effective user id to nobody's meanwhile), vanished (the library folder renamed
// away), or with its song folders locked (marked immutable, which holds for root too, so that an
// operation is refused part-way, after its steps outside the songs). Everything is put back when
// the guard goes, also when a check fails half-way.
class LibraryFault {
public:
    enum Kind { ReadOnly, Vanished, SongsLocked };

    LibraryFault(Kind kind, const QString &root)
        : mKind(kind)
        , mRoot(root)
    {
        if (kind == SongsLocked) {
            lockSongs(true);
            return;
        }
        if (kind == Vanished) {
            mActive = QDir().rename(mRoot, mRoot + QStringLiteral(".away"));
            if (!mActive)
                skipReason = QStringLiteral("the library folder could not be renamed away");
            return;
        }
        // Nobody must reach the library to be refused by its permissions, not by a private folder above it.
        for (QString above = QFileInfo(mRoot).path(); above != QLatin1String("/"); above = QFileInfo(above).path()) {
            struct stat st;
            const mode_t open = S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH; // root's group keeps the test's group
            if (::stat(QFile::encodeName(above).constData(), &st) == 0 && (st.st_mode & open) != open) {
                mModes.append({above, st.st_mode & 07777});
                ::chmod(QFile::encodeName(above).constData(), (st.st_mode & 07777) | open);
            }
        }
        QDirIterator all(mRoot, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                         QDirIterator::Subdirectories);
        QStringList entries{mRoot};
        while (all.hasNext())
            entries << all.next();
        for (const QString &entry : std::as_const(entries)) {
            struct stat st;
            if (::lstat(QFile::encodeName(entry).constData(), &st) == 0) {
                mModes.append({entry, st.st_mode & 07777});
                ::chmod(QFile::encodeName(entry).constData(), S_ISDIR(st.st_mode) ? 0555 : 0444);
            }
        }
        mActive = true;
        if (::geteuid() == 0) {
            mDropped = ::seteuid(65534) == 0;
            if (!mDropped)
                skipReason = QStringLiteral("running as root, and this machine does not let the test act as another user");
        }
    }
    ~LibraryFault() { end(); }
    LibraryFault(const LibraryFault &) = delete;
    LibraryFault &operator=(const LibraryFault &) = delete;

    /// Puts the library back as it was.
    void end()
    {
        if (!std::exchange(mActive, false))
            return;
        if (mKind == Vanished) {
            QDir().rename(mRoot + QStringLiteral(".away"), mRoot);
            return;
        }
        if (mKind == SongsLocked) {
            lockSongs(false);
            return;
        }
        if (std::exchange(mDropped, false) && ::seteuid(0) != 0)
            qFatal("cannot take back the root user id");
        for (auto it = mModes.crbegin(); it != mModes.crend(); ++it)
            ::chmod(QFile::encodeName(it->first).constData(), it->second);
    }

    QString skipReason;

private:
    void lockSongs(bool locked)
    {
        for (const QString &songs : FixtureLibrary::names(mRoot)) {
            if (!songs.startsWith(QLatin1String("1-")) && !songs.startsWith(QLatin1String("2-")))
                continue;
            const QString folder = QDir(mRoot).filePath(songs);
            for (const QString &song : FixtureLibrary::names(folder)) {
                const int fd = ::open(QFile::encodeName(QDir(folder).filePath(song)).constData(), O_RDONLY | O_DIRECTORY);
                int flags = 0;
                const bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
                    && ::ioctl(fd, FS_IOC_SETFLAGS, &(flags = locked ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL)) == 0;
                if (fd >= 0)
                    ::close(fd);
                if (!done && locked) {
                    skipReason = QStringLiteral("this file system or user cannot mark a folder immutable");
                    return;
                }
            }
        }
        mActive = locked;
    }

    Kind mKind;
    QString mRoot;
    bool mActive = false;
    bool mDropped = false;
    QList<std::pair<QString, mode_t>> mModes;
};

// Opens the name editor of the row `name` under `parent`, as a double click on it does.
void startRenaming(OpsLibrary &l, const QString &name, const QString &parent, const QString &top = QString())
{
    l.select(name, parent, top);
    l.w().state().mLastClickRow = l.rows().ListIndex();
    l.w().libraryList().LibraryListbox_DoubleClick();
}

// The field of the name editor that is open; null when none is.
QLineEdit *nameField(OpsLibrary &l)
{
    const int row = l.w().libraryList().editableRow();
    return qobject_cast<QLineEdit *>(l.w().controls().LibraryListbox->indexWidget(l.rows().index(row, 0)));
}

// Ends the edit in `field` as Return does: the name it holds is taken.
void endRenaming(OpsLibrary &l, QLineEdit *field)
{
    QTableView *view = l.w().controls().LibraryListbox;
    QAbstractItemDelegate *delegate = view->itemDelegateForIndex(l.rows().index(l.w().libraryList().editableRow(), 0));
    emit delegate->commitData(field);
    emit delegate->closeEditor(field, QAbstractItemDelegate::SubmitModelCache);
}

// The library operations a failure is tried on: each gets ready (selections, open riff, dialog
// answers) before the fault, and its step, run with the fault, is returned.
std::function<void()> readyOperation(OpsLibrary &l, const QString &operation)
{
    LibraryOpsController &ops = l.ops();
    const auto rename = [&l](const QString &name, const QString &parent, const QString &top, const QString &typed) {
        startRenaming(l, name, parent, top);
        return [&l, typed] {
            QLineEdit *field = nameField(l);
            QVERIFY(field);
            field->setText(typed);
            emit field->textEdited(typed);
            endRenaming(l, field);
        };
    };
    const auto drag = [&l](const QString &name, const QString &parent, const QString &top, const QString &onto,
                           const QString &ontoParent) {
        l.expand(QStringLiteral("SONGS - IN PROGRESS"));
        const int source = l.select(name, parent, top);
        const int after = ontoParent.isEmpty() ? l.rowNamed(onto) : l.select(onto, ontoParent);
        return [&l, source, after] { l.w().libraryList().LibraryListbox_DragReorderRows(source, after); };
    };
    const QString completed = QStringLiteral("SONGS - COMPLETED"), inProgress = QStringLiteral("SONGS - IN PROGRESS");
    if (operation == QLatin1String("delete riff everywhere")) {
        l.select(QStringLiteral("Verse"), QStringLiteral("RIFFS - ALL"));
        l.fakes().messageDialog.press(MessageButton::Action);
        return [&ops] { ops.DeleteSongRiffInSelectedRow(); };
    }
    if (operation == QLatin1String("remove riff from song")) {
        l.select(QStringLiteral("Verse"), QStringLiteral("Rock-Pop"), completed);
        l.fakes().messageDialog.press(MessageButton::Action);
        return [&ops] { ops.DeleteSongRiffInSelectedRow(); };
    }
    if (operation == QLatin1String("delete riff in collage")) {
        l.w().controls().ViewNormalButton->Value = false;
        l.w().controls().ViewListButton->Value = false;
        l.w().controls().MiniPickerView->SelectedItem = int(l.databaseNames().indexOf(QStringLiteral("Coda")));
        l.fakes().messageDialog.press(MessageButton::Action);
        return [&ops] { ops.MinusButton_Action(); };
    }
    if (operation.startsWith(QLatin1String("delete song"))) {
        l.expand(completed);
        l.rows().setListIndex(l.rowNamed(QStringLiteral("Rock-Pop")));
        l.fakes().messageDialog.press(operation.contains(QLatin1String("keeping")) ? MessageButton::Alternate
                                                                                    : MessageButton::Action);
        return [&ops] { ops.DeleteSong(); };
    }
    if (operation == QLatin1String("delete linked file")) {
        l.select(QStringLiteral("my-file.pdf"), QStringLiteral("Ballad"), inProgress);
        l.fakes().messageDialog.press(MessageButton::Action);
        return [&ops] { ops.DeleteLinkedFileInSelectedRow(); };
    }
    if (operation == QLatin1String("add riff to target song")) {
        l.openRiff(QStringLiteral("Coda"));
        l.w().state().ActiveSongFolder = l.rock;
        return [&ops] { ops.AddSelectedSongRiffToActiveSong(); };
    }
    if (operation == QLatin1String("move song to other status")) {
        l.w().state().ActiveSongFolder = l.ballad;
        return [&ops] { ops.ToggleSongComplete(); };
    }
    if (operation == QLatin1String("flag riff")) {
        l.select(QStringLiteral("Verse"), QStringLiteral("RIFFS - ALL"));
        l.openRiff(QStringLiteral("Intro"));
        l.w().controls().FlagButton->IconNumber = 5;
        return [&ops] { ops.FlagButton_Action(); };
    }
    if (operation == QLatin1String("flag open riff")) {
        l.select(QStringLiteral("Intro"), QStringLiteral("RIFFS - ALL")); // which opens it
        l.w().controls().FlagButton->IconNumber = 5;
        return [&ops] { ops.FlagButton_Action(); };
    }
    if (operation == QLatin1String("rename riff"))
        return rename(QStringLiteral("Intro"), QStringLiteral("RIFFS - ALL"), QString(), QStringLiteral("Chorus"));
    if (operation == QLatin1String("rename song"))
        return rename(QStringLiteral("Ballad"), inProgress, QString(), QStringLiteral("Hymn"));
    if (operation == QLatin1String("drag riff onto song"))
        return drag(QStringLiteral("Coda"), QStringLiteral("RIFFS - UNUSED"), QString(), QStringLiteral("Ballad"), QString());
    if (operation == QLatin1String("drag riff within all riffs"))
        return drag(QStringLiteral("Coda"), QStringLiteral("RIFFS - ALL"), QString(), QStringLiteral("Intro"),
                    QStringLiteral("RIFFS - ALL"));
    if (operation == QLatin1String("drag riff to another song"))
        return drag(QStringLiteral("Intro"), QStringLiteral("Rock-Pop"), completed, QStringLiteral("Verse"),
                    QStringLiteral("Ballad"));
    if (operation == QLatin1String("new riff")) {
        l.select(QStringLiteral("Intro"), QStringLiteral("RIFFS - ALL"));
        return [&ops] { ops.CreateRiffButtonPressed(); };
    }
    if (operation == QLatin1String("new song"))
        return [&ops] { ops.AddNewSong(); };
    if (operation == QLatin1String("add linked file")) {
        l.w().state().ActiveSongFolder = l.rock;
        l.fakes().popupMenu.pick(2);
        l.fakes().fileDialogs.pick(l.outsideFile);
        return [&ops] { ops.PlusButton_Action(); };
    }
    if (operation == QLatin1String("import to current riff")) {
        const QString note = QDir(QFileInfo(l.outsideFile).path()).filePath(QStringLiteral("my-note.txt"));
        QFile file(note);
        if (!file.open(QIODevice::WriteOnly) || file.write("a note\n") != 7)
            qFatal("cannot write the note to import");
        l.select(QStringLiteral("Intro"), QStringLiteral("RIFFS - ALL")); // which opens it
        l.fakes().fileDialogs.pick(note);
        return [&l] { l.w().libraryStorage().ImportToCurrentRiff(); };
    }
    qFatal("no operation %s", qPrintable(operation));
}

// A file system image mounted through FUSE (FAT with fusefat, NTFS with ntfs-3g): file systems
// that refuse renameat2's no-replace flag, as exFAT and network shares do; unmounted when the
// fixture goes.
class FuseMount {
public:
    explicit FuseMount(const QString &kind)
    {
        const bool fat = kind == QLatin1String("fat");
        const QStringList sbin{"/usr/sbin", "/sbin", "/usr/bin", "/bin"};
        const QString mkfs = QStandardPaths::findExecutable(fat ? QStringLiteral("mkfs.vfat") : QStringLiteral("mkntfs"), sbin);
        const QString mount = QStandardPaths::findExecutable(fat ? QStringLiteral("fusefat") : QStringLiteral("ntfs-3g"), sbin);
        if (mkfs.isEmpty() || mount.isEmpty()) {
            skipReason = QStringLiteral("%1 is not installed").arg(fat ? "fusefat or mkfs.vfat" : "ntfs-3g or mkntfs");
            return;
        }
        if (!QFileInfo::exists(QStringLiteral("/dev/fuse"))) {
            skipReason = QStringLiteral("this machine has no /dev/fuse");
            return;
        }
        const QString image = mFolder.filePath(QStringLiteral("image"));
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(16 * 1024 * 1024)) {
            skipReason = QStringLiteral("no room for the image");
            return;
        }
        file.close();
        mountPoint = mFolder.filePath(QStringLiteral("mnt"));
        QDir().mkdir(mountPoint);
        const QStringList format = fat ? QStringList{image} : QStringList{"-F", "-q", "-f", image};
        const QStringList mounting = fat ? QStringList{"-o", "rw+", image, mountPoint} : QStringList{image, mountPoint};
        QProcess::execute(mkfs, format);
        QProcess::execute(mount, mounting);
        if (FileItems::identityOf(mountPoint).device == FileItems::identityOf(mFolder.path()).device) {
            skipReason = QStringLiteral("this machine does not let the test mount a FUSE file system");
            return;
        }
        mMounted = true;
        // A file system that loses what a renamed folder holds cannot keep a library at all.
        const QString probe = mountPoint + QStringLiteral("/probe");
        QDir().mkpath(probe + QStringLiteral("/a"));
        QFile inside(probe + QStringLiteral("/a/f"));
        const bool written = inside.open(QIODevice::WriteOnly) && inside.write("x") == 1;
        inside.close();
        const bool kept = written && QDir().rename(probe + QStringLiteral("/a"), probe + QStringLiteral("/b"))
            && QDir(probe + QStringLiteral("/b")).entryList(QDir::Files) == QStringList{"f"};
        QDir(probe).removeRecursively();
        if (!kept)
            skipReason = QStringLiteral("%1 on this machine loses the entries of a folder it renames").arg(mount);
    }
    ~FuseMount()
    {
        if (mMounted)
            QProcess::execute(QStringLiteral("fusermount"), {QStringLiteral("-u"), mountPoint});
    }
    FuseMount(const FuseMount &) = delete;
    FuseMount &operator=(const FuseMount &) = delete;

    QString skipReason;
    QString mountPoint;

private:
    QTemporaryDir mFolder;
    bool mMounted = false;
};

// The messages (not the questions) shown since `before`, each as "message | explanation".
QStringList toldSince(OpsLibrary &l, qsizetype before)
{
    QStringList told;
    for (const MessageDialogRequest &request : l.fakes().messageDialog.requests().mid(before)) {
        if (!request.cancelVisible)
            told << request.message + QStringLiteral(" | ") + request.explanation;
    }
    return told;
}

} // namespace

class TestLibraryOps : public QObject {
    Q_OBJECT
private slots:
    void init() { Preferences::setPrefs(std::make_unique<NamedStrings>()); }
    void deleteRiffAnswers_data();
    void deleteRiffAnswers();
    void deleteSongAnswers_data();
    void deleteSongAnswers();
    void deleteLinkedFileAnswers_data();
    void deleteLinkedFileAnswers();
    void addOpenRiffToTargetSong();
    void longRiffNameAddedToSong();
    void flagGoesToFlaggedRowsRiff();
    void flagPickerChangesOnlyTheButton();
    void songMovesAndComesBack();
    void refusedSongMoveIsUndone();
    void interruptedSongMoveRepairedAtStart();
    void toolbarMenus();
    void riffTitleDraggedOntoSong();
    void typedNotesKeptWhenTheRiffLivesOn_data();
    void typedNotesKeptWhenTheRiffLivesOn();
    void refusedOperationLeavesListAsDisk_data();
    void refusedOperationLeavesListAsDisk();
    void libraryVanishingDuringOperation_data();
    void libraryVanishingDuringOperation();
    void messagesNameWhatFailed_data();
    void messagesNameWhatFailed();
    void linkedTopFolderIsNotShown_data();
    void linkedTopFolderIsNotShown();
    void operationsWhereNoReplaceFlagIsRefused_data();
    void operationsWhereNoReplaceFlagIsRefused();
    void commandsOnRiffChosenWhileLibraryIsAway_data();
    void commandsOnRiffChosenWhileLibraryIsAway();
    void linkedRiffFolderIsShownUnopened_data();
    void linkedRiffFolderIsShownUnopened();
    void longNameRefusedAsTyped_data();
    void longNameRefusedAsTyped();
    void newRiffInvitedOnlyWhenOneCanBeMade_data();
    void newRiffInvitedOnlyWhenOneCanBeMade();
};

void TestLibraryOps::deleteRiffAnswers_data()
{
    QTest::addColumn<QString>("riff");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("top");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<QStringList>("diskAfter"); // empty: unchanged
    QTest::addColumn<QString>("sound");

    const QString everywhere = QStringLiteral("This operation will also remove the song riff from any song that it is currently being used in.");
    const QString inSong = QStringLiteral("Do you want to delete \"Verse\" or remove the song riff from the song \"Rock: Pop\"?");
    const QStringList verseGone = {"1-SONGS - COMPLETED: 1-Rock-Pop", "1-Rock-Pop: 1-Intro",
                                   "2-SONGS - IN PROGRESS: 1-Ballad", "1-Ballad: 1-my-file.pdf.lnk",
                                   "3-RIFFS - ALL: 1-Intro, 2-Coda", "4-RIFFS - UNUSED: 1-Coda"};
    const int action = int(MessageButton::Action), cancel = int(MessageButton::Cancel),
              alternate = int(MessageButton::Alternate);
    QTest::newRow("all: cancel") << "Verse" << "RIFFS - ALL" << "" << cancel
                                 << "Are you sure you want to delete the song riff \"Verse\"?" << everywhere << QStringList()
                                 << "";
    QTest::newRow("all: delete") << "Verse" << "RIFFS - ALL" << "" << action
                                 << "Are you sure you want to delete the song riff \"Verse\"?" << everywhere << verseGone
                                 << Trash;
    QTest::newRow("unused: delete") << "Coda" << "RIFFS - UNUSED" << "" << action
                                    << "Are you sure you want to delete the song riff \"Coda\"?" << "" << QStringList{
                                           "1-SONGS - COMPLETED: 1-Rock-Pop", "1-Rock-Pop: 1-Verse, 2-Intro",
                                           "2-SONGS - IN PROGRESS: 1-Ballad", "1-Ballad: 1-Verse, 2-my-file.pdf.lnk",
                                           "3-RIFFS - ALL: 1-Intro, 2-Verse", "4-RIFFS - UNUSED: "}
                                    << Trash;
    QTest::newRow("song: cancel") << "Verse" << "Rock-Pop" << "SONGS - COMPLETED" << cancel << inSong << ""
                                  << QStringList() << "";
    // Return chooses the default button: the riff leaves this song only and lives on in Ballad.
    QTest::newRow("song: remove") << "Verse" << "Rock-Pop" << "SONGS - COMPLETED" << action << inSong << ""
                                  << QStringList{"1-SONGS - COMPLETED: 1-Rock-Pop", "1-Rock-Pop: 1-Intro",
                                                 "2-SONGS - IN PROGRESS: 1-Ballad", "1-Ballad: 1-Verse, 2-my-file.pdf.lnk",
                                                 "3-RIFFS - ALL: 1-Intro, 2-Verse, 3-Coda", "4-RIFFS - UNUSED: 1-Coda"}
                                  << Remove;
    QTest::newRow("song: delete everywhere") << "Verse" << "Rock-Pop" << "SONGS - COMPLETED" << alternate << inSong << ""
                                             << verseGone << Trash;
}

void TestLibraryOps::deleteRiffAnswers()
{
    QFETCH(QString, riff);
    QFETCH(QString, parent);
    QFETCH(QString, top);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(QString, explanation);
    QFETCH(QStringList, diskAfter);
    QFETCH(QString, sound);
    OpsLibrary l;
    QList<SongRiffPtr> &search = l.w().search().RiffsMeetingCriteria();
    search = l.shell.database.riffs();
    const QStringList diskBefore = l.disk();
    const QStringList treeBefore = l.tree();
    l.select(riff, parent, top);
    const SongRiffPtr open = l.w().state().SelectedSongRiff; // the selection opened it
    QVERIFY(open);

    l.fakes().messageDialog.press(MessageButton(answer));
    l.ops().DeleteSongRiffInSelectedRow();

    QCOMPARE(l.fakes().messageDialog.requests().size(), 1);
    const MessageDialogRequest asked = l.fakes().messageDialog.requests().first();
    QCOMPARE(asked.message, message);
    QCOMPARE(asked.explanation, explanation);
    QCOMPARE(asked.icon, MessageIcon::Caution);
    QVERIFY(asked.cancelVisible);
    QCOMPARE(asked.alternateVisible, !top.isEmpty());
    QCOMPARE(asked.actionCaption, top.isEmpty() ? QStringLiteral("Delete") : QStringLiteral("Remove from Song"));
    if (!top.isEmpty())
        QCOMPARE(asked.alternateCaption, QStringLiteral("Delete"));
    if (diskAfter.isEmpty()) {
        QCOMPARE(l.disk(), diskBefore);
        QCOMPARE(l.tree(), treeBefore);
        QVERIFY(l.fakes().sound.played().isEmpty());
        QCOMPARE(l.w().state().SelectedSongRiff, open);
        return;
    }
    QCOMPARE(l.disk(), diskAfter);
    QCOMPARE(l.tree(), l.rebuilt());
    QCOMPARE(l.fakes().sound.played(), QStringList{sound});
    QVERIFY(!l.w().state().SelectedSongRiff);
    QVERIFY(!l.w().state().ProgressionMenuState);
    const bool deleted = !diskAfter.join(QString()).contains(riff);
    QCOMPARE(l.databaseNames().contains(riff), !deleted);
    QCOMPARE(search.size(), l.shell.database.size());
    if (deleted)
        QCOMPARE(l.w().state().RiffCount, 2);
}

void TestLibraryOps::deleteSongAnswers_data()
{
    QTest::addColumn<QString>("song");
    QTest::addColumn<QString>("top");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("diskAfter"); // empty: unchanged

    const QString rockQuestion = QStringLiteral("The song \"Rock: Pop\" contains song riffs.  Do you want to delete these also?");
    const int action = int(MessageButton::Action), cancel = int(MessageButton::Cancel),
              alternate = int(MessageButton::Alternate);
    QTest::newRow("riffs: cancel") << "Rock-Pop" << "SONGS - COMPLETED" << cancel << rockQuestion << QStringList();
    // Verse is in Ballad too and stays where it is; Intro is in no other song and becomes unused.
    QTest::newRow("riffs: keep") << "Rock-Pop" << "SONGS - COMPLETED" << alternate << rockQuestion
                                 << QStringList{"1-SONGS - COMPLETED: ", "2-SONGS - IN PROGRESS: 1-Ballad",
                                                "1-Ballad: 1-Verse, 2-my-file.pdf.lnk",
                                                "3-RIFFS - ALL: 1-Intro, 2-Verse, 3-Coda",
                                                "4-RIFFS - UNUSED: 1-Coda, 2-Intro"};
    QTest::newRow("riffs: delete") << "Rock-Pop" << "SONGS - COMPLETED" << action << rockQuestion
                                   << QStringList{"1-SONGS - COMPLETED: ", "2-SONGS - IN PROGRESS: 1-Ballad",
                                                  "1-Ballad: 1-my-file.pdf.lnk", "3-RIFFS - ALL: 1-Coda",
                                                  "4-RIFFS - UNUSED: 1-Coda"};
}

void TestLibraryOps::deleteSongAnswers()
{
    QFETCH(QString, song);
    QFETCH(QString, top);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(QStringList, diskAfter);
    OpsLibrary l;
    const SongRiffPtr open = l.openRiff(QStringLiteral("Intro"));
    l.w().state().ActiveSongFolder = l.rock;
    const QStringList diskBefore = l.disk();
    const QStringList treeBefore = l.tree();
    l.expand(top);
    l.rows().setListIndex(l.rowNamed(song));

    l.fakes().messageDialog.press(MessageButton(answer));
    l.ops().DeleteSong();

    const MessageDialogRequest asked = l.fakes().messageDialog.requests().value(0);
    QCOMPARE(asked.message, message);
    QCOMPARE(asked.actionCaption, QStringLiteral("Delete the Song Riffs"));
    QCOMPARE(asked.alternateCaption, QStringLiteral("Keep the Song Riffs"));
    QVERIFY(asked.alternateVisible && asked.cancelVisible);
    QCOMPARE(asked.icon, MessageIcon::Caution);
    if (diskAfter.isEmpty()) {
        QCOMPARE(l.disk(), diskBefore);
        QCOMPARE(l.tree(), treeBefore);
        QCOMPARE(l.w().state().ActiveSongFolder, l.rock);
        QCOMPARE(l.w().state().SelectedSongRiff, open);
        return;
    }
    QCOMPARE(l.disk(), diskAfter);
    // A riff becoming unused is listed last under "RIFFS - UNUSED", as its alias is numbered last;
    // a list built from disk orders those rows by riff folder instead: the same rows either way.
    QStringList tree = l.tree(), rebuilt = l.rebuilt();
    tree.sort();
    rebuilt.sort();
    QCOMPARE(tree, rebuilt);
    QCOMPARE(l.fakes().sound.played(), QStringList{Trash});
    QVERIFY(l.w().state().ActiveSongFolder.isEmpty());
    QVERIFY(!l.w().state().SelectedSongRiff);
    QCOMPARE(l.w().state().SongCount, 1);
    QCOMPARE(l.databaseNames().size(), answer == int(MessageButton::Action) ? 1 : 3);
    QVERIFY(QFileInfo(l.outsideFile).isFile());
}

void TestLibraryOps::deleteLinkedFileAnswers_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("cancel") << false;
    QTest::newRow("delete") << true;
}

void TestLibraryOps::deleteLinkedFileAnswers()
{
    QFETCH(bool, confirm);
    OpsLibrary l;
    // A plain song without riffs gets the plain question; its link lies between two riffs here.
    l.fix.alias(l.intro, l.ballad, 3);
    l.shell.w().libraryList().PopulateLibraryListbox();
    const QStringList before = l.disk();
    l.select(QStringLiteral("my-file.pdf"), QStringLiteral("Ballad"), QStringLiteral("SONGS - IN PROGRESS"));
    l.fakes().messageDialog.press(confirm ? MessageButton::Action : MessageButton::Cancel);
    l.ops().MinusButton_Action();

    const MessageDialogRequest asked = l.fakes().messageDialog.requests().value(0);
    QCOMPARE(asked.message, QStringLiteral("Are you sure you want to delete the linked file \"my: file.pdf\"?"));
    QCOMPARE(asked.explanation, QStringLiteral("Only the link will be deleted.  The file itself will be kept intact."));
    QCOMPARE(asked.actionCaption, QStringLiteral("Delete"));
    QVERIFY(!asked.alternateVisible && asked.cancelVisible);
    QVERIFY(QFileInfo(l.outsideFile).isFile());
    if (!confirm) {
        QCOMPARE(l.disk(), before);
        return;
    }
    QCOMPARE(FixtureLibrary::names(l.ballad), (QStringList{"1-Verse", "2-Intro"}));
    QCOMPARE(l.tree(), l.rebuilt());
    QCOMPARE(l.fakes().sound.played(), QStringList{Trash});
}

void TestLibraryOps::addOpenRiffToTargetSong()
{
    OpsLibrary l;
    l.expand(QStringLiteral("SONGS - COMPLETED"));
    l.openRiff(QStringLiteral("Coda"));
    l.w().state().ActiveSongFolder = l.rock;
    l.ops().AddSelectedSongRiffToActiveSong();
    QCOMPARE(FixtureLibrary::names(l.rock), (QStringList{"1-Verse", "2-Intro", "3-Coda"}));
    QCOMPARE(FixtureLibrary::names(l.fix.folders.UnusedRiffsFolder), QStringList());
    QCOMPARE(l.tree(), l.rebuilt());
    // The song shows expanded with the riff as its last row.
    const int song = l.rowNamed(QStringLiteral("Rock-Pop"));
    QVERIFY(l.rows().Expanded(song));
    QCOMPARE(l.rows().Cell(song + 3, 0), QStringLiteral("Coda"));

    // The same through the action menu, into the in-progress song.
    l.w().state().ActiveSongFolder = l.ballad;
    l.fakes().popupMenu.pick(0);
    l.ops().ActionButton_Action();
    QCOMPARE(popupMenuTexts(l.fakes().popupMenu.requests().last()),
             (QStringList{"Add Riff to Target Song", "Move Song to Completed Songs Folder"}));
    QCOMPARE(FixtureLibrary::names(l.ballad), (QStringList{"1-Verse", "2-my-file.pdf.lnk", "3-Coda"}));
    QCOMPARE(l.tree(), l.rebuilt());
}

void TestLibraryOps::longRiffNameAddedToSong()
{
    // A riff whose folder name is near the longest a name may be: the alias made on the way into
    // the song must not be longer than that.
    OpsLibrary l;
    const QString name(250, QLatin1Char('r'));
    l.fix.riff(4, name);
    l.w().libraryList().PopulateLibraryListbox();
    l.expand(QStringLiteral("SONGS - COMPLETED"));
    l.openRiff(name);
    l.w().state().ActiveSongFolder = l.rock;
    l.ops().AddSelectedSongRiffToActiveSong();
    QCOMPARE(l.fakes().messageDialog.requests().size(), 0);
    QCOMPARE(FixtureLibrary::names(l.rock), (QStringList{"1-Verse", "2-Intro", "3-" + name}));
    QCOMPARE(l.tree(), l.rebuilt());
}

void TestLibraryOps::flagGoesToFlaggedRowsRiff()
{
    OpsLibrary l;
    const int row = l.select(QStringLiteral("Verse"), QStringLiteral("RIFFS - ALL"));
    const SongRiffPtr open = l.openRiff(QStringLiteral("Intro")); // opened from the collage, say
    l.w().controls().FlagButton->IconNumber = 5;
    l.ops().FlagButton_Action();

    SongRiff verse;
    verse.SongRiffFolder = l.verse;
    QVERIFY(OpenInfoFileToSongRiff(verse));
    QCOMPARE(verse.FlagColor, 5);
    QCOMPARE(verse.Keywords, QStringLiteral("keep"));
    QCOMPARE(l.rows().Cell(row, 4), QStringLiteral("5"));
    QCOMPARE(l.tree(), l.rebuilt()); // every row of Verse, in both songs too
    SongRiff intro;
    intro.SongRiffFolder = l.intro;
    QVERIFY(OpenInfoFileToSongRiff(intro));
    QCOMPARE(intro.FlagColor, 0);
    QCOMPARE(open->FlagColor, 0);
    QCOMPARE(l.shell.database.at(1)->FlagColor, 5);

    // The open riff's own row: the open riff takes the flag, and its info file is written from it.
    l.select(QStringLiteral("Intro"), QStringLiteral("RIFFS - ALL"));
    const SongRiffPtr opened = l.w().state().SelectedSongRiff;
    QVERIFY(opened && opened->Name == QStringLiteral("Intro"));
    l.w().controls().FlagButton->IconNumber = 7;
    l.ops().FlagButton_Action();
    QVERIFY(OpenInfoFileToSongRiff(intro));
    QCOMPARE(intro.FlagColor, 7);
    QCOMPARE(opened->FlagColor, 7);
    QCOMPARE(l.tree(), l.rebuilt());

    // No riff open and no riff row selected: nothing happens.
    l.w().state().SelectedSongRiff.reset();
    l.rows().setListIndex(l.rowNamed(QStringLiteral("RIFFS - ALL")));
    l.w().controls().FlagButton->IconNumber = 2;
    l.ops().FlagButton_Action();
    QCOMPARE(l.tree(), l.rebuilt());
}

void TestLibraryOps::flagPickerChangesOnlyTheButton()
{
    OpsLibrary l;
    IconDisplayButton *flag = l.w().controls().FlagButton;
    QCOMPARE(flag->IconNumber, 1);
    const QStringList before = l.tree();
    l.fakes().popupMenu.pick(8);
    l.ops().FlagPickerButton_Action();
    const PopupMenuRequest menu = l.fakes().popupMenu.requests().first();
    QCOMPARE(menu.items.size(), 9);
    QVERIFY(menu.items.at(0).checked);
    QCOMPARE(flag->IconNumber, 0);
    l.fakes().popupMenu.pick(2);
    l.ops().FlagPickerButton_Action();
    QCOMPARE(flag->IconNumber, 3);
    QVERIFY(!flag->Icon.isNull());
    l.fakes().popupMenu.dismiss();
    l.ops().FlagPickerButton_Action();
    QCOMPARE(flag->IconNumber, 3);
    QCOMPARE(l.tree(), before);
}

void TestLibraryOps::songMovesAndComesBack()
{
    OpsLibrary l;
    l.fix.song(true, 4, QStringLiteral("Beta")); // a gap is kept: the song arrives as 5
    l.fix.song(false, 2, QStringLiteral("Rock-a-Bye"));
    l.shell.w().libraryList().PopulateLibraryListbox();
    l.w().state().ActiveSongFolder = l.ballad;
    QVERIFY(l.ops().IsActiveSongInProgress());
    QVERIFY(!l.ops().IsActiveSongComplete());
    l.ops().ToggleSongComplete();
    const QString completed = l.fix.folders.CompletedSongsFolder;
    QCOMPARE(FixtureLibrary::names(completed), (QStringList{"1-Rock-Pop", "4-Beta", "5-Ballad"}));
    QCOMPARE(FixtureLibrary::names(l.fix.folders.InProgressSongsFolder), QStringList{"1-Rock-a-Bye"});
    QCOMPARE(l.w().state().ActiveSongFolder, QDir(completed).filePath(QStringLiteral("5-Ballad")));
    QCOMPARE(FixtureLibrary::names(l.w().state().ActiveSongFolder), (QStringList{"1-Verse", "2-my-file.pdf.lnk"}));
    QVERIFY(l.ops().IsActiveSongComplete());
    QCOMPARE(l.tree(), l.rebuilt());

    l.ops().MakeSongInProgress();
    QCOMPARE(FixtureLibrary::names(completed), (QStringList{"1-Rock-Pop", "2-Beta"}));
    QCOMPARE(FixtureLibrary::names(l.fix.folders.InProgressSongsFolder), (QStringList{"1-Rock-a-Bye", "2-Ballad"}));
    QVERIFY(l.ops().IsActiveSongInProgress());
    QCOMPARE(l.tree(), l.rebuilt());
    // A move the song is not placed for does nothing.
    l.ops().MakeSongInProgress();
    QCOMPARE(FixtureLibrary::names(l.fix.folders.InProgressSongsFolder), (QStringList{"1-Rock-a-Bye", "2-Ballad"}));
}

void TestLibraryOps::refusedSongMoveIsUndone()
{
    OpsLibrary l;
    // An entry of the temporary name in the destination refuses the move into it.
    l.fix.lib.makeFolder(QStringLiteral("1-SONGS - COMPLETED/Temp-2-Ballad"));
    l.shell.w().libraryList().PopulateLibraryListbox();
    l.w().state().ActiveSongFolder = l.ballad;
    const QStringList before = l.disk();
    const QStringList tree = l.tree();
    l.ops().MakeSongComplete();
    QCOMPARE(l.disk(), before);
    QCOMPARE(l.tree(), tree);
    QCOMPARE(l.w().state().ActiveSongFolder, l.ballad);
    QCOMPARE(l.fakes().messageDialog.requests().size(), 1);
}

void TestLibraryOps::interruptedSongMoveRepairedAtStart()
{
    FixtureLibrary fix;
    fix.song(true, 1, QStringLiteral("Alpha"));
    fix.lib.makeFolder(QStringLiteral("1-SONGS - COMPLETED/Temp-2-Blue Moon"));
    fix.lib.makeFolder(QStringLiteral("2-SONGS - IN PROGRESS/Temp-1-Taken"));
    fix.song(false, 1, QStringLiteral("Other"));
    QCOMPARE(repairInterruptedSongMoves(fix.folders), 2);
    QCOMPARE(FixtureLibrary::names(fix.folders.CompletedSongsFolder), (QStringList{"1-Alpha", "2-Blue Moon"}));
    QCOMPARE(FixtureLibrary::names(fix.folders.InProgressSongsFolder), (QStringList{"1-Other", "2-Taken"}));
}

void TestLibraryOps::toolbarMenus()
{
    OpsLibrary l;
    // No target song yet: two items; a dismissed menu changes nothing, not even the view.
    l.w().controls().ViewNormalButton->Value = false;
    l.fakes().popupMenu.dismiss();
    l.ops().PlusButton_Action();
    QCOMPARE(popupMenuTexts(l.fakes().popupMenu.requests().last()), (QStringList{"Add New Riff", "Add New Song"}));
    QVERIFY(!l.w().controls().ViewNormalButton->Value);
    l.w().state().ActiveSongFolder = l.rock;
    l.fakes().popupMenu.pick(1);
    l.ops().PlusButton_Action();
    QCOMPARE(popupMenuTexts(l.fakes().popupMenu.requests().last()),
             (QStringList{"Add New Riff", "Add New Song", "Add Linked File"}));
    QVERIFY(l.w().controls().ViewNormalButton->Value);
    const QStringList songs = FixtureLibrary::names(l.fix.folders.InProgressSongsFolder);
    QCOMPARE(songs.size(), 2);
    QVERIFY(songs.at(1).startsWith(QLatin1String("2-Untitled Song ")));
    // The action menu for a completed target song with no riff open.
    l.w().state().ActiveSongFolder = l.rock;
    l.w().state().SelectedSongRiff.reset();
    l.fakes().popupMenu.dismiss();
    l.ops().ActionButton_Action();
    QCOMPARE(popupMenuTexts(l.fakes().popupMenu.requests().last()), QStringList{"Move Song to In Progress Songs Folder"});
    // The minus button on a top folder row does nothing.
    l.rows().setListIndex(l.rowNamed(QStringLiteral("RIFFS - ALL")));
    const QStringList before = l.disk();
    l.ops().MinusButton_Action();
    QVERIFY(l.fakes().messageDialog.requests().isEmpty());
    QCOMPARE(l.disk(), before);
}

void TestLibraryOps::riffTitleDraggedOntoSong()
{
    OpsLibrary l;
    l.w().state().AddFileSound = QStringLiteral(":/sounds/Add.wav");
    const int verseInBallad = l.select(QStringLiteral("Verse"), QStringLiteral("Ballad"), QStringLiteral("SONGS - IN PROGRESS"));
    const int ballad = l.rowNamed(QStringLiteral("Ballad"));
    l.expand(QStringLiteral("RIFFS - ALL"));
    const int looseIntro = l.select(QStringLiteral("Intro"), QStringLiteral("RIFFS - ALL"));
    l.openRiff(QStringLiteral("Coda"));
    QTableView *list = l.w().controls().LibraryListbox;
    const auto pointAt = [&](int row) {
        return list->viewport()->mapToGlobal(list->visualRect(list->model()->index(row, 0)).center());
    };
    FakePointer &pointer = l.fakes().pointer;
    DragImageTimer *timer = l.w().controls().DragImageTimer1;

    l.ops().startRiffDrag(40, 40);
    QVERIFY(timer->isDragging());
    const QSize picture = l.w().controls().RiffDragImage->size();
    QCOMPARE(picture.height(), 32);
    QCOMPARE(picture.width(), l.w().controls().RiffHeader->width() - l.shell.pictures.picture(QStringLiteral("HeaderTextImage")).width() - 21);

    pointer.setButtonDown(true);
    pointer.setGlobalPosition(pointAt(ballad));
    l.ops().DragImageTimer1_Action();
    QCOMPARE(timer->TargetRow, ballad);
    QVERIFY(l.w().controls().RiffDragImage->isVisible() || !l.w().isVisible());
    pointer.setGlobalPosition(pointAt(looseIntro)); // a loose riff is no target
    l.ops().DragImageTimer1_Action();
    QCOMPARE(timer->TargetRow, -1);
    pointer.setGlobalPosition(pointAt(verseInBallad)); // a row inside a song targets the song
    l.ops().DragImageTimer1_Action();
    QCOMPARE(timer->TargetRow, ballad);

    pointer.setButtonDown(false);
    l.ops().DragImageTimer1_Action();
    QVERIFY(!timer->isActive());
    QCOMPARE(timer->TargetRow, -1);
    QCOMPARE(FixtureLibrary::names(l.ballad), (QStringList{"1-Verse", "2-my-file.pdf.lnk", "3-Coda"}));
    QCOMPARE(FixtureLibrary::names(l.fix.folders.UnusedRiffsFolder), QStringList());
    QCOMPARE(l.fakes().sound.played(), QStringList{":/sounds/Add.wav"});
    QCOMPARE(l.tree(), l.rebuilt());

    // Released outside the list: nothing is added.
    l.ops().startRiffDrag(40, 40);
    pointer.setGlobalPosition(list->mapToGlobal(QPoint(-50, -50)));
    l.ops().DragImageTimer1_Action();
    QCOMPARE(FixtureLibrary::names(l.ballad).size(), 3);
}

void TestLibraryOps::typedNotesKeptWhenTheRiffLivesOn_data()
{
    QTest::addColumn<bool>("wholeSong");
    QTest::newRow("riff removed from its song") << false;
    QTest::newRow("song deleted, riffs kept") << true;
}

void TestLibraryOps::typedNotesKeptWhenTheRiffLivesOn()
{
    QFETCH(bool, wholeSong);
    OpsLibrary l;
    l.fix.lib.writeFile(QStringLiteral("3-RIFFS - ALL/2-Verse/1-Note.rtf"), "{\\rtf1\\ansi Written\\par}");
    l.w().slotControls().CloseControlArraysOnStartup();
    l.select(QStringLiteral("Verse"), QStringLiteral("Rock-Pop"), QStringLiteral("SONGS - COMPLETED"));
    SongRiffPtr open = l.w().state().SelectedSongRiff;
    QVERIFY(open);
    if (open->Slot.isEmpty())
        l.w().riffSlots().OpenSlotContents(*open);
    QTextCursor cursor(l.w().slotControls().SlotTextField(0)->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" and typed"));
    if (wholeSong) {
        l.rows().setListIndex(l.rowNamed(QStringLiteral("Rock-Pop")));
        l.fakes().messageDialog.press(MessageButton::Alternate);
        l.ops().DeleteSong();
    } else {
        l.fakes().messageDialog.press(MessageButton::Action);
        l.ops().DeleteSongRiffInSelectedRow();
    }
    QVERIFY(!l.w().state().SelectedSongRiff);
    QFile note(QDir(l.verse).filePath(QStringLiteral("1-Note.rtf")));
    QVERIFY(note.open(QIODevice::ReadOnly));
    QVERIFY2(note.readAll().contains("and typed"), "the note typed into the open riff was lost");
}

void TestLibraryOps::refusedOperationLeavesListAsDisk_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("item"); // named in the message
    const QList<std::pair<const char *, const char *>> operations = {
        {"delete riff everywhere", "Verse"},
        {"remove riff from song", "Verse"},
        {"delete riff in collage", "Coda"},
        {"delete song with its riffs", "Rock-Pop"},
        {"delete song keeping its riffs", "Rock-Pop"},
        {"delete linked file", "my-file.pdf"},
        {"add riff to target song", "Coda"},
        {"move song to other status", "Ballad"},
        {"flag riff", "Verse"},
        {"flag open riff", "Intro"},
        {"rename riff", "Intro"},
        {"rename song", "Ballad"},
        {"drag riff onto song", "Coda"},
        {"drag riff to another song", "Intro"},
        {"new riff", "riff"},
        {"new song", "song"},
        {"add linked file", "song"},
        {"import to current riff", "my-note.txt"},
    };
    for (const auto &[operation, item] : operations) {
        QTest::addRow("%s, read-only library", operation) << operation << int(LibraryFault::ReadOnly) << item;
        QTest::addRow("%s, vanished library", operation) << operation << int(LibraryFault::Vanished) << item;
    }
    // Refused part-way: the riff's folder is renamed, then its alias in a song is refused.
    QTest::addRow("rename riff, locked songs") << "rename riff" << int(LibraryFault::SongsLocked) << "Intro";
}

void TestLibraryOps::refusedOperationLeavesListAsDisk()
{
    QFETCH(QString, operation);
    QFETCH(int, fault);
    QFETCH(QString, item);
    OpsLibrary l;
    const std::function<void()> run = readyOperation(l, operation);
    const QStringList diskBefore = l.disk();
    const QStringList treeBefore = l.tree();
    const qsizetype dialogsBefore = l.fakes().messageDialog.requests().size();
    {
        LibraryFault broken(LibraryFault::Kind(fault), l.fix.lib.root());
        if (!broken.skipReason.isEmpty())
            QSKIP(qPrintable(broken.skipReason));
        run();
        // What the operation left is waited for while the library is still refusing.
        l.w().libraryStorage().libraryWriter().waitUntilIdle();
        QVERIFY2(!l.tree().isEmpty(), "the list was emptied");
    }
    QCOMPARE(l.disk(), diskBefore);
    QCOMPARE(l.tree(), treeBefore);
    QCOMPARE(l.tree(), l.rebuilt());
    // One message, after any question: the operation, the item and the reason.
    const QStringList told = toldSince(l, dialogsBefore);
    QVERIFY2(told.size() == 1, qPrintable(told.join(QStringLiteral(" // "))));
    QVERIFY2(told.first().contains(item), qPrintable(told.first()));
    const QString reason = fault == LibraryFault::ReadOnly    ? QStringLiteral("Permission denied")
                         : fault == LibraryFault::SongsLocked ? QStringLiteral("Operation not permitted")
                                                              : QStringLiteral("can no longer be found");
    QVERIFY2(told.first().contains(reason), qPrintable(told.first()));
}

void TestLibraryOps::libraryVanishingDuringOperation_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("atRename"); // else at the first save
    QTest::addColumn<QString>("item");  // named in the message
    // Operations that save a file, or rename an entry, after the library was found where it belongs.
    const QList<std::tuple<const char *, bool, const char *>> operations = {
        {"add riff to target song", false, "Coda"},
        {"flag riff", false, "Verse"},
        {"flag open riff", false, "Intro"},
        {"new riff", false, "riff"},
        {"add linked file", false, "song"},
        {"delete riff everywhere", true, "Verse"},
        {"remove riff from song", true, "Verse"},
        {"delete song keeping its riffs", true, "Rock-Pop"},
        {"move song to other status", true, "Ballad"},
        {"drag riff to another song", true, "Intro"},
    };
    for (const auto &[operation, atRename, item] : operations)
        QTest::newRow(operation) << operation << atRename << item;
}

// The library folder is moved away after the operation found it, before its first save or rename: the
// operation says at most once that it failed, nothing is made where the library was, the list is
// not emptied, and once the folder is back the list is what the disk holds. (A save already under
// way finishes in the folder it opened, wherever that folder now is: then nothing failed.)
void TestLibraryOps::libraryVanishingDuringOperation()
{
    QFETCH(QString, operation);
    QFETCH(bool, atRename);
    QFETCH(QString, item);
    OpsLibrary l;
    const std::function<void()> run = readyOperation(l, operation);
    const qsizetype dialogsBefore = l.fakes().messageDialog.requests().size();
    const QString root = l.fix.lib.root();
    const QString away = root + QStringLiteral(".away");
    bool movedAway = false;
    const auto moveAway = [&] {
        if (!movedAway)
            movedAway = QDir().rename(root, away);
    };
    const auto removeHooks = [] {
        FolderItemHelpers::setSaveFaultInjector({});
        FileItems::setFaultInjector({});
    };
    if (atRename) {
        FileItems::setFaultInjector([&](FileItems::FileStep step, const QString &) {
            if (step == FileItems::FileStep::Rename)
                moveAway();
            return FileResult::success();
        });
    } else {
        FolderItemHelpers::setSaveFaultInjector([&](FolderItemHelpers::SaveStep, const QString &) {
            moveAway();
            return 0;
        });
    }
    const auto putBack = qScopeGuard([&] {
        removeHooks();
        if (movedAway)
            QDir().rename(away, root);
    });
    run();
    l.w().libraryStorage().libraryWriter().waitUntilIdle();
    QVERIFY2(movedAway, "the moment never came");
    QVERIFY2(!QFileInfo::exists(root), "something was made where the library was");
    QVERIFY2(!treeOf(l.rows()).isEmpty(), "the list was emptied");
    removeHooks();
    QVERIFY(QDir().rename(away, root));
    movedAway = false;
    // The user comes back to the window once the folder is back.
    l.w().show();
    l.w().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&l.w()));
    const QStringList told = toldSince(l, dialogsBefore);
    QVERIFY2(told.size() <= 1, qPrintable(told.join(QStringLiteral(" // "))));
    if (!told.isEmpty())
        QVERIFY2(told.first().contains(item), qPrintable(told.first()));

    QCOMPARE(l.tree(), l.rebuilt());
}

void TestLibraryOps::messagesNameWhatFailed_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("gone"); // "" the library folder, else the riff folder of that name
    QTest::addColumn<QString>("reason");
    const QString library = QStringLiteral("can no longer be found");
    // The riff chosen after the library went is not opened: its page says why, its row stays
    // chosen, and adding it says why it cannot be added.
    const QString notAdded = QStringLiteral("The riff \"Coda\" could not be added to the song \"Rock-Pop\".");
    QTest::newRow("add riff clicked after the move, by the menu") << "add clicked riff" << notAdded << "" << library;
    QTest::newRow("add riff clicked after the move, by the action button")
        << "add clicked riff by action" << notAdded << "" << library;
    QTest::newRow("add riff that never opened, by the menu") << "add unopened riff" << notAdded << "" << library;
    QTest::newRow("add riff that never opened, by the action button") << "add unopened riff by action" << notAdded
                                                                       << "" << library;
    QTest::newRow("add open riff") << "add riff to target song" << "The riff \"Coda\" could not be added to the song \"Rock-Pop\"." << "" << library;
    QTest::newRow("remove riff from song") << "remove riff from song"
                                           << "The riff \"Verse\" could not be taken out of the song \"Rock-Pop\"." << "" << library;
    QTest::newRow("delete riff everywhere") << "delete riff everywhere" << "The riff \"Verse\" could not be deleted." << "" << library;
    QTest::newRow("delete riff in collage") << "delete riff in collage" << "The riff \"Coda\" could not be deleted." << "" << library;
    QTest::newRow("delete song") << "delete song keeping its riffs" << "The song \"Rock-Pop\" could not be deleted completely." << "" << library;
    QTest::newRow("delete linked file") << "delete linked file" << "The link to \"my-file.pdf\" could not be deleted." << "" << library;
    QTest::newRow("move song") << "move song to other status" << "The song \"Ballad\" could not be moved." << "" << library;
    QTest::newRow("flag riff") << "flag riff" << "The flag of \"Verse\" could not be saved." << "" << library;
    QTest::newRow("add linked file") << "add linked file" << "No file could be linked into the song \"Rock-Pop\"." << "" << library;
    QTest::newRow("drag riff onto song") << "drag riff onto song" << "\"Coda\" could not be moved." << "" << library;
    QTest::newRow("new riff") << "new riff" << "The new riff could not be made." << "" << library;
    QTest::newRow("new song") << "new song" << "The new song could not be made." << "" << library;
    // The library is there, the riff's own folder is not: the same.
    QTest::newRow("add riff whose folder is gone, by the menu") << "add unopened riff" << "" << "3-Coda"
                                                                << "can no longer be found";
    QTest::newRow("add riff whose folder is gone, by the action button") << "add unopened riff by action" << ""
                                                                         << "3-Coda" << "can no longer be found";
}

// With the library folder moved away, every operation still reachable says once what it could not
// do, naming the item as its row shows it, with the reason; nothing is asked first.
void TestLibraryOps::messagesNameWhatFailed()
{
    QFETCH(QString, operation);
    QFETCH(QString, message);
    QFETCH(QString, gone);
    QFETCH(QString, reason);
    OpsLibrary l;
    std::function<void()> run;
    const bool clicked = operation.startsWith(QLatin1String("add clicked riff"));
    const bool unopened = operation.startsWith(QLatin1String("add unopened riff"));
    if (clicked || unopened) {
        l.expand(QStringLiteral("SONGS - COMPLETED"));
        l.rows().setListIndex(l.rowNamed(QStringLiteral("Rock-Pop"))); // the target song
        l.expand(QStringLiteral("RIFFS - ALL"));
        const int coda = l.select(QStringLiteral("Coda"), QStringLiteral("RIFFS - ALL")); // opens it
        l.rows().setListIndex(-1);
        l.w().riffPage().CloseOpenRiff();
        QVERIFY(!l.w().state().SelectedSongRiff);
        // As a painted list knows it before the move, or not until the click after it.
        if (clicked)
            QVERIFY(!l.w().libraryList().isMissingRow(coda));
        const bool byAction = operation.endsWith(QLatin1String("by action"));
        const bool libraryGone = gone.isEmpty();
        run = [&l, coda, byAction, reason, libraryGone] {
            l.rows().setListIndex(coda); // the click, with the library gone
            QVERIFY(!l.w().state().SelectedSongRiff);
            QVERIFY2(l.w().state().UnopenedRiffReason.contains(reason), qPrintable(l.w().state().UnopenedRiffReason));
            // Only while the library is away does the row stay chosen for the commands on it.
            QCOMPARE(l.rows().ListIndex(), libraryGone ? coda : -1);
            if (byAction) {
                if (libraryGone)
                    l.fakes().popupMenu.pick(0);
                else
                    l.fakes().popupMenu.dismiss(); // the menu is left without a choice
                l.ops().ActionButton_Action();
                QCOMPARE(popupMenuTexts(l.fakes().popupMenu.requests().last()).contains(QStringLiteral("Add Riff to Target Song")),
                         libraryGone);
            } else {
                l.w().ActivateProperToolbarButtons();
                QCOMPARE(l.w().state().AddToSongMenuState, libraryGone);
                l.w().requestMenuUpdate();
                QCOMPARE(l.w().menuBar1().choose(QStringLiteral("RiffAddtoTargetSong")), libraryGone);
            }
        };
    } else {
        run = readyOperation(l, operation);
    }
    const QStringList diskBefore = l.disk();
    const qsizetype dialogsBefore = l.fakes().messageDialog.requests().size();
    if (gone.isEmpty()) {
        LibraryFault away(LibraryFault::Vanished, l.fix.lib.root());
        if (!away.skipReason.isEmpty())
            QSKIP(qPrintable(away.skipReason));
        run();
        QVERIFY2(!QFileInfo::exists(l.fix.lib.root()), "something was made where the library was");
    } else {
        const QString folder = QDir(l.fix.folders.AllRiffsFolder).filePath(gone);
        QVERIFY(QDir().rename(folder, folder + QStringLiteral(".away")));
        run();
        QVERIFY(QDir().rename(folder + QStringLiteral(".away"), folder));
    }
    QCOMPARE(l.disk(), diskBefore);
    const QList<MessageDialogRequest> shown = l.fakes().messageDialog.requests().mid(dialogsBefore);
    if (message.isEmpty()) {
        QVERIFY2(shown.isEmpty(), qPrintable(shown.isEmpty() ? QString() : shown.first().message));
        return;
    }
    QCOMPARE(shown.size(), 1);
    QVERIFY2(!shown.first().cancelVisible, "a question was asked about a library that is not there");
    QCOMPARE(shown.first().message, message);
    QVERIFY2(shown.first().explanation.contains(reason), qPrintable(shown.first().explanation));
}

void TestLibraryOps::linkedTopFolderIsNotShown_data()
{
    QTest::addColumn<QString>("top");
    QTest::addColumn<QStringList>("shown"); // the top rows the list shows
    QTest::addColumn<bool>("dangling");    // the link leads nowhere
    const QString completed = QStringLiteral("SONGS - COMPLETED"), inProgress = QStringLiteral("SONGS - IN PROGRESS"),
                  all = QStringLiteral("RIFFS - ALL"), unused = QStringLiteral("RIFFS - UNUSED");
    QTest::newRow("completed songs") << "1-SONGS - COMPLETED" << QStringList{inProgress, all, unused} << false;
    QTest::newRow("songs in progress") << "2-SONGS - IN PROGRESS" << QStringList{completed, all, unused} << false;
    // Without the riffs, the riffs in no song cannot be shown either: not an empty folder.
    QTest::newRow("all riffs") << "3-RIFFS - ALL" << QStringList{completed, inProgress} << false;
    QTest::newRow("riffs in no song") << "4-RIFFS - UNUSED" << QStringList{completed, inProgress, all} << false;
    QTest::newRow("completed songs, link to nothing") << "1-SONGS - COMPLETED" << QStringList{inProgress, all, unused}
                                                      << true;
}

// A top folder moved elsewhere with a link left in its place: it is neither read nor written
// through the link. The list does not show it (rather than show it empty) and says why once; the
// operations refuse, the start-up repair leaves it alone, and nothing is made in its place.
void TestLibraryOps::linkedTopFolderIsNotShown()
{
    QFETCH(QString, top);
    QFETCH(QStringList, shown);
    QFETCH(bool, dangling);
    OpsLibrary l;
    const QString inLibrary = QDir(l.fix.lib.root()).filePath(top);
    const QString elsewhere = QDir::cleanPath(l.fix.lib.root() + QStringLiteral("/../bigger disk/") + top);
    QVERIFY(QDir().mkpath(QFileInfo(elsewhere).path()));
    QVERIFY(QDir().rename(inLibrary, elsewhere));
    // A leftover of an interrupted write inside it, which a repair would rename.
    QVERIFY(QDir().mkdir(QDir(elsewhere).filePath(QStringLiteral("temp-9-Left over"))));
    if (dangling)
        QVERIFY(QDir().rename(elsewhere, elsewhere + QStringLiteral(" (gone)")));
    QVERIFY(QFile::link(elsewhere, inLibrary));
    const auto listing = [&] {
        QStringList all;
        QDirIterator it(QFileInfo(elsewhere).path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            all << it.next();
        all.sort();
        return all;
    };
    const QStringList outsideBefore = listing();
    const QStringList libraryBefore = FixtureLibrary::names(l.fix.lib.root());

    const qsizetype before = l.fakes().messageDialog.requests().size();
    l.w().libraryList().PopulateLibraryListbox(); // as at start
    l.w().libraryList().PopulateLibraryListbox(); // and again: told once
    QStringList tops;
    for (int r = 0; r < l.rows().ListCount(); ++r) {
        if (l.rows().depth(r) == 0)
            tops << l.rows().Cell(r, 0);
    }
    QCOMPARE(tops, shown);
    const QList<MessageDialogRequest> told = l.fakes().messageDialog.requests().mid(before);
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.first().message, QStringLiteral("The folder \"%1\" is not shown.").arg(top));
    QVERIFY2(told.first().explanation.contains(QStringLiteral("is a link to \"%1\"").arg(elsewhere)),
             qPrintable(told.first().explanation));
    // The advice fits where the folder is: at the link's end, or lost (then it must be found first).
    const QString advice = dangling ? QStringLiteral("Nothing can be found where the link leads: find the folder, move it into the library in place of the link")
                                    : QStringLiteral("Move the folder from where the link leads back into the library, in place of the link");
    QVERIFY2(told.first().explanation.contains(advice), qPrintable(told.first().explanation));

    // Operations that would write through it refuse, saying why; nothing is made anywhere.
    l.w().state().ActiveSongFolder.clear();
    l.ops().AddNewSong();
    l.ops().CreateRiffButtonPressed();
    const QList<MessageDialogRequest> refused = l.fakes().messageDialog.requests().mid(before + 1);
    QCOMPARE(refused.size(), 2);
    for (const MessageDialogRequest &request : refused)
        QVERIFY2(request.explanation.contains(QLatin1String("is a link")), qPrintable(request.explanation));
    // The start-up repair and the making of the top folders leave the link as it is.
    const LibraryRepairReport repaired = repairInterruptedWrites(l.fix.folders);
    QCOMPARE(repaired.renamed, 0);
    NamedStrings prefs;
    prefs.Set(QStringLiteral("DocumentFolder"), QFileInfo(l.fix.lib.root()));
    CreateInitialFolders(prefs);
    QVERIFY(QFileInfo(inLibrary).isSymLink());
    QCOMPARE(FixtureLibrary::names(l.fix.lib.root()), libraryBefore);
    QCOMPARE(listing(), outsideBefore);
    QCOMPARE(l.tree(), l.rebuilt());
}

void TestLibraryOps::operationsWhereNoReplaceFlagIsRefused_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("fileSystem"); // "": every rename acts as the flag were refused
    const char *const operations[] = {
        "rename riff",                   // the riff folder, then its aliases in two songs
        "rename song",
        "drag riff within all riffs",    // a renumbering
        "delete riff everywhere",        // a riff in two songs: both renumbered
        "remove riff from song",
        "delete song keeping its riffs", // its riffs become unused
        "move song to other status",
        "drag riff to another song",
    };
    for (const char *operation : operations) {
        QTest::addRow("%s, flag refused", operation) << operation << "";
        QTest::addRow("%s, FAT image (fusefat)", operation) << operation << "fat";
        QTest::addRow("%s, NTFS image (ntfs-3g)", operation) << operation << "ntfs";
    }
}

// Where the file system refuses the no-replace rename, every operation still finishes, and leaves
// the disk as it does where the flag is kept.
void TestLibraryOps::operationsWhereNoReplaceFlagIsRefused()
{
    QFETCH(QString, operation);
    QFETCH(QString, fileSystem);
    const bool mounted = !fileSystem.isEmpty();
    QStringList expected;
    QStringList expectedTree;
    {
        OpsLibrary plain;
        const std::function<void()> run = readyOperation(plain, operation);
        const QStringList before = plain.disk();
        run();
        expected = plain.disk();
        QVERIFY(expected != before);
        expectedTree = plain.tree();
    }
    std::unique_ptr<FuseMount> fuse;
    const QByteArray tmp = qgetenv("TMPDIR");
    if (mounted) {
        fuse = std::make_unique<FuseMount>(fileSystem);
        if (!fuse->skipReason.isEmpty())
            QSKIP(qPrintable(fuse->skipReason));
        qputenv("TMPDIR", QFile::encodeName(fuse->mountPoint));
    } else {
        FileItems::setNoReplaceFlagRefused(true);
    }
    const auto restore = qScopeGuard([&] {
        FileItems::setNoReplaceFlagRefused(false);
        if (tmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmp);
    });
    auto l = std::make_unique<OpsLibrary>();
    if (mounted)
        QVERIFY2(l->fix.lib.root().startsWith(fuse->mountPoint), qPrintable(l->fix.lib.root()));
    const std::function<void()> run = readyOperation(*l, operation);
    const qsizetype dialogsBefore = l->fakes().messageDialog.requests().size();
    run();
    const QStringList told = toldSince(*l, dialogsBefore);
    QVERIFY2(told.isEmpty(), qPrintable(told.join(QStringLiteral(" // "))));
    QCOMPARE(l->disk(), expected);
    // Every riff keeps its details, and the rows are those of the same operation on an ordinary disk
    // (their references are relative to the library root).
    QCOMPARE(l->tree(), expectedTree);
    QStringList tree = l->tree(), rebuilt = l->rebuilt();
    // The rows of "RIFFS - UNUSED" are shown by riff, not in the disk's order.
    if (operation.startsWith(QLatin1String("delete song"))) {
        tree.sort();
        rebuilt.sort();
    }
    QCOMPARE(tree, rebuilt);
}

void TestLibraryOps::commandsOnRiffChosenWhileLibraryIsAway_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("riff");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("message");
    QTest::newRow("delete riff (Ctrl+Delete)") << "RiffDelete" << "Verse" << "RIFFS - ALL"
                                               << "The riff \"Verse\" could not be deleted.";
    QTest::newRow("remove from song") << "minus" << "Verse" << "Rock-Pop"
                                      << "The riff \"Verse\" could not be taken out of the song \"Rock-Pop\".";
    QTest::newRow("add to song (Ctrl+U)") << "RiffAddtoTargetSong" << "Coda" << "RIFFS - ALL"
                                          << "The riff \"Coda\" could not be added to the song \"Rock-Pop\".";
    QTest::newRow("rename riff") << "double click" << "Intro" << "RIFFS - ALL" << "\"Intro\" could not be renamed.";
    QTest::newRow("rename riff in a song") << "double click" << "Intro" << "Rock-Pop" << "\"Intro\" could not be renamed.";
    QTest::newRow("flag") << "flag" << "Verse" << "RIFFS - ALL" << "The flag of \"Verse\" could not be saved.";
}

// The library folder is moved away, then the user chooses a riff (which cannot open) and gives a
// command on it: each says once why it cannot run, and nothing changes. Once the folder is back, a
// click on the same row opens the riff.
void TestLibraryOps::commandsOnRiffChosenWhileLibraryIsAway()
{
    QFETCH(QString, command);
    QFETCH(QString, riff);
    QFETCH(QString, parent);
    QFETCH(QString, message);
    OpsLibrary l;
    l.expand(QStringLiteral("SONGS - COMPLETED"));
    l.rows().setListIndex(l.rowNamed(QStringLiteral("Rock-Pop"))); // the target song
    const int row = l.select(riff, parent);
    l.w().riffPage().CloseOpenRiff();
    const QStringList diskBefore = l.disk();
    const QStringList treeBefore = l.tree();
    const qsizetype dialogsBefore = l.fakes().messageDialog.requests().size();
    {
        LibraryFault away(LibraryFault::Vanished, l.fix.lib.root());
        if (!away.skipReason.isEmpty())
            QSKIP(qPrintable(away.skipReason));
        l.w().libraryList().LibraryListbox_CellClick(row, 0, 1, 1);
        l.rows().setListIndex(row);
        QVERIFY(!l.w().state().SelectedSongRiff);
        QCOMPARE(l.rows().ListIndex(), row);
        l.w().requestMenuUpdate();
        if (command == QLatin1String("minus")) {
            l.ops().MinusButton_Action();
        } else if (command == QLatin1String("flag")) {
            l.ops().FlagButton_Action();
        } else if (command == QLatin1String("double click")) {
            l.w().libraryList().LibraryListbox_DoubleClick();
            QCOMPARE(l.w().libraryList().editableRow(), -1);
        } else {
            QVERIFY2(l.w().menuBar1().choose(command), "the command is not at hand");
        }
        QVERIFY2(!QFileInfo::exists(l.fix.lib.root()), "something was made where the library was");
    }
    const QList<MessageDialogRequest> shown = l.fakes().messageDialog.requests().mid(dialogsBefore);
    QCOMPARE(shown.size(), 1);
    QVERIFY2(!shown.first().cancelVisible, "a question was asked about a library that is not there");
    QVERIFY2(shown.first().message.startsWith(message), qPrintable(shown.first().message));
    QVERIFY2((shown.first().message + shown.first().explanation).contains(QLatin1String("can no longer be found")),
             qPrintable(shown.first().message + shown.first().explanation));
    QCOMPARE(l.disk(), diskBefore);
    QCOMPARE(l.tree(), treeBefore);
    // Back: a click on the chosen row opens its riff.
    l.w().libraryList().LibraryListbox_CellClick(row, 0, 1, 1);
    QVERIFY(l.w().state().SelectedSongRiff);
    QCOMPARE(l.w().state().SelectedSongRiff->Name, riff);
    QCOMPARE(l.tree(), l.rebuilt());
}

void TestLibraryOps::linkedRiffFolderIsShownUnopened_data()
{
    QTest::addColumn<bool>("dangling"); // the link leads nowhere
    QTest::addColumn<QString>("dragged");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("riffsAfter"); // "3-RIFFS - ALL" on disk after the drag
    QTest::newRow("link to a riff folder, riff dragged below it")
        << false << "Intro" << "Solo" << "1-Verse, 2-Coda, 3-Solo, 4-Intro";
    QTest::newRow("link to a riff folder, itself dragged") << false << "Solo" << "Intro" << "1-Intro, 2-Solo, 3-Verse, 4-Coda";
    QTest::newRow("link to nothing, riff dragged below it") << true << "Verse" << "Solo" << "1-Intro, 2-Coda, 3-Solo, 4-Verse";
}

// A riff folder moved elsewhere with a link left in its place is listed as a riff that cannot be
// opened, saying why; a drag then renumbers the entries the list shows, which are the ones on disk,
// and nothing is read or written through the link.
void TestLibraryOps::linkedRiffFolderIsShownUnopened()
{
    QFETCH(bool, dangling);
    QFETCH(QString, dragged);
    QFETCH(QString, after);
    QFETCH(QString, riffsAfter);
    OpsLibrary l;
    const QString elsewhere = QDir::cleanPath(l.fix.lib.root() + QStringLiteral("/../other disk/4-Solo"));
    QVERIFY(QDir().mkpath(elsewhere));
    SongRiff solo;
    solo.SongRiffFolder = elsewhere;
    solo.CreationDate = QDate(2022, 1, 2);
    solo.Keywords = QStringLiteral("outside");
    QVERIFY(SaveSongRiffInfoFile(solo, FileItems::identityOf(solo.SongRiffFolder)));
    const QString target = dangling ? elsewhere + QStringLiteral(" (gone)") : elsewhere;
    QVERIFY(QFile::link(target, QDir(l.fix.folders.AllRiffsFolder).filePath(QStringLiteral("4-Solo"))));
    const auto outside = [&] {
        QStringList all;
        QDirIterator it(QFileInfo(elsewhere).path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            all << it.filePath() + QLatin1Char('=') + (file.open(QIODevice::ReadOnly) ? file.readAll().toBase64() : QByteArray());
        }
        all.sort();
        return all;
    };
    const QStringList outsideBefore = outside();
    l.w().libraryList().PopulateLibraryListbox();
    QCOMPARE(l.tree(), l.rebuilt());

    // Chosen, it does not open, and says why; a flag has nothing to go to.
    const qsizetype dialogsBefore = l.fakes().messageDialog.requests().size();
    l.select(QStringLiteral("Solo"), QStringLiteral("RIFFS - ALL"));
    QVERIFY(!l.w().state().SelectedSongRiff);
    QCOMPARE(l.w().state().UnopenedRiffName, QStringLiteral("Solo"));
    QVERIFY2(l.w().state().UnopenedRiffReason.contains(QLatin1String("is a link to")),
             qPrintable(l.w().state().UnopenedRiffReason));
    QCOMPARE(l.fakes().messageDialog.requests().size(), dialogsBefore);

    const int source = l.select(dragged, QStringLiteral("RIFFS - ALL"));
    const int onto = l.select(after, QStringLiteral("RIFFS - ALL"));
    l.w().libraryList().LibraryListbox_DragReorderRows(source, onto);
    QCOMPARE(FixtureLibrary::names(l.fix.folders.AllRiffsFolder).join(QStringLiteral(", ")), riffsAfter);
    QCOMPARE(l.tree(), l.rebuilt());
    const QString link = QDir(l.fix.folders.AllRiffsFolder).filePath(riffsAfter.section(QStringLiteral("-Solo"), 0, 0).right(1)
                                                                     + QStringLiteral("-Solo"));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    QCOMPARE(outside(), outsideBefore);
}

void TestLibraryOps::longNameRefusedAsTyped_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    const QString twoBytes = QStringLiteral("\u00e9");
    QTest::newRow("riff, 245 bytes") << "Intro" << "RIFFS - ALL" << QString(245, QLatin1Char('a')) << true;
    QTest::newRow("riff, 246 bytes") << "Intro" << "RIFFS - ALL" << QString(246, QLatin1Char('a')) << false;
    QTest::newRow("song, 244 bytes of two-byte letters") << "Ballad" << "SONGS - IN PROGRESS" << twoBytes.repeated(122)
                                                         << true;
    QTest::newRow("song, 246 bytes of two-byte letters") << "Ballad" << "SONGS - IN PROGRESS" << twoBytes.repeated(123)
                                                         << false;
}

// A name too long for the disk is refused as it is typed: the field keeps what it held, and a tip
// beside it says why. What it holds is what the rename takes.
void TestLibraryOps::longNameRefusedAsTyped()
{
    QFETCH(QString, item);
    QFETCH(QString, parent);
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    OpsLibrary l;
    l.w().show();
    startRenaming(l, item, parent);
    QLineEdit *field = nameField(l);
    QVERIFY(field);
    field->setText(typed);
    emit field->textEdited(typed);
    QCOMPARE(field->text(), taken ? typed : item);
    QCOMPARE(QToolTip::text().contains(QLatin1String("The name is too long")), !taken);
    endRenaming(l, field);
    QVERIFY(l.fakes().messageDialog.requests().isEmpty());
    const QString folder = parent == QLatin1String("RIFFS - ALL") ? l.fix.folders.AllRiffsFolder : l.fix.folders.InProgressSongsFolder;
    QVERIFY(FixtureLibrary::names(folder).contains(QStringLiteral("1-") + (taken ? typed : item)));
    QCOMPARE(l.tree(), l.rebuilt());
}

void TestLibraryOps::newRiffInvitedOnlyWhenOneCanBeMade_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("library moved away") << "vanished";
    QTest::newRow("riffs folder a link") << "link";
}

// With no riff open the header invites the user to make a new riff, but not while new riffs are
// refused; once the library is back (the user returns to the window), it does again.
void TestLibraryOps::newRiffInvitedOnlyWhenOneCanBeMade()
{
    QFETCH(QString, fault);
    OpsLibrary l;
    l.w().riffPage().CloseOpenRiff();
    Canvas *header = l.w().controls().RiffHeader;
    // The white text of the invitation, in the band where its title stands.
    const auto invited = [header] {
        const QImage shot = header->grab().toImage();
        for (int y = 20; y < 65 && y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y) == Qt::white)
                    return true;
        return false;
    };
    l.w().Event_Activate();
    QVERIFY(invited());
    const QString riffs = l.fix.folders.AllRiffsFolder;
    {
        std::unique_ptr<LibraryFault> away;
        if (fault == QLatin1String("vanished")) {
            away = std::make_unique<LibraryFault>(LibraryFault::Vanished, l.fix.lib.root());
            if (!away->skipReason.isEmpty())
                QSKIP(qPrintable(away->skipReason));
        } else {
            QVERIFY(QDir().rename(riffs, riffs + QStringLiteral(" moved")));
            QVERIFY(QFile::link(riffs + QStringLiteral(" moved"), riffs));
        }
        l.w().Event_Activate();
        QVERIFY2(!invited(), "a new riff is invited while none can be made");
        // Asked all the same, the new riff says why once.
        const qsizetype before = l.fakes().messageDialog.requests().size();
        l.ops().CreateRiffButtonPressed();
        QCOMPARE(l.fakes().messageDialog.requests().size(), before + 1);
        if (fault == QLatin1String("link")) {
            QVERIFY(QFile::remove(riffs));
            QVERIFY(QDir().rename(riffs + QStringLiteral(" moved"), riffs));
        }
    }
    l.w().Event_Activate();
    QVERIFY(invited());
    QCOMPARE(l.tree(), l.rebuilt());
}

LUMICORD_TEST_MAIN_WIDGETS(TestLibraryOps)
#include "tst_operations.moc"
