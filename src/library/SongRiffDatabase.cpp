/*
 * Finds, replaces and removes records in the library's list of riffs. Replacing and removing by
 * folder share one lookup that yields a list index, while removal by identity compares pointers.
 * At most one entry changes per call, and a failed search leaves the list untouched.
 */
#include "library/SongRiffDatabase.h"

#include "library/ExactNames.h"
#include "platform/FileItems.h"

namespace lumicord {

namespace {

// The index of the first record whose folder is `folder`, compared exactly first (ExactNames.h).
qsizetype indexOfFolder(const QList<SongRiffPtr> &riffs, const QString &folder)
{
    QList<std::optional<QString>> folders;
    folders.reserve(riffs.size());
    for (const SongRiffPtr &riff : riffs) {
        // Records without a folder still take a place, so an index into this list is valid in
        // `riffs` too.
        if (riff && !riff->SongRiffFolder.isEmpty())
            folders.append(riff->SongRiffFolder);
        else
            folders.append(std::nullopt);
    }
    return indexOfPath(folders, folder);
}

} // namespace

bool SongRiffDatabase::SaveSelectedSongRiffSettingsToSongRiffDatabase(const SongRiffPtr &selectedSongRiff)
{
    if (!selectedSongRiff)
        return false;
    // Two riffs may share a name, or have names that differ only in letter case; only the folder
    // tells them apart.
    qsizetype found = -1;
    if (!selectedSongRiff->SongRiffFolder.isEmpty()) {
        // A folder that matches no entry ends the search; the name is not tried then.
        found = indexOfFolder(mRiffs, selectedSongRiff->SongRiffFolder);
    } else if (!selectedSongRiff->Name.isEmpty()) {
        for (qsizetype i = 0; i < mRiffs.size() && found < 0; ++i) {
            if (mRiffs.at(i) && mRiffs.at(i)->Name == selectedSongRiff->Name)
                found = i;
        }
        // Runs only after the exact pass failed on the whole list: with "blues" before "Blues", a
        // search for "Blues" yields index 1, not 0.
        for (qsizetype i = 0; i < mRiffs.size() && found < 0; ++i) {
            if (mRiffs.at(i) && FileItems::sameName(mRiffs.at(i)->Name, selectedSongRiff->Name))
                found = i;
        }
    }
    if (found < 0)
        return false;
    // The entry now shares the open riff's object, so later edits to it show here too.
    mRiffs[found] = selectedSongRiff;
    return true;
}
bool SongRiffDatabase::removeRiff(const SongRiff *riff)
{
    for (qsizetype i = 0; i < mRiffs.size(); ++i) {
        if (mRiffs.at(i).get() == riff) {
            mRiffs.removeAt(i);
            return true;
        }
    }
    return false;
}

bool SongRiffDatabase::removeRiffInFolder(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const qsizetype found = indexOfFolder(mRiffs, folder);
    if (found < 0)
        return false;
    mRiffs.removeAt(found);
    return true;
}

} // namespace lumicord
