#pragma once

#include <QString>

#include <exception>
#include <string>

namespace lumicord {

/// The program's own error: a message and the call stack at the point it was raised.
class RuntimeException : public std::exception {
public:
    explicit RuntimeException(const QString &message);

    /// The message given when the exception was raised.
    const QString &message() const { return mMessage; }
    /// The call stack at construction, one frame per line, innermost first.
    const QString &backtrace() const { return mBacktrace; }
    /// Short name of the exception's kind, as shown in reports.
    virtual QString typeName() const { return QStringLiteral("RuntimeException"); }

    const char *what() const noexcept override { return mWhat.c_str(); }

private:
    QString mMessage;
    QString mBacktrace;
    std::string mWhat;
};

/// The current call stack as text, one demangled frame per line, innermost first,
/// leaving out the `skip` innermost frames.
QString currentBacktrace(int skip = 0);

} // namespace lumicord
