#include "platform/ports/QtDesktop.h"

#include "TestMain.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <sys/prctl.h>

using namespace lumicord;

namespace {

// Stands in for the desktop's file manager on a private bus and notes what it was asked.
class FileManagerStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QList<QStringList> shownItems;
    QStringList startupIds;

public slots:
    // Both lists grow together, so entry i of each belongs to the same call. The parameter types
    // give the slot the D-Bus signature (as, s), which a caller's message has to match.
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        shownItems.append(uris);
        startupIds.append(startupId);
    }
};

// Notes every URL it is asked to open, instead of opening it.
struct UrlRecorder {
    QList<QUrl> opened;
    QtDesktop::UrlOpener opener()
    {
        // The function keeps a pointer to this recorder, so the recorder has to outlive the
        // QtDesktop that uses it; the tests declare it first, so it is destroyed last.
        return [this](const QUrl &url) {
            opened.append(url);
            return true;
        };
    }
};

} // namespace

class DesktopPortTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void itemUris_data();
    void itemUris();
    void showItemsCallNamesTheFileManager();
    void openRequestsGoToTheDesktop();
    void revealWithoutSessionBusOpensTheFolderAtOnce();
    void revealWithoutFileManagerOpensTheFolder();
    void revealAsksTheFileManager();

private:
    // Starts a bus of this test's own, where nothing is started on demand; none when the bus
    // daemon is not installed.
    std::optional<QString> privateBusAddress();

    QTemporaryDir mBusDir;
    QProcess mBusDaemon;
    // Empty until the daemon has printed its address, so it also tells whether the bus is already
    // up.
    QString mBusAddress;
};

// Qt opens the shared session connection on first use and keeps it, so the variable has to change
// before any test asks for sessionBus(); QtTest runs this slot ahead of the others.
void DesktopPortTest::initTestCase()
{
    // The session bus named here does not exist, whatever the machine running the test has:
    // no real file manager can ever be reached.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QFile::encodeName(QStringLiteral("unix:path=") + mBusDir.filePath("none")));
}

void DesktopPortTest::cleanupTestCase()
{
    // Without dbus-daemon, or when no bus test ran, there is no process to end. Waiting keeps the
    // QProcess from being destroyed while its child still runs.
    if (mBusDaemon.state() != QProcess::NotRunning) {
        mBusDaemon.terminate();
        mBusDaemon.waitForFinished();
    }
}

std::optional<QString> DesktopPortTest::privateBusAddress()
{
    if (!mBusAddress.isEmpty())
        return mBusAddress;
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return std::nullopt;
    QFile config(mBusDir.filePath(QStringLiteral("bus.conf")));
    if (!config.open(QIODevice::WriteOnly))
        return std::nullopt;
    config.write(QStringLiteral("<busconfig><type>session</type><listen>unix:path=%1</listen>"
                                "<policy context=\"default\"><allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                                "<allow own=\"*\"/>"
                                "</policy></busconfig>")
                     .arg(mBusDir.filePath(QStringLiteral("bus")))
                     .toUtf8());
    config.close();
    // The bus ends with the test, also when the test crashes.
    mBusDaemon.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // With --nofork the daemon stays the direct child of this process, so terminate() and the
    // death signal reach it. The printed address doubles as the sign that the bus is listening.
    mBusDaemon.start(daemon, {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                              QStringLiteral("--print-address")});
    if (!mBusDaemon.waitForReadyRead())
        return std::nullopt;
    mBusAddress = QString::fromUtf8(mBusDaemon.readLine()).trimmed();
    return mBusAddress;
}

void DesktopPortTest::itemUris_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("uri");

    QTest::newRow("plain") << "/home/ann/Library/1-SONGS" << "file:///home/ann/Library/1-SONGS";
    QTest::newRow("blanks and numbers") << "/tmp/3-RIFFS - ALL/2-Blues Riff"
                                        << "file:///tmp/3-RIFFS%20-%20ALL/2-Blues%20Riff";
    // Unescaped, # would start a fragment, ? a query and % an escape, so they become %23, %3F and
    // %25; the semicolon is legal in a path and stays.
    QTest::newRow("characters that mean something in a URI") << "/tmp/a#b?c%d;e" << "file:///tmp/a%23b%3Fc%25d;e";
    QTest::newRow("accents") << "/tmp/Café" << "file:///tmp/Caf%C3%A9";
    QTest::newRow("folder with trailing slash") << "/tmp/Export/" << "file:///tmp/Export";
    QTest::newRow("dot parts") << "/tmp/a/../Export/./x" << "file:///tmp/Export/x";
    QTest::newRow("relative is made absolute") << "Export" << QString::fromLatin1(QUrl::fromLocalFile(QDir::current().filePath("Export")).toEncoded());
}

void DesktopPortTest::itemUris()
{
    QFETCH(QString, path);
    QFETCH(QString, uri);
    QCOMPARE(fileManagerItemUris({path}), QStringList(uri));
}

