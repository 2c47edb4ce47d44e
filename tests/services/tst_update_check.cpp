/*
 * Checks the update check from its pure parts up to the window. First come the functions that
 * build the service address, turn a version into a number and judge a reply, each run over a table
 * of cases. Then UpdateCheck() is called on a real main window with a loopback server that
 * answers, stays silent or refuses the connection, and the texts and link state of the resulting
 * window are compared. The window appears before the reply is in, so those tests wait for its text
 * to change. The service server is process-wide and is taken away after each test.
 */
#include "../shell/ShellFixture.h"
#include "LoopbackServer.h"

#include "services/ServiceServer.h"
#include "services/ServicesController.h"
#include "services/UpdateCheckReply.h"
#include "services/UpdateCheckWindow.h"

#include "TestMain.h"

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

using namespace lumicord;
using namespace lumicord::test;

class UpdateCheckTest : public QObject {
    Q_OBJECT
private slots:
    void init() { forgetPreferences(); }
    // Also what gives withoutServerTheItemSaysSo() its starting state, since that test sets no
    // server itself.
    void cleanup() { setServiceServer(std::nullopt); }
    void serverAddress_data();
    void serverAddress();
    void versionNumbers_data();
    void versionNumbers();
    void longReplyIsCut();
    void repliesThatAreNoAnswer_data();
    void repliesThatAreNoAnswer();
    void checkAgainstServer_data();
    void checkAgainstServer();
    void linkOpensTheDownloadPage();
    void okClosesBeforeTheAnswer();
    void withoutServerTheItemSaysSo();
    void sheetHangsBelowTheMenuBar();
};

void UpdateCheckTest::serverAddress_data()
{
    QTest::addColumn<QString>("base");
    // Opens plain http for loopback hosts and nothing more: with the flag on, http to another host
    // is still refused.
    QTest::addColumn<bool>("loopbackAllowed");
    QTest::addColumn<QString>("expected"); // empty: refused

    QTest::newRow("none set") << "" << true << "";
    QTest::newRow("https") << "https://updates.example.org" << false
                           << "https://updates.example.org/lumicordlatestversion.php";
    // The base may end in a slash or not; either way exactly one slash stands before the script
    // name.
    QTest::newRow("https, folder and port") << "https://example.org:8443/lumicord/" << false
                                            << "https://example.org:8443/lumicord/lumicordlatestversion.php";
    QTest::newRow("plain http") << "http://updates.example.org" << true << "";
    QTest::newRow("plain http to loopback, not allowed") << "http://127.0.0.1:8080" << false << "";
    QTest::newRow("plain http to loopback, allowed") << "http://127.0.0.1:8080" << true
                                                     << "http://127.0.0.1:8080/lumicordlatestversion.php";
    QTest::newRow("plain http to localhost, allowed") << "http://localhost" << true
                                                      << "http://localhost/lumicordlatestversion.php";
    // An address in a private network is still another machine, not loopback.
    QTest::newRow("plain http to another machine") << "http://10.1.2.3" << true << "";
    QTest::newRow("another scheme") << "ftp://example.org" << true << "";
    // A user name in the address is refused even over https.
    QTest::newRow("user name") << "https://me@example.org" << false << "";
    QTest::newRow("no host") << "https://" << false << "";
}

void UpdateCheckTest::serverAddress()
{
    QFETCH(QString, base);
    QFETCH(bool, loopbackAllowed);
    QFETCH(QString, expected);
    const std::optional<QUrl> address = serviceAddress({base, loopbackAllowed}, UpdateCheckPath());
    // A refused address is turned into an empty string, which is what the table holds for those
    // rows.
    QCOMPARE(address ? address->toString() : QString(), expected);
}

