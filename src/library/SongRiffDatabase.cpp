#include "library/SongRiffDatabase.h"

#include "platform/FileItems.h"

namespace lumicord {

bool SongRiffDatabase::SaveSelectedSongRiffSettingsToSongRiffDatabase(const SongRiffPtr &selectedSongRiff)
{
    if (!selectedSongRiff)
        return false;
    // Two riffs may share a name; only the folder tells them apart.
    const QString folder = selectedSongRiff->SongRiffFolder;
    const auto matches = [&](const SongRiffPtr &entry) {
        if (!entry)
            return false;
        if (!folder.isEmpty())
            return !entry->SongRiffFolder.isEmpty() && FileItems::samePath(entry->SongRiffFolder, folder);
        return !selectedSongRiff->Name.isEmpty() && FileItems::sameName(entry->Name, selectedSongRiff->Name);
    };
    for (SongRiffPtr &entry : mRiffs) {
        if (matches(entry)) {
            entry = selectedSongRiff;
            return true;
        }
    }
    return false;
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
    for (qsizetype i = 0; i < mRiffs.size(); ++i) {
        if (mRiffs.at(i) && FileItems::samePath(mRiffs.at(i)->SongRiffFolder, folder)) {
            mRiffs.removeAt(i);
            return true;
        }
    }
    return false;
}

} // namespace lumicord
