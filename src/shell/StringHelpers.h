#pragma once

#include <QString>

namespace lumicord::StringHelpers {

/// Returns "true" or "false".
inline QString Str(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

/// Returns the text unchanged.
inline QString Str(const QString &value) { return value; }

} // namespace lumicord::StringHelpers
