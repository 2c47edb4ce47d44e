#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSize>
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
    QTest::addColumn<QSize>("screen");
    const QSize large(1920, 1080);
    // On a small screen a warning waits for an answer in the start-up, before the main loop runs.
    const QSize small(800, 600);
    QTest::newRow("SIGTERM, logging out") << int(SIGTERM) << large;
    QTest::newRow("SIGHUP") << int(SIGHUP) << large;
    QTest::newRow("SIGINT") << int(SIGINT) << large;
    QTest::newRow("SIGTERM in a start-up dialog") << int(SIGTERM) << small;
    QTest::newRow("SIGHUP in a start-up dialog") << int(SIGHUP) << small;
    QTest::newRow("SIGINT in a start-up dialog") << int(SIGINT) << small;
}

void ProgramTest::endsNormallyOnSignal()
{
    QFETCH(int, signalNumber);
    QFETCH(QSize, screen);
    // The program in a home of its own, as at a first start.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QDir dir(home.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    QFile screenFile(dir.filePath(QStringLiteral("screen.json")));
    QVERIFY(screenFile.open(QIODevice::WriteOnly));
    screenFile.write(QStringLiteral(R"({"screens": [{"name": "main", "x": 0, "y": 0, "width": %1, "height": %2,
                    "logicalDpiX": 96, "logicalDpiY": 96, "dpr": 1}]})")
                         .arg(screen.width())
                         .arg(screen.height())
                         .toUtf8());
    screenFile.close();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screenFile.fileName());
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
    if (screen.width() < 1200)
        QTest::qWait(1000); // the warning is up by now
    QCOMPARE(::kill(pid_t(program.processId()), signalNumber), 0);

    // Whatever dialog is open, the program ends at once, as its Quit command ends it.
    QVERIFY2(program.waitForFinished(5000), "the program did not end within 5 s of the signal");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QFile preferences(dir.filePath(QStringLiteral("config/Lumicord Preferences")));
    QVERIFY(preferences.open(QIODevice::ReadOnly));
    QVERIFY(preferences.readAll().contains("MainWindow_LeftTopWidthHeight\t"));
}

LUMICORD_TEST_MAIN_CORE(ProgramTest)
#include "tst_program.moc"
