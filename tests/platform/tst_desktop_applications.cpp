// The desktop's default application for a file, from mimeapps.list files and desktop entries
// built in a temporary tree.

#include "platform/DesktopApplications.h"

#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace lumicord;

namespace {

// Creates the missing folders above the path first, so a caller can name a nested file such as
// system/applications/kde4/writer.desktop in one call. QVERIFY returns from this helper alone: a
// failed open marks the test as failed, but the caller goes on. The file is flushed and closed as
// it leaves scope, before any lookup reads it.
void write(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The extra text follows the Name line directly, so it belongs to the same group, and each line in
// it must bring its own newline, as "Hidden=true\n" does.
QByteArray entry(const QByteArray &name, const QByteArray &extra = {})
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\n" + extra;
}

} // namespace

class DesktopApplicationsTest : public QObject {
    Q_OBJECT
private slots:
    void defaultApplication_data();
    void defaultApplication();
    void foldersFromTheEnvironment();
};

void DesktopApplicationsTest::defaultApplication_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("userList");
    QTest::addColumn<QByteArray>("desktopList");
    QTest::addColumn<QByteArray>("systemCache");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected"); // empty: none

    const QByteArray none;
    QTest::newRow("user's default")
        << "chart.txt" << QByteArray("[Default Applications]\ntext/plain=editor.desktop;\n") << none << none << "C"
        << "Text Editor";
    // No entry is ever written for gone.desktop, so the search has to go on to the second id of
    // the same line.
    QTest::newRow("an id not installed is passed over")
        << "chart.txt" << QByteArray("[Default Applications]\ntext/plain=gone.desktop;editor.desktop\n") << none
        << none << "C" << "Text Editor";
    // Both lists name a default for text/plain. The test function puts test-mimeapps.list before
    // mimeapps.list, so the earlier one decides.
    QTest::newRow("the desktop's own list wins")
        << "chart.txt" << QByteArray("[Default Applications]\ntext/plain=editor.desktop\n")
        << QByteArray("[Default Applications]\ntext/plain=viewer.desktop\n") << none << "C" << "Viewer";
    QTest::newRow("a default anywhere beats an added association")
        << "chart.txt" << QByteArray("[Added Associations]\ntext/plain=editor.desktop\n")
        << QByteArray("[Default Applications]\ntext/plain=viewer.desktop\n") << none << "C" << "Viewer";
    QTest::newRow("added association")
        << "chart.txt" << QByteArray("[Added Associations]\ntext/plain=editor.desktop\n") << none << none << "C"
        << "Text Editor";
    // The cache lies in the system folder, but its first id, viewer.desktop, is installed only in
    // the user's folder. An id found in one folder's cache is therefore looked up in all
    // application folders.
    QTest::newRow("the cache when no list says")
        << "chart.txt" << none << none << QByteArray("[MIME Cache]\ntext/plain=viewer.desktop;editor.desktop;\n")
        << "C" << "Viewer";
    // C source is a subtype of plain text in the shared MIME database. The list names only
    // text/plain, so the lookup has to climb to the parent type.
    QTest::newRow("a parent type's application")
        << "main.c" << QByteArray("[Default Applications]\ntext/plain=editor.desktop\n") << none << none << "C"
        << "Text Editor";
    QTest::newRow("a hidden entry does not count")
        << "chart.txt" << QByteArray("[Default Applications]\ntext/plain=hidden.desktop\n") << none << none << "C"
        << "";
    // A dash can stand for a folder separator: kde4-writer.desktop is found as
    // kde4/writer.desktop.
    QTest::newRow("an id with dashes lives in a subfolder")
        << "chart.txt" << QByteArray("[Default Applications]\ntext/plain=kde4-writer.desktop\n") << none << none
        << "C" << "Writer";
    // Two steps up from either applications folder is the root of the temporary tree, where
    // outside.desktop does exist. Joining the id to the folder as it stands would give "Outside".
    QTest::newRow("an id may not leave the folder")
        << "chart.txt" << QByteArray("[Default Applications]\ntext/plain=../../outside.desktop\n") << none << none
        << "C" << "";
    // The entry has Name[de] but no Name[de_DE], so the country must be dropped before the
    // translation matches.
    QTest::newRow("name in the user's language")
        << "chart.txt" << QByteArray("[Default Applications]\ntext/plain=editor.desktop\n") << none << none
        << "de_DE" << "Texteditor";
    QTest::newRow("nothing known") << "song.xyzunknown" << none << none << none << "C" << "";
}

