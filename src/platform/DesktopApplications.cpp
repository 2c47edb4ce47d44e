/*
 * Finds the name of the application that opens a file by reading mimeapps.list files,
 * mimeinfo.cache files and desktop entries directly. fromEnvironment builds the ordered search
 * paths, and defaultApplicationName turns a file into MIME type names and asks one Lookup about
 * each in turn. Lookup goes from a type to desktop ids, from an id to an entry file, and from
 * there to a localized name. Parsed files are kept inside the Lookup, so one call parses a path at
 * most once and a later call sees changes on disk.
 */
#include "platform/DesktopApplications.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMimeDatabase>
#include <QMimeType>

namespace lumicord {

namespace {

// Lists and entries are small; anything larger is not one and is not read whole.
constexpr qint64 MaximumFileSize = 1 << 20;

QString homeFolder()
{
    return QDir::homePath();
}

// Unset, empty and all-relative values give the fallback, while a single absolute folder replaces
// it entirely: "/a:rel::/b" gives "/a" and "/b".
QStringList pathList(const QString &variable, const QStringList &fallback)
{
    const QString value = qEnvironmentVariable(variable.toLatin1().constData());
    QStringList folders;
    for (const QString &folder : value.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // The rules take only absolute paths; a relative one would depend on the working folder.
        if (QDir::isAbsolutePath(folder))
            folders.append(folder);
    }
    return folders.isEmpty() ? fallback : folders;
}

// The value is taken whole, not split at colons. An unset variable reads as empty, which is not
// absolute, so it gives the fallback too.
QString singlePath(const QString &variable, const QString &fallback)
{
    const QString value = qEnvironmentVariable(variable.toLatin1().constData());
    return QDir::isAbsolutePath(value) ? value : fallback;
}

// A key file's groups: group name -> key -> value, the first of each key kept.
using KeyFile = QHash<QString, QHash<QString, QString>>;

QString unescaped(const QString &value)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            text.append(c);
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's': text.append(QLatin1Char(' ')); break;
        case 'n': text.append(QLatin1Char('\n')); break;
        case 't': text.append(QLatin1Char('\t')); break;
        case 'r': text.append(QLatin1Char('\r')); break;
        // Covers the escaped backslash, and drops the backslash before any other character.
        default: text.append(next); break;
        }
    }
    return text;
}

// A file that is absent, unreadable or too large gives an empty result, which callers treat like a
// file without the wanted key.
KeyFile readKeyFile(const QString &path)
{
    KeyFile groups;
    QFile file(path);
    if (file.size() > MaximumFileSize || !file.open(QIODevice::ReadOnly))
        return groups;
    // The read is capped as well, because the file can grow after its size was checked.
    const QString text = QString::fromUtf8(file.read(MaximumFileSize));
    QString group;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // A group that appears twice is merged, since its entries go into the same hash.
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skips entries before the first group header, lines without "=" and lines with an empty
        // key. Only the first "=" separates, so "a=b=c" gives the value "b=c".
        if (group.isEmpty() || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        QHash<QString, QString> &entries = groups[group];
        if (!entries.contains(key))
            entries.insert(key, line.mid(equals + 1).trimmed());
    }
    return groups;
}

// Keeps the order of the list, which is the order of preference: "a.desktop; ;b.desktop;" gives
// a.desktop, then b.desktop.
QStringList desktopIds(const QString &value)
{
    QStringList ids;
    for (const QString &id : value.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = id.trimmed();
        // An id names an entry inside an applications folder, never a path of its own.
        if (!trimmed.isEmpty() && !trimmed.contains(QLatin1String("..")) && !trimmed.startsWith(QLatin1Char('/')))
            ids.append(trimmed);
    }
    return ids;
}

class Lookup {
public:
    Lookup(const DesktopApplicationDirs &dirs, const QLocale &locale)
        : mDirs(dirs)
        , mLocale(locale)
    {
    }

    // Each source is searched through all its files before the next source is tried, so a default
    // in the last list still beats an added association in the first. A value whose ids are all
    // missing or hidden does not end the search.
    std::optional<QString> forType(const QString &type)
    {
        for (const QString &list : mDirs.mimeappsLists) {
            if (auto name = firstInstalled(keyFile(list).value(QStringLiteral("Default Applications")).value(type)))
                return name;
        }
        for (const QString &list : mDirs.mimeappsLists) {
            if (auto name = firstInstalled(keyFile(list).value(QStringLiteral("Added Associations")).value(type)))
                return name;
        }
        for (const QString &folder : mDirs.applicationFolders) {
            const KeyFile cache = keyFile(QDir(folder).filePath(QStringLiteral("mimeinfo.cache")));
            // Ids from a cache are resolved against all application folders, not just the one
            // holding the cache.
            if (auto name = firstInstalled(cache.value(QStringLiteral("MIME Cache")).value(type)))
                return name;
        }
        return std::nullopt;
    }

private:
    // The reference points into mFiles and may dangle after the next insertion, so callers copy
    // what they need with value() at once. Absent files are remembered too, as empty ones.
    const KeyFile &keyFile(const QString &path)
    {
        auto found = mFiles.constFind(path);
        if (found == mFiles.constEnd())
            found = mFiles.insert(path, readKeyFile(path));
        return *found;
    }

