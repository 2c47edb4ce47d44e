/*
 * Checks what the user gets when an exception escapes from an event handler: a beep, a choice
 * dialog and, if wanted, a text report saved to a file. raiseInEvent() throws inside the event
 * loop, where GuardedApplication, under which these tests run, keeps the exception from ending the
 * program. The dialogs open during that event, so each test gives the fakes their answers first,
 * then raises, then reads the recorded requests. reportText() checks the wording of the report by
 * itself, without an app.
 */
#include "library/Preferences.h"
#include "platform/GuardedApplication.h"
#include "platform/RuntimeException.h"
#include "platform/fakes/FakePorts.h"
#include "shell/App.h"
#include "shell/ExceptionReport.h"
#include "shell/SystemVersion.h"

#include "TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <stdexcept>

using namespace lumicord;

namespace {

// A file that cannot be opened gives a marker text, so it is not mistaken for an empty report.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// An application on fake ports; the fakes stay reachable through `fakes`.
struct ReportingApp {
    ReportingApp()
        : fakes(makeFakePorts())
        , app(std::move(fakes.ports))
    {
    }
    // Must stay declared before `app`: members are initialised in this order, and the constructor
    // of `app` takes the ports out of `fakes`. It is also destroyed after `app`.
    FakePorts fakes;
    App app;
};

// Raises `exception` from an event handler, as a control's handler would, and lets it run.
template <typename Exception>
void raiseInEvent(const Exception &exception)
{
    bool after = false;
    // The lambda throws its own copy with the static type Exception. That is why this is a
    // template: a std::exception parameter would lose the type that the report has to name.
    QTimer::singleShot(0, [exception] { throw exception; });
    // A separate event sets the flag, so its turning true shows that the event loop outlived the
    // throw.
    QTimer::singleShot(0, [&after] { after = true; });
    QTRY_VERIFY(after);
}

} // namespace

class ExceptionReportTest : public QObject {
    Q_OBJECT
private slots:
    void savedReport();
    void cancelWritesNothing();
    void escapeSaves();
    void existingFileIsReplaced();
    void unwritableReportIsReported();
    void everyExceptionGetsItsDialog();
    void refusedPreferenceValue();
    void reportText_data();
    void reportText();

private:
    // Shared by the tests of this class, which therefore use different file names in it.
    QTemporaryDir mDir;
};

void ExceptionReportTest::savedReport()
{
    ReportingApp r;
    const QString file = mDir.filePath("Lumicord Error.txt");
    // Answers are indexes into the dialog's choices, here "Save" and "Cancel", so 0 saves and 1
    // cancels.
    r.fakes.choiceDialog.pick(0);
    r.fakes.fileDialogs.pick(file);

    // Kept in a variable because its backtrace is compared below. The trace is taken when the
    // exception is made and goes along with the copies that are thrown.
    const RuntimeException exception(QStringLiteral("secret message"));
    raiseInEvent(exception);

    QCOMPARE(r.fakes.journal->lines(),
             (QStringList{"beep", "choice: An unhandled exception occurred.", "save-file dialog: "}));
    const ChoiceDialogRequest &choice = r.fakes.choiceDialog.requests().first();
    QCOMPARE(choice.title, QStringLiteral("Error"));
    QCOMPARE(choice.icon, MessageIcon::Caution);
    QCOMPARE(choice.explanation, QStringLiteral("Please save the error to a file and then send it to ")
                                     + r.app.reportContext().supportAddress + QStringLiteral("."));
    QCOMPARE(choice.choices, (QStringList{"Save", "Cancel"}));
    // The default button is Cancel, while Escape stands for Save; escapeSaves() follows that
    // second path.
    QCOMPARE(choice.defaultChoice, std::optional<int>(1));
    QCOMPARE(choice.escapeChoice, std::optional<int>(0));
    const FileDialogRequest &save = r.fakes.fileDialogs.requests().first().request;
    QCOMPARE(save.proposedName, QStringLiteral("Lumicord Error.txt"));
    QCOMPARE(save.filters.size(), 1);
    QCOMPARE(save.filters.first().name, QStringLiteral("Text"));

    const QByteArray expected = "OS = " + GlobalFunctions::MacVersion().toUtf8() + "\n"
        + "Lumicord Version = " LUMICORD_VERSION_STRING "\n"
        + "Exception Type = RuntimeException\n"
        + "\n"
        + "Stack Trace:\n" + exception.backtrace().toUtf8();
    QCOMPARE(readFile(file), expected);
    // A real stack: the frames from where the exception was made outward.
    QVERIFY(exception.backtrace().count(QLatin1Char('\n')) >= 3);
    // The report gives the type and the stack but leaves out the message of the exception.
    QVERIFY(!readFile(file).contains("secret message"));
}

void ExceptionReportTest::cancelWritesNothing()
{
    ReportingApp r;
    r.fakes.choiceDialog.pick(1);
    raiseInEvent(RuntimeException(QStringLiteral("x")));
    QCOMPARE(r.fakes.choiceDialog.requests().size(), 1);
    QCOMPARE(r.fakes.fileDialogs.requests().size(), 0);
}

