/*
 * Finds a path or name among candidates, preferring an exact match and accepting one that differs
 * in letter case only if the disk allows it. The index functions remember the first such variant
 * during one pass, then put it to caseVariantMayStandFor, which compares device and inode through
 * lstat.
 */
#include "library/ExactNames.h"

#include "platform/FileItems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace lumicord {

namespace {

std::optional<QPair<quint64, quint64>> idOf(const QString &path)
{
    struct stat st;
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return QPair<quint64, quint64>(quint64(st.st_dev), quint64(st.st_ino));
}

QString nameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace

bool sameEntry(const QString &a, const QString &b)
{
    const auto first = idOf(a);
    // Two missing paths give two empty ids, which compare equal, so the first must be checked.
    return first && first == idOf(b);
}

bool caseVariantMayStandFor(const QString &asked, const QString &candidate)
{
    return !FileItems::exists(asked) || sameEntry(asked, candidate);
}

qsizetype indexOfPath(const QList<std::optional<QString>> &candidates, const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    qsizetype variant = -1;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        if (!candidates.at(i))
            continue;
        const QString candidate = QDir::cleanPath(*candidates.at(i));
        if (candidate == clean)
            return i;
        // The loop goes on after a variant, since a later exact match wins.
        if (variant < 0 && FileItems::samePath(candidate, clean))
            variant = i;
    }
    if (variant >= 0 && caseVariantMayStandFor(clean, *candidates.at(variant)))
        return variant;
    return -1;
}

qsizetype indexOfName(const QList<std::optional<QString>> &candidates, const QString &name)
{
    qsizetype variant = -1;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        if (!candidates.at(i))
            continue;
        const QString candidateName = nameOf(QDir::cleanPath(*candidates.at(i)));
        if (candidateName == name)
            return i;
        if (variant < 0 && FileItems::sameName(candidateName, name))
            variant = i;
    }
    if (variant < 0)
        return -1;
    const QString candidate = QDir::cleanPath(*candidates.at(variant));
    // With candidate "/lib/2-Foo" and name "2-foo", this asks about "/lib/2-foo"; if that is a
    // different entry on disk, the result is -1.
    const QString asked = QDir(QFileInfo(candidate).path()).filePath(name);
    return caseVariantMayStandFor(asked, candidate) ? variant : -1;
}

} // namespace lumicord
