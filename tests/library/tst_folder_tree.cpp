#include "library/LibraryFolders.h"
#include "library/NamedStrings.h"

#include "TestMain.h"

#include <QDir>
#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

using namespace lumicord;

namespace {

const QStringList TopFolders{"1-SONGS - COMPLETED", "2-SONGS - IN PROGRESS", "3-RIFFS - ALL", "4-RIFFS - UNUSED"};

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QString storedRoot(const NamedStrings &prefs)
{
    QFileInfo root;
    prefs.Get(QStringLiteral("DocumentFolder"), root);
    return root.filePath();
}

// Names of the folders created inside `folder` while `action` runs, in the order they came.
template<typename Action>
QStringList foldersCreatedDuring(const QString &folder, Action action)
{
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0 || inotify_add_watch(fd, QFile::encodeName(folder).constData(), IN_CREATE) < 0)
        qFatal("inotify is not available");
    action();
    QStringList created;
    alignas(inotify_event) char buffer[8192];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
        for (char *p = buffer; p < buffer + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(p);
            if ((event->mask & IN_ISDIR) && event->len > 0)
                created << QFile::decodeName(event->name);
            p += sizeof(inotify_event) + event->len;
        }
    }
    ::close(fd);
    return created;
}

} // namespace

class FolderTreeTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void firstStartCreatesDefaultLibrary();
    void topFoldersAreCreatedInOrder();
    void missingTopFoldersAreAdded_data();
    void missingTopFoldersAreAdded();
    void deletedRootFallsBackToDefault();
    void missingStoredDefaultIsMadeAgain();
    void topFolderThatCannotBeMadeIsReported_data();
    void topFolderThatCannotBeMadeIsReported();
    void rootThatCannotBeCreated();
    void setupKeepsFoldersWithoutPreference();
    void setupWithUnresolvableReference();
};

void FolderTreeTest::init()
{
    QDir(defaultLibraryRoot()).removeRecursively();
    QFile::remove(defaultLibraryRoot());
}

void FolderTreeTest::firstStartCreatesDefaultLibrary()
{
    NamedStrings prefs;
    QVERIFY(CreateInitialFolders(prefs));
    const QString root = defaultLibraryRoot();
    QVERIFY(root.endsWith(QLatin1String("/Lumicord")));
    QCOMPARE(entriesOf(root), TopFolders);
    QCOMPARE(storedRoot(prefs), root);

    LibraryFolders folders;
    SetupFolders(folders, prefs);
    QCOMPARE(folders.ApplicationDocumentsFolder, root);
    QCOMPARE(folders.CompletedSongsFolder, root + "/1-SONGS - COMPLETED");
    QCOMPARE(folders.InProgressSongsFolder, root + "/2-SONGS - IN PROGRESS");
    QCOMPARE(folders.AllRiffsFolder, root + "/3-RIFFS - ALL");
    QCOMPARE(folders.UnusedRiffsFolder, root + "/4-RIFFS - UNUSED");
}

void FolderTreeTest::topFoldersAreCreatedInOrder()
{
    test::TempLibrary lib;
    NamedStrings prefs;
    prefs.Set(QStringLiteral("DocumentFolder"), QFileInfo(lib.root()));
    const QStringList created = foldersCreatedDuring(lib.root(), [&] { QVERIFY(CreateInitialFolders(prefs)); });
    QCOMPARE(created, QStringList({"1-SONGS - COMPLETED", "2-SONGS - IN PROGRESS", "4-RIFFS - UNUSED", "3-RIFFS - ALL"}));
}

