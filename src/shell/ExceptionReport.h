#pragma once

#include <QString>
#include <QStringList>

namespace lumicord {

struct Ports;
struct UnhandledException;

/// What an unhandled-exception report says besides the exception itself.
struct ExceptionReportContext {
    QString supportAddress; ///< where the user is asked to send the report
    QString osVersion;      ///< the first line's system version text
    QString longVersion;    ///< the program's version
};

/// The name a save dialog proposes for a report.
inline QString exceptionReportFileName() { return QStringLiteral("Lumicord Error.txt"); }

/// Returns the report's text: the system, version and exception-type lines, an empty line,
/// "Stack Trace:" and the stack entries one per line, with no line end after the last.
QString exceptionReportText(const QString &osVersion, const QString &longVersion, const QString &typeName,
                            const QStringList &stack);

/// Tells the user that an exception escaped and offers to save a report of it: a choice dialog,
/// then a save dialog, then the file. A report that cannot be written is reported through the
/// message dialog. The exception's message never reaches the report.
void offerExceptionReport(Ports &ports, const UnhandledException &exception, const ExceptionReportContext &context);

} // namespace lumicord
