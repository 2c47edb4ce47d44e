/*
 * Tests the dialog, menu and progress ports by driving their real widgets. A modal call blocks
 * until its widget closes, so a test first registers an action with the polling helper and then
 * makes the call; the call's own event loop runs the action, which checks the widget and answers
 * it as a user would. The result of the call is then compared with the expected one. Captions are
 * compared with Qt's doubled ampersands folded back to single ones. A separate test checks the
 * full set of ports, with screens, clock, sound and pointer.
 */
#include "platform/ports/MessageBoxDialog.h"
#include "platform/ports/QtChoiceDialog.h"
#include "platform/ports/QtFileDialogs.h"
#include "platform/ports/QtMessageDialog.h"
#include "platform/ports/QtPopupMenu.h"
#include "platform/ports/QtPorts.h"
#include "platform/ports/QtProgressDialog.h"

#include "TestMain.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <chrono>
#include <functional>
#include <thread>

using namespace lumicord;

namespace {

// Runs `act` on the first visible top-level widget of type T as soon as it shows; the modal
// call under test keeps the event loop turning meanwhile.
template <typename T>
void whenShown(std::function<void(T *)> act)
{
    // Owned by the application so that it does not leak when the widget never appears. It has to
    // be created before the modal call, which does not return until the widget is closed.
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<T *>(widget); found && found->isVisible()) {
                // Stopped before `act` runs, because simulated keys and clicks can process events,
                // and another tick would then run `act` a second time. It is deleteLater() and not
                // delete, as this code runs inside the timer's own signal.
                poll->stop();
                poll->deleteLater();
                act(found);
                // A failed check inside `act` returns early: close what it left open.
                if (found->isVisible())
                    found->close();
                return;
            }
        }
    });
    poll->start(10);
}

// The captions of a dialog's buttons as the user reads them, left to right.
QStringList buttonCaptions(const QDialog *dialog)
{
    QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
    // findChildren() gives the order of the object tree, while a style may place buttons in
    // another order, so the positions decide.
    std::sort(buttons.begin(), buttons.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    QStringList captions;
    // A button caption marks its shortcut with a single & and writes a real one as &&, so "Keep &&
    // Go" reads as "Keep & Go".
    for (const QPushButton *button : buttons)
        captions.append(button->text().replace(QLatin1String("&&"), QLatin1String("&")));
    return captions;
}

// Does to an alert what the user does: "Return", "Escape", "close" (the close box) or a click on
// the button with that caption.
void answer(QDialog *dialog, const QString &userAction)
{
    if (userAction == QLatin1String("Return"))
        QTest::keyClick(dialog, Qt::Key_Return);
    else if (userAction == QLatin1String("Escape"))
        QTest::keyClick(dialog, Qt::Key_Escape);
    else if (userAction == QLatin1String("close"))
        dialog->close();
    else {
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text().replace(QLatin1String("&&"), QLatin1String("&")) == userAction) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        // QFAIL returns only from this function; the polling helper then closes the dialog, so the
        // modal call ends and the test fails instead of hanging.
        QFAIL(qPrintable(QStringLiteral("no button \"%1\"").arg(userAction)));
    }
}

} // namespace

class PortDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void messageDialogShowsTheRequest();
    void messageDialogReturnsTheButton_data();
    void messageDialogReturnsTheButton();
    void choiceDialogReturnsTheChoice_data();
    void choiceDialogReturnsTheChoice();
    void popupMenuShowsItemsAndReturnsTheChoice_data();
    void popupMenuShowsItemsAndReturnsTheChoice();
    void fileDialogsReturnThePath_data();
    void fileDialogsReturnThePath();
    void qtPortsWorkOffscreen();
    void progressCancelEndsTheWork();
};

void PortDialogsTest::messageDialogShowsTheRequest()
{
    // The message has tags and an ampersand that rich text would interpret, and the alternate
    // caption has one that a button would take as a shortcut.
    const MessageDialogRequest request{
        .icon = MessageIcon::Caution,
        .title = QStringLiteral("Delete"),
        .message = QStringLiteral("Are you sure you want to delete the song riff \"<b>Tom & Jerry</b>\"?"),
        .actionCaption = QStringLiteral("Delete the Song Riffs"),
        .cancelVisible = true,
        .alternateVisible = true,
        .alternateCaption = QStringLiteral("Keep & Go"),
    };

    // Shows after the call that the action really ran; a failed check inside the lambda leaves
    // only the lambda.
    bool seen = false;
    whenShown<MessageBoxDialog>([&](MessageBoxDialog *dialog) {
        seen = true;
        const auto *message = dialog->findChild<QLabel *>(QStringLiteral("message"));
        const auto *explanation = dialog->findChild<QLabel *>(QStringLiteral("explanation"));
        QVERIFY(message && explanation);
        // A name the user typed is shown as written, never read as markup.
        QCOMPARE(message->text(), request.message);
        QCOMPARE(message->textFormat(), Qt::PlainText);
        QVERIFY(message->font().bold());
        // The request sets no explanation, so the label exists but stays hidden.
        QVERIFY(!explanation->isVisible());
        QCOMPARE(dialog->windowTitle(), request.title);
        QCOMPARE(buttonCaptions(dialog).size(), 3);
        QVERIFY(buttonCaptions(dialog).contains(QStringLiteral("Keep & Go")));
        answer(dialog, QStringLiteral("Keep & Go"));
    });
    QCOMPARE(QtMessageDialog().showModal(request), MessageButton::Alternate);
    QVERIFY(seen);
}