void UpdateCheckTest::versionNumbers_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<qint64>("number");
    // The parts weigh 10000, 100 and 1, so 1.4.2 gives 10000 + 400 + 2 = 10402. Parts left out
    // count as 0.
    QTest::newRow("three parts") << "1.4.2" << qint64(10402);
    QTest::newRow("one part") << "2" << qint64(20000);
    QTest::newRow("two parts") << "2.1" << qint64(20100);
    QTest::newRow("line break") << "1.4.2\n" << qint64(10402);
    QTest::newRow("fourth part ignored") << "1.4.2.7" << qint64(10402);
    // Parts are not limited to two digits, so they carry over: 10000 + 100 * 100 = 20000, the same
    // number as 2.0.0.
    QTest::newRow("parts above 99") << "1.100.0" << qint64(20000);
    // Text without a leading number gives 0 instead of an error, so this function alone cannot
    // tell a bad reply from a version; updateCheckOutcome() does that.
    QTest::newRow("html page") << "<html><body>Not Found</body></html>" << qint64(0);
    QTest::newRow("empty") << "" << qint64(0);
    // 300000 * 10000 is 3000000000, more than a signed 32-bit integer holds, hence the qint64.
    QTest::newRow("beyond 32 bits") << "300000.0.0" << qint64(3000000000LL);
    // The result is 10000 times 10^12: a part with too many digits is held at 10^12, which keeps
    // the sum inside 64 bits.
    QTest::newRow("absurdly long number") << "99999999999999999999999.0.0" << qint64(10000000000000000LL);
}

void UpdateCheckTest::versionNumbers()
{
    QFETCH(QString, reply);
    QFETCH(qint64, number);
    QCOMPARE(versionNumber(reply), number);
}

void UpdateCheckTest::longReplyIsCut()
{
    // 300 digits are a well-formed version of one part, so the reply is accepted, but the window
    // shows its first 100 characters and an ellipsis. The last argument is the running version as
    // a number, here 1.9.9.
    const UpdateCheckOutcome outcome = updateCheckOutcome(200, QString(300, '1'), 10909);
    QCOMPARE(outcome.bigText, "The current version of Lumicord is " + QString(100, '1') + QChar(0x2026));
    QVERIFY(outcome.newer);
    QVERIFY(updateCheckOutcome(200, "2", 10909).newer);
    QVERIFY(updateCheckOutcome(200, "2.1", 10909).newer);
    // 1.9.9 gives 10909, equal to the running version, and equal is not newer.
    QVERIFY(!updateCheckOutcome(200, "1.9.9", 10909).newer);
}

void UpdateCheckTest::repliesThatAreNoAnswer_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("failed");

    QTest::newRow("version") << 200 << "1.4.2" << false;
    QTest::newRow("version, line break") << 200 << "1.4.2\n" << false;
    // One line break at the end is allowed, as LF or CR LF. A second one or a lone CR makes the
    // reply invalid.
    QTest::newRow("version, CR LF") << 200 << "1.4.2\r\n" << false;
    QTest::newRow("one number") << 200 << "2" << false;
    QTest::newRow("four numbers") << 200 << "1.4.2.7" << false;
    QTest::newRow("other 2xx status") << 203 << "1.4.2" << false;
    QTest::newRow("two line breaks") << 200 << "1.4.2\n\n" << true;
    QTest::newRow("a lone CR") << 200 << "1.4.2\r" << true;
    QTest::newRow("trailing text") << 200 << "1.4.2 beta" << true;
    QTest::newRow("text after the line break") << 200 << "1.4.2\nsee the web site" << true;
    QTest::newRow("leading blank") << 200 << " 1.4.2" << true;
    QTest::newRow("leading line break") << 200 << "\n1.4.2" << true;
    // Each dot needs digits on both sides, so empty fields and dots at either end are refused
    // rather than read as 0.
    QTest::newRow("empty field") << 200 << "1..2" << true;
    QTest::newRow("trailing dot") << 200 << "1.4." << true;
    QTest::newRow("leading dot") << 200 << ".4.2" << true;
    QTest::newRow("sign") << 200 << "-1.4.2" << true;
    // These characters are digits to Unicode, and QChar::isDigit() accepts them; a version has to
    // use ASCII digits.
    QTest::newRow("arabic-indic digits") << 200 << QString::fromUtf8("\u0661.\u0662") << true;
    QTest::newRow("empty") << 200 << "" << true;
    QTest::newRow("only a line break") << 200 << "\n" << true;
    QTest::newRow("html page") << 200 << "<html><body>1.4.2</body></html>" << true;
    // The status is judged as well as the text: outside 2xx even a well-formed version counts as a
    // failed check.
    QTest::newRow("404 with a version") << 404 << "1.4.2" << true;
    QTest::newRow("500 with a version") << 500 << "9.0.0" << true;
    QTest::newRow("301 with a version") << 301 << "9.0.0" << true;
    // Status 0 stands for a request that got no HTTP status at all.
    QTest::newRow("no status") << 0 << "9.0.0" << true;
}

