/*
 * Tests the fakes behind the platform ports. A test queues answers on a fake, the matching port is
 * then called, and the fake hands back the next answer and keeps the request for later checks.
 * makeFakePorts gives both sides at once: the fakes for scripting, and the interfaces through the
 * ports member. Answers have to be queued before the call that uses them, because a question with
 * an empty queue, or with an answer its dialog could not give, logs a critical message and throws
 * UnscriptedRequest. Sound, desktop and dialog calls also write to one shared journal.
 */
#include "platform/fakes/FakePorts.h"

#include "TestMain.h"

#include <QRegularExpression>

using namespace lumicord;

namespace {

// Shows Cancel beside the action button and leaves alternateVisible at its default; the "alternate
// button not shown" row depends on that.
MessageDialogRequest deleteQuestion()
{
    MessageDialogRequest request;
    request.icon = MessageIcon::Caution;
    request.message = QStringLiteral("Are you sure you want to delete the song riff \"Blues\"?");
    request.actionCaption = QStringLiteral("Delete");
    request.cancelVisible = true;
    return request;
}

// The escape choice (1, "Save") differs from the default choice (0, "Cancel"), so a fake that
// mixed up the two would be caught by the escape test.
ChoiceDialogRequest saveReportQuestion()
{
    ChoiceDialogRequest request;
    request.title = QStringLiteral("Error");
    request.prompt = QStringLiteral("An unhandled exception occurred.");
    request.choices = {QStringLiteral("Cancel"), QStringLiteral("Save")};
    request.defaultChoice = 0;
    request.escapeChoice = 1;
    return request;
}

// The separator takes up an index like any other item: C is 0, G is 1, the separator 2, "Rock &
// Roll" 3 and the disabled "Off" 4. The pick() calls below rely on these positions, so adding or
// moving an item means renumbering them.
PopupMenuRequest keyMenu()
{
    PopupMenuRequest request;
    request.items = {{QStringLiteral("C")}, {QStringLiteral("G"), true}, PopupMenuItem::separatorLine(),
                     {QStringLiteral("Rock & Roll")}, {QStringLiteral("Off"), false, false}};
    request.globalPosition = QPoint(40, 50);
    return request;
}

// Asks one fake something; the table below names which.
using Ask = void (*)(FakePorts &);

} // namespace

// Lets QTest store an Ask in a data column. The macro specialises a Qt template, so it has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Ask)

class PortFakesTest : public QObject {
    Q_OBJECT
private slots:
    void scriptedAnswersComeInOrderAndRequestsAreKept();
    void plainMessageBoxNeedsNoAnswer();
    void choiceEscapeTakesTheEscapeChoice();
    void unscriptedRequestFailsNamingIt_data();
    void unscriptedRequestFailsNamingIt();
    void answerTheDialogCannotGiveFails_data();
    void answerTheDialogCannotGiveFails();
    void journalKeepsTheOrderAcrossPorts();
    void clockMovesOnlyWhenTold();
    void fakesOutliveTheMoveOfTheirPorts();
};

