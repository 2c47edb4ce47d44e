/*
 * Turns a library item into a small text record and back. aliasRecordFor takes path, name and
 * identity from disk, aliasFileContents writes them as lines under a marker, and readAliasFile
 * loads such a file within a size limit and hands its bytes to parseAliasFile. Nothing here checks
 * that the target of a record just read still exists, so a record can name an item that has moved
 * or gone. The functions share no state.
 */
#include "library/AliasFile.h"

#include "platform/FileItems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <array>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumicord {

namespace {

// Alias files are a few hundred bytes; anything much larger is not one of ours.
constexpr qint64 MaxAliasFileSize = 64 * 1024;

// A value is written unescaped on one line, so a path with a break would be read back cut short,
// its rest taken for another line.
bool holdsLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// Without a line feed the whole contents are the first line. One trailing carriage return is
// dropped, so a marker line ending in CR LF still matches.
QByteArray firstLineOf(const QByteArray &contents)
{
    const qsizetype end = contents.indexOf('\n');
    QByteArray line = end < 0 ? contents : contents.left(end);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// A plain file's bytes, never through a link and never blocking on a pipe or device; none when
// larger than any alias file.
std::optional<QByteArray> readPlainFile(const QString &path)
{
    return FileItems::readSmallFile(path, MaxAliasFileSize);
}

} // namespace

std::optional<AliasRecord> aliasRecordFor(const QString &target, const QString &libraryRoot)
{
    if (target.isEmpty())
        return std::nullopt;
    // cleanPath drops a trailing slash, which would leave the file name below empty for a folder
    // given as "/lib/Song/".
    const QString absolute = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
    struct stat st;
    if (::lstat(QFile::encodeName(absolute).constData(), &st) != 0 || holdsLineBreak(absolute))
        return std::nullopt;
    AliasRecord record;
    record.absolute = absolute;
    record.device = quint64(st.st_dev);
    record.inode = quint64(st.st_ino);
    record.name = QFileInfo(absolute).fileName();
    record.relative = aliasRelativePath(absolute, libraryRoot);
    return record;
}

QString aliasRelativePath(const QString &target, const QString &libraryRoot)
{
    if (libraryRoot.isEmpty() || target.isEmpty())
        return QString();
    const QString relative = QDir(QDir::cleanPath(libraryRoot)).relativeFilePath(QDir::cleanPath(target));
    // With root "/lib", "/lib/Songs/A" gives "Songs/A", while "/other/x" gives "../other/x" and is
    // refused. The slash in "../" matters: an item inside the root named "..draft" must still
    // pass.
    if (QDir::isAbsolutePath(relative) || relative == QLatin1String("..") || relative.startsWith(QLatin1String("../"))
        || relative == QLatin1String("."))
        return QString();
    return relative;
}

QByteArray aliasFileContents(const AliasRecord &record)
{
    QByteArray text;
    text += QByteArray(AliasFileMarker.data(), AliasFileMarker.size()) + '\n';
    text += "relative=" + record.relative.toUtf8() + '\n';
    text += "absolute=" + record.absolute.toUtf8() + '\n';
    text += "device=" + QByteArray::number(record.device) + '\n';
    text += "inode=" + QByteArray::number(record.inode) + '\n';
    text += "name=" + record.name.toUtf8() + '\n';
    return text;
}

std::optional<AliasRecord> parseAliasFile(const QByteArray &contents)
{
    if (firstLineOf(contents) != QByteArrayView(AliasFileMarker.data(), AliasFileMarker.size()))
        return std::nullopt;
    // Read in place, line by line: a build of the list reads thousands of these.
    static constexpr std::array<std::string_view, 5> keys{"relative", "absolute", "device", "inode", "name"};
    AliasRecord record;
    std::array<bool, keys.size()> seen{};
    const QByteArrayView all(contents);
    // A marker with no line feed after it skips the loop and yields a record of defaults; a
    // missing key likewise keeps its default.
    qsizetype from = all.indexOf('\n');
    while (from >= 0) {
        ++from;
        const qsizetype next = all.indexOf('\n', from);
        QByteArrayView line = all.sliced(from, (next < 0 ? all.size() : next) - from);
        from = next;
        if (line.endsWith('\r'))
            line.chop(1);
        // The first "=" splits the line, so "name=a=b" keeps the value "a=b".
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArrayView key = line.first(equals);
        const QByteArrayView value = line.sliced(equals + 1);
        const auto known = std::find_if(keys.begin(), keys.end(), [&](std::string_view k) {
            return key == QByteArrayView(k.data(), qsizetype(k.size()));
        });
        if (known == keys.end() || seen[std::size_t(known - keys.begin())])
            continue;
        seen[std::size_t(known - keys.begin())] = true;
        // The case numbers are positions in keys, so the two must change together.
        switch (known - keys.begin()) {
        case 0: record.relative = QString::fromUtf8(value); break;
        case 1: record.absolute = QString::fromUtf8(value); break;
        case 2: record.device = value.toULongLong(); break;
        // Text that is no number gives 0, which AliasResolver takes as "no identity recorded".
        case 3: record.inode = value.toULongLong(); break;
        default: record.name = QString::fromUtf8(value); break;
        }
    }
    return record;
}

bool isAliasFile(const QString &path)
{
    return readAliasFile(path).has_value();
}

std::optional<AliasRecord> readAliasFile(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const auto bytes = readPlainFile(path);
    return bytes ? parseAliasFile(*bytes) : std::nullopt;
}

} // namespace lumicord
