// Fuzz target: the desktop's files that say which application opens a file: a mimeapps.list, an
// applications folder's mimeinfo.cache and a ".desktop" entry. The input holds the three, in that
// order, separated by NUL bytes (a missing part is an empty file); the default application is then
// asked for a PDF, a plain-text and a PNG file, in two languages.
#include "platform/DesktopApplications.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct Desktop {
    QTemporaryDir dir;
    lumicord::DesktopApplicationDirs dirs;
    QString list;
    QString cache;
    QString entry;
    QString nestedEntry;
};

Desktop &desktop()
{
    static Desktop *made = [] {
        auto *d = new Desktop;
        if (!d->dir.isValid())
            std::abort();
        const QDir root(d->dir.path());
        const QString applications = root.filePath(QStringLiteral("applications"));
        QDir().mkpath(applications + QStringLiteral("/kde4"));
        d->list = root.filePath(QStringLiteral("mimeapps.list"));
        d->cache = QDir(applications).filePath(QStringLiteral("mimeinfo.cache"));
        d->entry = QDir(applications).filePath(QStringLiteral("fuzz.desktop"));
        d->nestedEntry = QDir(applications).filePath(QStringLiteral("kde4/fuzz.desktop"));
        d->dirs.mimeappsLists = {d->list};
        d->dirs.applicationFolders = {applications};
        return d;
    }();
    return *made;
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\0');
    Desktop &d = desktop();
    write(d.list, parts.value(0));
    write(d.cache, parts.value(1));
    write(d.entry, parts.value(2));
    write(d.nestedEntry, parts.value(2));
    for (const char *file : {"/nowhere/score.pdf", "/nowhere/notes.txt", "/nowhere/picture.png"}) {
        for (const QLocale &locale : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::C)})
            (void)lumicord::defaultApplicationName(QString::fromLatin1(file), d.dirs, locale);
    }
    return 0;
}
