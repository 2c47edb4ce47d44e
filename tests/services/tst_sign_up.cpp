/*
 * Runs the mailing-list sign-up window against a loopback HTTP server and checks what gets stored,
 * what gets posted and when the window goes away. The modal window is scripted: a test hands
 * play() a step before making the call that shows the window, and the step then acts as the user.
 * The service server and the preferences are shared by the whole process, so init() and cleanup()
 * reset them, and a test that plays two starts in a row also drops the preferences object in
 * between. Posts arrive asynchronously, which is why request counts are awaited rather than read
 * once.
 */
#include "../shell/ShellFixture.h"
#include "LoopbackServer.h"

#include "services/JoinMailingList.h"
#include "services/ServiceServer.h"
#include "services/ServicesController.h"
#include "shell/App.h"

#include "FakeApp.h"
#include "TestMain.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace lumicord;
using namespace lumicord::test;

namespace {

// What the user does in the sign-up window.
FakeModalWindows::Step answer(const QString &action, const QString &typed = QString())
{
    // Captures by value because the step runs later, when the arguments of answer() are gone.
    return [action, typed](QDialog &dialog) {
        auto *window = qobject_cast<JoinMailingList *>(&dialog);
        // A failing check here leaves the step, not the test function, so the test carries on
        // after the failure is recorded.
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), "eList Signup");
        window->EmailAddress->setText(typed);
        if (action == "join")
            window->JoinButton->click();
        else if (action == "cancel")
            window->CancelButton->click();
        else if (action == "escape")
            QTest::keyClick(window, Qt::Key_Escape);
        else
            window->close(); // its close box
    };
}

// Reads a preference as text: a flag set to true compares equal to "true", and a key that was
// never set is expected to come back as an empty string.
QString stored(const char *key)
{
    return Preferences::Prefs().Value(QString::fromLatin1(key));
}

} // namespace

class SignUpTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    // Each test's LoopbackServer is a local that is gone by now, so its address must not stay set
    // for the next test.
    void cleanup() { setServiceServer(std::nullopt); }
    void firstStartOffer_data();
    void firstStartOffer();
    void offerComesAgainAfterAnUncleanEnd();
    void formBody_data();
    void formBody();
    void requestOutlivesItsWindow();
    void windowWaitingToCloseGoesWithTheMainWindow();
    void addressFromTheOwnCard();
    void helpMenuOffersItAgain();
    void withoutServer();
};

void SignUpTest::init()
{
    // Both steps are needed: the file would bring old answers back on the next load, and an object
    // still held in memory would keep them without any file.
    QFile::remove(preferencesFile());
    Preferences::setPrefs(nullptr);
}

void SignUpTest::firstStartOffer_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("typed");
    // The expected text of JoinedeList. It is "true" after Cancel as well, so the flag does not
    // prove that an address was sent; the posts column tells that.
    QTest::addColumn<QString>("joined");
    QTest::addColumn<int>("posts");

    QTest::newRow("cancel") << "cancel" << "me@example.org" << "true" << 0;
    QTest::newRow("escape answers as cancel") << "escape" << "" << "true" << 0;
    // An empty field sends nothing and leaves JoinedeList unset, while two blanks count as an
    // address and are posted: the text is not trimmed before the test for emptiness.
    QTest::newRow("join with an empty field") << "join" << "" << "" << 0;
    QTest::newRow("join") << "join" << "me@example.org" << "true" << 1;
    QTest::newRow("join with blanks") << "join" << "  " << "true" << 1;
    QTest::newRow("close box") << "close" << "me@example.org" << "" << 0;
}