void UpdateCheckTest::repliesThatAreNoAnswer()
{
    QFETCH(int, status);
    QFETCH(QString, reply);
    QFETCH(bool, failed);
    const UpdateCheckOutcome outcome = updateCheckOutcome(status, reply, 10909);
    if (failed) {
        QCOMPARE(outcome.bigText, "Could not connect to server.");
        QCOMPARE(outcome.smallText, "Make sure that your internet connection is active and try again.");
        // A failed check must not offer an update, even where the reply names a higher version, as
        // 9.0.0 does with status 500.
        QVERIFY(!outcome.newer);
    } else {
        // The reply is shown as received, with its line break if it had one.
        QCOMPARE(outcome.bigText, "The current version of Lumicord is " + reply);
    }
}

void UpdateCheckTest::checkAgainstServer_data()
{
    // Picks how the server behaves. The status and body columns matter for "answer" alone.
    QTest::addColumn<QString>("server"); // "answer", "silent" or "refuse"
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("bigText");
    QTest::addColumn<QString>("smallText");
    QTest::addColumn<bool>("link");

    const QString is = QStringLiteral("The current version of Lumicord is ");
    const QString upToDate = QStringLiteral("Your software is up to date.");
    const QString noServer = QStringLiteral("Could not connect to server.");
    const QString hint = QStringLiteral("Make sure that your internet connection is active and try again.");
    // The program is 1.0.0.
    QTest::newRow("newer") << "answer" << 200 << QByteArray("1.0.1\n") << is + "1.0.1\n"
                           << "Click here to get update" << true;
    // Against the running 1.0.0, which is 10000, the reply 1.0.1 gives 10001 and is newer, 1.0.0
    // is equal and 0.9.9 gives 909. The last two both read as up to date.
    QTest::newRow("equal") << "answer" << 200 << QByteArray("1.0.0") << is + "1.0.0" << upToDate << false;
    QTest::newRow("older") << "answer" << 200 << QByteArray("0.9.9") << is + "0.9.9" << upToDate << false;
    QTest::newRow("version, CR LF") << "answer" << 200 << QByteArray("1.0.1\r\n") << is + "1.0.1\r\n"
                                    << "Click here to get update" << true;
    // A missing page, a server error or a body that is no version is a failed check, not an answer.
    QTest::newRow("404 with an html page")
        << "answer" << 404 << QByteArray("<html><body>Not Found</body></html>") << noServer << hint << false;
    QTest::newRow("404 naming a version") << "answer" << 404 << QByteArray("9.0.0") << noServer << hint << false;
    QTest::newRow("500 naming a version") << "answer" << 500 << QByteArray("9.0.0") << noServer << hint << false;
    QTest::newRow("500, empty") << "answer" << 500 << QByteArray() << noServer << hint << false;
    QTest::newRow("200 with an html page")
        << "answer" << 200 << QByteArray("<html><body>Not Found</body></html>") << noServer << hint << false;
    QTest::newRow("200, empty") << "answer" << 200 << QByteArray() << noServer << hint << false;
    QTest::newRow("two line breaks") << "answer" << 200 << QByteArray("9.0.0\n\n") << noServer << hint << false;
    QTest::newRow("trailing text") << "answer" << 200 << QByteArray("9.0.0 is out") << noServer << hint << false;
    // A refused connection and a timeout end in the same texts as a useless reply; the user sees
    // one kind of failure.
    QTest::newRow("refused") << "refuse" << 0 << QByteArray() << noServer << hint << false;
    QTest::newRow("timeout") << "silent" << 0 << QByteArray() << noServer << hint << false;
}

