#include "platform/QuitSignals.h"

#include "TestMain.h"

#include <QSignalSpy>

#include <cerrno>
#include <csignal>

using namespace lumicord;

namespace {

// The action a signal has now.
void (*currentHandler(int signalNumber))(int)
{
    struct sigaction now = {};
    ::sigaction(signalNumber, nullptr, &now);
    return now.sa_handler;
}

void ignoreSignal(int) {}

} // namespace

class QuitSignalsTest : public QObject {
    Q_OBJECT
private slots:
    void eachSignalReachesTheEventLoop_data();
    void eachSignalReachesTheEventLoop();
    void aFloodNeitherBlocksNorTouchesErrno();
    void keptWhileNotListening();
};

void QuitSignalsTest::eachSignalReachesTheEventLoop_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void QuitSignalsTest::eachSignalReachesTheEventLoop()
{
    QFETCH(int, signalNumber);
    // Whatever was there before comes back afterwards.
    struct sigaction before = {};
    before.sa_handler = ignoreSignal;
    sigemptyset(&before.sa_mask);
    QCOMPARE(::sigaction(signalNumber, &before, nullptr), 0);
    {
        QuitSignals quitSignals;
        QVERIFY(quitSignals.isActive());
        QSignalSpy received(&quitSignals, &QuitSignals::received);
        QCOMPARE(::raise(signalNumber), 0);
        // Nothing happens inside the handler; the event loop hears of it.
        QCOMPARE(received.count(), 0);
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.first().first().toInt(), signalNumber);
    }
    QVERIFY(currentHandler(signalNumber) == &ignoreSignal);
    ::signal(signalNumber, SIG_DFL);
}

void QuitSignalsTest::aFloodNeitherBlocksNorTouchesErrno()
{
    QuitSignals quitSignals;
    QSignalSpy received(&quitSignals, &QuitSignals::received);
    // More signals than the pipe holds: once it is full, the handler's write fails and must
    // neither wait nor leave its error where the interrupted code would read it.
    for (int i = 0; i < 70000; ++i) {
        errno = EDOM;
        ::raise(SIGTERM);
        if (errno != EDOM)
            QFAIL(qPrintable(QStringLiteral("errno changed by signal %1").arg(i)));
    }
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(received.first().first().toInt(), int(SIGTERM));
    // Read to the end: the next signal is heard again.
    ::raise(SIGHUP);
    QTRY_COMPARE(received.count(), 2);
    QCOMPARE(received.last().first().toInt(), int(SIGHUP));
}

void QuitSignalsTest::keptWhileNotListening()
{
    QuitSignals quitSignals;
    QSignalSpy received(&quitSignals, &QuitSignals::received);
    quitSignals.setListening(false);
    ::raise(SIGINT);
    QTest::qWait(50);
    QCOMPARE(received.count(), 0);
    quitSignals.setListening(true);
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(received.first().first().toInt(), int(SIGINT));
}

LUMICORD_TEST_MAIN_CORE(QuitSignalsTest)
#include "tst_quit_signals.moc"
