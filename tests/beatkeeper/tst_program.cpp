#include "TestMain.h"

#include <QDir>
#include <QProcess>

#include <csignal>

class BeatkeeperProgramTest : public QObject {
    Q_OBJECT
private slots:
    void exitsCleanlyOnSignal_data();
    void exitsCleanlyOnSignal();
};

void BeatkeeperProgramTest::exitsCleanlyOnSignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void BeatkeeperProgramTest::exitsCleanlyOnSignal()
{
    QFETCH(int, signal);
    QProcess p;
    p.start(qEnvironmentVariable("LUMICORD_BIN_DIR") + QStringLiteral("/beatkeeper"),
            {QStringLiteral("--socket"), QDir::temp().filePath(QStringLiteral("unused-socket"))});
    QVERIFY(p.waitForStarted());
    QTest::qWait(300);
    QCOMPARE(p.state(), QProcess::Running);
    ::kill(pid_t(p.processId()), signal);
    QVERIFY(p.waitForFinished(5000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
}

LUMICORD_TEST_MAIN_CORE(BeatkeeperProgramTest)
#include "tst_program.moc"
