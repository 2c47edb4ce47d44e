/*
 * Asks whether to save a report, then where, and only then puts the text together and writes it as
 * UTF-8, so declining either dialog ends the work with nothing written.
 */
#include "shell/ExceptionReport.h"

#include "library/FolderItemHelpers.h"
#include "platform/UnhandledException.h"
#include "platform/ports/Ports.h"
#include "shell/ChoiceDialog.h"

namespace lumicord {

namespace {

// Reports are plain text files of this system.
const QString LineEnd = QStringLiteral("\n");

} // namespace

QString exceptionReportText(const QString &osVersion, const QString &longVersion, const QString &typeName,
                            const QStringList &stack)
{
    // With stack entries "a" and "b" the text ends in "Stack Trace:", a line end, "a", a line end
    // and "b"; an empty stack leaves it ending right after the heading's line end.
    return QStringLiteral("OS = ") + osVersion + LineEnd + QStringLiteral("Lumicord Version = ") + longVersion
        + LineEnd + QStringLiteral("Exception Type = ") + typeName + LineEnd + LineEnd
        + QStringLiteral("Stack Trace:") + LineEnd + stack.join(LineEnd);
}

void offerExceptionReport(Ports &ports, const UnhandledException &exception, const ExceptionReportContext &context)
{
    // Splitting an empty string would give a list with one empty entry, so a missing backtrace is
    // turned into an empty list here.
    const QStringList stack = exception.backtrace.isEmpty() ? QStringList() : exception.backtrace.split(QLatin1Char('\n'));

    const bool save = GlobalFunctions::showChoice(
        *ports.sound, *ports.choiceDialog, QStringLiteral("An unhandled exception occurred."),
        QStringLiteral("Please save the error to a file and then send it to ") + context.supportAddress
            + QStringLiteral("."),
        QStringLiteral("Save"));
    if (!save)
        return;

    FileDialogRequest request;
    request.proposedName = exceptionReportFileName();
    request.filters = {{QStringLiteral("Text"), {QStringLiteral("*.txt")}}};
    const std::optional<QString> file = ports.fileDialogs->saveFile(request);
    if (!file)
        return;

    const QString text = exceptionReportText(context.osVersion, context.longVersion, exception.typeName, stack);
    const FileResult written = FolderItemHelpers::writeWholeFileFollowingLinks(*file, text.toUtf8());
    if (!written)
        ports.messageDialog->showMessage(QStringLiteral("The error report could not be saved."), written.error);
}

} // namespace lumicord
