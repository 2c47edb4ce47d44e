#include "library/FinderRequests.h"
#include "platform/fakes/FakeDesktop.h"

#include "TestMain.h"

using namespace lumicord;

class FinderRequestsTest : public QObject {
    Q_OBJECT
private slots:
    void requests_data();
    void requests();
};

void FinderRequestsTest::requests_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("item"); // "existing", "missing" or "none"
    QTest::addColumn<bool>("revealed");

    QTest::newRow("show in finder: existing") << "ShowInFinder" << "existing" << true;
    QTest::newRow("show in finder: missing") << "ShowInFinder" << "missing" << false;
    QTest::newRow("show in finder: none") << "ShowInFinder" << "none" << false;
    QTest::newRow("show file: existing") << "ShowFile" << "existing" << true;
    QTest::newRow("show file: missing is not asked about") << "ShowFile" << "missing" << true;
    QTest::newRow("show file: none") << "ShowFile" << "none" << false;
    QTest::newRow("update: existing") << "UpdateItemInFinder" << "existing" << false;
}

void FinderRequestsTest::requests()
{
    QFETCH(QString, request);
    QFETCH(QString, item);
    QFETCH(bool, revealed);

    test::TempLibrary lib;
    const QString path = item == QLatin1String("existing") ? lib.writeFile(QStringLiteral("3-RIFFS - ALL/1-A/info.txt"))
        : item == QLatin1String("missing")                 ? lib.path(QStringLiteral("gone.txt"))
                                                           : QString();
    FakeDesktop desktop;
    FinderRequests finder(desktop);
    QVERIFY(finder.FinderSupportsOSL());
    if (request == QLatin1String("ShowInFinder"))
        finder.ShowInFinder(path);
    else if (request == QLatin1String("ShowFile"))
        finder.ShowFile(path);
    else
        finder.UpdateItemInFinder(path);

    // Select and activate are one request to the file manager: exactly one, or none.
    QCOMPARE(desktop.requests().size(), revealed ? 1 : 0);
    if (revealed) {
        QCOMPARE(desktop.requests().first().kind, FakeDesktop::Kind::RevealFile);
        QCOMPARE(desktop.requests().first().target, path);
    }
}

LUMICORD_TEST_MAIN_CORE(FinderRequestsTest)
#include "tst_finder_requests.moc"
