#pragma once

#include <QString>

namespace lumicord {

namespace GlobalFunctions {

/// Returns the operating system's name and version for error reports, such as
/// "Debian GNU/Linux 12 (bookworm)"; empty when the system cannot be asked.
QString MacVersion();

/// Returns the text that follows MacVersion in error reports; always empty on this system.
QString WindowsVersion();

} // namespace GlobalFunctions

/// Returns the report text for an operating-system name as the system describes itself: the
/// name with blanks trimmed, or empty when the system did not know it.
QString systemVersionText(const QString &prettyProductName, const QString &productType);

/// Returns the decimal number made of the digits of `versionText` up to its second dot, every
/// other character skipped: "10.4.11" gives 10.4, "Mac OS X 10.5.8" 10.5, "12" 12, "" 0.
double versionNumberFromText(const QString &versionText);

} // namespace lumicord
