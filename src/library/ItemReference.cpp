#include "library/ItemReference.h"

#include "library/PathRepointer.h"

#include <QByteArray>
#include <QDir>
#include <QStringDecoder>

namespace lumicord {

namespace {

constexpr qsizetype ItemReferenceLineLength = 76;

QString encodeBase64(QStringView text, qsizetype lineLength)
{
    const QString flat = QString::fromLatin1(text.toUtf8().toBase64());
    if (lineLength <= 0 || flat.size() <= lineLength)
        return flat;
    QString wrapped;
    for (qsizetype i = 0; i < flat.size(); i += lineLength) {
        if (i > 0)
            wrapped += QLatin1Char('\n');
        wrapped += flat.mid(i, lineLength);
    }
    return wrapped;
}

// Line breaks and blanks are ignored, so that a reference wrapped by any convention decodes.
std::optional<QString> decodeBase64(const QString &text)
{
    QByteArray compact = text.toLatin1();
    compact.removeIf([](char c) { return c == '\n' || c == '\r' || c == ' ' || c == '\t'; });
    if (compact.isEmpty())
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString result = utf8(*decoded);
    if (utf8.hasError() || result.isEmpty() || result.contains(QChar(0)))
        return std::nullopt;
    return result;
}

bool leadsOutOfFolder(const QString &relative)
{
    return relative == QLatin1String("..") || relative.startsWith(QLatin1String("../"));
}

} // namespace

QString encodeItemReference(const QString &path, const QString &root)
{
    if (path.isEmpty() || root.isEmpty())
        return {};
    // Paths the list holds are clean already, and are used as they are: not even copied, as the
    // list encodes thousands at once on several threads, which would all count uses of the root.
    QString cleanedRoot;
    QString cleanedItem;
    const QString &cleanRoot = isCleanPath(root) ? root : (cleanedRoot = QDir::cleanPath(root));
    const QString &cleanPath = isCleanPath(path) ? path : (cleanedItem = QDir::cleanPath(path));
    // Items inside the root, the usual case, need no help from QDir (the list makes thousands):
    // what follows the root's "/" in a clean path is relative and stays inside it.
    const bool inside = cleanRoot.startsWith(QLatin1Char('/')) && cleanPath.size() > cleanRoot.size() + 1
        && cleanPath.startsWith(cleanRoot) && cleanPath.at(cleanRoot.size()) == QLatin1Char('/');
    if (inside)
        return encodeBase64(QStringView(cleanPath).sliced(cleanRoot.size() + 1), ItemReferenceLineLength);
    const QString relative = QDir(cleanRoot).relativeFilePath(cleanPath);
    if (QDir::isAbsolutePath(relative) || leadsOutOfFolder(relative))
        return {};
    return encodeBase64(relative, ItemReferenceLineLength);
}

std::optional<QString> decodeItemReference(const QString &reference, const QString &root)
{
    if (root.isEmpty())
        return std::nullopt;
    const auto relative = decodeBase64(reference);
    if (!relative || QDir::isAbsolutePath(*relative) || leadsOutOfFolder(QDir::cleanPath(*relative)))
        return std::nullopt;
    return QDir::cleanPath(QDir(root).filePath(*relative));
}

QString encodeFileReference(const QString &path)
{
    if (path.isEmpty())
        return {};
    return encodeBase64(QDir::cleanPath(QDir(path).absolutePath()), 0);
}

std::optional<QString> decodeFileReference(const QString &reference)
{
    const auto path = decodeBase64(reference);
    if (!path || !QDir::isAbsolutePath(*path))
        return std::nullopt;
    return QDir::cleanPath(*path);
}

} // namespace lumicord
