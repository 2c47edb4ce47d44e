#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace lumicord {

// Two riffs may carry names that differ only in letter case ("2-Foo" and "2-foo"); they are two
// items, and taking one for the other deletes or overwrites the wrong riff. Names and paths are
// therefore compared exactly, and letter case is ignored only when nothing matches exactly: not
// among the candidates, and not on disk either (an entry spelt as asked is never taken for another).

/// True when both paths name one entry on disk (the same device and inode, links not followed);
/// false when either is missing.
bool sameEntry(const QString &a, const QString &b);

/// True when `candidate`, a path that differs from `asked` only in letter case, may stand for it:
/// nothing is at `asked` as spelt, or both are the same entry (a file system that ignores case).
bool caseVariantMayStandFor(const QString &asked, const QString &candidate);

/// The index of the first of `candidates` that is `path` exactly; else of the first that differs
/// from it only in letter case and may stand for it; -1 when none. Missing candidates are passed over.
qsizetype indexOfPath(const QList<std::optional<QString>> &candidates, const QString &path);

/// The index of the first of `candidates` whose file or folder name is `name` exactly; else of the
/// first whose name differs only in letter case, when no entry of that candidate's folder is spelt
/// `name` (or it is the same entry); -1 when none. Missing candidates are passed over.
qsizetype indexOfName(const QList<std::optional<QString>> &candidates, const QString &name);

} // namespace lumicord
