#pragma once

#include <QString>

namespace lumicord {

class PictureStore;

/// Writes whole transcription slots as the slot list and a printed page show them, one PNG each,
/// into the folder `folder` with the file names starting with `prefix`: an empty standard slot, two
/// staff lines of music in a sharp key, tablature with frets and ornaments, a slot in edit mode with
/// its strip and the music as printed. Returns the number of files written.
int writeSlotSamples(const PictureStore &store, const QString &folder, qreal ratio);

} // namespace lumicord
