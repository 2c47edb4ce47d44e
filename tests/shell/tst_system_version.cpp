/*
 * Checks the helpers that turn a system's description into a number or a display text, along with
 * the program's own version strings and the text form of booleans and strings. The parsing helpers
 * get fixed inputs from data tables, so their results don't depend on the machine; only thisSystem
 * asks the real system. Qt Test runs each slot ending in _data first and then calls its partner
 * once per row.
 */
#include "shell/AppVersion.h"
#include "shell/StringHelpers.h"
#include "shell/SystemVersion.h"

#include "TestMain.h"

using namespace lumicord;

class SystemVersionTest : public QObject {
    Q_OBJECT
private slots:
    void versionNumber_data();
    void versionNumber();
    void systemText_data();
    void systemText();
    void thisSystem();
    void programVersion();
    void strings();
};

void SystemVersionTest::versionNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");

    // Parsing stops at the second dot, so "10.4.11" gives 10.4 and the last part is dropped.
    QTest::newRow("second dot ends it") << "10.4.11" << 10.4;
    QTest::newRow("two parts") << "10.5" << 10.5;
    QTest::newRow("three parts") << "10.6.8" << 10.6;
    QTest::newRow("words before") << "Mac OS X 10.5.8" << 10.5;
    QTest::newRow("no dot") << "10" << 10.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("no digits") << "rolling" << 0.0;
    // Letters are skipped without ending the number: 12 and 3 join to 123, then ".1" follows.
    QTest::newRow("letters between digits") << "12b3.1" << 123.1;
    QTest::newRow("this kind of system") << "12" << 12.0;
}

void SystemVersionTest::versionNumber()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    QCOMPARE(versionNumberFromText(text), number);
}

void SystemVersionTest::systemText_data()
{
    QTest::addColumn<QString>("prettyName");
    QTest::addColumn<QString>("productType");
    QTest::addColumn<QString>("text");

    QTest::newRow("known") << "Debian GNU/Linux 12 (bookworm)" << "debian" << "Debian GNU/Linux 12 (bookworm)";
    QTest::newRow("blanks trimmed") << " Fedora Linux 39 \n" << "fedora" << "Fedora Linux 39";
    // The product type decides here: "unknown" gives an empty text although the name is not empty.
    QTest::newRow("unknown system") << "Linux 6.1.0" << "unknown" << "";
    QTest::newRow("no answer") << "" << "" << "";
}

void SystemVersionTest::systemText()
{
    QFETCH(QString, prettyName);
    QFETCH(QString, productType);
    QFETCH(QString, text);
    QCOMPARE(systemVersionText(prettyName, productType), text);
}

void SystemVersionTest::thisSystem()
{
    QCOMPARE(GlobalFunctions::WindowsVersion(), QString());
    // The value varies by machine, so this checks only that it has no blanks at either end; an
    // empty text passes too.
    QCOMPARE(GlobalFunctions::MacVersion(), GlobalFunctions::MacVersion().trimmed());
}

void SystemVersionTest::programVersion()
{
    const QString dotted = QStringLiteral("%1.%2.%3")
                               .arg(AppVersion::MajorVersion)
                               .arg(AppVersion::MinorVersion)
                               .arg(AppVersion::BugVersion);
    QCOMPARE(AppVersion::ShortVersion(), dotted);
    // The long version carries nothing beyond the three dotted numbers, so both forms must match.
    QCOMPARE(AppVersion::LongVersion(), dotted);
}

void SystemVersionTest::strings()
{
    QCOMPARE(StringHelpers::Str(true), QStringLiteral("true"));
    QCOMPARE(StringHelpers::Str(false), QStringLiteral("false"));
    QCOMPARE(StringHelpers::Str(QString()), QString());
    QCOMPARE(StringHelpers::Str(QStringLiteral("2.1")), QStringLiteral("2.1"));
}

LUMICORD_TEST_MAIN_CORE(SystemVersionTest)
#include "tst_system_version.moc"