// Each fake has a queue of its own, so the order of answers matters within one fake but not
// between two of them.
void PortFakesTest::scriptedAnswersComeInOrderAndRequestsAreKept()
{
    FakePorts fakes = makeFakePorts();
    fakes.messageDialog.press(MessageButton::Cancel);
    fakes.messageDialog.press(MessageButton::Action);
    fakes.choiceDialog.pick(1);
    fakes.fileDialogs.pick(QStringLiteral("/tmp/a.mp3"));
    fakes.fileDialogs.cancel();
    fakes.popupMenu.pick(3);
    fakes.popupMenu.dismiss();

    Ports &ports = fakes.ports;
    QCOMPARE(ports.messageDialog->showModal(deleteQuestion()), MessageButton::Cancel);
    QCOMPARE(ports.messageDialog->showModal(deleteQuestion()), MessageButton::Action);
    QCOMPARE(ports.choiceDialog->choose(saveReportQuestion()), std::optional<int>(1));
    QCOMPARE(ports.fileDialogs->openFile({.title = QStringLiteral("Import")}), std::optional<QString>(QStringLiteral("/tmp/a.mp3")));
    // Open and save dialogs draw on the same queue, so this call gets the second file answer, the
    // cancel, which comes back as nullopt.
    QCOMPARE(ports.fileDialogs->saveFile({.title = QStringLiteral("Save"), .proposedName = QStringLiteral("Lumicord Error.txt")}),
             std::nullopt);
    QCOMPARE(ports.popupMenu->popUp(keyMenu()), std::optional<int>(3));
    QCOMPARE(ports.popupMenu->popUp(keyMenu()), std::nullopt);

    QCOMPARE(fakes.messageDialog.requests().size(), 2);
    QCOMPARE(fakes.messageDialog.requests()[0].message, deleteQuestion().message);
    QCOMPARE(fakes.messageDialog.requests()[0].actionCaption, QStringLiteral("Delete"));
    QCOMPARE(fakes.choiceDialog.requests().at(0).choices, saveReportQuestion().choices);
    QCOMPARE(fakes.fileDialogs.requests().size(), 2);
    QCOMPARE(fakes.fileDialogs.requests()[0].kind, FakeFileDialogs::Kind::OpenFile);
    QCOMPARE(fakes.fileDialogs.requests()[1].kind, FakeFileDialogs::Kind::SaveFile);
    QCOMPARE(fakes.fileDialogs.requests()[1].request.proposedName, QStringLiteral("Lumicord Error.txt"));
    // popupMenuTexts writes a separator as "-" and leaves the ampersand in "Rock & Roll" as it is.
    QCOMPARE(popupMenuTexts(fakes.popupMenu.requests().at(1)),
             QStringList({"C", "G", "-", "Rock & Roll", "Off"}));
    QCOMPARE(fakes.popupMenu.requests().at(1).globalPosition, QPoint(40, 50));

    // Empty queues show that each question used up exactly one answer: two for the message dialog,
    // one for the choice dialog, two for files and two for the menu.
    QCOMPARE(fakes.messageDialog.pendingAnswers(), 0);
    QCOMPARE(fakes.choiceDialog.pendingAnswers(), 0);
    QCOMPARE(fakes.fileDialogs.pendingAnswers(), 0);
    QCOMPARE(fakes.popupMenu.pendingAnswers(), 0);
}

// A plain message leaves nothing to decide, so it must not eat an answer meant for a later
// question. It is still recorded as a request.
void PortFakesTest::plainMessageBoxNeedsNoAnswer()
{
    FakePorts fakes = makeFakePorts();
    fakes.messageDialog.press(MessageButton::Cancel);

    fakes.ports.messageDialog->showMessage(QStringLiteral("No Video device found."));
    // The queued answer is still there for the question that follows.
    QCOMPARE(fakes.messageDialog.pendingAnswers(), 1);
    QCOMPARE(fakes.ports.messageDialog->showModal(deleteQuestion()), MessageButton::Cancel);
    // Messages and questions share one request list: the message is entry 0, with "OK" as its
    // caption, and the question comes after it.
    QCOMPARE(fakes.messageDialog.requests().at(0).message, QStringLiteral("No Video device found."));
    QCOMPARE(fakes.messageDialog.requests().at(0).actionCaption, QStringLiteral("OK"));
}

// pressEscape queues the key, not a result. What it means is settled by the request that receives
// it: choice 1 for the first question, nothing for the second.
void PortFakesTest::choiceEscapeTakesTheEscapeChoice()
{
    FakePorts fakes = makeFakePorts();
    fakes.choiceDialog.pressEscape();
    fakes.choiceDialog.pressEscape();

    QCOMPARE(fakes.ports.choiceDialog->choose(saveReportQuestion()), std::optional<int>(1));
    ChoiceDialogRequest noEscape = saveReportQuestion();
    noEscape.escapeChoice.reset();
    QCOMPARE(fakes.ports.choiceDialog->choose(noEscape), std::nullopt);
}

