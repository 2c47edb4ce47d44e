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

/// True when `content` is a version as the server sends it: numbers joined by ".", followed by
/// at most one line break ("\n" or "\r\n").
bool isVersionReply(const QString &content);

/// Returns the texts of the failed check: no answer, or an answer that is no version.
UpdateCheckOutcome updateCheckFailure();

/// Returns the dialog's texts for the answer `content` with HTTP `status` to a program of version
/// `own`: for a 2xx status and a version, the reply (cut to about 100 characters) and either the
/// link or the note that the software is up to date; for anything else the failed check.
UpdateCheckOutcome updateCheckOutcome(int status, const QString &content, qint64 own);

} // namespace lumicord