void DesktopPortTest::showItemsCallNamesTheFileManager()
{
    const QDBusMessage call = fileManagerShowItemsCall(QStringLiteral("/tmp/My Riff/info.txt"));
    QCOMPARE(call.type(), QDBusMessage::MethodCallMessage);
    QCOMPARE(call.service(), QStringLiteral("org.freedesktop.FileManager1"));
    QCOMPARE(call.path(), QStringLiteral("/org/freedesktop/FileManager1"));
    QCOMPARE(call.interface(), QStringLiteral("org.freedesktop.FileManager1"));
    QCOMPARE(call.member(), QStringLiteral("ShowItems"));
    // ShowItems takes (as uris, s startupId).
    QCOMPARE(call.arguments().size(), 2);
    QCOMPARE(call.arguments().at(0).metaType(), QMetaType::fromType<QStringList>());
    QCOMPARE(call.arguments().at(1).metaType(), QMetaType::fromType<QString>());
    QCOMPARE(call.arguments().at(0).toStringList(), QStringList("file:///tmp/My%20Riff/info.txt"));
    QCOMPARE(call.arguments().at(1).toString(), QString());

    QCOMPARE(revealFallbackUrl(QStringLiteral("/tmp/My Riff/info.txt")), QUrl::fromLocalFile("/tmp/My Riff"));
    // The trailing slash does not make the folder its own parent: "/tmp/Export/" is the item
    // Export, and the folder to open is /tmp.
    QCOMPARE(revealFallbackUrl(QStringLiteral("/tmp/Export/")), QUrl::fromLocalFile("/tmp"));
}

void DesktopPortTest::openRequestsGoToTheDesktop()
{
    UrlRecorder recorder;
    QtDesktop desktop(QDBusConnection::sessionBus(), recorder.opener());
    QVERIFY(desktop.openUrl(QUrl(QStringLiteral("https://example.org/help"))));
    QVERIFY(desktop.openFile(QStringLiteral("/tmp/Lumicord Help.pdf")));
    QCOMPARE(recorder.opened, QList<QUrl>({QUrl(QStringLiteral("https://example.org/help")),
                                           QUrl::fromLocalFile(QStringLiteral("/tmp/Lumicord Help.pdf"))}));
}

void DesktopPortTest::revealWithoutSessionBusOpensTheFolderAtOnce()
{
    UrlRecorder recorder;
    QtDesktop desktop(QDBusConnection::sessionBus(), recorder.opener());
    desktop.revealFile(QStringLiteral("/tmp/Export/riff.txt"));
    // No bus to wait for: the folder is opened before the call returns.
    QCOMPARE(recorder.opened, QList<QUrl>({QUrl::fromLocalFile(QStringLiteral("/tmp/Export"))}));
}

void DesktopPortTest::revealWithoutFileManagerOpensTheFolder()
{
    const std::optional<QString> address = privateBusAddress();
    if (!address)
        QSKIP("dbus-daemon is not installed");
    UrlRecorder recorder;
    QtDesktop desktop(QDBusConnection::connectToBus(*address, QStringLiteral("client-without-file-manager")),
                      recorder.opener());
    desktop.revealFile(QStringLiteral("/tmp/Export/riff.txt"));
    // The bus reports the missing owner asynchronously, so the check turns the event loop until
    // the fallback has opened the folder.
    QTRY_COMPARE(recorder.opened, QList<QUrl>({QUrl::fromLocalFile(QStringLiteral("/tmp/Export"))}));
}

void DesktopPortTest::revealAsksTheFileManager()
{
    const std::optional<QString> address = privateBusAddress();
    if (!address)
        QSKIP("dbus-daemon is not installed");
    FileManagerStandIn fileManager;
    QDBusConnection service = QDBusConnection::connectToBus(*address, QStringLiteral("file-manager"));
    // The object goes up before the name: once the name is owned, a call can arrive and must find
    // something at that path.
    QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                                   QDBusConnection::ExportAllSlots));
    QVERIFY(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    UrlRecorder recorder;
    QDBusConnection client = QDBusConnection::connectToBus(*address, QStringLiteral("client"));
    QtDesktop desktop(client, recorder.opener());
    desktop.revealFile(QStringLiteral("/tmp/My Riff/info.txt"));

    QTRY_COMPARE(fileManager.shownItems, QList<QStringList>({{"file:///tmp/My%20Riff/info.txt"}}));
    QCOMPARE(fileManager.startupIds, QStringList(QString()));
    // A round trip on the same connection lets the file manager's answer arrive first; after
    // it, no folder may have been opened.
    QVERIFY(client.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.FileManager1")));
    QCoreApplication::processEvents();
    QVERIFY(recorder.opened.isEmpty());
    service.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
}

LUMICORD_TEST_MAIN_GUI(DesktopPortTest)
#include "tst_ports_desktop.moc"
