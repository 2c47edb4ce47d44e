#pragma once

#include "library/RiffSlot.h"
#include "transcription/model/TranscriptionFile.h"

namespace lumicord {

class NamedStrings;
struct SongRiff;

/// Gives a new slot what a new transcription slot starts with: type "Transcription", height 160,
/// key 1, 4/4, the clef of the preference "DefaultClef" (treble when it is unset) and, for a
/// tablature clef, the lines of "DefaultStaffLines" (6 when it is unset or below 4).
void setNewTranscriptionSlotDefaults(RiffSlot &slot, const NamedStrings &prefs);

/// A new transcription slot at the end of the open riff, and how writing its file went.
struct NewTranscriptionSlot {
    RiffSlotPtr slot;
    TranscriptionWriteResult write;
};

/// Appends an empty transcription slot with the preferred clef and lines to the riff (callers pass
/// Preferences::Prefs()) and writes its file at once; without a riff folder the slot still exists in
/// memory. The caller makes its controls, scrolls to it and repaints.
NewTranscriptionSlot CreateTranscriptionSlot(SongRiff &riff, const NamedStrings &prefs);

} // namespace lumicord