void UpdateCheckTest::checkAgainstServer()
{
    QFETCH(QString, server);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, bigText);
    QFETCH(QString, smallText);
    QFETCH(bool, link);

    LoopbackServer loopback;
    if (server == "silent")
        loopback.staySilent();
    else
        loopback.answer(status, body);
    setServiceServer(ServiceServer{server == "refuse" ? LoopbackServer::refusingBase() : loopback.base(), true});
    ShellFixture f;
    // Must be set before the check starts. 300 ms makes the silent case fail quickly, while 20
    // seconds leaves a slow machine time to answer and still ends before the 30-second wait below.
    f.w().services().setTransferTimeout(server == "silent" ? 300 : 20000);
    f.w().services().UpdateCheck();

    auto *dialog = f.w().findChild<UpdateCheckWindow *>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->BigText->text(), "Connecting to Quorvane Widgetry's server...");
    // The label shows text that came from the server. With QLabel's automatic format, markup in it
    // would be rendered.
    QCOMPARE(dialog->BigText->textFormat(), Qt::PlainText);
    // The change of this text is the sign that the reply or the failure has been handled, so the
    // other checks have to come after it.
    QTRY_VERIFY_WITH_TIMEOUT(dialog->BigText->text() != "Connecting to Quorvane Widgetry's server...", 30000);
    QCOMPARE(dialog->BigText->text(), bigText);
    QCOMPARE(dialog->SmallText->text(), smallText);
    QCOMPARE(dialog->isLink(), link);
    QCOMPARE(dialog->SmallText->font().bold(), link);
    QCOMPARE(dialog->SmallText->palette().color(QPalette::WindowText), link ? QColor(Qt::blue) : QColor(Qt::black));
    // A silent server records its request too; with a refused connection nothing ever reaches this
    // one.
    if (server != "refuse") {
        QCOMPARE(loopback.requests().size(), 1);
        const ReceivedRequest &request = loopback.requests().first();
        QCOMPARE(request.method, "POST");
        QCOMPARE(request.path, "/lumicordlatestversion.php");
        QCOMPARE(request.body, "UpdateCheck=Checking");
        QCOMPARE(request.header("Content-Type"), "application/x-www-form-urlencoded");
    }
    // Failures are told inside the window, without a message box on top.
    QVERIFY(f.fakes.messageDialog.requests().isEmpty());
}

void UpdateCheckTest::linkOpensTheDownloadPage()
{
    LoopbackServer loopback;
    // The same version as the program's, so the real reply leaves the small text without a link.
    loopback.answer(200, "1.0.0");
    setServiceServer(ServiceServer{loopback.base(), true});
    ShellFixture f;
    f.w().services().UpdateCheck();
    auto *dialog = f.w().findChild<UpdateCheckWindow *>();
    QVERIFY(dialog);
    // Before the answer and while up to date, the small text is no link.
    QTest::mouseClick(dialog->SmallText, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(dialog->SmallText->text(), "Your software is up to date.", 30000);
    QTest::mouseClick(dialog->SmallText, Qt::LeftButton);
    // Covers both clicks so far, the one before the answer and the one after it.
    QVERIFY(f.fakes.desktop.requests().isEmpty());

    // Feeds the reply handler directly, which turns the open window into one with a link without a
    // second request.
    dialog->TCPSocket1_PageReceived(200, "7.0.0");
    QVERIFY(dialog->isLink());
    QTest::mouseClick(dialog->SmallText, Qt::LeftButton);
    QTest::mouseClick(dialog->SmallText, Qt::LeftButton);
    // Every click opens the page anew, and the window stays open afterwards.
    QCOMPARE(f.fakes.desktop.requests().size(), 2);
    // The page is found under the same base as the service, so a change of server moves the link
    // too.
    QCOMPARE(f.fakes.desktop.requests().first().target, loopback.base() + "/library.html");
    QVERIFY(dialog->isVisible());
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!f.w().findChild<UpdateCheckWindow *>());
}