void SignUpTest::firstStartOffer()
{
    QFETCH(QString, action);
    QFETCH(QString, typed);
    QFETCH(QString, joined);
    QFETCH(int, posts);

    // Lives outside the inner block so that both starts talk to the same server and the last count
    // covers them together.
    LoopbackServer server;
    server.answer(200, "thanks");
    setServiceServer(ServiceServer{server.base(), true});
    {
        FakeApp first;
        // Has to come before start(), which shows the window and runs the step before it returns.
        first.fakes.modalWindows.play(answer(action, typed));
        first.app.start();
        QCOMPARE(first.fakes.modalWindows.shownCount(), 1);
        // The start went on at once, whatever the answer.
        QVERIFY(first.app.window()->isVisible());
        // Set for every row, the close box included. That is why the second start stays quiet even
        // where JoinedeList is empty.
        QCOMPARE(stored("UserChoseElistOption"), "true");
        QCOMPARE(stored("JoinedeList"), joined);
        // With 0 expected posts this passes at once; a stray request arriving later can still be
        // caught by the count at the end of the test.
        QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), posts, 30000);
        // Quitting is what writes the preferences file that is opened next.
        first.app.Event_Close();
    }
    QFile file(preferencesFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The address goes to the server and nowhere else.
    QVERIFY(!file.readAll().contains("example.org"));

    // The next start reads the preferences file again and offers nothing.
    Preferences::setPrefs(nullptr);
    FakeApp second;
    second.app.start();
    QCOMPARE(second.fakes.modalWindows.shownCount(), 0);
    QCOMPARE(server.requests().size(), posts);
}

void SignUpTest::offerComesAgainAfterAnUncleanEnd()
{
    LoopbackServer server;
    setServiceServer(ServiceServer{server.base(), true});
    {
        FakeApp first;
        first.fakes.modalWindows.play(answer("cancel"));
        first.app.start();
        // No quit: the preferences never reach their file.
    }
    // Without this the second start would find the first one's answers still in memory and the
    // test would prove nothing about the file.
    Preferences::setPrefs(nullptr);
    FakeApp second;
    second.fakes.modalWindows.play(answer("close"));
    second.app.start();
    // The count belongs to the second FakeApp's own fakes, so 1 means one offer in this start.
    QCOMPARE(second.fakes.modalWindows.shownCount(), 1);
}

void SignUpTest::formBody_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("plain") << "me@example.org" << QByteArray("Email=me%40example.org");
    // The blank becomes %20, the plus %2B and the at sign %40. A plus sent as it stands would be
    // decoded as a blank in a form body.
    QTest::newRow("plus and blank") << "a b+c@example.org" << QByteArray("Email=a%20b%2Bc%40example.org");
    QTest::newRow("ampersand and equals") << "x&y=z" << QByteArray("Email=x%26y%3Dz");
    QTest::newRow("blanks only") << "   " << QByteArray("Email=%20%20%20");
    // The letter is two bytes in UTF-8, C3 AB, and each is escaped on its own.
    QTest::newRow("non-ASCII") << QString::fromUtf8("zo\xc3\xab@example.org")
                               << QByteArray("Email=zo%C3%AB%40example.org");
}

void SignUpTest::formBody()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, body);
    Preferences::setPrefs(std::make_unique<NamedStrings>());
    LoopbackServer server;
    server.answer(200, "");
    setServiceServer(ServiceServer{server.base(), true});
    ShellFixture f;
    f.fakes.modalWindows.play(answer("join", typed));
    // Called directly, without an App start, so the flags that decide about the offer play no
    // part.
    QVERIFY(f.w().services().ShowJoinMailingList());
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), 1, 30000);
    const ReceivedRequest &request = server.requests().first();
    QCOMPARE(request.method, "POST");
    QCOMPARE(request.path, "/lumicordelistregistrationform.php");
    QCOMPARE(request.header("Content-Type"), "application/x-www-form-urlencoded");
    QCOMPARE(request.body, body);
}

void SignUpTest::requestOutlivesItsWindow()
{
    Preferences::setPrefs(std::make_unique<NamedStrings>());
    LoopbackServer server;
    // The request is still recorded but gets no reply, so no answer can be what closes the window.
    server.staySilent();
    setServiceServer(ServiceServer{server.base(), true});
    ShellFixture f;
    // Becomes null when the dialog is deleted, which lets the test tell a hidden window from a
    // destroyed one.
    QPointer<JoinMailingList> shown;
    f.fakes.modalWindows.play([&shown](QDialog &dialog) {
        shown = qobject_cast<JoinMailingList *>(&dialog);
        shown->EmailAddress->setText("me@example.org");
        shown->JoinButton->click();
    });
    f.w().services().ShowJoinMailingList();
    QVERIFY(shown);
    // After Join the window is hidden but still exists until its single-shot timer fires 3 seconds
    // later.
    QVERIFY(!shown->isVisible());
    QVERIFY(shown->ExitTimer->isActive());
    QCOMPARE(shown->ExitTimer->interval(), 3000);
    QVERIFY(shown->ExitTimer->isSingleShot());
    // The window goes before the server has even heard of the request.
    shown->ExitTimer_Action();
    // The handler was called by hand to save the wait. The check is retried because the deletion
    // may need a turn of the event loop.
    QTRY_VERIFY(!shown);
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), 1, 30000);
    QCOMPARE(server.requests().first().body, "Email=me%40example.org");
}

