#pragma once

#include <QString>

namespace lumicord::ExceptionHelpers {

/// Raises a RuntimeException carrying `message`; never returns.
[[noreturn]] void RaiseException(const QString &message);

} // namespace lumicord::ExceptionHelpers
