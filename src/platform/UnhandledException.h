#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace lumicord {

/// What is known of an exception that escaped an event handler.
struct UnhandledException {
    QString typeName;   ///< kind of exception ("RuntimeException", "std::out_of_range", ...)
    QString message;    ///< its message, empty when it had none
    QString backtrace;  ///< where it was raised when known, else where it was caught
};

using UnhandledExceptionHandler = std::function<void(const UnhandledException &)>;

/// Installs the one function that hears of every exception escaping an event handler and
/// returns the one it replaces. With none installed, the exception is written to standard error.
UnhandledExceptionHandler setUnhandledExceptionHandler(UnhandledExceptionHandler handler);

/// Describes the exception being handled in the current catch block and passes it to the
/// installed handler. Call only from inside a catch block.
void reportCurrentException();

} // namespace lumicord
