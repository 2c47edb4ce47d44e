#pragma once

// What the library should hold after a run of operations, kept without any disk or list: the
// songs of the two song folders in order, each an ordered list of riff names and linked files;
// the riffs in order; the riffs in no song in the order they became so; each riff's flag. Names
// are compared exactly, except where the program ignores letter case on purpose (a name already
// taken by another riff or song).

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace lumicord::test {

struct ModelItem {
    QString name;      ///< the riff's name, or the outside file's name for a link
    bool link = false;
    bool operator==(const ModelItem &) const = default;
};

struct ModelSong {
    QString name;
    QList<ModelItem> items;
};

struct ModelRiff {
    QString name;
    int flag = 0;
};

struct LibraryModel {
    enum Folder { Completed = 0, InProgress = 1 };

    QList<ModelSong> songs[2];
    QList<ModelRiff> riffs;
    QStringList unused;

    static bool sameIgnoringCase(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

    /// A name the user may type: not blank, not "." or "..", no "/", NUL, tab, line break or ";".
    static bool usableName(const QString &name)
    {
        if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
            return false;
        for (const QChar c : name) {
            if (c == u'/' || c == QChar(0) || c == u'\t' || c == u'\n' || c == u'\r' || c == u';')
                return false;
        }
        return true;
    }

    qsizetype riffIndex(const QString &name) const
    {
        for (qsizetype i = 0; i < riffs.size(); ++i) {
            if (riffs.at(i).name == name)
                return i;
        }
        return -1;
    }

    bool usedInSong(const QString &riff, const ModelSong *except = nullptr) const
    {
        for (const auto &folder : songs) {
            for (const ModelSong &song : folder) {
                if (&song == except)
                    continue;
                for (const ModelItem &item : song.items) {
                    if (!item.link && item.name == riff)
                        return true;
                }
            }
        }
        return false;
    }

    void becomeUnusedIfNecessary(const QString &riff, const ModelSong *except = nullptr)
    {
        if (!usedInSong(riff, except) && !unused.contains(riff))
            unused.append(riff);
    }

    /// A new riff, its alias in the song (`song` -1: among the riffs in no song).
    void newRiff(const QString &name, int folder, int song)
    {
        riffs.append({name, 0});
        if (song >= 0)
            songs[folder][song].items.append({name, false});
        else
            unused.append(name);
    }

    void newSong(const QString &name) { songs[InProgress].append({name, {}}); }

    /// The riff added to the song at `place` (-1: last); it is in a song now.
    void addToSong(const QString &riff, int folder, int song, qsizetype place = -1)
    {
        QList<ModelItem> &items = songs[folder][song].items;
        items.insert(place < 0 || place > items.size() ? items.size() : place, {riff, false});
        unused.removeAll(riff);
    }

    void addLink(const QString &file, int folder, int song) { songs[folder][song].items.append({file, true}); }

    /// One item leaves its song; a riff no song holds any more is in no song.
    void removeFromSong(int folder, int song, qsizetype index)
    {
        const ModelItem item = songs[folder][song].items.takeAt(index);
        if (!item.link)
            becomeUnusedIfNecessary(item.name);
    }

    void deleteRiff(const QString &name)
    {
        for (auto &folder : songs) {
            for (ModelSong &song : folder)
                song.items.removeIf([&](const ModelItem &item) { return !item.link && item.name == name; });
        }
        riffs.removeIf([&](const ModelRiff &riff) { return riff.name == name; });
        unused.removeAll(name);
    }

    /// The song goes; its riffs go everywhere with it, or (kept) those no other song holds are in
    /// no song, last riff first.
    void deleteSong(int folder, int song, bool withRiffs)
    {
        const QList<ModelItem> items = songs[folder][song].items;
        for (qsizetype i = items.size() - 1; i >= 0; --i) {
            if (items.at(i).link)
                continue;
            if (withRiffs)
                deleteRiff(items.at(i).name);
            else
                becomeUnusedIfNecessary(items.at(i).name, &songs[folder][song]);
        }
        songs[folder].removeAt(song);
    }

    /// Whether the riff may take the name: usable, and no other riff has it, letter case ignored.
    bool mayRenameRiff(const QString &from, const QString &to) const
    {
        if (!usableName(to))
            return false;
        if (from == to)
            return true;
        return std::none_of(riffs.cbegin(), riffs.cend(), [&](const ModelRiff &riff) {
            return riff.name != from && sameIgnoringCase(riff.name, to);
        });
    }

    void renameRiff(const QString &from, const QString &to)
    {
        for (ModelRiff &riff : riffs) {
            if (riff.name == from)
                riff.name = to;
        }
        for (auto &folder : songs) {
            for (ModelSong &song : folder) {
                for (ModelItem &item : song.items) {
                    if (!item.link && item.name == from)
                        item.name = to;
                }
            }
        }
        for (QString &name : unused) {
            if (name == from)
                name = to;
        }
    }

    bool mayRenameSong(int folder, int song, const QString &to) const
    {
        if (!usableName(to))
            return false;
        for (int f = 0; f < 2; ++f) {
            for (qsizetype s = 0; s < songs[f].size(); ++s) {
                if ((f != folder || s != song) && sameIgnoringCase(songs[f].at(s).name, to))
                    return false;
            }
        }
        return true;
    }

    /// The song becomes the last of the other song folder.
    void toggleSongStatus(int folder, int song) { songs[1 - folder].append(songs[folder].takeAt(song)); }

    /// The song is moved to `index` of `toFolder` (counted without it).
    void moveSong(int folder, int song, int toFolder, qsizetype index)
    {
        const ModelSong moved = songs[folder].takeAt(song);
        songs[toFolder].insert(std::min(index, songs[toFolder].size()), moved);
    }

    /// A song's item is moved to `index` of another song or its own (counted without it).
    void moveItem(int folder, int song, qsizetype item, int toFolder, int toSong, qsizetype index)
    {
        const ModelItem moved = songs[folder][song].items.takeAt(item);
        QList<ModelItem> &to = songs[toFolder][toSong].items;
        to.insert(std::min(index, to.size()), moved);
    }

    /// A riff is moved to `index` among all riffs (counted without it).
    void moveRiff(qsizetype riff, qsizetype index)
    {
        const ModelRiff moved = riffs.takeAt(riff);
        riffs.insert(std::min(index, riffs.size()), moved);
    }

    void setFlag(const QString &riff, int flag)
    {
        for (ModelRiff &r : riffs) {
            if (r.name == riff)
                r.flag = flag;
        }
    }
};

} // namespace lumicord::test
