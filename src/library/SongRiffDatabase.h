#pragma once

#include "library/SongRiff.h"

#include <QList>

namespace lumicord {

/// The riffs of the library, one record per riff folder of "3-RIFFS - ALL" in list order.
/// One object per program run, owned by whoever runs the library.
class SongRiffDatabase {
public:
    /// The records in list order.
    const QList<SongRiffPtr> &riffs() const { return mRiffs; }
    /// The number of records.
    qsizetype size() const { return mRiffs.size(); }
    /// The record at `index`.
    const SongRiffPtr &at(qsizetype index) const { return mRiffs.at(index); }

    /// Empties the database, as before the library list is built.
    void clear() { mRiffs.clear(); }
    /// Appends a record at the end.
    void append(SongRiffPtr riff) { mRiffs.append(std::move(riff)); }

    /// Puts the open riff in place of its entry: the first entry of the same folder when the open
    /// riff has one (compared exactly first, see ExactNames.h), else the first of the same name
    /// (exactly, then ignoring letter case). Returns whether an entry was replaced; an open riff
    /// without an entry is not added.
    bool SaveSelectedSongRiffSettingsToSongRiffDatabase(const SongRiffPtr &selectedSongRiff);

    /// Removes this record (by identity); returns whether it was there.
    bool removeRiff(const SongRiff *riff);
    /// Removes the first record whose folder is `folder` (compared exactly first); returns whether
    /// there was one.
    bool removeRiffInFolder(const QString &folder);

private:
    QList<SongRiffPtr> mRiffs;
};

} // namespace lumicord
