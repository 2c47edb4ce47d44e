#pragma once

namespace lumicord {

struct RiffSlot;
struct TranscriptionObject;

// Every length in a transcription is counted in 1/192 of a whole note: a whole note is 192,
// a quarter 48, a 32nd 6; the triplet values 32, 16 and 8 are two thirds of a quarter, 8th and 16th.

/// The element's note time, its dot included: the duration of a note or rest; 0 for kinds that
/// take no time (the automatic "Bar Line", frets, "Tab X Note", unknown kinds); a negative bar
/// marker for the bar kinds the user places: -100 for a bar line or repeat bar left or right,
/// -200 for "Repeat Bar".
int GetNoteTimeInBar(const TranscriptionObject &element);

/// The largest Column among the slot's elements on the grid (see TranscriptionGrid); -1 when it has
/// none. Bounds every per-column array and loop.
int getLastColumnInTranscription(const RiffSlot &slot);

} // namespace lumicord
