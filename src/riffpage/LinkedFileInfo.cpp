/*
 * Gathers what the panel of a linked file shows: name, kind, size, dates and a small picture. The
 * details of a folder come back without a size, because adding one up walks the whole tree; the
 * page controller runs folderContentSize on a pool thread and formats the sum with FileSizeString.
 * The functions keep no state between calls.
 */
#include "riffpage/LinkedFileInfo.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QMimeDatabase>

#include <cmath>

namespace lumicord {

namespace {

// At most two decimals, trailing zeros dropped, a point as the separator.
QString twoDecimals(double value)
{
    QString text = QString::number(std::round(value * 100.0) / 100.0, 'f', 2);
    // Stops at the point, so zeros of the whole part survive: 100 goes from "100.00" to "100." and
    // then "100", and 0 ends as "0".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace

QString FileSizeString(std::uint64_t bytes)
{
    const double n = static_cast<double>(bytes);
    // The comparison is strict, so 1024 bytes read "1024 Bytes", while 1536 bytes read "1.5 KB".
    if (n / (1024.0 * 1024.0 * 1024.0) > 1)
        return twoDecimals(n / (1024.0 * 1024.0 * 1024.0)) + QStringLiteral(" GB");
    if (n / (1024.0 * 1024.0) > 1)
        return twoDecimals(n / (1024.0 * 1024.0)) + QStringLiteral(" MB");
    if (n / 1024.0 > 1)
        return twoDecimals(n / 1024.0) + QStringLiteral(" KB");
    return twoDecimals(n) + QStringLiteral(" Bytes");
}

std::uint64_t folderContentSize(const QString &path)
{
    std::uint64_t total = 0;
    QDirIterator it(path, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink())
            continue; // a link's target is counted where it lies, if inside at all
        if (info.isFile())
            total += static_cast<std::uint64_t>(info.size());
    }
    return total;
}

LinkedFileDetails linkedFileDetails(const QString &path)
{
    LinkedFileDetails details;
    const QFileInfo info(path);
    details.name = info.fileName();
    details.exists = info.exists();
    if (!details.exists) {
        // Size and dates stay empty for a missing path.
        details.kind = QStringLiteral("Missing item");
        return details;
    }
    details.isFolder = info.isDir();
    details.kind = details.isFolder ? QStringLiteral("Folder") : QMimeDatabase().mimeTypeForFile(info).comment();
    if (!details.isFolder)
        details.size = FileSizeString(static_cast<std::uint64_t>(info.size()));
    const QLocale locale;
    // Some file systems record no birth time; the last metadata change then stands in for it.
    const QDateTime born = info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime();
    details.created = locale.toString(born.date(), QLocale::ShortFormat);
    details.modified = locale.toString(info.lastModified().date(), QLocale::ShortFormat);
    return details;
}

QImage linkedFilePreview(const QString &path)
{
    QImageReader reader(path);
    if (!reader.canRead())
        return {};
    // The size is asked for before decoding, so a large picture can be read already reduced: 4000
    // x 3000 becomes 128 x 96. Where no size is reported, the check after reading does the
    // reduction.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > 128 || size.height() > 128))
        reader.setScaledSize(size.scaled(128, 128, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.width() > 128 || image.height() > 128)
        image = image.scaled(128, 128, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace lumicord
