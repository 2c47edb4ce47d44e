#include "library/FolderItemHelpers.h"

#include "library/MiscHelpers.h"

#include <QDir>
#include <QSaveFile>

namespace lumicord::FolderItemHelpers {

FileResult Text(const QString &file, const QString &text)
{
    return writeWholeFile(file, MiscHelpers::toPlatformLineEndings(text).toUtf8());
}

FileResult writeWholeFile(const QString &file, const QByteArray &bytes)
{
    if (file.isEmpty())
        return FileResult::failure(QStringLiteral("Cannot write a file without a name"));
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        return FileResult::failure(
            QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(file), out.errorString()));
    }
    return FileResult::success();
}

} // namespace lumicord::FolderItemHelpers
