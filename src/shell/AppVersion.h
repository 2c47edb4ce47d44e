#pragma once

#include <QString>

namespace lumicord::AppVersion {

/// The program's own version numbers, as recorded when it was built.
inline constexpr int MajorVersion = LUMICORD_VERSION_MAJOR;
inline constexpr int MinorVersion = LUMICORD_VERSION_MINOR;
inline constexpr int BugVersion = LUMICORD_VERSION_PATCH;

/// Returns the version as the About box shows it, three numbers joined by dots ("1.0.0").
inline QString ShortVersion() { return QStringLiteral(LUMICORD_VERSION_STRING); }

/// Returns the version as error reports name it; the same three numbers.
inline QString LongVersion() { return QStringLiteral(LUMICORD_VERSION_STRING); }

} // namespace lumicord::AppVersion