void PortDialogsTest::messageDialogReturnsTheButton_data()
{
    QTest::addColumn<bool>("cancelVisible");
    QTest::addColumn<bool>("alternateVisible");
    QTest::addColumn<QString>("userAction");
    QTest::addColumn<int>("button");

    const int action = int(MessageButton::Action);
    const int cancel = int(MessageButton::Cancel);
    const int alternate = int(MessageButton::Alternate);
    // With the action button alone, dismissing the box counts as the action, since there is
    // nothing to decline.
    QTest::newRow("plain box, Return") << false << false << "Return" << action;
    QTest::newRow("plain box, Escape") << false << false << "Escape" << action;
    QTest::newRow("plain box, close box") << false << false << "close" << action;
    QTest::newRow("question, Return") << true << false << "Return" << action;
    QTest::newRow("question, Escape") << true << false << "Escape" << cancel;
    QTest::newRow("question, close box") << true << false << "close" << cancel;
    QTest::newRow("question, click Delete") << true << false << "Delete" << action;
    QTest::newRow("question, click Cancel") << true << false << "Cancel" << cancel;
    QTest::newRow("three buttons, click alternate") << true << true << "Keep" << alternate;
    QTest::newRow("three buttons, Return") << true << true << "Return" << action;
    QTest::newRow("three buttons, Escape") << true << true << "Escape" << cancel;
    QTest::newRow("three buttons, close box") << true << true << "close" << cancel;
    // Once there is an alternate, Escape means Cancel even though no Cancel button is shown.
    QTest::newRow("no cancel button, Escape") << false << true << "Escape" << cancel;
}

void PortDialogsTest::messageDialogReturnsTheButton()
{
    QFETCH(bool, cancelVisible);
    QFETCH(bool, alternateVisible);
    QFETCH(QString, userAction);
    QFETCH(int, button);

    const MessageDialogRequest request{.message = QStringLiteral("Delete it?"),
                                       .explanation = QStringLiteral("It cannot be undone."),
                                       .actionCaption = QStringLiteral("Delete"),
                                       .cancelVisible = cancelVisible,
                                       .alternateVisible = alternateVisible,
                                       .alternateCaption = QStringLiteral("Keep")};

    QStringList shown;
    whenShown<MessageBoxDialog>([&](MessageBoxDialog *dialog) {
        shown = buttonCaptions(dialog);
        answer(dialog, userAction);
    });
    QCOMPARE(int(QtMessageDialog().showModal(request)), button);
    // The action button is there every time, the others on request: a plain box has 1 + 0 + 0 = 1
    // button, a question 1 + 1 + 0 = 2, and the full box 3.
    QCOMPARE(shown.size(), 1 + int(cancelVisible) + int(alternateVisible));
}

void PortDialogsTest::choiceDialogReturnsTheChoice_data()
{
    QTest::addColumn<bool>("hasEscapeChoice");
    QTest::addColumn<QString>("userAction");
    QTest::addColumn<int>("choice"); // -1: none

    // "Cancel" is the default choice and "Save" the one Escape takes.
    QTest::newRow("Return declines") << true << "Return" << 0;
    QTest::newRow("Escape takes the choice") << true << "Escape" << 1;
    QTest::newRow("click Save") << true << "Save" << 1;
    QTest::newRow("click Cancel") << true << "Cancel" << 0;
    QTest::newRow("close box takes the escape choice") << true << "close" << 1;
    // With no escape choice, Escape closes the dialog without a result, which the test maps to -1.
    QTest::newRow("Escape without an escape choice") << false << "Escape" << -1;
}

