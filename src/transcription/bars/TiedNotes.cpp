/*
 * Writes note values into a slot as elements two columns apart, tied when they are notes. One
 * routine rewrites a cut element as the first part and adds the others behind it; another writes a
 * chain made wholly of new elements. Both leave it to a PartWriter whether a part shares a column
 * with a chord or needs room made. The two public calls supply a writer that works on the slot's
 * own list, and the column returned by a split is where the chain for the remaining time can
 * start.
 */
#include "transcription/bars/TiedNotes.h"

#include "library/RiffSlot.h"
#include "transcription/bars/NoteValueTables.h"
#include "transcription/bars/PartWriter.h"
#include "transcription/edit/TranscriptionColumns.h"
#include "transcription/layout/ColumnQueries.h"
#include "transcription/model/TranscriptionObject.h"

namespace lumicord {

namespace {

bool endsWithWord(const QString &text, QLatin1String word)
{
    return text.endsWith(word, Qt::CaseInsensitive);
}

// Nothing else is taken over from the cut element, so fields such as accidentals and bends keep
// their defaults. The picture is set last, once type and dot are in place.
TranscriptionObjectPtr newPart(const RiffSlot &slot, const QString &type, int column, int row, bool dotted,
                               bool tied)
{
    auto part = std::make_shared<TranscriptionObject>();
    part->objectType = type;
    part->Row = row;
    part->Column = column;
    part->IsDotted = dotted;
    part->IsTiedToPrevious = tied;
    part->setIconFromType(slot);
    return part;
}

/// Writes into the slot's own list: any tied element of another row is taken as a chord's
/// continuation, and making room moves every element of the list.
class ListPartWriter final : public PartWriter {
public:
    explicit ListPartWriter(RiffSlot &slot)
        : mSlot(slot)
    {
    }

    bool joinsTiedChord(int column, int row) const override { return IsTiedNoteInNextColumn(mSlot, column - 2, row); }

    void makeRoomAfter(int column) override { incrementTranscriptionColumns(mSlot, column); }

    void append(TranscriptionObjectPtr element) override { mSlot.TranscriptionItem.append(std::move(element)); }

private:
    RiffSlot &mSlot;
};

} // namespace

// With 30 left, a quarter note in column 4 becomes an 8th there, a tied 32nd goes to column 6, and
// 8 is returned.
std::optional<int> writeSplitParts(RiffSlot &slot, PartWriter &writer, TranscriptionObject &element,
                                   std::span<const NotePart> parts)
{
    const bool isNote = endsWithWord(element.objectType, QLatin1String("Note"));
    if (parts.empty() || !(isNote || endsWithWord(element.objectType, QLatin1String("Rest"))))
        return std::nullopt;
    // The family must be read before the element's type is overwritten below.
    const QString ending = isNote ? noteFamilyEnding(element.objectType) : QStringLiteral("Rest");
    const int column = element.Column;
    element.objectType = partTypeName(parts.front(), ending);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const int target = column + 2 * int(i);
        // The tied part of another note of the chord, cut just before, may already stand there.
        if (!writer.joinsTiedChord(target, element.Row))
            writer.makeRoomAfter(target - 2);
        writer.append(newPart(slot, partTypeName(parts[i], ending), target, element.Row, parts[i].dotted, isNote));
    }
    element.IsDotted = parts.front().dotted;
    element.setIconFromType(slot);
    return column + 2 * int(parts.size());
}

void writeChainParts(RiffSlot &slot, PartWriter &writer, std::span<const NotePart> parts, int column, int row,
                     const QString &typeSuffix)
{
    static const QLatin1String triplet("Triplet ");
    // The part names bring their own "Triplet". Were it kept in the ending, a quarter would be
    // named "Quarter Triplet Note" and count 32 instead of 48.
    const QString ending = typeSuffix.startsWith(triplet, Qt::CaseInsensitive) ? typeSuffix.mid(triplet.size())
                                                                                : typeSuffix;
    const bool tied = endsWithWord(typeSuffix, QLatin1String("Note"));
    for (const NotePart &part : parts) {
        if (!writer.joinsTiedChord(column, row))
            writer.makeRoomAfter(column - 1);
        writer.append(newPart(slot, partTypeName(part, ending), column, row, part.dotted, tied));
        column += 2;
    }
}

std::optional<int> splitElementAtBoundary(RiffSlot &slot, TranscriptionObject &element, int fittingTime)
{
    ListPartWriter writer(slot);
    return writeSplitParts(slot, writer, element, splitTableRow(fittingTime));
}

void AppendNotesOfTime(RiffSlot &slot, int time, int column, int row, const QString &typeSuffix)
{
    ListPartWriter writer(slot);
    // The unwritten rest is dropped here: 40 writes a dotted 8th and leaves out 4. A caller that
    // must keep the full time has to ask fillTimeSpan beforehand.
    const FilledTime chain = fillTimeSpan(time);
    writeChainParts(slot, writer, {chain.parts.data(), std::size_t(chain.parts.size())}, column, row, typeSuffix);
}

} // namespace lumicord