void DesktopApplicationsTest::defaultApplication()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, userList);
    QFETCH(QByteArray, desktopList);
    QFETCH(QByteArray, systemCache);
    QFETCH(QString, locale);
    QFETCH(QString, expected);

    QTemporaryDir tree;
    const QString config = tree.filePath(QStringLiteral("config"));
    const QString userApps = tree.filePath(QStringLiteral("data/applications"));
    const QString systemApps = tree.filePath(QStringLiteral("system/applications"));
    write(systemApps + "/editor.desktop", entry("Text Editor", "Name[de]=Texteditor\n"));
    write(userApps + "/viewer.desktop", entry("Viewer"));
    write(systemApps + "/hidden.desktop", entry("Hidden Tool", "Hidden=true\n"));
    write(systemApps + "/kde4/writer.desktop", entry("Writer"));
    write(tree.filePath(QStringLiteral("outside.desktop")), entry("Outside"));
    // An empty column means that the file is not created, so the lookup also has to cope with
    // lists that are missing.
    if (!userList.isEmpty())
        write(config + "/mimeapps.list", userList);
    if (!desktopList.isEmpty())
        write(config + "/test-mimeapps.list", desktopList);
    if (!systemCache.isEmpty())
        write(systemApps + "/mimeinfo.cache", systemCache);

    DesktopApplicationDirs dirs;
    dirs.mimeappsLists = {config + "/test-mimeapps.list", config + "/mimeapps.list"};
    dirs.applicationFolders = {userApps, systemApps};
    // The file asked about is never created, so its type can come from its name only.
    const std::optional<QString> name = defaultApplicationName(tree.filePath(file), dirs, QLocale(locale));
    QCOMPARE(name.value_or(QString()), expected);
}

void DesktopApplicationsTest::foldersFromTheEnvironment()
{
    // These variables stay changed for the rest of the process. The other test passes its own
    // folders and does not depend on them.
    qputenv("XDG_CONFIG_HOME", "/home/u/.config");
    qputenv("XDG_CONFIG_DIRS", "/etc/xdg/one:relative/ignored:/etc/xdg/two");
    qputenv("XDG_DATA_HOME", "/home/u/.local/share");
    qputenv("XDG_DATA_DIRS", "/usr/share");
    qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    const DesktopApplicationDirs dirs = DesktopApplicationDirs::fromEnvironment();
    // Each of the five folders gives three names: one for each desktop in the order of
    // XDG_CURRENT_DESKTOP, in lower case, then the plain mimeapps.list. The relative entry gives
    // none, and configuration folders come before data folders.
    QCOMPARE(dirs.mimeappsLists,
             (QStringList{"/home/u/.config/ubuntu-mimeapps.list", "/home/u/.config/gnome-mimeapps.list",
                          "/home/u/.config/mimeapps.list", "/etc/xdg/one/ubuntu-mimeapps.list",
                          "/etc/xdg/one/gnome-mimeapps.list", "/etc/xdg/one/mimeapps.list",
                          "/etc/xdg/two/ubuntu-mimeapps.list", "/etc/xdg/two/gnome-mimeapps.list",
                          "/etc/xdg/two/mimeapps.list", "/home/u/.local/share/applications/ubuntu-mimeapps.list",
                          "/home/u/.local/share/applications/gnome-mimeapps.list",
                          "/home/u/.local/share/applications/mimeapps.list",
                          "/usr/share/applications/ubuntu-mimeapps.list",
                          "/usr/share/applications/gnome-mimeapps.list", "/usr/share/applications/mimeapps.list"}));
    QCOMPARE(dirs.applicationFolders,
             (QStringList{"/home/u/.local/share/applications", "/usr/share/applications"}));

    // Unset or relative: the base-directory defaults.
    qunsetenv("XDG_CONFIG_DIRS");
    // A relative path counts as unset, so the result below starts from the home folder.
    // XDG_CONFIG_HOME keeps its value from above.
    qputenv("XDG_DATA_HOME", "relative");
    qunsetenv("XDG_DATA_DIRS");
    qunsetenv("XDG_CURRENT_DESKTOP");
    const DesktopApplicationDirs defaults = DesktopApplicationDirs::fromEnvironment();
    QVERIFY(defaults.mimeappsLists.contains(QStringLiteral("/etc/xdg/mimeapps.list")));
    QCOMPARE(defaults.applicationFolders,
             (QStringList{QDir::homePath() + "/.local/share/applications", "/usr/local/share/applications",
                          "/usr/share/applications"}));
}

LUMICORD_TEST_MAIN_CORE(DesktopApplicationsTest)
#include "tst_desktop_applications.moc"