void PortDialogsTest::choiceDialogReturnsTheChoice()
{
    QFETCH(bool, hasEscapeChoice);
    QFETCH(QString, userAction);
    QFETCH(int, choice);

    const ChoiceDialogRequest request{.icon = MessageIcon::Caution,
                                      .title = QStringLiteral("Error"),
                                      .prompt = QStringLiteral("An unhandled exception occurred."),
                                      .explanation = QStringLiteral("Please save the error to a file."),
                                      .choices = {QStringLiteral("Cancel"), QStringLiteral("Save")},
                                      .defaultChoice = 0,
                                      .escapeChoice = hasEscapeChoice ? std::optional<int>(1) : std::nullopt};

    QStringList shown;
    whenShown<MessageBoxDialog>([&](MessageBoxDialog *dialog) {
        shown = buttonCaptions(dialog);
        answer(dialog, userAction);
    });
    const std::optional<int> chosen = QtChoiceDialog().choose(request);
    // No index is negative, so -1 can stand for no choice without clashing with one.
    QCOMPARE(chosen.value_or(-1), choice);
    // Equal lists also mean that the buttons stand left to right in the order of the request.
    QCOMPARE(shown, request.choices);
}

void PortDialogsTest::popupMenuShowsItemsAndReturnsTheChoice_data()
{
    QTest::addColumn<QString>("userAction");
    QTest::addColumn<int>("choice"); // -1: none

    QTest::newRow("click an item") << "Rock & Roll" << 3;
    QTest::newRow("click the checked item") << "i" << 1;
    QTest::newRow("Escape") << "Escape" << -1;
    // Six fixed items take 0 to 5, so Item 0 is 6 and Item 199 is 6 + 199 = 205.
    QTest::newRow("longer than the screen, scrolled") << "Item 199" << 205;
}

void PortDialogsTest::popupMenuShowsItemsAndReturnsTheChoice()
{
    QFETCH(QString, userAction);
    QFETCH(int, choice);

    PopupMenuRequest request;
    // The items cover names differing only in case, a checked one, a line, a real ampersand, a
    // disabled one and an empty text, which must not turn into a separator.
    request.items = {{QStringLiteral("I")}, {QStringLiteral("i"), true}, PopupMenuItem::separatorLine(),
                     {QStringLiteral("Rock & Roll")}, {QStringLiteral("Off"), false, false}, {QString()}};
    request.globalPosition = QPoint(40, 50);
    const bool longMenu = userAction.startsWith(QLatin1String("Item"));
    // Only the scrolling row adds the 200 extra items; the others keep the short menu, whose
    // contents are checked one by one.
    for (int k = 0; longMenu && k < 200; ++k)
        request.items.append({QStringLiteral("Item %1").arg(k)});

    whenShown<QMenu>([&](QMenu *menu) {
        // However long, the menu stays within the screen's free height.
        QVERIFY(menu->height() <= menu->screen()->availableGeometry().height());
        if (longMenu) {
            // Scrolled into view with the keys, as the user would, the last item is chosen.
            QTest::keyClick(menu, Qt::Key_End);
            // End has put the selection on the last item, so Return picks index 205. This path
            // skips the content checks below.
            QTest::keyClick(menu, Qt::Key_Return);
            return;
        }
        const QList<QAction *> actions = menu->actions();
        QCOMPARE(actions.size(), request.items.size());
        // Position i in the menu has to be position i in the request, as the result is an index
        // into the request.
        for (int i = 0; i < actions.size(); ++i) {
            const PopupMenuItem &item = request.items[i];
            QCOMPARE(actions[i]->isSeparator(), item.separator);
            if (item.separator)
                continue;
            QCOMPARE(actions[i]->text().replace(QLatin1String("&&"), QLatin1String("&")), item.text);
            QCOMPARE(actions[i]->isChecked(), item.checked);
            QCOMPARE(actions[i]->isEnabled(), item.enabled);
        }
        if (userAction == QLatin1String("Escape")) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        for (QAction *action : actions) {
            // The click goes to the menu because an action is no widget; the action's geometry is
            // already in the menu's own coordinates.
            if (action->text().replace(QLatin1String("&&"), QLatin1String("&")) == userAction)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        }
    });
    QCOMPARE(QtPopupMenu().popUp(request).value_or(-1), choice);
}

void PortDialogsTest::fileDialogsReturnThePath_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("accepted");

    // Two rows for each kind, six in all; the kind picks the port method and the expected path.
    for (const char *kind : {"open", "save", "folder"}) {
        QTest::addRow("%s, accepted", kind) << kind << true;
        QTest::addRow("%s, cancelled", kind) << kind << false;
    }
}

