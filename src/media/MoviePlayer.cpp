#include "media/MoviePlayer.h"

#include <QFileInfo>

namespace lumicord {

bool MoviePlayer::setMovieFile(const QString &file)
{
    const QFileInfo info(file);
    if (file.isEmpty() || !info.isFile() || !info.isReadable()) {
        mMovieFile.clear();
        return false;
    }
    mMovieFile = info.absoluteFilePath();
    return true;
}

void MoviePlayer::clearMovie()
{
    mMovieFile.clear();
}

} // namespace lumicord
