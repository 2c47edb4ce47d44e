#pragma once

#include <QtGlobal>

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

/// The beat-unit time of the slot's time signature: the note time of the value its lower number
/// names (2: 96, 4: 48, 8: 24, 16: 12); 0 for any other lower number, such as the 0 of a slot
/// without time signature.
int GetNoteTimeOfTimeSignatureDenominator(const RiffSlot &slot);

/// The length of one bar: the upper number times the beat-unit time (4/4: 192, 6/8: 144); 0 when
/// the slot has no usable time signature (an upper number below 1 or a beat-unit time of 0). Wide,
/// because an upper number read from a file may be anything.
qint64 barLength(const RiffSlot &slot);

/// The largest Column among the slot's elements on the grid (see TranscriptionGrid); -1 when it has
/// none. Bounds every per-column array and loop.
int getLastColumnInTranscription(const RiffSlot &slot);

} // namespace lumicord