void PortDialogsTest::fileDialogsReturnThePath()
{
    QFETCH(QString, kind);
    QFETCH(bool, accepted);

    test::TempLibrary folder;
    // These exist up front because opening a file and choosing a folder pick an existing item; the
    // save target does not exist yet.
    const QString existing = folder.writeFile(QStringLiteral("take.mp3"), "ID3");
    const QString subfolder = folder.makeFolder(QStringLiteral("Export"));

    FileDialogRequest request;
    request.title = QStringLiteral("Pick");
    request.startFolder = folder.root();
    request.proposedName = kind == QLatin1String("save") ? QStringLiteral("Lumicord Error.txt") : QString();
    request.filters = {{QStringLiteral("Text"), {QStringLiteral("*.txt")}},
                       {QStringLiteral("Media"), {QStringLiteral("*.mp3"), QStringLiteral("*.mov")}}};
    const QString expected = kind == QLatin1String("open") ? existing
        : kind == QLatin1String("save")                    ? folder.path(QStringLiteral("Lumicord Error.txt"))
                                                           : subfolder;

    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), request.title);
        // Canonical paths on both sides keep a symbolic link in the temporary path from failing
        // the check.
        QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(folder.root()).canonicalPath());
        if (kind != QLatin1String("folder"))
            QCOMPARE(dialog->nameFilters(), QStringList({"Text (*.txt)", "Media (*.mp3 *.mov)"}));
        if (kind == QLatin1String("save")) {
            // This is the object name Qt's own file dialog gives its name field, so the lookup
            // works only while the port does not show the platform's native dialog.
            const auto *nameField = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(nameField);
            QCOMPARE(nameField->text(), request.proposedName);
        }
        if (!accepted) {
            dialog->reject();
            return;
        }
        // The user types the name of the file or folder, or keeps the proposed one.
        if (kind != QLatin1String("save"))
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QFileInfo(expected).fileName());
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });

    QtFileDialogs dialogs;
    const std::optional<QString> chosen = kind == QLatin1String("open") ? dialogs.openFile(request)
        : kind == QLatin1String("save")                                 ? dialogs.saveFile(request)
                                                                        : dialogs.chooseFolder(request);
    // The placeholder makes a wrongly cancelled dialog show up as a readable mismatch.
    if (accepted)
        QCOMPARE(chosen.value_or(QStringLiteral("(none)")), expected);
    else
        QCOMPARE(chosen, std::nullopt);
}

void PortDialogsTest::qtPortsWorkOffscreen()
{
    Ports ports = makeQtPorts();
    QVERIFY(ports.isComplete());

    const QList<ScreenArea> screens = ports.screens->screens();
    QVERIFY(!screens.isEmpty());
    QCOMPARE(screens.first().full, QGuiApplication::primaryScreen()->geometry());
    QVERIFY(screens.first().full.contains(screens.first().available));

    const qint64 before = ports.clock->microseconds();
    // Equal is allowed, since both readings can fall within the same microsecond.
    QVERIFY(ports.clock->microseconds() >= before);
    QVERIFY(ports.clock->now().isValid());

    // Neither a missing nor a real sound may hold up the caller.
    test::TempLibrary folder;
    ports.sound->play(folder.path(QStringLiteral("missing.wav")));
    ports.sound->play(QStringLiteral(":/no/such/sound.wav"));
    ports.sound->beep();
    QVERIFY(!ports.pointer->isButtonDown());
}

void PortDialogsTest::progressCancelEndsTheWork()
{
    // Work that runs until it is asked to stop: Cancel asks, and the dialog goes with the work.
    QtProgressDialog progressPort;
    // Shared between the two sides: Cancel in the dialog sets `cancelled`, and the work polls it.
    BackgroundProgress progress;
    bool gaveUp = false;
    whenShown<QProgressDialog>([](QProgressDialog *dialog) { answer(dialog, QStringLiteral("Cancel")); });
    // The lambda uses locals by reference and `gaveUp` is read right after, so the call has to
    // block until the work has ended.
    progressPort.runInBackground(QStringLiteral("Importing\u2026"), progress, true, [&] {
        // A guard only: a Cancel that does not reach the work would otherwise hold the test.
        for (int i = 0; i < 6000 && !progress.cancelled; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // True only when the loop ran out: 6000 rounds of 10 ms, about a minute, without a Cancel.
        gaveUp = !progress.cancelled;
    });
    QVERIFY(progress.cancelled);
    QVERIFY(!gaveUp);
    // A hidden dialog may still be waiting for deletion, so only a visible one counts as left
    // over.
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY(!(qobject_cast<QProgressDialog *>(widget) && widget->isVisible()));
}

LUMICORD_TEST_MAIN_WIDGETS(PortDialogsTest)
#include "tst_ports_dialogs.moc"