// Each row pairs a request with text its error must contain, so that a failing test tells which
// question was left without an answer.
void PortFakesTest::unscriptedRequestFailsNamingIt_data()
{
    QTest::addColumn<Ask>("ask");
    QTest::addColumn<QString>("named");

    // The Ask(...) conversion turns the lambda into a plain function pointer. QTest checks a
    // value's type against its column, and a closure type would not match. It also means these
    // lambdas can't capture; whatever they need must come through the FakePorts argument.
    QTest::newRow("message dialog") << Ask([](FakePorts &f) { f.ports.messageDialog->showModal(deleteQuestion()); })
                                    << "FakeMessageDialog was asked \"Are you sure";
    QTest::newRow("choice dialog") << Ask([](FakePorts &f) { f.ports.choiceDialog->choose(saveReportQuestion()); })
                                   << "FakeChoiceDialog was asked \"An unhandled exception occurred.\"";
    QTest::newRow("open-file dialog")
        << Ask([](FakePorts &f) { f.ports.fileDialogs->openFile({.title = QStringLiteral("Import")}); })
        << "FakeFileDialogs was asked an open-file dialog \"Import\"";
    // An empty request has no title to quote, so the row checks just the kind of dialog.
    QTest::newRow("folder dialog") << Ask([](FakePorts &f) { f.ports.fileDialogs->chooseFolder({}); })
                                   << "FakeFileDialogs was asked a folder dialog";
    QTest::newRow("pop-up menu") << Ask([](FakePorts &f) { f.ports.popupMenu->popUp(keyMenu()); })
                                 << "FakePopupMenu was asked a menu of C|G|-|Rock & Roll|Off";
}

void PortFakesTest::unscriptedRequestFailsNamingIt()
{
    QFETCH(Ask, ask);
    QFETCH(QString, named);

    FakePorts fakes = makeFakePorts();
    // Has to be set before the call, and fails the test if the message never comes. The text is
    // escaped because it holds pattern characters: unescaped, "C|G|-" would match any message with
    // a C in it.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QRegularExpression::escape(named)));
    // The exception is caught by hand because its text is checked too, for the request's name and
    // for the reason.
    try {
        ask(fakes);
        QFAIL("an unscripted request returned");
    } catch (const UnscriptedRequest &e) {
        QVERIFY2(QString::fromStdString(e.what()).contains(named), e.what());
        QVERIFY(QString::fromStdString(e.what()).contains(QLatin1String("no answer was queued")));
    }
}

// Here each row queues its own answer, one that the dialog it then opens has no way of giving.
void PortFakesTest::answerTheDialogCannotGiveFails_data()
{
    QTest::addColumn<Ask>("ask");

    QTest::newRow("cancel button not shown") << Ask([](FakePorts &f) {
        f.messageDialog.press(MessageButton::Cancel);
        MessageDialogRequest request = deleteQuestion();
        request.cancelVisible = false;
        // With a second button on show, the refusal has to come from Cancel being hidden and not
        // from the dialog having a single button.
        request.alternateVisible = true;
        f.ports.messageDialog->showModal(request);
    });
    QTest::newRow("alternate button not shown") << Ask([](FakePorts &f) {
        f.messageDialog.press(MessageButton::Alternate);
        f.ports.messageDialog->showModal(deleteQuestion());
    });
    // Two choices have indexes 0 and 1, so 2 is the first one out of range.
    QTest::newRow("choice past the last") << Ask([](FakePorts &f) {
        f.choiceDialog.pick(2);
        f.ports.choiceDialog->choose(saveReportQuestion());
    });
    QTest::newRow("menu separator") << Ask([](FakePorts &f) {
        f.popupMenu.pick(2);
        f.ports.popupMenu->popUp(keyMenu());
    });
    QTest::newRow("disabled menu item") << Ask([](FakePorts &f) {
        f.popupMenu.pick(4);
        f.ports.popupMenu->popUp(keyMenu());
    });
    QTest::newRow("menu item past the last") << Ask([](FakePorts &f) {
        f.popupMenu.pick(5);
        f.ports.popupMenu->popUp(keyMenu());
    });
}

void PortFakesTest::answerTheDialogCannotGiveFails()
{
    QFETCH(Ask, ask);

    FakePorts fakes = makeFakePorts();
    // An empty queue throws the same exception type, so this log text is what ties the failure to
    // a refused answer.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("was told to")));
    QVERIFY_THROWS_EXCEPTION(UnscriptedRequest, ask(fakes));
}