void FolderTreeTest::missingTopFoldersAreAdded_data()
{
    QTest::addColumn<QStringList>("before"); // files inside the chosen root
    QTest::addColumn<QStringList>("after");  // entries of the root afterwards

    QTest::newRow("empty folder chosen") << QStringList{} << TopFolders;
    QTest::newRow("only all riffs") << QStringList{"3-RIFFS - ALL/1-Riff 1/info.txt"} << TopFolders;
    QTest::newRow("a whole library stays") << QStringList{"1-SONGS - COMPLETED/1-Song/1-x", "2-SONGS - IN PROGRESS/x",
                                                          "3-RIFFS - ALL/1-Riff 1/info.txt", "4-RIFFS - UNUSED/1-x"}
                                           << TopFolders;
    QTest::newRow("other letter case counts")
        << QStringList{"3-riffs - all/1-Riff 1/info.txt"}
        << QStringList{"1-SONGS - COMPLETED", "2-SONGS - IN PROGRESS", "3-riffs - all", "4-RIFFS - UNUSED"};
    QTest::newRow("other entries left alone") << QStringList{"notes.txt"} << TopFolders + QStringList{"notes.txt"};
}

void FolderTreeTest::missingTopFoldersAreAdded()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    test::TempLibrary lib;
    for (const QString &file : before)
        lib.writeFile(file, "kept");
    NamedStrings prefs;
    prefs.Set(QStringLiteral("DocumentFolder"), QFileInfo(lib.root()));

    QVERIFY(CreateInitialFolders(prefs));
    QStringList entries = entriesOf(lib.root());
    entries.sort(Qt::CaseInsensitive);
    after.sort(Qt::CaseInsensitive);
    QCOMPARE(entries, after);
    for (const QString &file : before) {
        QFile f(lib.path(file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("kept"));
    }
    QCOMPARE(storedRoot(prefs), lib.root());
    QVERIFY(!QFileInfo::exists(defaultLibraryRoot()));

    LibraryFolders folders;
    SetupFolders(folders, prefs);
    QCOMPARE(folders.ApplicationDocumentsFolder, lib.root());
    const QString allRiffs = lib.root() + QLatin1Char('/') + after.at(2);
    QCOMPARE(folders.AllRiffsFolder, allRiffs);
}

void FolderTreeTest::deletedRootFallsBackToDefault()
{
    QString deleted;
    {
        test::TempLibrary gone;
        deleted = gone.root();
    }
    QVERIFY(!QFileInfo::exists(deleted));
    // A default library already there is used with its contents.
    QDir().mkpath(defaultLibraryRoot() + "/3-RIFFS - ALL/1-Old riff");

    NamedStrings prefs;
    prefs.Set(QStringLiteral("DocumentFolder"), QFileInfo(deleted));
    const InitialFolders made = CreateInitialFolders(prefs);
    QCOMPARE(made.root, defaultLibraryRoot());
    QVERIFY2(made.message.contains(QLatin1Char('"') + deleted + QLatin1Char('"')), qPrintable(made.message));
    // The user's library is used again once it is back, so the preference keeps it.
    QCOMPARE(storedRoot(prefs), deleted);
    QCOMPARE(entriesOf(defaultLibraryRoot()), TopFolders);
    QCOMPARE(entriesOf(defaultLibraryRoot() + "/3-RIFFS - ALL"), QStringList{"1-Old riff"});
    QVERIFY(!QFileInfo::exists(deleted));

    // This run binds the library it fell back to.
    LibraryFolders folders;
    SetupFolders(folders, prefs, made.root);
    QCOMPARE(folders.ApplicationDocumentsFolder, defaultLibraryRoot());
    QCOMPARE(folders.AllRiffsFolder, defaultLibraryRoot() + "/3-RIFFS - ALL");

    // Back again: used, and nothing to tell.
    QVERIFY(QDir().mkpath(deleted));
    const InitialFolders back = CreateInitialFolders(prefs);
    QVERIFY(back);
    QCOMPARE(back.root, deleted);
    QCOMPARE(entriesOf(deleted), TopFolders);
    QDir(deleted).removeRecursively();
}

void FolderTreeTest::missingStoredDefaultIsMadeAgain()
{
    NamedStrings prefs;
    prefs.Set(QStringLiteral("DocumentFolder"), QFileInfo(defaultLibraryRoot()));
    QVERIFY(CreateInitialFolders(prefs));
    QCOMPARE(entriesOf(defaultLibraryRoot()), TopFolders);
    QCOMPARE(storedRoot(prefs), defaultLibraryRoot());
}

