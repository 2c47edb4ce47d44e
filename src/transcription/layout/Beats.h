#pragma once

#include "transcription/layout/TranscriptionBeat.h"

#include <QList>

namespace lumicord {

struct RiffSlot;
class ElementsByColumn;

/// The length, in 1/192 of a whole note, of the stretch the slot's notes are beamed within: one
/// beat of the time signature under "Group by beat" (setting 1), half a bar under "Group by
/// half-bar" (setting 2). 0 for any other setting, and for a slot without a usable time signature
/// (lower number other than 2, 4, 8, 16, or upper number below 1 for half bars); every column
/// then closes a beat of its own.
qint64 transcriptionBeatLength(const RiffSlot &slot);

/// For each column from 0 to the last on the grid, odd ones included, the longest note time of its
/// elements; 0 for empty columns and columns holding only bar kinds. Empty for an empty slot.
QList<int> CalculateMaxTimeInEachTranscriptionColumn(const RiffSlot &slot);

/// The slot's elements cut into beats by their accumulated time: each beat holds the elements of the
/// columns that start in it. A column that reaches or passes the end of a beat closes it; a column
/// that passes the ends of several opens one further (empty) beat for each beat length passed, so
/// what follows a long note lands in the beat where it sounds. A trailing empty beat is dropped.
QList<TranscriptionBeat> CreateTranscriptionBeatArray(const RiffSlot &slot);

/// The same from the slot's elements already grouped by column.
QList<TranscriptionBeat> CreateTranscriptionBeatArray(const RiffSlot &slot, const ElementsByColumn &byColumn);

} // namespace lumicord
