#pragma once

#include "transcription/layout/ElementKinds.h"
#include "transcription/layout/TranscriptionBeamGroup.h"

#include <QList>
#include <QString>

namespace lumicord {

struct RiffSlot;
class ElementsByColumn;

/// One group for each column on the grid that holds two or more large notes (whole, half, quarter
/// and quarter triplet notes, plain, X or slash), in ascending column order: its members are those
/// notes in list order, both its columns that column. Other elements of the column are no members.
QList<TranscriptionBeamGroupPtr> CreateBeamGroupsForLargeNotes(const RiffSlot &slot);

/// The same from the slot's elements already grouped by column.
QList<TranscriptionBeamGroupPtr> CreateBeamGroupsForLargeNotes(const RiffSlot &slot, const ElementsByColumn &byColumn);

/// One group for each column on the grid that holds two or more notes of `kind` (a chord), in
/// ascending column order, its members those notes in list order.
QList<TranscriptionBeamGroupPtr> CreateChordGroups(const RiffSlot &slot, const ElementsByColumn &byColumn,
                                                   ElementKind kind);

/// True when an element of the slot stands in the column and its kind is typeName or, with
/// partialMatch, contains it; letter case is ignored.
bool DoesColumnContainObjectType(const RiffSlot &slot, int column, const QString &typeName, bool partialMatch);

/// True when the kind is typeName or, with partialMatch, contains it, ignoring letter case.
bool objectTypeMatches(const QString &objectType, const QString &typeName, bool partialMatch);

} // namespace lumicord
