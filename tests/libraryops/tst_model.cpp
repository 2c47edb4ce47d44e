// Random runs of library operations on the application with fake ports and a real library on
// disk, each operation started the way the menus, the toolbar and the list start it. After each
// one the list in memory equals a list built afresh from disk, the disk holds what a small model
// of the library (LibraryModel.h) says, and the riff database holds the model's riffs. A failing
// run is shrunk to a short sequence and printed with its seed; LUMICORD_MODEL_SEED replays a run
// and LUMICORD_MODEL_OPERATIONS sets how many operations are run.

#include "FakeApp.h"
#include "LibraryFixture.h"
#include "LibraryModel.h"
#include "TestMain.h"

#include "../librarylist/ListTrees.h"

#include "library/AliasResolver.h"
#include "library/NumberedNames.h"
#include "library/RiffInfoFile.h"
#include "library/SongRiffDatabase.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListController.h"
#include "libraryops/LibraryOpsController.h"
#include "shell/CanvasToggleButton.h"
#include "shell/IconDisplayButton.h"
#include "shell/LibraryStorageController.h"
#include "shell/Window1.h"
#include "shell/Window1Controls.h"

#include <QAbstractItemDelegate>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

using namespace lumicord;
using namespace lumicord::test;

namespace {

// Names typed by the user: letter-case variants, the same letters composed and decomposed,
// a leading number, a trailing blank, and a few that cannot be used.
const QStringList TypedNames = {
    QStringLiteral("Intro"),       QStringLiteral("intro"),        QStringLiteral("INTRO"),
    QStringLiteral("Verse"),       QStringLiteral("Chorus"),       QStringLiteral("Caf\u00E9"),
    QStringLiteral("Cafe\u0301"),  QStringLiteral("CAF\u00C9"),    QStringLiteral("Stra\u00DFe"),
    QStringLiteral("STRASSE"),     QStringLiteral("\u00C5ngstr\u00F6m"), QStringLiteral("A\u030Angstro\u0308m"),
    QStringLiteral("Bridge 2"),    QStringLiteral("5-Five"),       QStringLiteral("Solo "),
    QStringLiteral("Riff 1"),      QStringLiteral("Untitled Song 1"), QStringLiteral("x;y"),
    QStringLiteral("a/b"),         QString(),                      QStringLiteral(" "),
};
// Names of the riffs and songs a run starts with (riffs that differ only in case, too).
const QStringList StartNames = {
    QStringLiteral("Intro"), QStringLiteral("intro"), QStringLiteral("Verse"), QStringLiteral("Coda"),
    QStringLiteral("Caf\u00E9"), QStringLiteral("Cafe\u0301"), QStringLiteral("Blue Moon"), QStringLiteral("Rock-Pop"),
};
// Files kept outside the library, used as targets of links. One name holds an accented letter, so
// link names go through the same spelling questions as typed ones.
const QStringList OutsideFiles = {QStringLiteral("score.pdf"), QStringLiteral("Caf\u00E9 chart.png")};
const QString ImportFile = QStringLiteral("import.txt");

constexpr int OperationsPerRun = 60;

enum class OpKind {
    NewRiff, NewSong, AddToSong, RemoveFromSong, DeleteRiff, DeleteSong, RenameRiff, RenameSong, Drag,
    ToggleStatus, Flag, ImportToNewRiff, ImportToCurrentRiff, LinkFile, DeleteLink, ExpandOrCollapse,
};
struct OpWeight {
    OpKind kind;
    int weight;
};
// The weights add up to 63, so a drag comes up about once in six operations and an import into the
// current riff once in 63.
constexpr OpWeight OpWeights[] = {
    {OpKind::NewRiff, 6},     {OpKind::NewSong, 3},    {OpKind::AddToSong, 8},       {OpKind::RemoveFromSong, 4},
    {OpKind::DeleteRiff, 3},  {OpKind::DeleteSong, 2}, {OpKind::RenameRiff, 6},      {OpKind::RenameSong, 3},
    {OpKind::Drag, 10},       {OpKind::ToggleStatus, 3}, {OpKind::Flag, 4},          {OpKind::ImportToNewRiff, 2},
    {OpKind::ImportToCurrentRiff, 1}, {OpKind::LinkFile, 2}, {OpKind::DeleteLink, 2}, {OpKind::ExpandOrCollapse, 4},
};

// One operation: its kind and the numbers that choose what it works on, taken modulo what the
// library holds when it runs, so any part of a sequence still runs.
struct Op {
    OpKind kind;
    // What the four numbers mean depends on the kind. Mostly a chooses the item, while b to d
    // choose a target, a typed name or the answer to a dialog.
    quint32 a, b, c, d;
};

// The same seed gives the same operations, and a smaller count gives the beginning of a longer
// sequence, because the numbers are drawn strictly one operation after another.
QList<Op> generateOps(quint32 seed, int count)
{
    QRandomGenerator random(seed);
    int total = 0;
    for (const OpWeight &w : OpWeights)
        total += w.weight;
    QList<Op> ops;
    for (int i = 0; i < count; ++i) {
        // The pick walks through the weights. A pick of 7 is not below 6, becomes 1, and 1 is
        // below the 3 of NewSong, so a new song is made.
        int pick = int(random.bounded(total));
        OpKind kind = OpWeights[0].kind;
        for (const OpWeight &w : OpWeights) {
            if (pick < w.weight) {
                kind = w.kind;
                break;
            }
            pick -= w.weight;
        }
        // The elements of a braced list are evaluated from left to right. A replay relies on that,
        // since another order would give the four numbers to other fields.
        ops.append({kind, random.generate(), random.generate(), random.generate(), random.generate()});
    }
    return ops;
}

// A name as printed: combining marks shown as escapes, so composed and decomposed letters differ.
QString printed(const QString &name)
{
    QString out;
    for (const QChar c : name) {
        if (c.category() == QChar::Mark_NonSpacing)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString nameList(const QStringList &names)
{
    // The quotes make a trailing blank, as in "Solo ", visible in a failure message.
    QStringList quoted;
    for (const QString &name : names)
        quoted << QLatin1Char('"') + printed(name) + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}

// The names in a folder that the list shows (hidden ones are the program's temporary files).
QStringList shownNames(const QString &folder)
{
    QStringList names;
    for (const QString &name : FileItems::entryNames(folder)) {
        if (!name.startsWith(QLatin1Char('.')))
            names << name;
    }
    // Sorted as plain text, in the same way as numbered() sorts, so the two lists can be compared
    // directly. "10-x" comes before "2-x" in both.
    names.sort();
    return names;
}

QStringList numbered(const QStringList &names)
{
    QStringList all;
    // The number comes from the place in the list before sorting, so the order in the model is
    // checked through the prefix: b, a gives "1-b" and "2-a".
    for (qsizetype i = 0; i < names.size(); ++i)
        all << QStringLiteral("%1-%2").arg(i + 1).arg(names.at(i));
    all.sort();
    return all;
}

// The tree of rows with the rows under "RIFFS - UNUSED" in name order: the list adds a riff that
// becomes unused as the last row, a list built from disk orders them by riff folder.
QStringList unusedSorted(QStringList tree)
{
    for (qsizetype i = 0; i < tree.size(); ++i) {
        if (!tree.at(i).startsWith(QLatin1String("RIFFS - UNUSED;")))
            continue;
        // Rows below a top row begin with a blank, so the block ends at the next top row or at the
        // end of the tree. The folder's own line stays outside the sort.
        qsizetype end = i + 1;
        while (end < tree.size() && tree.at(end).startsWith(QLatin1Char(' ')))
            ++end;
        std::sort(tree.begin() + i + 1, tree.begin() + end);
        break;
    }
    return tree;
}

// A new riff's row carries the time of day with its date until the list is built again from disk,
// which gives the date alone: the same riff either way.
QStringList datesOnly(QStringList tree)
{
    // Keeps the name and the day and drops the time between them, but only where a full time of
    // day stands directly before the next semicolon. Rows with a date alone stay as they are.
    static const QRegularExpression dateTime(QStringLiteral("^( *[^;]*;\\d{4}-\\d{2}-\\d{2}) \\d{2}:\\d{2}:\\d{2};"));
    for (QString &line : tree)
        line.replace(dateTime, QStringLiteral("\\1;"));
    return tree;
}

// Where a row of the list stands in the model.
struct Where {
    // None stands for a missing node. The other kinds say how deep the row lies and below which
    // top folder, and the indexes that do not apply stay -1.
    enum Kind { None, Top, Song, SongItem, AllRiff, UnusedRiff } kind = None;
    int folder = -1; // 0, 1 the song folders; 2 "RIFFS - ALL", 3 "RIFFS - UNUSED"
    int song = -1;
    int index = -1;  // the item in its song, the riff among all riffs
    QString name;
};

// One run: a library on disk, the application working on it and the model beside them. Most
// operations choose something from the model, select its row, start the application's action, then
// make the same change in the model. Because the choice goes by position, the nodes have to stand
// in the order of the model.
class ModelRun {
public:
    explicit ModelRun(quint32 seed)
        : ModelRun(startingLibrary(seed))
    {
    }
    explicit ModelRun(const LibraryModel &start)
    {
        // The library must be on disk and the preferences must name its root before the
        // application starts, because the start reads both.
        buildStartingLibrary(start);
        Preferences::setPrefs(std::make_unique<NamedStrings>());
        Preferences::Prefs().Set(QString(LibraryFolders::DocumentFolderKey), QFileInfo(mFix.lib.root()));
        mApp = std::make_unique<FakeApp>();
        mApp->app.start();
        // The normal view: the toolbar's minus button acts on the list's selection.
        if (!w().controls().ViewNormalButton->Value) {
            w().ShowNormalView();
            w().controls().ViewNormalButton->Value = true;
        }
    }
    // Pending writes are finished while the window and the folders still exist. The application is
    // destroyed next, then the objects it left for deferred deletion, which no running event loop
    // would collect here, and the shared preferences are cleared last.
    ~ModelRun()
    {
        if (mApp && mApp->app.window())
            w().libraryStorage().FinishLibraryWrites();
        mApp.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Preferences::setPrefs(nullptr);
    }

    /// Runs the operations, checking after each; the failure, naming the operation, if one fails.
    /// `log` receives what each operation did.
    std::optional<QString> run(const QList<Op> &ops, QStringList *log = nullptr)
    {
        // Checked once before anything is done, so a fault in building or reading the starting
        // library is not blamed on the first operation.
        if (auto problem = check())
            return QStringLiteral("before the first operation: ") + *problem;
        for (qsizetype i = 0; i < ops.size(); ++i) {
            mDone.clear();
            // The fake dialog keeps its requests for the whole run, so those of this operation are
            // the ones past this count.
            const qsizetype asked = fakes().messageDialog.requests().size();
            mExpectedDialogs = 0;
            apply(ops.at(i));
            // Deletes what the operation left for later, such as closed editors, before the state
            // is looked at.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Written before the outcome is known, so the failing operation is in the log too.
            if (log)
                log->append(mDone);
            std::optional<QString> problem;
            const QList<MessageDialogRequest> &requests = fakes().messageDialog.requests();
            // The dialogs are judged before the library. An unexpected question or error message
            // explains a failure better than the difference in the folders it leads to, and its
            // text goes into the report.
            if (requests.size() - asked != mExpectedDialogs) {
                QStringList shown;
                for (qsizetype r = asked; r < requests.size(); ++r)
                    shown << requests.at(r).message + QLatin1Char(' ') + requests.at(r).explanation;
                problem = QStringLiteral("%1 dialogs shown, %2 expected: %3")
                              .arg(requests.size() - asked)
                              .arg(mExpectedDialogs)
                              .arg(shown.join(QStringLiteral(" | ")));
            } else if (fakes().messageDialog.pendingAnswers() || fakes().fileDialogs.pendingAnswers()) {
                problem = QStringLiteral("a dialog the operation should have asked was not shown");
            } else {
                // Reached only when the number of dialogs is right and no prepared answer is left
                // over. A leftover answer would otherwise be taken by a later operation and
                // mislead it.
                problem = check();
            }
            // failureKind() looks for the "): " written here to separate the operation from the
            // problem, so the two must be changed together.
            if (problem)
                return QStringLiteral("operation %1 (%2): %3").arg(i + 1).arg(mDone, *problem);
        }
        return std::nullopt;
    }

private:
    Window1 &w() { return *mApp->app.window(); }
    FakePorts &fakes() { return mApp->fakes; }
    LibraryList &list() { return w().libraryList().list(); }
    LibraryRowModel &rows() { return list().LibraryListbox(); }
    const LibraryFolders &folders() const { return mFix.folders; }

    // ---- the library a run starts with -------------------------------------------------------

    // The library a seed starts with: a few riffs (some differing only in case or in how their
    // letters are composed), songs in both folders holding riffs and links, the rest unused.
    static LibraryModel startingLibrary(quint32 seed)
    {
        // The changed seed gives a stream of numbers different from that of generateOps(), which
        // takes the seed as it is.
        QRandomGenerator random(seed ^ 0x5eed5eedu);
        LibraryModel model;
        // Names are taken out of the pool, so no two riffs start with exactly the same one. With 2
        // to 6 riffs from 8 names the pool cannot run dry.
        QStringList pool = StartNames;
        const int riffCount = 2 + int(random.bounded(5));
        for (int i = 0; i < riffCount; ++i)
            model.riffs.append({pool.takeAt(int(random.bounded(int(pool.size())))), int(random.bounded(9))});
        // Songs draw from a pool of their own, so a song may share its name with a riff. The pool
        // serves both song folders, which keeps song names distinct across them.
        QStringList songNames = StartNames;
        for (int folder = 0; folder < 2; ++folder) {
            const int songCount = int(random.bounded(3));
            for (int s = 0; s < songCount; ++s) {
                ModelSong song{songNames.takeAt(int(random.bounded(int(songNames.size())))), {}};
                const int items = int(random.bounded(4));
                for (int k = 0; k < items; ++k) {
                    // About one item in five is a link. Riffs are drawn without being used up, so
                    // a song can hold the same riff twice, and the same goes for files.
                    if (random.bounded(5) == 0)
                        song.items.append({OutsideFiles.at(int(random.bounded(int(OutsideFiles.size())))), true});
                    else
                        song.items.append({model.riffs.at(int(random.bounded(riffCount))).name, false});
                }
                model.songs[folder].append(song);
            }
        }
        // Done last, when the songs are complete, and in riff order, which sets the numbers of the
        // aliases under "RIFFS - UNUSED".
        for (const ModelRiff &riff : model.riffs)
            model.becomeUnusedIfNecessary(riff.name);
        return model;
    }

    // Makes the library of the model on disk, as the program keeps it.
    void buildStartingLibrary(const LibraryModel &model)
    {
        mModel = model;
        QStringList riffFolders;
        // The folders are stored at the same index as the riffs in the model, so riffIndex()
        // serves to find the folder an alias has to lead to. Numbers on disk count from 1.
        for (qsizetype i = 0; i < model.riffs.size(); ++i)
            riffFolders << mFix.riff(int(i + 1), model.riffs.at(i).name, model.riffs.at(i).flag);
        for (const QString &file : OutsideFiles + QStringList{ImportFile}) {
            // These files lie in a temporary folder of their own, outside the library root, as a
            // file chosen by the user would. If one cannot be written completely the program
            // stops, since later checks would mean nothing.
            QFile out(mOutside.filePath(file));
            if (!out.open(QIODevice::WriteOnly) || out.write("outside\n") != 8)
                qFatal("cannot write %s", qPrintable(file));
        }
        for (int folder = 0; folder < 2; ++folder) {
            for (qsizetype s = 0; s < model.songs[folder].size(); ++s) {
                const ModelSong &song = model.songs[folder].at(s);
                const QString songFolder = mFix.song(folder == 0, int(s + 1), song.name);
                for (qsizetype k = 0; k < song.items.size(); ++k) {
                    const ModelItem &item = song.items.at(k);
                    if (item.link)
                        mFix.link(mOutside.filePath(item.name), songFolder, int(k + 1));
                    else
                        mFix.alias(riffFolders.at(model.riffIndex(item.name)), songFolder, int(k + 1));
                }
            }
        }
        // The aliases of unused riffs are numbered in the order of the model's list, which
        // checkDisk() compares later.
        for (qsizetype u = 0; u < model.unused.size(); ++u)
            mFix.alias(riffFolders.at(model.riffIndex(model.unused.at(u))), folders().UnusedRiffsFolder, int(u + 1));
    }

    // ---- checks -------------------------------------------------------------------------------

    std::optional<QString> check()
    {
        // The application hands its writes to a writer, so the folders are compared only once it
        // is idle; earlier they could show a half-done change.
        w().libraryStorage().libraryWriter().waitUntilIdle();
        if (auto problem = checkDisk())
            return problem;
        const QStringList tree = unusedSorted(datesOnly(treeOf(rows())));
        // The fresh tree is built from the folders just compared with the model. Both trees lose
        // the two differences that are allowed, the order of the unused riffs and the time of day.
        const QStringList rebuilt = unusedSorted(datesOnly(rebuiltTree(folders())));
        if (tree != rebuilt) {
            // Runs to the longer of the two, so a row too many or too few is reported as well;
            // value() gives an empty string past the end.
            for (qsizetype i = 0; i < std::max(tree.size(), rebuilt.size()); ++i) {
                if (tree.value(i) != rebuilt.value(i))
                    return QStringLiteral("the list differs from a list built from disk at row %1:\n  list: %2\n  disk: %3")
                        .arg(i)
                        .arg(tree.value(i), rebuilt.value(i));
            }
        }
        // One record per riff (a renamed riff's record keeps the name it was read with).
        if (w().database().size() != mModel.riffs.size())
            return QStringLiteral("the riff database holds %1 records for %2 riffs").arg(w().database().size()).arg(mModel.riffs.size());
        return std::nullopt;
    }

    // The expected names must come from numbered(), because the sorted lists are compared place by
    // place.
    std::optional<QString> compareFolder(const QString &folder, const QStringList &expected)
    {
        const QStringList found = shownNames(folder);
        if (found != expected) {
            return QStringLiteral("\"%1\" holds %2, the model says %3")
                .arg(QFileInfo(folder).fileName(), nameList(found), nameList(expected));
        }
        return std::nullopt;
    }

    std::optional<QString> checkAlias(AliasResolver &aliases, const QString &alias, const QString &expected)
    {
        // Both paths are cleaned first, so a different way of writing the same path does not count
        // as a difference. An alias that cannot be resolved is reported as leading to nothing.
        const auto target = aliases.resolveEntry(alias);
        if (!target || QDir::cleanPath(*target) != QDir::cleanPath(expected)) {
            return QStringLiteral("\"%1\" leads to \"%2\", not to \"%3\"")
                .arg(alias, target.value_or(QStringLiteral("nothing")), expected);
        }
        return std::nullopt;
    }

    QString riffFolderOf(const QString &name) const
    {
        // The folder a riff should have by its place in the model: the third riff "Verse" is
        // expected in "3-Verse". The name has to be in the model, as an unknown one would give
        // number 0.
        const qsizetype i = mModel.riffIndex(name);
        return QDir(folders().AllRiffsFolder).filePath(QStringLiteral("%1-%2").arg(i + 1).arg(name));
    }

    std::optional<QString> checkDisk()
    {
        QStringList problems;
        // Problems are gathered instead of ending at the first, so one report shows for instance a
        // wrong folder together with the aliases that lead astray because of it.
        const auto add = [&](const std::optional<QString> &problem) {
            if (problem)
                problems << *problem;
            return false;
        };
        // A resolver made for this check, so the aliases are read independently of what the
        // application's own one holds.
        AliasResolver aliases(folders().ApplicationDocumentsFolder);
        QStringList riffNames;
        for (const ModelRiff &riff : mModel.riffs)
            riffNames << riff.name;
        add(compareFolder(folders().AllRiffsFolder, numbered(riffNames)));
        for (const ModelRiff &riff : mModel.riffs) {
            // The flag is read back from the info file in the riff's expected folder. A file that
            // cannot be read counts as a problem too, even if the default flag happens to fit.
            SongRiff read;
            read.SongRiffFolder = riffFolderOf(riff.name);
            if (!OpenInfoFileToSongRiff(read) || read.FlagColor != riff.flag)
                problems << QStringLiteral("the riff \"%1\" has flag %2 on disk, the model says %3")
                    .arg(riff.name)
                    .arg(read.FlagColor)
                    .arg(riff.flag);
        }
        add(compareFolder(folders().UnusedRiffsFolder, numbered(mModel.unused)));
        for (qsizetype i = 0; i < mModel.unused.size(); ++i) {
            // The alias must stand at this number and lead to this riff. With the names alone, an
            // alias leading to another riff would pass unnoticed.
            const QString alias = QDir(folders().UnusedRiffsFolder).filePath(QStringLiteral("%1-%2").arg(i + 1).arg(mModel.unused.at(i)));
            add(checkAlias(aliases, alias, riffFolderOf(mModel.unused.at(i))));
        }
        for (int f = 0; f < 2; ++f) {
            const QString top = f == 0 ? folders().CompletedSongsFolder : folders().InProgressSongsFolder;
            QStringList songNames;
            for (const ModelSong &song : mModel.songs[f])
                songNames << song.name;
            add(compareFolder(top, numbered(songNames)));
            for (qsizetype s = 0; s < mModel.songs[f].size(); ++s) {
                const ModelSong &song = mModel.songs[f].at(s);
                const QString songFolder = QDir(top).filePath(QStringLiteral("%1-%2").arg(s + 1).arg(song.name));
                QStringList items;
                // A link carries ".lnk" on disk, which the model leaves out: the file "score.pdf"
                // as second item is "2-score.pdf.lnk".
                for (const ModelItem &item : song.items)
                    items << (item.link ? item.name + QStringLiteral(".lnk") : item.name);
                add(compareFolder(songFolder, numbered(items)));
                for (qsizetype k = 0; k < song.items.size(); ++k) {
                    const ModelItem &item = song.items.at(k);
                    const QString alias = QDir(songFolder).filePath(QStringLiteral("%1-%2").arg(k + 1).arg(items.at(k)));
                    // A link leads to its file outside the library, a riff's alias to the folder
                    // the riff has now. After a renumbering an alias with an old number therefore
                    // fails here.
                    const QString target = item.link ? mOutside.filePath(item.name) : riffFolderOf(item.name);
                    add(checkAlias(aliases, alias, target));
                }
            }
        }
        if (problems.isEmpty())
            return std::nullopt;
        return problems.join(QStringLiteral("; "));
    }

    // ---- rows ---------------------------------------------------------------------------------

    static int folderOfTop(const QString &name)
    {
        // The order gives the folder numbers used in Where. 0 and 1 are also the indexes of the
        // model's two song folders; any other name gives -1.
        const QStringList tops = {QStringLiteral("SONGS - COMPLETED"), QStringLiteral("SONGS - IN PROGRESS"),
                                  QStringLiteral("RIFFS - ALL"), QStringLiteral("RIFFS - UNUSED")};
        return int(tops.indexOf(name));
    }

    RowNodePtr topNode(int folder)
    {
        for (int r = 0; r < rows().ListCount(); ++r) {
            const RowNodePtr node = rows().CellTag(r);
            // The depth is tested because a song or riff could bear the name of a top folder.
            if (rows().depth(r) == 0 && node && folderOfTop(node->name()) == folder)
                return node;
        }
        return nullptr;
    }

    static RowNodePtr child(const RowNodePtr &node, qsizetype i)
    {
        // A missing node or an index out of range gives null, so lookups can be chained from
        // folder to song to item and tested once at the end by select().
        if (!node || i < 0 || i >= node->children().size())
            return nullptr;
        return std::static_pointer_cast<FakeFolderItemRow2>(node->children().at(i));
    }

    RowNodePtr songNode(int folder, int song) { return child(topNode(folder), song); }
    RowNodePtr itemNode(int folder, int song, qsizetype item) { return child(songNode(folder, song), item); }
    RowNodePtr unusedNode(const QString &name)
    {
        // Looked up by name, not by place: a list built from disk may order these rows differently
        // from the model. Riff names are distinct in the model, so the first match is the right
        // one.
        const RowNodePtr top = topNode(3);
        for (qsizetype i = 0; top && i < top->children().size(); ++i) {
            if (child(top, i)->name() == name)
                return child(top, i);
        }
        return nullptr;
    }

    Where whereOf(const RowNodePtr &node)
    {
        Where where;
        if (!node)
            return where;
        where.name = node->name();
        // The number of ancestors decides: none means a top folder, one means a song or a riff
        // below a top folder, two means an item in a song.
        const auto parent = std::static_pointer_cast<FakeFolderItemRow2>(node->parentRow());
        const auto indexIn = [](const RowNodePtr &p, const FakeFolderItemRow2 *c) {
            const QList<ListRowPtr> &children = p->children();
            for (int i = 0; i < children.size(); ++i) {
                // Compares the nodes themselves, since a song can hold the same riff twice and the
                // name would find the first one.
                if (children.at(i).get() == c)
                    return i;
            }
            return -1;
        };
        if (!parent) {
            where.kind = Where::Top;
            where.folder = folderOfTop(node->name());
            return where;
        }
        const auto grand = std::static_pointer_cast<FakeFolderItemRow2>(parent->parentRow());
        if (!grand) {
            where.folder = folderOfTop(parent->name());
            where.index = indexIn(parent, node.get());
            where.kind = where.folder < 2 ? Where::Song : where.folder == 2 ? Where::AllRiff : Where::UnusedRiff;
            // A song's place in its folder is its song number, so for songs index and song are
            // equal. Drops onto a song use the latter.
            if (where.kind == Where::Song)
                where.song = where.index;
            return where;
        }
        where.kind = Where::SongItem;
        where.folder = folderOfTop(grand->name());
        where.song = indexIn(grand, parent.get());
        where.index = indexIn(parent, node.get());
        return where;
    }

    // Shows the row (its parents expanded) and returns it.
    int show(const RowNodePtr &node)
    {
        // The parents are collected from the inside out and put in front each time, so that they
        // are opened from the top down; a folder has no row before its parent is open.
        QList<RowNodePtr> chain;
        for (auto p = std::static_pointer_cast<FakeFolderItemRow2>(node->parentRow()); p;
             p = std::static_pointer_cast<FakeFolderItemRow2>(p->parentRow()))
            chain.prepend(p);
        for (const RowNodePtr &p : chain) {
            // Looked up anew for each parent, because opening the one before moved the rows below
            // it.
            const int row = list().GetLibraryListRowContainingRow(p.get());
            if (row >= 0 && !rows().Expanded(row))
                rows().setExpanded(row, true);
        }
        return list().GetLibraryListRowContainingRow(node.get());
    }

    // Selects the row in the list view, as a click does (a click on the row already selected
    // changes nothing: the user clicks elsewhere first); -1 clears the selection.
    void click(int row)
    {
        QTableView *view = w().controls().LibraryListbox;
        if (row < 0 || rows().ListIndex() == row || view->selectionModel()->isRowSelected(row, QModelIndex()))
            view->clearSelection();
        if (row >= 0)
            view->selectRow(row);
    }

    // Selects the row as a click does; false when the row cannot be found.
    bool select(const RowNodePtr &node)
    {
        // The functions that pick a row return null when there is none, and an operation can then
        // pass that on and stop with a note.
        if (!node)
            return false;
        const int row = show(node);
        if (row < 0)
            return false;
        click(row);
        return true;
    }

    // ---- choosing what an operation works on ---------------------------------------------------

    struct SongPick {
        int folder = -1;
        int song = -1;
    };
    SongPick pickSong(quint32 n) const
    {
        const qsizetype total = mModel.songs[0].size() + mModel.songs[1].size();
        if (total == 0)
            return {};
        // Counts through the completed songs first, then those in progress. With two completed and
        // one in progress, n = 5 gives 5 % 3 = 2, which is song 0 in progress.
        const int i = int(n % total);
        return i < mModel.songs[0].size() ? SongPick{0, i} : SongPick{1, int(i - mModel.songs[0].size())};
    }

    struct ItemPick {
        int folder = -1;
        int song = -1;
        qsizetype item = -1;
    };
    // An item of a song: a riff (`links` false) or a linked file (true).
    ItemPick pickItem(quint32 n, bool links) const
    {
        // All items of the wanted sort are put in one row over both folders. Items of the other
        // sort are not counted, so in link, riff, link the number 1 means the third item.
        QList<ItemPick> all;
        for (int f = 0; f < 2; ++f) {
            for (int s = 0; s < mModel.songs[f].size(); ++s) {
                for (qsizetype k = 0; k < mModel.songs[f].at(s).items.size(); ++k) {
                    if (mModel.songs[f].at(s).items.at(k).link == links)
                        all.append({f, s, k});
                }
            }
        }
        return all.isEmpty() ? ItemPick{} : all.at(qsizetype(n % all.size()));
    }

    // A row standing for a riff: under "RIFFS - ALL", "RIFFS - UNUSED" or in a song; its name.
    RowNodePtr pickRiffRow(quint32 n, quint32 where, QString &name, Where::Kind &kind)
    {
        if (mModel.riffs.isEmpty())
            return nullptr;
        // A third of the choices each goes to "RIFFS - ALL", "RIFFS - UNUSED" and the songs. Where
        // nothing is found in the last two, the riff is taken from "RIFFS - ALL", so null comes
        // back early only when there are no riffs at all.
        const int choice = int(where % 3);
        if (choice == 1 && !mModel.unused.isEmpty()) {
            name = mModel.unused.at(qsizetype(n % mModel.unused.size()));
            kind = Where::UnusedRiff;
            return unusedNode(name);
        }
        if (choice == 2) {
            const ItemPick item = pickItem(n, false);
            if (item.folder >= 0) {
                name = mModel.songs[item.folder].at(item.song).items.at(item.item).name;
                kind = Where::SongItem;
                return itemNode(item.folder, item.song, item.item);
            }
        }
        const qsizetype i = qsizetype(n % mModel.riffs.size());
        name = mModel.riffs.at(i).name;
        kind = Where::AllRiff;
        return child(topNode(2), i);
    }

    // ---- the operations ------------------------------------------------------------------------

    void note(const QString &text) { mDone = text; }

    // The name cell being edited: `name` typed and Return pressed (with `name` unset the edit just
    // ends). Returns false when no cell is being edited.
    bool endEdit(const std::optional<QString> &name)
    {
        QTableView *view = w().controls().LibraryListbox;
        // The editable row is what the application says it is editing. Without one, or without an
        // editor in its cell, nothing is typed and the check that follows shows what was missed.
        const int row = w().libraryList().editableRow();
        if (row < 0)
            return false;
        auto *field = qobject_cast<QLineEdit *>(view->indexWidget(rows().index(row, 0)));
        if (!field)
            return false;
        if (name) {
            // setText() does not emit textEdited as typing does, so the signal is sent by hand for
            // whatever listens to the user's input.
            field->setText(*name);
            emit field->textEdited(*name);
        }
        // What the delegate does on Return: the text reaches the cell, then the editor closes.
        QAbstractItemDelegate *delegate = view->itemDelegateForIndex(rows().index(row, 0));
        // Commit comes before close, as the text has to be taken from the field while the editor
        // is still there. Without a new name the text already in the field is committed.
        emit delegate->commitData(field);
        emit delegate->closeEditor(field, QAbstractItemDelegate::SubmitModelCache);
        return true;
    }

    // Selects what a new riff goes to: a song row, a row in a song, a riff under "RIFFS - ALL" or
    // nothing; returns the song (-1 none) that receives the riff's alias.
    SongPick selectForNewRiff(quint32 n, quint32 how)
    {
        // A link in a song counts like a riff there: the new riff goes into the song that holds
        // the row. When the chosen sort of row does not exist, the selection is cleared and the
        // riff goes into no song.
        switch (how % 4) {
        case 0:
            if (const SongPick song = pickSong(n); song.folder >= 0 && select(songNode(song.folder, song.song)))
                return song;
            break;
        case 1:
            if (const ItemPick item = pickItem(n, n % 2 == 1); item.folder >= 0
                && select(itemNode(item.folder, item.song, item.item)))
                return {item.folder, item.song};
            break;
        case 2:
            if (!mModel.riffs.isEmpty() && select(child(topNode(2), qsizetype(n % mModel.riffs.size()))))
                return {};
            break;
        default:
            break;
        }
        click(-1);
        return {};
    }

    // Ends the edit the new item's name opened, typing a name or keeping the one given; returns
    // the name the item has now. `taken` says whether a name is refused.
    QString nameNewItem(const QString &given, quint32 n, const std::function<bool(const QString &)> &mayTake,
                        QString &how)
    {
        // An odd number keeps the given name, an even one types a name. Halving the number first
        // lets all typed names come up: 6 gives entry 3, "Verse".
        if (n % 2) {
            endEdit(std::nullopt);
            how = QStringLiteral("kept its name");
            return given;
        }
        const QString typed = TypedNames.at(qsizetype(n / 2 % TypedNames.size()));
        // Asked before the typing, while the model still holds the item under its given name. A
        // refusal costs one dialog and leaves the given name in place.
        const bool ok = mayTake(typed);
        if (!ok)
            ++mExpectedDialogs;
        endEdit(typed);
        how = ok ? QStringLiteral("named \"%1\"").arg(typed) : QStringLiteral("refused the name \"%1\"").arg(typed);
        return ok ? typed : given;
    }

    void newRiff(const Op &op, bool import)
    {
        // The selection comes first because it decides where the application puts the new riff.
        const SongPick song = selectForNewRiff(op.a, op.b);
        const QString where = song.folder < 0 ? QStringLiteral("no song")
                                              : QStringLiteral("song \"%1\"").arg(mModel.songs[song.folder].at(song.song).name);
        if (import) {
            // The answer is laid ready before the call, because the import asks for its file while
            // it runs.
            fakes().fileDialogs.pick(mOutside.filePath(ImportFile));
            w().libraryStorage().ImportToNewRiff();
        } else {
            w().libraryOps().CreateRiffButtonPressed();
        }
        // A new riff opens the edit of its name, so the row being edited tells which name the
        // application gave it. The model takes this name over instead of predicting it.
        const int row = w().libraryList().editableRow();
        const QString given = row >= 0 ? rows().Cell(row, 0) : QString();
        // The model is left unchanged here, so a riff that was created all the same appears as a
        // difference in the next check.
        if (given.isEmpty() || mModel.riffIndex(given) >= 0) {
            note(QStringLiteral("new riff in %1 gave no usable name \"%2\"").arg(where, given));
            return;
        }
        // Entered under its given name first, so that a typed name goes through the same rules and
        // the same change as a later rename.
        mModel.newRiff(given, song.folder, song.song);
        QString how;
        const QString name = nameNewItem(given, op.c, [&](const QString &to) { return mModel.mayRenameRiff(given, to); }, how);
        if (name != given)
            mModel.renameRiff(given, name);
        note(QStringLiteral("%1 riff \"%2\" in %3, %4").arg(import ? QStringLiteral("imported") : QStringLiteral("new"), given, where, how));
    }

    void newSong(const Op &op)
    {
        w().libraryOps().AddNewSong();
        const int row = w().libraryList().editableRow();
        const QString given = row >= 0 ? rows().Cell(row, 0) : QString();
        mModel.newSong(given);
        // The model puts a new song last among those in progress, and the application is expected
        // to do the same; a song made elsewhere fails the check of the folder.
        const int s = int(mModel.songs[1].size()) - 1;
        QString how;
        const QString name = nameNewItem(given, op.c, [&](const QString &to) { return mModel.mayRenameSong(1, s, to); }, how);
        mModel.songs[1][s].name = name;
        note(QStringLiteral("new song \"%1\", %2").arg(given, how));
    }

    void addToSong(const Op &op)
    {
        QString riff;
        Where::Kind kind = Where::None;
        const SongPick song = pickSong(op.b);
        // Riff and song are both chosen from the model before any row is selected. The nodes stay
        // valid when select() opens folders, while row numbers would not.
        const RowNodePtr riffRow = pickRiffRow(op.a, op.c, riff, kind);
        if (song.folder < 0 || !select(riffRow))
            return note(QStringLiteral("add to song: nothing to add"));
        const QString from = kind == Where::SongItem ? QStringLiteral("a song")
                           : kind == Where::UnusedRiff ? QStringLiteral("RIFFS - UNUSED")
                                                       : QStringLiteral("RIFFS - ALL");
        // The order matters: selecting the riff opens it, and selecting the song afterwards makes
        // the song the target while the riff stays open.
        select(songNode(song.folder, song.song)); // the target song
        w().libraryOps().AddSelectedSongRiffToActiveSong();
        // Added as the last item and dropped from the unused riffs. A riff already in the song is
        // added once more.
        mModel.addToSong(riff, song.folder, song.song);
        note(QStringLiteral("open \"%1\" from %2, add it to song \"%3\"").arg(riff, from, mModel.songs[song.folder].at(song.song).name));
    }

    void removeFromSong(const Op &op) { takeOutOfSong(op, false); }

    // The minus button on an item of a song, answered with the action: a riff leaves the song, a
    // link is deleted.
    void takeOutOfSong(const Op &op, bool link)
    {
        const ItemPick item = pickItem(op.a, link);
        if (item.folder < 0 || !select(itemNode(item.folder, item.song, item.item)))
            return note(link ? QStringLiteral("delete link: no link") : QStringLiteral("remove from song: no riff in a song"));
        // Both names are read before the removal, for after it the index belongs to the next item
        // or to none.
        const QString name = mModel.songs[item.folder].at(item.song).items.at(item.item).name;
        const QString song = mModel.songs[item.folder].at(item.song).name;
        fakes().messageDialog.press(MessageButton::Action);
        ++mExpectedDialogs;
        w().libraryOps().MinusButton_Action();
        // Removed by place, not by name, so that of two equal items the chosen one goes. A riff
        // left in no song joins the unused ones; a link does not.
        mModel.removeFromSong(item.folder, item.song, item.item);
        note((link ? QStringLiteral("delete link \"%1\" (item %2) of song \"%3\"")
                   : QStringLiteral("remove \"%1\" (item %2) from song \"%3\""))
                 .arg(name)
                 .arg(item.item + 1)
                 .arg(song));
    }

    void deleteRiff(const Op &op)
    {
        QString riff;
        Where::Kind kind = Where::None;
        const RowNodePtr row = pickRiffRow(op.a, op.b, riff, kind);
        if (!select(row))
            return note(QStringLiteral("delete riff: no riff"));
        const bool cancel = op.c % 6 == 0;
        // On a riff inside a song the main answer only takes it out of that song, as in
        // takeOutOfSong(), so deleting it everywhere needs the alternate one. Under the two riff
        // folders the main answer deletes it.
        fakes().messageDialog.press(cancel ? MessageButton::Cancel
                                           : kind == Where::SongItem ? MessageButton::Alternate : MessageButton::Action);
        ++mExpectedDialogs;
        w().libraryOps().MinusButton_Action();
        // Cancelling leaves the model as it is, so the check that follows proves that nothing was
        // touched although the dialog was shown.
        if (!cancel)
            mModel.deleteRiff(riff);
        const QString from = kind == Where::SongItem ? QStringLiteral("a song")
                           : kind == Where::UnusedRiff ? QStringLiteral("RIFFS - UNUSED")
                                                       : QStringLiteral("RIFFS - ALL");
        note(QStringLiteral("%1 riff \"%2\" chosen in %3").arg(cancel ? QStringLiteral("cancel deleting") : QStringLiteral("delete"), riff, from));
    }

    void deleteSong(const Op &op)
    {
        const SongPick song = pickSong(op.a);
        if (song.folder < 0 || !select(songNode(song.folder, song.song)))
            return note(QStringLiteral("delete song: no song"));
        const ModelSong &s = mModel.songs[song.folder].at(song.song);
        // A song without riffs leaves nothing to keep or delete, so the main answer is pressed
        // whatever the number says, and the alternate one only where riffs are present.
        const bool holdsRiffs = std::any_of(s.items.cbegin(), s.items.cend(), [](const ModelItem &i) { return !i.link; });
        const int answer = int(op.b % 5); // 0 cancel, 1-2 delete the riffs, 3-4 keep them
        const bool withRiffs = answer == 1 || answer == 2;
        fakes().messageDialog.press(answer == 0 ? MessageButton::Cancel
                                    : withRiffs || !holdsRiffs ? MessageButton::Action
                                                               : MessageButton::Alternate);
        ++mExpectedDialogs;
        // Copied now, because s refers into the model and is no longer valid once the song is
        // removed there.
        const QString name = s.name;
        w().libraryOps().MinusButton_Action();
        // With riffs means that they leave the other songs too. Otherwise those that no other song
        // holds become unused.
        if (answer != 0)
            mModel.deleteSong(song.folder, song.song, withRiffs && holdsRiffs);
        note(QStringLiteral("%1 song \"%2\"%3")
                 .arg(answer == 0 ? QStringLiteral("cancel deleting") : QStringLiteral("delete"), name,
                      answer == 0 || !holdsRiffs ? QString()
                      : withRiffs                ? QStringLiteral(" with its riffs")
                                                 : QStringLiteral(" keeping its riffs")));
    }

    bool startRename(const RowNodePtr &node)
    {
        if (!select(node))
            return false;
        // A real double click is preceded by a click that records its row. Here the record is set
        // by hand, after select() has made the row current.
        w().state().mLastClickRow = rows().ListIndex();
        w().libraryList().LibraryListbox_DoubleClick();
        return w().libraryList().editableRow() >= 0;
    }

    void renameRiff(const Op &op)
    {
        QString riff;
        Where::Kind kind = Where::None;
        const RowNodePtr row = pickRiffRow(op.a, op.b, riff, kind);
        if (!row || !startRename(row))
            return note(QStringLiteral("rename riff: no riff"));
        const QString typed = TypedNames.at(qsizetype(op.c % TypedNames.size()));
        // Decided by the model before the application is asked. Typing the riff's own name is
        // allowed, and so is a change of letter case only, as the riff is not compared with
        // itself.
        const bool ok = mModel.mayRenameRiff(riff, typed);
        if (!ok)
            ++mExpectedDialogs;
        endEdit(typed);
        // The model renames the riff in the songs and among the unused ones as well, since its
        // items refer to riffs by name.
        if (ok)
            mModel.renameRiff(riff, typed);
        note(QStringLiteral("rename riff \"%1\" to \"%2\"%3").arg(riff, typed, ok ? QString() : QStringLiteral(" (refused)")));
    }

    void renameSong(const Op &op)
    {
        const SongPick song = pickSong(op.a);
        if (song.folder < 0 || !startRename(songNode(song.folder, song.song)))
            return note(QStringLiteral("rename song: no song"));
        const QString typed = TypedNames.at(qsizetype(op.c % TypedNames.size()));
        const QString old = mModel.songs[song.folder].at(song.song).name;
        // Compared with the songs of both folders, itself excepted by place. Riff names do not
        // matter here, so a song may take the name of a riff.
        const bool ok = mModel.mayRenameSong(song.folder, song.song, typed);
        if (!ok)
            ++mExpectedDialogs;
        endEdit(typed);
        if (ok)
            mModel.songs[song.folder][song.song].name = typed;
        note(QStringLiteral("rename song \"%1\" to \"%2\"%3").arg(old, typed, ok ? QString() : QStringLiteral(" (refused)")));
    }

    // What dropping the row `source` right after the row `target` does to the model; false when
    // the drop is not one the model follows (then it is not made).
    bool dropInModel(const Where &s, const Where &t, bool targetExpanded, QString &what)
    {
        // Places are counted without the moved item. In a folder of three songs, one of them
        // dropped on its own closed folder goes to place 2, while a song from elsewhere goes to
        // place 3.
        const auto without = [](qsizetype count, bool sameParent) { return sameParent ? count - 1 : count; };
        if (s.kind == Where::Song) {
            const ModelSong &song = mModel.songs[s.folder].at(s.song);
            what = QStringLiteral("song \"%1\"").arg(song.name);
            if (t.kind == Where::Top && t.folder < 2) {
                // Right after an open folder's row is its first place; after a closed one there is
                // nothing in between, so the song goes last.
                const qsizetype index = targetExpanded ? 0 : without(mModel.songs[t.folder].size(), t.folder == s.folder);
                mModel.moveSong(s.folder, s.song, t.folder, index);
                return true;
            }
            if (t.kind == Where::Song) {
                // One is taken off when the song stood before the target, because its removal
                // moves the target up. Song 0 dropped after song 2 goes to 2 - 1 + 1 = 2, song 2
                // dropped after song 0 to 0 + 1 = 1.
                const qsizetype index = t.song - (t.folder == s.folder && s.song < t.song ? 1 : 0) + 1;
                mModel.moveSong(s.folder, s.song, t.folder, index);
                return true;
            }
            return false;
        }
        if (s.kind == Where::SongItem) {
            const ModelItem &item = mModel.songs[s.folder].at(s.song).items.at(s.index);
            what = QStringLiteral("%1 \"%2\" of song \"%3\"")
                       .arg(item.link ? QStringLiteral("link") : QStringLiteral("riff"), item.name,
                            mModel.songs[s.folder].at(s.song).name);
            // Moving inside one song needs the same correction for the gap the item leaves.
            // Between songs the target's places stay as they are.
            const bool sameSong = t.folder == s.folder && t.song == s.song;
            if (t.kind == Where::Song) {
                const qsizetype index = targetExpanded ? 0 : without(mModel.songs[t.folder].at(t.song).items.size(), sameSong);
                mModel.moveItem(s.folder, s.song, s.index, t.folder, t.song, index);
                return true;
            }
            if (t.kind == Where::SongItem) {
                const qsizetype index = t.index - (sameSong && s.index < t.index ? 1 : 0) + 1;
                mModel.moveItem(s.folder, s.song, s.index, t.folder, t.song, index);
                return true;
            }
            return false;
        }
        if (s.kind == Where::AllRiff || s.kind == Where::UnusedRiff) {
            what = QStringLiteral("riff \"%1\" of %2").arg(s.name, s.kind == Where::AllRiff ? QStringLiteral("RIFFS - ALL")
                                                                                            : QStringLiteral("RIFFS - UNUSED"));
            if (t.kind == Where::Song) {
                // A riff dragged from the riff folders is added to the song, not moved: it keeps
                // its place among all riffs and only leaves the unused ones.
                mModel.addToSong(s.name, t.folder, t.song, targetExpanded ? 0 : -1);
                return true;
            }
            if (t.kind == Where::SongItem) {
                mModel.addToSong(s.name, t.folder, t.song, t.index + 1);
                return true;
            }
            if (s.kind == Where::AllRiff && t.kind == Where::Top && t.folder == 2) {
                // The riff is taken out before it is put in again, so the last place is the number
                // of riffs less one.
                mModel.moveRiff(s.index, targetExpanded ? 0 : mModel.riffs.size() - 1);
                return true;
            }
            if (s.kind == Where::AllRiff && t.kind == Where::AllRiff) {
                mModel.moveRiff(s.index, t.index - (s.index < t.index ? 1 : 0) + 1);
                return true;
            }
            // Within "RIFFS - UNUSED" the list orders the rows by riff, the disk by when each
            // riff became unused: a drop there is not followed.
            return false;
        }
        return false;
    }

    void drag(const Op &op)
    {
        // Some rows opened first, so drops land in open and closed folders alike.
        for (int i = 0; i < int(op.d % 3); ++i) {
            // Each round takes another byte of d: the lowest, then the next. Rows opened in the
            // first round can be chosen in the second, which is why the count is read anew.
            const int r = int((op.d >> (8 * i)) % quint32(rows().ListCount()));
            if (rows().isFolderRow(r) && !rows().Expanded(r))
                rows().setExpanded(r, true);
        }
        // Counted after the opening, so the rows that came into view can be dragged and dropped
        // on. Source and target are chosen among the rows, not from the model, which brings in
        // pairs the list has to turn down.
        const int count = rows().ListCount();
        const int source = int(op.a % quint32(count));
        const int target = int(op.b % quint32(count));
        // The list's own rule is asked first, so only drops that a user could make are carried
        // out.
        if (source == target || !w().libraryList().LibraryListbox_ValidateDragRowReorder(source, target))
            return note(QStringLiteral("drag: row %1 may not be dropped after row %2").arg(source).arg(target));
        // The press that starts the drag selects the row.
        click(source);
        // Both places are worked out before the drop, since the row numbers and the positions in
        // the tree mean something else afterwards.
        const Where s = whereOf(rows().CellTag(source));
        const Where t = whereOf(rows().CellTag(target));
        const LibraryModel before = mModel;
        QString what;
        // The model goes first because it needs to know whether the target is open now. The list
        // makes the drop only when the model could follow it.
        if (!dropInModel(s, t, rows().Expanded(target), what)) {
            mModel = before;
            return note(QStringLiteral("drag: %1 after \"%2\" not followed").arg(what, t.name));
        }
        w().libraryList().LibraryListbox_DragReorderRows(source, target);
        note(QStringLiteral("drag %1 after \"%2\"%3").arg(what, t.name, rows().Expanded(target) ? QStringLiteral(" (open)") : QString()));
    }

    void toggleStatus(const Op &op)
    {
        const SongPick song = pickSong(op.a);
        if (song.folder < 0 || !select(songNode(song.folder, song.song)))
            return note(QStringLiteral("song status: no song"));
        const QString name = mModel.songs[song.folder].at(song.song).name;
        w().libraryOps().ToggleSongComplete();
        // Appended at the end of the other folder, so the songs left behind close ranks and get
        // new numbers.
        mModel.toggleSongStatus(song.folder, song.song);
        note(QStringLiteral("song \"%1\" moved to %2").arg(name, song.folder == 0 ? QStringLiteral("in progress") : QStringLiteral("completed")));
    }

    void flag(const Op &op)
    {
        QString riff;
        Where::Kind kind = Where::None;
        if (!select(pickRiffRow(op.a, op.b, riff, kind)))
            return note(QStringLiteral("flag: no riff"));
        const int flag = int(op.c % 9);
        // The button's number is what the action applies, so it is set before the call. The flags
        // used are 0 to 8.
        w().controls().FlagButton->IconNumber = flag;
        w().libraryOps().FlagButton_Action();
        mModel.setFlag(riff, flag);
        note(QStringLiteral("flag %1 on riff \"%2\"").arg(flag).arg(riff));
    }

    void importToCurrentRiff(const Op &op)
    {
        QString riff;
        Where::Kind kind = Where::None;
        if (!select(pickRiffRow(op.a, op.b, riff, kind)))
            return note(QStringLiteral("import: no riff"));
        fakes().fileDialogs.pick(mOutside.filePath(ImportFile));
        w().libraryStorage().ImportToCurrentRiff();
        // The model has no change to make: the riff keeps its name, place and flag, and the check
        // makes sure the import disturbed none of them.
        note(QStringLiteral("import a note into riff \"%1\"").arg(riff));
    }

    void linkFile(const Op &op)
    {
        const SongPick song = pickSong(op.a);
        if (song.folder < 0 || !select(songNode(song.folder, song.song)))
            return note(QStringLiteral("link: no song"));
        const QString file = OutsideFiles.at(qsizetype(op.b % OutsideFiles.size()));
        fakes().fileDialogs.pick(mOutside.filePath(file));
        w().libraryStorage().CreateLinkedFileInSongFolder();
        // The link goes to the end of the song. The same file may be linked there more than once.
        mModel.addLink(file, song.folder, song.song);
        note(QStringLiteral("link \"%1\" into song \"%2\"").arg(file, mModel.songs[song.folder].at(song.song).name));
    }

    void deleteLink(const Op &op) { takeOutOfSong(op, true); }

    void expandOrCollapse(const Op &op)
    {
        const int r = int(op.a % quint32(rows().ListCount()));
        if (!rows().isFolderRow(r))
            return note(QStringLiteral("open or close: row %1 is no folder").arg(r));
        const bool expand = !rows().Expanded(r);
        // Changes only what is shown. The trees compared in check() include closed folders, so
        // opening or closing must leave them equal.
        rows().setExpanded(r, expand);
        note(QStringLiteral("%1 row \"%2\"").arg(expand ? QStringLiteral("open") : QStringLiteral("close"), rows().Cell(r, 0)));
    }

    void apply(const Op &op)
    {
        switch (op.kind) {
        case OpKind::NewRiff: return newRiff(op, false);
        case OpKind::ImportToNewRiff: return newRiff(op, true);
        case OpKind::NewSong: return newSong(op);
        case OpKind::AddToSong: return addToSong(op);
        case OpKind::RemoveFromSong: return removeFromSong(op);
        case OpKind::DeleteRiff: return deleteRiff(op);
        case OpKind::DeleteSong: return deleteSong(op);
        case OpKind::RenameRiff: return renameRiff(op);
        case OpKind::RenameSong: return renameSong(op);
        case OpKind::Drag: return drag(op);
        case OpKind::ToggleStatus: return toggleStatus(op);
        case OpKind::Flag: return flag(op);
        case OpKind::ImportToCurrentRiff: return importToCurrentRiff(op);
        case OpKind::LinkFile: return linkFile(op);
        case OpKind::DeleteLink: return deleteLink(op);
        case OpKind::ExpandOrCollapse: return expandOrCollapse(op);
        }
    }

    // The two folders are declared before the application, so they are destroyed after it.
    FixtureLibrary mFix;
    QTemporaryDir mOutside;
    LibraryModel mModel;
    std::unique_ptr<FakeApp> mApp;
    QString mDone;
    // Operations raise this for each dialog they should cause, and run() compares it with the
    // dialogs shown.
    int mExpectedDialogs = 0;
};

// Runs the operations on a fresh library of `seed`; the failure, if any.
std::optional<QString> runOnce(quint32 seed, const QList<Op> &ops, QStringList *log = nullptr)
{
    // The seed also fixes the starting library, so a shortened list of operations begins from the
    // same place as the full one.
    ModelRun run(seed);
    return run.run(ops, log);
}

// What kind of failure a message tells, without the names and numbers in it.
QString failureKind(const QString &failure)
{
    // A message ending in "the riff database holds 4 records for 5 riffs" is reduced to its words
    // without the numbers, so a shorter sequence that fails with other names or counts is still
    // recognised. What follows the first colon is cut off.
    QString kind = failure.mid(failure.indexOf(QLatin1String("): ")) + 3);
    static const QRegularExpression quotedOrNumber(QStringLiteral("\"[^\"]*\"|\\d+"));
    kind.replace(quotedOrNumber, QString());
    return kind.left(kind.indexOf(QLatin1Char(':')));
}

// Removes operations from a failing sequence as long as it still fails the same way.
QList<Op> shrink(quint32 seed, QList<Op> ops, const QString &kind)
{
    // Each replay builds a library and starts an application, so their number is limited to 400;
    // the sequence found so far is returned then.
    int replays = 0;
    // Passes are repeated until one removes nothing, because an operation may become dispensable
    // only after a later one has gone. The -1 lets the first pass begin.
    for (qsizetype before = -1; before != ops.size() && replays < 400;) {
        before = ops.size();
        // Starts with halves and goes down to single operations: for 60 that is 30, 15, 7, 3 and
        // 1.
        for (qsizetype chunk = std::max<qsizetype>(ops.size() / 2, 1); replays < 400; chunk /= 2) {
            for (qsizetype start = 0; start < ops.size() && replays < 400;) {
                QList<Op> fewer = ops;
                fewer.remove(start, std::min(chunk, ops.size() - start));
                ++replays;
                // After a success start stays where it is, as the next operations have moved into
                // the gap. A different kind of failure counts as a pass, so the search does not
                // drift to another problem.
                if (const auto failure = runOnce(seed, fewer); failure && failureKind(*failure) == kind)
                    ops = fewer;
                else
                    start += chunk;
            }
            // Leaves before the halving would give 0, which would remove nothing and not advance.
            if (chunk == 1)
                break;
        }
    }
    return ops;
}

int environmentNumber(const char *name, int fallback)
{
    // A variable that is unset or is not a whole number gives the fallback.
    bool ok = false;
    const int value = qEnvironmentVariable(name).toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

// Test data columns of these types need them known to the meta-type system. The macro has to stand
// outside any namespace, which is why the unnamed one is closed before it and opened again after.
Q_DECLARE_METATYPE(LibraryModel)
Q_DECLARE_METATYPE(QList<Op>)

namespace {

// A long run (LUMICORD_MODEL_OPERATIONS in the thousands) takes longer than a test function may by
// default: it is given a second per operation, unless the time is set already.
[[maybe_unused]] const bool longRunsAllowed = [] {
    // Runs while the program's static objects are set up, before main(), so the limit is in the
    // environment when the tests begin. An unset variable reads as 0 and changes nothing.
    const qint64 operations = qEnvironmentVariableIntValue("LUMICORD_MODEL_OPERATIONS");
    // The limit is in milliseconds and at least 300 seconds: 240 operations give 300000, 5000
    // operations give 5000000.
    if (operations > 0 && !qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(std::max<qint64>(300, operations) * 1000));
    return true;
}();

} // namespace

class TestModel : public QObject {
    Q_OBJECT
private slots:
    void randomOperationsAgreeWithModelAndDisk();
    void sequencesThatFailedOnce_data();
    void sequencesThatFailedOnce();
    void seedsThatFailedOnce_data();
    void seedsThatFailedOnce();
    void rowSelectedByTheProgramCanBeClickedAway();
};

namespace {

LibraryModel libraryOf(const QStringList &riffs, const QList<ModelSong> &inProgress)
{
    LibraryModel model;
    for (const QString &riff : riffs)
        model.riffs.append({riff, 0});
    // The songs are put in before the unused riffs are worked out, or all riffs would count as
    // unused.
    model.songs[LibraryModel::InProgress] = inProgress;
    for (const QString &riff : riffs)
        model.becomeUnusedIfNecessary(riff);
    return model;
}

} // namespace

// Short sequences the random runs found, each checked like a random run.
void TestModel::sequencesThatFailedOnce_data()
{
    QTest::addColumn<LibraryModel>("start");
    QTest::addColumn<QList<Op>>("ops");
    const ModelItem verse{QStringLiteral("Verse")}, intro{QStringLiteral("Intro")};
    // The third item, the second use of Verse, is taken out: not the first.
    QTest::newRow("riff in a song twice, the later row removed")
        << libraryOf({QStringLiteral("Verse"), QStringLiteral("Intro")}, {{QStringLiteral("Ballad"), {verse, intro, verse}}})
        << QList<Op>{{OpKind::RemoveFromSong, 2, 0, 0, 0}};
    // The second link to the same file is deleted: not the first.
    const ModelItem score{OutsideFiles.at(0), true};
    // The 1 counts links only, so it means the second of the two although Verse stands between
    // them.
    QTest::newRow("file linked into a song twice, the later link deleted")
        << libraryOf({QStringLiteral("Verse")}, {{QStringLiteral("Ballad"), {score, verse, score}}})
        << QList<Op>{{OpKind::DeleteLink, 1, 0, 0, 0}};
    // A riff twice in a song, the second time and the riff after the first one added by the user
    // (rows whose riff is looked up only when first needed): deleting the riff deletes its
    // aliases one after the other, and the song renumbers in between. The row of the riff after
    // it must still lead to that riff afterwards: its flag is saved, and deleting the song keeps it.
    const ModelItem riff1{QStringLiteral("Riff 1")}, introLower{QStringLiteral("intro")};
    // The song grows to Riff 1, intro, 5-Five, Riff 1 and shrinks to intro, 5-Five when the riff
    // goes. The flag's numbers then choose among the items of songs, where 1 is 5-Five, and the 3
    // of the last operation is an answer that keeps the riffs.
    QTest::newRow("riff deleted from a song that renumbers under a row not yet looked up")
        << libraryOf({QStringLiteral("Riff 1"), QStringLiteral("intro"), QStringLiteral("5-Five")},
                     {{QStringLiteral("Solo "), {riff1, introLower}}})
        << QList<Op>{{OpKind::AddToSong, 2, 0, 0, 0},    // 5-Five added to the song
                     {OpKind::AddToSong, 0, 0, 0, 0},    // Riff 1 added a second time
                     {OpKind::DeleteRiff, 0, 0, 1, 0},   // Riff 1 deleted everywhere
                     {OpKind::Flag, 1, 2, 6, 0},         // flag 6 on 5-Five, chosen in the song
                     {OpKind::DeleteSong, 0, 3, 0, 0}};  // the song deleted, its riffs kept
}

void TestModel::seedsThatFailedOnce_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("operations");
    // Its 48th operation found a song's riff row leading to its own alias file.
    QTest::newRow("seed 14") << quint32(14) << 60;
}

// Whole random runs that once failed, replayed as they were found.
void TestModel::seedsThatFailedOnce()
{
    QFETCH(quint32, seed);
    QFETCH(int, operations);
    QStringList log;
    // The count belongs to the case as much as the seed does, as fewer operations might end before
    // the one that failed.
    const auto failure = runOnce(seed, generateOps(seed, operations), &log);
    QVERIFY2(!failure, qPrintable(printed(failure.value_or(QString()))));
}

void TestModel::sequencesThatFailedOnce()
{
    QFETCH(LibraryModel, start);
    QFETCH(QList<Op>, ops);
    // Starts from the given library instead of one drawn from a seed, so these cases do not depend
    // on how startingLibrary() uses its random numbers.
    ModelRun run(start);
    QStringList log;
    const auto failure = run.run(ops, &log);
    QVERIFY2(!failure, qPrintable(printed(failure.value_or(QString()))));
}

void TestModel::randomOperationsAgreeWithModelAndDisk()
{
    const bool replay = qEnvironmentVariableIsSet("LUMICORD_MODEL_SEED");
    const quint32 firstSeed = quint32(environmentNumber("LUMICORD_MODEL_SEED", 1));
    // A given seed replays one run of 60 operations. Without one, 240 are done, in four runs from
    // seed 1 on.
    const int operations = environmentNumber("LUMICORD_MODEL_OPERATIONS", replay ? OperationsPerRun : 240);
    int done = 0;
    for (quint32 seed = firstSeed; done < operations; ++seed) {
        // The last run takes what is left: 130 operations are split into 60, 60 and 10.
        const int count = std::min(OperationsPerRun, operations - done);
        const QList<Op> ops = generateOps(seed, count);
        const auto failure = runOnce(seed, ops);
        if (failure) {
            const QList<Op> shrunk = shrink(seed, ops, failureKind(*failure));
            QStringList log;
            // The shortened sequence is run once more to collect what each operation did, because
            // the shrinking keeps no log.
            const auto shrunkFailure = runOnce(seed, shrunk, &log);
            QString report = QStringLiteral("Run with seed %1 failed: %2\nReplay it with LUMICORD_MODEL_SEED=%1 "
                                            "LUMICORD_MODEL_OPERATIONS=%3.\nShrunk to %4 operations:\n")
                                 .arg(seed)
                                 .arg(printed(*failure))
                                 .arg(count)
                                 .arg(shrunk.size());
            for (qsizetype i = 0; i < log.size(); ++i)
                report += QStringLiteral("  %1. %2\n").arg(i + 1).arg(printed(log.at(i)));
            // Should the last replay pass, the report says so instead of leaving the reason empty,
            // which points to a failure that does not happen each time.
            report += QStringLiteral("which fails with: %1").arg(printed(shrunkFailure.value_or(QStringLiteral("(passes alone)"))));
            QFAIL(qPrintable(report));
        }
        done += count;
    }
    // Rounded up, so a short last run is counted: 130 operations give (130 + 59) / 60 = 3 runs.
    qInfo("%d operations in %d runs from seed %u agree with the model and the disk", done,
          (done + OperationsPerRun - 1) / OperationsPerRun, firstSeed);
}

// A new song selects its own row; the row the view held before must answer a click again.
void TestModel::rowSelectedByTheProgramCanBeClickedAway()
{
    FixtureLibrary fix;
    fix.alias(fix.riff(1, QStringLiteral("Verse")), fix.folders.UnusedRiffsFolder, 1);
    Preferences::setPrefs(std::make_unique<NamedStrings>());
    Preferences::Prefs().Set(QString(LibraryFolders::DocumentFolderKey), QFileInfo(fix.lib.root()));
    FakeApp a;
    a.app.start();
    Window1 &w = *a.app.window();
    QTableView *view = w.controls().LibraryListbox;
    LibraryRowModel &rows = w.libraryList().list().LibraryListbox();
    // Gives the first shown row of that name, or -1. It is called anew at each use, as the new
    // song shifts the rows below it.
    const auto rowOf = [&](const QString &name) { return w.libraryList().list().GetLibraryListRowContainingName(name).value(0, -1); };
    rows.setExpanded(rowOf(QStringLiteral("RIFFS - ALL")), true);
    // "RIFFS - UNUSED" stays closed, so the only Verse row shown is the one under "RIFFS - ALL".
    view->selectRow(rowOf(QStringLiteral("Verse")));
    QVERIFY(w.state().SelectedSongRiff);
    QCOMPARE(w.state().SelectedSongRiff->Name, QStringLiteral("Verse"));

    w.libraryOps().AddNewSong();
    const int song = rows.ListIndex();
    QCOMPARE(rows.Cell(song, RowField::Kind), QString(RowKind::Song));
    // The row chosen by the program must be selected in the view as well. If the view kept Verse,
    // the click below would change nothing there and the list would stay on the song.
    QCOMPARE(view->selectionModel()->selectedRows().value(0).row(), song);
    view->selectRow(rowOf(QStringLiteral("Verse")));
    QCOMPARE(rows.ListIndex(), rowOf(QStringLiteral("Verse")));
    Preferences::setPrefs(nullptr);
}

LUMICORD_TEST_MAIN_WIDGETS(TestModel)
#include "tst_model.moc"
