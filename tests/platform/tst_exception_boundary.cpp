/*
 * Checks that an exception thrown inside an event callback reaches the installed handler as a
 * report and leaves the event loop running. Each test installs a handler that stores reports in a
 * local variable, throws from zero-delay timers, and lets the QTRY macros run the loop until the
 * result is there.
 */
#include "platform/GuardedApplication.h"
#include "platform/RuntimeException.h"
#include "platform/UnhandledException.h"

#include "TestMain.h"

#include <QTimer>

#include <stdexcept>

using namespace lumicord;

class ExceptionBoundaryTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test and each data row. The handlers hold references to locals of the
    // function that has just ended, so one left in place could write to dead memory.
    void cleanup() { setUnhandledExceptionHandler({}); }
    void throwingHandlerDoesNotEndTheProgram();
    void reportNamesTheException_data();
    void reportNamesTheException();
};

void ExceptionBoundaryTest::throwingHandlerDoesNotEndTheProgram()
{
    QList<UnhandledException> seen;
    setUnhandledExceptionHandler([&](const UnhandledException &e) { seen << e; });

    bool laterEventRan = false;
    QTimer::singleShot(0, [] { throw RuntimeException(QStringLiteral("first")); });
    QTimer::singleShot(0, [] { throw std::out_of_range("second"); });
    // Due later than both throwing timers, so it fires only if the loop has survived them.
    QTimer::singleShot(5, [&] { laterEventRan = true; });
    QTRY_VERIFY(laterEventRan);

    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0].message, QStringLiteral("first"));
    QCOMPARE(seen[1].message, QStringLiteral("second"));
}

void ExceptionBoundaryTest::reportNamesTheException_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("message");

    QTest::newRow("our own") << 0 << "RuntimeException" << "nil object";
    QTest::newRow("standard") << 1 << "std::out_of_range" << "index 7";
    QTest::newRow("anything else") << 2 << "int" << "";
}

void ExceptionBoundaryTest::reportNamesTheException()
{
    QFETCH(int, kind);
    QFETCH(QString, typeName);
    QFETCH(QString, message);

    UnhandledException seen;
    setUnhandledExceptionHandler([&](const UnhandledException &e) { seen = e; });
    QTimer::singleShot(0, [kind, message] {
        if (kind == 0)
            throw RuntimeException(message);
        if (kind == 1)
            throw std::out_of_range(message.toStdString());
        throw 42;
    });
    // The type name starts empty, so this waits until the handler has stored a report.
    QTRY_COMPARE(seen.typeName, typeName);
    QCOMPARE(seen.message, message);
    QVERIFY(!seen.backtrace.isEmpty());
}

LUMICORD_TEST_MAIN_WITH(GuardedApplication, ExceptionBoundaryTest)
#include "tst_exception_boundary.moc"