void UpdateCheckTest::okClosesBeforeTheAnswer()
{
    LoopbackServer loopback;
    // Keeps both windows waiting, so that they are closed while their requests are still open.
    loopback.staySilent();
    setServiceServer(ServiceServer{loopback.base(), true});
    ShellFixture f;
    f.w().services().UpdateCheck();
    f.w().services().UpdateCheck();
    const QList<UpdateCheckWindow *> dialogs = f.w().findChildren<UpdateCheckWindow *>();
    QCOMPARE(dialogs.size(), 2); // each check has a window and a request of its own
    // Waits until both requests have arrived, so neither window is closed before its check is
    // really under way.
    QTRY_COMPARE_WITH_TIMEOUT(loopback.requests().size(), 2, 30000);
    QTest::mouseClick(dialogs.first()->CancelButton, Qt::LeftButton);
    QTRY_COMPARE(f.w().findChildren<UpdateCheckWindow *>().size(), 1);
    // The second window is closed from the keyboard. Its pointer from the list is still good
    // because just the first window was closed.
    QTest::keyClick(dialogs.last(), Qt::Key_Return);
    QTRY_VERIFY(f.w().findChildren<UpdateCheckWindow *>().isEmpty());
}

void UpdateCheckTest::withoutServerTheItemSaysSo()
{
    ShellFixture f;
    f.w().services().UpdateCheck();
    // No window may appear when there is no server to ask; the message takes its place.
    QVERIFY(!f.w().findChild<UpdateCheckWindow *>());
    QCOMPARE(f.fakes.messageDialog.requests().size(), 1);
    QVERIFY(f.fakes.messageDialog.requests().first().message.contains("cannot check for updates"));
}

// The sheet hangs from the main window below its menu bar, so the menus stay in reach while the
// server is slow to answer.
void UpdateCheckTest::sheetHangsBelowTheMenuBar()
{
    LoopbackServer loopback;
    loopback.staySilent();
    setServiceServer(ServiceServer{loopback.base(), true});
    ShellFixture f;
    // Positions on the screen mean something once the main window is shown.
    f.w().show();
    f.w().services().UpdateCheck();
    auto *dialog = f.w().findChild<UpdateCheckWindow *>();
    QVERIFY(dialog);
    // Looks at direct children alone, so a menu bar deeper inside the window cannot be taken for
    // the main one.
    const QMenuBar *menus = f.w().findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(menus);
    // Converted to screen coordinates, the system in which a top-level window reports its frame
    // geometry.
    const int menusBottom = menus->mapToGlobal(QPoint(0, menus->height())).y();
    QVERIFY2(dialog->frameGeometry().top() >= menusBottom,
             qPrintable(QStringLiteral("sheet at %1, menu bar ends at %2").arg(dialog->frameGeometry().top()).arg(menusBottom)));
    // The other limit: a sheet placed wholly below the main window would pass the first check but
    // not this one.
    QVERIFY(dialog->frameGeometry().top() < f.w().geometry().bottom());
}

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included here,
// after the declaration.
LUMICORD_TEST_MAIN_WIDGETS(UpdateCheckTest)
#include "tst_update_check.moc"