void SignUpTest::windowWaitingToCloseGoesWithTheMainWindow()
{
    Preferences::setPrefs(std::make_unique<NamedStrings>());
    LoopbackServer server;
    server.answer(200, "");
    setServiceServer(ServiceServer{server.base(), true});
    QPointer<JoinMailingList> shown;
    {
        // The fixture ends with this block while the exit timer is still running; the pointer is
        // declared outside so that it can be looked at afterwards.
        ShellFixture f;
        f.fakes.modalWindows.play([&shown](QDialog &dialog) {
            shown = qobject_cast<JoinMailingList *>(&dialog);
            answer("join", "me@example.org")(dialog);
        });
        QVERIFY(f.w().services().ShowJoinMailingList());
        QVERIFY(shown);
        QVERIFY(shown->ExitTimer->isActive());
    }
    // Quitting before the window's own close leaves nothing behind.
    QVERIFY(shown.isNull());
}

void SignUpTest::addressFromTheOwnCard()
{
    Preferences::setPrefs(std::make_unique<NamedStrings>());
    LoopbackServer server;
    setServiceServer(ServiceServer{server.base(), true});
    ShellFixture f;
    QString shownText;
    QString selected;
    const auto look = [&](QDialog &dialog) {
        auto *window = qobject_cast<JoinMailingList *>(&dialog);
        shownText = window->EmailAddress->text();
        selected = window->EmailAddress->selectedText();
        window->close();
    };
    // Three addresses, of which the first is expected in the field, fully selected so that typing
    // replaces it.
    f.fakes.addressBook.setOwnEmailAddresses({"home@example.org", "work@example.org", "old@example.org"});
    f.fakes.modalWindows.play(look);
    f.w().services().ShowJoinMailingList();
    QCOMPARE(shownText, "home@example.org");
    QCOMPARE(selected, "home@example.org");

    f.fakes.addressBook.setOwnEmailAddresses({});
    f.fakes.modalWindows.play(look);
    f.w().services().ShowJoinMailingList();
    // The variable still held the first round's address, so an empty text shows that the second
    // step really ran.
    QCOMPARE(shownText, QString());
    QVERIFY(Preferences::Prefs().Items().isEmpty()); // closed by its close box: nothing remembered
}

void SignUpTest::helpMenuOffersItAgain()
{
    LoopbackServer server;
    server.answer(200, "");
    setServiceServer(ServiceServer{server.base(), true});
    // Set before start(), which would otherwise make its own offer.
    Preferences::Prefs().Set(QStringLiteral("JoinedeList"), true);
    Preferences::Prefs().Set(QStringLiteral("UserChoseElistOption"), true);
    FakeApp a;
    a.app.start();
    QCOMPARE(a.fakes.modalWindows.shownCount(), 0);
    // The second round shows that having joined already blocks neither the window nor another
    // post.
    for (int time = 1; time <= 2; ++time) {
        a.fakes.modalWindows.play(answer("join", "me@example.org"));
        QVERIFY(a.app.HelpJoineList());
        QCOMPARE(a.fakes.modalWindows.shownCount(), time);
        QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), time, 30000);
    }
}

void SignUpTest::withoutServer()
{
    Preferences::setPrefs(std::make_unique<NamedStrings>());
    FakeApp a;
    a.app.start();
    // Nothing to sign up with: no offer at start-up, and it stays to be made.
    QCOMPARE(a.fakes.modalWindows.shownCount(), 0);
    QCOMPARE(stored("UserChoseElistOption"), QString());
    // Reports the command as handled although no window opens; the user gets a message instead.
    QVERIFY(a.app.HelpJoineList());
    QCOMPARE(a.fakes.modalWindows.shownCount(), 0);
    QCOMPARE(a.fakes.messageDialog.requests().size(), 1);
    QVERIFY(a.fakes.messageDialog.requests().first().message.contains("cannot sign you up"));
}

LUMICORD_TEST_MAIN_WIDGETS(SignUpTest)
#include "tst_sign_up.moc"