void ExceptionReportTest::escapeSaves()
{
    ReportingApp r;
    r.fakes.choiceDialog.pressEscape();
    r.fakes.fileDialogs.cancel();
    raiseInEvent(std::out_of_range("index"));
    // Escape takes the button that saves; cancelling the save dialog then writes nothing.
    QCOMPARE(r.fakes.fileDialogs.requests().size(), 1);
    // Cancelling is not a failed save, so no message follows, in contrast to
    // unwritableReportIsReported().
    QCOMPARE(r.fakes.messageDialog.requests().size(), 0);
}

void ExceptionReportTest::existingFileIsReplaced()
{
    ReportingApp r;
    const QString file = mDir.filePath("old report.txt");
    {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // A long filler: if the new report were written over it without cutting the file, the
        // leftover would show up as "xxx" below.
        old.write(QByteArray(5000, 'x'));
    }
    r.fakes.choiceDialog.pick(0);
    r.fakes.fileDialogs.pick(file);
    raiseInEvent(std::out_of_range("index"));
    const QByteArray report = readFile(file);
    QVERIFY(report.startsWith("OS = "));
    // A standard exception is named with its namespace, and the stack heading is there for it as
    // well.
    QVERIFY(report.contains("\nException Type = std::out_of_range\n\nStack Trace:\n"));
    QVERIFY(!report.contains("xxx"));
}

void ExceptionReportTest::unwritableReportIsReported()
{
    ReportingApp r;
    r.fakes.choiceDialog.pick(0);
    // The folder in this path does not exist and is not created, so opening the report for writing
    // fails.
    r.fakes.fileDialogs.pick(mDir.filePath("no such folder/Lumicord Error.txt"));
    raiseInEvent(RuntimeException(QStringLiteral("x")));
    QCOMPARE(r.fakes.messageDialog.requests().size(), 1);
    QCOMPARE(r.fakes.messageDialog.requests().first().message, QStringLiteral("The error report could not be saved."));
    QVERIFY(r.fakes.messageDialog.requests().first().explanation.contains("no such folder"));
}

void ExceptionReportTest::everyExceptionGetsItsDialog()
{
    ReportingApp r;
    // One answer is queued for each of the two dialogs.
    r.fakes.choiceDialog.pick(1);
    r.fakes.choiceDialog.pick(1);
    raiseInEvent(RuntimeException(QStringLiteral("same")));
    // The same exception with the same text is raised again: repeats are not suppressed.
    raiseInEvent(RuntimeException(QStringLiteral("same")));
    QCOMPARE(r.fakes.choiceDialog.requests().size(), 2);
    QCOMPARE(r.fakes.sound.played(), (QStringList{"beep", "beep"}));
}

void ExceptionReportTest::refusedPreferenceValue()
{
    ReportingApp r;
    Preferences::setPrefs(std::make_unique<NamedStrings>());
    Preferences::Prefs().Set(QStringLiteral("Key"), QStringLiteral("old"));
    r.fakes.choiceDialog.pick(1);
    bool after = false;
    // The list entry contains a tab, the character that follows the name of an entry in the
    // preferences file. Set() throws, and the exception takes the same path to the dialog as one
    // from a control.
    QTimer::singleShot(0, [] { Preferences::Prefs().Set(QStringLiteral("Key"), QStringList{"a\tb"}); });
    QTimer::singleShot(0, [&after] { after = true; });
    QTRY_VERIFY(after);
    QCOMPARE(r.fakes.choiceDialog.requests().size(), 1);
    // The refusal comes before anything is changed, so the earlier value is still there.
    QCOMPARE(Preferences::Prefs().Value(QStringLiteral("Key")), QStringLiteral("old"));
}

void ExceptionReportTest::reportText_data()
{
    QTest::addColumn<QString>("os");
    QTest::addColumn<QStringList>("stack");
    QTest::addColumn<QString>("text");

    // Frames are joined by line breaks with none after the last: "f()" and "main" give
    // "f()\nmain".
    QTest::newRow("two frames") << "Debian GNU/Linux 12 (bookworm)" << QStringList{"f()", "main"}
                                << "OS = Debian GNU/Linux 12 (bookworm)\nLumicord Version = 2.1.0\n"
                                   "Exception Type = std::bad_alloc\n\nStack Trace:\nf()\nmain";
    // Missing parts leave their headings in place, so the report keeps its layout.
    QTest::newRow("no stack, no system") << "" << QStringList{}
                                         << "OS = \nLumicord Version = 2.1.0\nException Type = std::bad_alloc\n\n"
                                            "Stack Trace:\n";
}

void ExceptionReportTest::reportText()
{
    QFETCH(QString, os);
    QFETCH(QStringList, stack);
    QFETCH(QString, text);
    QCOMPARE(exceptionReportText(os, "2.1.0", "std::bad_alloc", stack), text);
}

// GuardedApplication is needed here: with a plain Qt application an exception thrown in an event
// handler would escape from the event loop.
LUMICORD_TEST_MAIN_WITH(GuardedApplication, ExceptionReportTest)
#include "tst_exception_report.moc"
