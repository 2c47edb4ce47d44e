#pragma once

#include "transcription/bars/NoteValueTables.h"
#include "transcription/model/TranscriptionObject.h"

#include <optional>
#include <span>

namespace lumicord {

struct RiffSlot;

/// Where the bar engine puts the parts of a cut element: straight into the slot's list, or through
/// the column index of the bar division pass. Writing the parts is the same for both.
class PartWriter {
public:
    virtual ~PartWriter() = default;
    /// True when a new part on this row joins the column as the continuation of another note of
    /// the same chord instead of making room.
    virtual bool joinsTiedChord(int column, int row) const = 0;
    /// Moves every element right of the column two columns right.
    virtual void makeRoomAfter(int column) = 0;
    /// Appends a new element, its fields and pictures set, at the end of the slot's list.
    virtual void append(TranscriptionObjectPtr element) = 0;
};

/// Rewrites a note or rest as the first of the parts (same family, dot as the part's) and writes the
/// others as new elements in the next columns, tied when it is a note; returns the column behind the
/// last part. None, and nothing changed, without parts or for an element that is neither a note nor
/// a rest.
std::optional<int> writeSplitParts(RiffSlot &slot, PartWriter &writer, TranscriptionObject &element,
                    std::span<const NotePart> parts);

/// Writes the parts as a chain of new elements from the column on, in the row, named with the family
/// of the type suffix ("Note", "Triplet X Note", "Rest" ...), each note tied to the one before.
void writeChainParts(RiffSlot &slot, PartWriter &writer, std::span<const NotePart> parts, int column, int row,
                     const QString &typeSuffix);

} // namespace lumicord