    std::optional<QString> firstInstalled(const QString &value)
    {
        for (const QString &id : desktopIds(value)) {
            if (auto name = entryName(id))
                return name;
        }
        return std::nullopt;
    }

    // The entry of a desktop id: "<folder>/<id>", or with the id's dashes as subfolders
    // ("kde4-foo.desktop" is "kde4/foo.desktop"), in the first folder that has it.
    std::optional<QString> entryName(const QString &id)
    {
        for (const QString &folder : mDirs.applicationFolders) {
            const QDir dir(folder);
            QStringList candidates{dir.filePath(id)};
            // All dashes are replaced at once, in a copy of the id: "a-b-c.desktop" is tried under
            // that name first, then as "a/b/c.desktop".
            if (id.contains(QLatin1Char('-')))
                candidates.append(dir.filePath(QString(id).replace(QLatin1Char('-'), QLatin1Char('/'))));
            for (const QString &path : candidates) {
                if (!QFile::exists(path))
                    continue;
                const QHash<QString, QString> entry = keyFile(path).value(QStringLiteral("Desktop Entry"));
                // The first folder that has the id decides, also when it hides the entry.
                if (entry.value(QStringLiteral("Hidden")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                    return std::nullopt;
                const QString name = localized(entry, QStringLiteral("Name"));
                // An entry without a name ends the search for this id just as a hidden one does;
                // firstInstalled then goes on to the next id.
                if (name.isEmpty())
                    return std::nullopt;
                return name;
            }
        }
        return std::nullopt;
    }

    // For "de_DE" this tries Name[de_DE], then Name[de], then plain Name; an empty translation
    // counts as absent. Escapes are resolved only here, on the text that is returned.
    QString localized(const QHash<QString, QString> &entry, const QString &key) const
    {
        const QString full = mLocale.name(); // "de_DE"
        const QString language = full.section(QLatin1Char('_'), 0, 0);
        for (const QString &variant : {full, language}) {
            const auto found = entry.constFind(key + QLatin1Char('[') + variant + QLatin1Char(']'));
            if (!variant.isEmpty() && found != entry.constEnd() && !found->isEmpty())
                return unescaped(*found);
        }
        return unescaped(entry.value(key));
    }

    // Held by reference: the caller's object must outlive the Lookup.
    const DesktopApplicationDirs &mDirs;
    const QLocale mLocale;
    QHash<QString, KeyFile> mFiles;
};

} // namespace

DesktopApplicationDirs DesktopApplicationDirs::fromEnvironment()
{
    const QString home = homeFolder();
    const QString configHome = singlePath(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    const QStringList configDirs = pathList(QStringLiteral("XDG_CONFIG_DIRS"), {QStringLiteral("/etc/xdg")});
    const QString dataHome = singlePath(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    const QStringList dataDirs =
        pathList(QStringLiteral("XDG_DATA_DIRS"), {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
    QStringList desktops;
    for (const QString &desktop :
         qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // The name becomes part of a file name, so one with a slash is dropped. Lower case turns
        // "KDE" into "kde-mimeapps.list".
        if (!desktop.contains(QLatin1Char('/')))
            desktops.append(desktop.toLower());
    }

    DesktopApplicationDirs dirs;
    const auto addLists = [&dirs, &desktops](const QString &folder) {
        for (const QString &desktop : desktops)
            dirs.mimeappsLists.append(folder + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list"));
        dirs.mimeappsLists.append(folder + QStringLiteral("/mimeapps.list"));
    };
    // Configuration folders come before data folders, and the user's folder before the system's in
    // both, because the first match wins.
    addLists(configHome);
    for (const QString &folder : configDirs)
        addLists(folder);
    addLists(dataHome + QStringLiteral("/applications"));
    for (const QString &folder : dataDirs)
        addLists(folder + QStringLiteral("/applications"));
    dirs.applicationFolders.append(dataHome + QStringLiteral("/applications"));
    for (const QString &folder : dataDirs)
        dirs.applicationFolders.append(folder + QStringLiteral("/applications"));
    return dirs;
}

std::optional<QString> defaultApplicationName(const QString &file, const DesktopApplicationDirs &dirs,
                                              const QLocale &locale)
{
    if (file.isEmpty())
        return std::nullopt;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    if (!type.isValid())
        return std::nullopt;
    // The most specific name comes first and removeDuplicates keeps the first occurrence. Even a
    // mere cache entry for the file's own type therefore beats a default set for a parent type.
    QStringList types{type.name()};
    types += type.aliases();
    types += type.allAncestors();
    types.removeDuplicates();
    // Shared by all the type names, so the same lists are not parsed again for each.
    Lookup lookup(dirs, locale);
    for (const QString &name : types) {
        if (auto application = lookup.forType(name))
            return application;
    }
    return std::nullopt;
}

} // namespace lumicord