void FolderTreeTest::topFolderThatCannotBeMadeIsReported_data()
{
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<QString>("blocker");

    QTest::newRow("a file in the way") << "3-RIFFS - ALL" << "file";
    QTest::newRow("a link to nothing in the way") << "1-SONGS - COMPLETED" << "link";
}

void FolderTreeTest::topFolderThatCannotBeMadeIsReported()
{
    QFETCH(QString, blocked);
    QFETCH(QString, blocker);
    test::TempLibrary lib;
    if (blocker == QLatin1String("file"))
        lib.writeFile(blocked, "not a folder");
    else
        QVERIFY(QFile::link(lib.path("nowhere"), lib.path(blocked)));
    NamedStrings prefs;
    prefs.Set(QStringLiteral("DocumentFolder"), QFileInfo(lib.root()));

    const InitialFolders made = CreateInitialFolders(prefs);
    QCOMPARE(made.root, lib.root());
    if (blocker == QLatin1String("link")) {
        // A link in a top folder's place is the user's: nothing is made beside or through it,
        // and the list, which does not show it, says why (once).
        QVERIFY2(made.message.isEmpty(), qPrintable(made.message));
        QVERIFY(QFileInfo(lib.path(blocked)).isSymLink());
        QVERIFY(!QFileInfo::exists(lib.path("nowhere")));
    } else {
        QVERIFY(!made);
        QVERIFY2(made.message.contains(QLatin1Char('"') + lib.path(blocked) + QLatin1Char('"')), qPrintable(made.message));
    }
    // The other top folders are made all the same.
    for (const QString &name : TopFolders) {
        if (name != blocked)
            QVERIFY2(QFileInfo(lib.path(name)).isDir(), qPrintable(name));
    }
    QVERIFY(!QFileInfo(lib.path(blocked)).isDir());
}

void FolderTreeTest::rootThatCannotBeCreated()
{
    // A file where the default library would go.
    QDir().mkpath(QFileInfo(defaultLibraryRoot()).path());
    QFile blocker(defaultLibraryRoot());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    NamedStrings prefs;
    const InitialFolders result = CreateInitialFolders(prefs);
    QVERIFY(!result);
    QCOMPARE(result.root, QString());
    QCOMPARE(result.message, QStringLiteral("Lumicord cannot create its library folder \"%1\".").arg(defaultLibraryRoot()));
    QVERIFY(prefs.Items().isEmpty());
    QVERIFY(QFileInfo(defaultLibraryRoot()).isFile());

    LibraryFolders folders;
    SetupFolders(folders, prefs);
    QCOMPARE(folders.ApplicationDocumentsFolder, QString());
    QCOMPARE(folders.AllRiffsFolder, QString());
}

void FolderTreeTest::setupKeepsFoldersWithoutPreference()
{
    LibraryFolders folders;
    folders.ApplicationDocumentsFolder = QStringLiteral("/old/root");
    folders.AllRiffsFolder = QStringLiteral("/old/root/3-RIFFS - ALL");
    SetupFolders(folders, NamedStrings());
    QCOMPARE(folders.ApplicationDocumentsFolder, QStringLiteral("/old/root"));
    QCOMPARE(folders.AllRiffsFolder, QStringLiteral("/old/root/3-RIFFS - ALL"));
}

void FolderTreeTest::setupWithUnresolvableReference()
{
    LibraryFolders folders;
    folders.ApplicationDocumentsFolder = QStringLiteral("/old/root");
    folders.AllRiffsFolder = QStringLiteral("/old/root/3-RIFFS - ALL");
    NamedStrings prefs;
    prefs.Set(QStringLiteral("DocumentFolder"), QStringLiteral("%%%"));
    SetupFolders(folders, prefs);
    QCOMPARE(folders.ApplicationDocumentsFolder, QString());
    QCOMPARE(folders.AllRiffsFolder, QStringLiteral("/old/root/3-RIFFS - ALL"));
}

LUMICORD_TEST_MAIN_CORE(FolderTreeTest)
#include "tst_folder_tree.moc"
