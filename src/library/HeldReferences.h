#pragma once

#include "library/SongRiff.h"

#include <QList>
#include <QString>

namespace lumicord {

class PathMapping;
class SongRiffDatabase;

/// The paths the program holds in memory besides the list rows: the riff database, the search
/// result, the open riff and the active song. Any of them may be left out (null).
struct HeldReferences {
    SongRiffDatabase *database = nullptr;
    QList<SongRiffPtr> *riffsMeetingCriteria = nullptr;
    SongRiffPtr selectedSongRiff;
    QString *activeSongFolder = nullptr;
};

/// Moves every path that `held` holds as the mapping says; a record held in several places (the
/// database, the search result and the open riff share objects) is moved once.
void repointHeldReferences(const PathMapping &mapping, const HeldReferences &held);

} // namespace lumicord
