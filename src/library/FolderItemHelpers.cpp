#include "library/FolderItemHelpers.h"

#include "library/MiscHelpers.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <sys/stat.h>

namespace lumicord::FolderItemHelpers {

namespace {

FileResult save(const QString &file, const QByteArray &bytes)
{
    if (const FileResult fault = FileItems::injectedFault(FileItems::FileStep::Write, file); !fault)
        return fault;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        return FileResult::failure(
            QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(file), out.errorString()));
    }
    return FileResult::success();
}

} // namespace

FileResult Text(const QString &file, const QString &text, Links links)
{
    const QByteArray bytes = MiscHelpers::toPlatformLineEndings(text).toUtf8();
    return links == Links::Follow ? writeWholeFileFollowingLinks(file, bytes) : writeWholeFile(file, bytes);
}

FileResult writeWholeFile(const QString &file, const QByteArray &bytes)
{
    if (file.isEmpty())
        return FileResult::failure(QStringLiteral("Cannot write a file without a name"));
    // QSaveFile writes to the target of a link: a link placed in the library could make a save
    // overwrite any file of the user's. Only a plain file, or no entry yet, is written.
    struct stat st;
    if (::lstat(QFile::encodeName(file).constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        const QString what = S_ISLNK(st.st_mode) ? QStringLiteral("it is a symbolic link, and Lumicord never writes "
                                                                  "through links")
                                                 : QStringLiteral("it is not a plain file");
        return FileResult::failure(
            QStringLiteral("Cannot write \"%1\": %2.").arg(QDir::toNativeSeparators(file), what));
    }
    return save(file, bytes);
}

FileResult writeWholeFileFollowingLinks(const QString &file, const QByteArray &bytes)
{
    if (file.isEmpty())
        return FileResult::failure(QStringLiteral("Cannot write a file without a name"));
    return save(file, bytes);
}

} // namespace lumicord::FolderItemHelpers
