#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

class ProgramTest : public QObject {
    Q_OBJECT
private slots:
    void endsNormallyOnSignal_data();
    void endsNormallyOnSignal();
};

void ProgramTest::endsNormallyOnSignal_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM, logging out") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void ProgramTest::endsNormallyOnSignal()
{
    QFETCH(int, signalNumber);
    // The program in a home of its own, as at a first start.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QDir dir(home.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    // A screen the window fits on, so that no warning waits for an answer nobody gives.
    QFile screen(dir.filePath(QStringLiteral("screen.json")));
    QVERIFY(screen.open(QIODevice::WriteOnly));
    screen.write(R"({"screens": [{"name": "main", "x": 0, "y": 0, "width": 1920, "height": 1080,
                    "logicalDpiX": 96, "logicalDpiY": 96, "dpr": 1}]})");
    screen.close();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screen.fileName());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(qEnvironmentVariable("LUMICORD_BIN_DIR") + QStringLiteral("/lumicord"), {});
    QVERIFY(program.waitForStarted());

    // The library's folders are made once the program listens for the signals.
    const QString library = dir.filePath(QStringLiteral("data/Lumicord/3-RIFFS - ALL"));
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo(library).isDir() || program.state() != QProcess::Running; },
                            60000));
    QCOMPARE(program.state(), QProcess::Running);
    QCOMPARE(::kill(pid_t(program.processId()), signalNumber), 0);

    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QFile preferences(dir.filePath(QStringLiteral("config/Lumicord Preferences")));
    QVERIFY(preferences.open(QIODevice::ReadOnly));
    QVERIFY(preferences.readAll().contains("MainWindow_LeftTopWidthHeight\t"));
}

LUMICORD_TEST_MAIN_CORE(ProgramTest)
#include "tst_program.moc"
