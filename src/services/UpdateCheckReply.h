#pragma once

#include <QString>
#include <QtGlobal>

namespace lumicord {

/// Returns major x 10000 + minor x 100 + third number of a version text "a.b.c" in 64 bits: each
/// of the first three "."-separated fields counts as the number it begins with (0 when none or
/// missing); further fields are ignored.
qint64 versionNumber(const QString &text);
/// Returns the running program's version as one number, as versionNumber counts it.
qint64 ownVersionNumber();

/// What the update-check dialog shows for the server's reply.
struct UpdateCheckOutcome {
    QString bigText;
    QString smallText;
    bool newer = false; ///< the small text is the link to the download page
};

/// Returns the dialog's texts for the reply `content` to a program of version `own`: the reply,
/// cut to about 100 characters, and either the link or the note that the software is up to date.
UpdateCheckOutcome updateCheckOutcome(const QString &content, qint64 own);

} // namespace lumicord