// One journal serves all the ports, which lets a test check the order of calls to different fakes.
// Each fake's own list holds just its share: played() has the two sounds, without the journal's
// "play: " prefix.
void PortFakesTest::journalKeepsTheOrderAcrossPorts()
{
    FakePorts fakes = makeFakePorts();
    fakes.choiceDialog.pick(0);

    fakes.ports.sound->beep();
    fakes.ports.choiceDialog->choose(saveReportQuestion());
    fakes.ports.sound->play(QStringLiteral(":/sounds/Trash.wav"));
    fakes.ports.desktop->revealFile(QStringLiteral("/tmp/Export"));
    fakes.ports.messageDialog->showMessage(QStringLiteral("Done"));

    QCOMPARE(fakes.journal->lines(), QStringList({"beep", "choice: An unhandled exception occurred.",
                                                  "play: :/sounds/Trash.wav", "reveal: /tmp/Export", "message: Done"}));
    QCOMPARE(fakes.sound.played(), QStringList({"beep", ":/sounds/Trash.wav"}));
    QCOMPARE(fakes.desktop.requests().size(), 1);
    QCOMPARE(fakes.desktop.requests()[0].kind, FakeDesktop::Kind::RevealFile);
}

// The clock keeps a microsecond counter and a date and time. advance() moves both, while
// setMicroseconds() and setNow() each move one and leave the other alone.
void PortFakesTest::clockMovesOnlyWhenTold()
{
    FakeClock clock;
    const qint64 start = clock.microseconds();
    const QDateTime startTime = clock.now();
    QVERIFY(start > 300000); // a first click is never "soon after" a last click at 0
    QCOMPARE(clock.microseconds(), start);

    // Sub-millisecond steps add up in the date and time too.
    clock.advance(600);
    // Two steps of 600 make 1200 microseconds, so the date gains 1 ms. Rounding each step down to
    // whole milliseconds would lose it.
    clock.advance(600);
    QCOMPARE(clock.microseconds(), start + 1200);
    QCOMPARE(clock.now(), startTime.addMSecs(1));

    clock.setMicroseconds(5);
    QCOMPARE(clock.microseconds(), 5);
    QCOMPARE(clock.now(), startTime.addMSecs(1));

    const QDateTime newYear(QDate(2025, 1, 1), QTime(0, 0));
    clock.setNow(newYear);
    clock.advance(2'000'000);
    QCOMPARE(clock.now(), newYear.addSecs(2));
    // The counter goes on from the 5 set above, untouched by setNow: 5 + 2,000,000.
    QCOMPARE(clock.microseconds(), 2'000'005);
}

// Moving the ports must not move the fakes themselves, so settings made through the fakes'
// references still show through the new owner. After the move, calls go through owned, not
// fakes.ports.
void PortFakesTest::fakesOutliveTheMoveOfTheirPorts()
{
    FakePorts fakes = makeFakePorts();
    QVERIFY(fakes.ports.isComplete());

    // The application takes the ports; the test keeps scripting through its references.
    Ports owned = std::move(fakes.ports);
    fakes.pointer.setGlobalPosition(QPoint(300, 200));
    fakes.pointer.setButtonDown(true);
    fakes.screens.setScreens({{QRect(0, 0, 1240, 800), QRect(0, 22, 1240, 778)}});
    fakes.desktop.setOpenSucceeds(false);

    QCOMPARE(owned.pointer->globalPosition(), QPoint(300, 200));
    QVERIFY(owned.pointer->isButtonDown());
    QCOMPARE(owned.screens->screens().at(0).available, QRect(0, 22, 1240, 778));
    // An open that fails is still recorded, with the URL as its target.
    QVERIFY(!owned.desktop->openUrl(QUrl(QStringLiteral("https://example.org/"))));
    QCOMPARE(fakes.desktop.requests().at(0).target, QStringLiteral("https://example.org/"));
}

LUMICORD_TEST_MAIN_CORE(PortFakesTest)
#include "tst_ports_fakes.moc"
