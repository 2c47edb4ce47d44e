/*
 * Cuts notes and rests that cross a beat or bar boundary into shorter pieces, and removes or
 * places bar lines, editing the slot's element list in place. calculateBarDivisions strips the bar
 * lines, looks for the first column it can cut at a boundary, cuts it through split and
 * appendNotesOfTime, and scans again until nothing is cut. It leaves the bar lines out, so
 * addBarLines has to follow to put them back. New pieces and bar lines are set two columns apart.
 */
#pragma once

// A straightforward bar engine that follows the written steps literally (a new scan from column 0
// after every cut column, every query a walk over the whole list), with the same decisions as the
// real one where the steps leave a choice. Slow on purpose: the tests run the real engine against it.

#include "library/RiffSlot.h"
#include "transcription/bars/NoteTimes.h"
#include "transcription/bars/NoteValueTables.h"
#include "transcription/edit/TranscriptionColumns.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/model/TranscriptionObject.h"

#include <vector>

namespace lumicord::reference {

// The whole type has to match, so a "Manual Bar Line" is not one and stays in the slot.
inline bool isBarLine(const TranscriptionObject &e)
{
    return e.objectType.compare(QLatin1String("Bar Line"), Qt::CaseInsensitive) == 0;
}

// Goes from the back so that the indices still to visit stay valid. Each removal closes its gap:
// with a line at column 4, elements at 6 and 8 move to 4 and 6. Lines still waiting in the list
// move as well, so their columns are current when their turn comes.
inline void removeBarLines(RiffSlot &slot)
{
    auto &items = slot.TranscriptionItem;
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (!isBarLine(*items.at(i)))
            continue;
        const int c = items.at(i)->Column;
        items.removeAt(i);
        if (!TranscriptionGrid::isColumnOnGrid(c))
            continue;
        for (const auto &e : std::as_const(items)) {
            if (e->Column > c && TranscriptionGrid::isColumnOnGrid(e->Column))
                e->Column -= 2;
        }
    }
}

// Places the lines anew from the column times. A bar setting other than 0 leaves the slot
// untouched, old lines included.
inline void addBarLines(RiffSlot &slot)
{
    if (slot.TranscriptionBarSetting != 0)
        return;
    removeBarLines(slot);
    const qint64 bar = barLength(slot);
    const int last = getLastColumnInTranscription(slot);
    std::vector<int> table(std::size_t(last + 1), 0);
    for (const auto &e : std::as_const(slot.TranscriptionItem)) {
        if (e->Column < 0 || e->Column > last)
            continue;
        const int t = GetNoteTimeInBar(*e);
        int &entry = table[std::size_t(e->Column)];
        if (entry < t)
            entry = t;
        // A negative time replaces a longer note listed before it, but a note listed after it
        // replaces it in turn.
        if (t < 0)
            entry = t;
    }
    qint64 sum = 0;
    int shift = 0;
    for (int c = 0; c <= last; ++c) {
        const int v = table[std::size_t(c)];
        bool place = false;
        if (v < 0) {
            place = v == -200;
            sum = 0;
        } else {
            sum += v;
            // Only an exact fill places a line: with a bar of 192, times of 96 and 120 make 216,
            // and no line follows until a negative time resets the sum.
            if (bar > 0 && sum == bar) {
                place = true;
                sum = 0;
            }
        }
        if (!place)
            continue;
        // `c` is a column from before the loop, and `shift` adds two for each line already placed:
        // lines after columns 6 and 14 land at 8 and 18.
        incrementTranscriptionColumns(slot, c + shift);
        auto line = std::make_shared<TranscriptionObject>();
        line->objectType = QStringLiteral("Bar Line");
        line->Row = StandardNotationBottomLineRowNumber + 8;
        line->Column = c + shift + 2;
        line->setIconFromType(slot);
        slot.TranscriptionItem.append(line);
        shift += 2;
    }
}

inline bool holdsRow(const RiffSlot &slot, int column, int row, bool tied)
{
    for (const auto &e : slot.TranscriptionItem) {
        if (e->Column == column && e->Row == row && (e->IsTiedToPrevious || !tied))
            return true;
    }
    return false;
}

// The next column holds, on another row, a tied note whose ties lead back to the cut column.
inline bool tiedChordNoteIn(const RiffSlot &slot, int cutColumn, int column, int row)
{
    for (const auto &e : slot.TranscriptionItem) {
        if (e->Column != column || !e->IsTiedToPrevious || e->Row == row)
            continue;
        // The chain may not have a gap: for cut column 4 and column 8, the row needs tied elements
        // at 8 and 6 and an element, tied or not, at 4.
        bool continues = holdsRow(slot, cutColumn, e->Row, false);
        for (int before = column - 2; before > cutColumn && continues; before -= 2)
            continues = holdsRow(slot, before, e->Row, true);
        if (continues)
            return true;
    }
    return false;
}

inline TranscriptionObjectPtr part(const RiffSlot &slot, const QString &type, int column, int row, bool dotted,
                                   bool tied)
{
    auto n = std::make_shared<TranscriptionObject>();
    n->objectType = type;
    n->Row = row;
    n->Column = column;
    n->IsDotted = dotted;
    n->IsTiedToPrevious = tied;
    n->setIconFromType(slot);
    return n;
}

// Turns `e` itself into the first part and appends the others, tied for notes and untied for
// rests. Returns the column after the last part: two parts from column 6 take 6 and 8 and give 10.
// `parts` must not be empty. `e` stays valid while the list grows, because the list holds shared
// pointers.
inline int split(RiffSlot &slot, TranscriptionObject &e, int c, std::span<const NotePart> parts)
{
    const QString w = e.objectType.right(4);
    const bool note = w.compare(QLatin1String("Note"), Qt::CaseInsensitive) == 0;
    const bool rest = w.compare(QLatin1String("Rest"), Qt::CaseInsensitive) == 0;
    if (note || rest) {
        const QString ending = note ? noteFamilyEnding(e.objectType) : QStringLiteral("Rest");
        e.objectType = partTypeName(parts[0], ending);
        for (std::size_t k = 1; k < parts.size(); ++k) {
            const int m = c + 2 * int(k - 1);
            // Chord notes are cut one after another: the first opens the column, and the next
            // finds that tied piece there and shares its column.
            if (!tiedChordNoteIn(slot, c, m + 2, e.Row))
                incrementTranscriptionColumns(slot, m);
            slot.TranscriptionItem.append(part(slot, partTypeName(parts[k], ending), m + 2, e.Row, parts[k].dotted, note));
        }
    }
    e.IsDotted = parts[0].dotted;
    e.setIconFromType(slot);
    return c + 2 * int(parts.size());
}

// Writes the time left after the cut from `column` on. "Triplet Note" loses its first 8
// characters, so the ending is "Note".
inline void appendNotesOfTime(RiffSlot &slot, int cutColumn, int time, int column, int row, const QString &suffix)
{
    const QString ending = suffix.startsWith(QLatin1String("Triplet "), Qt::CaseInsensitive) ? suffix.mid(8) : suffix;
    const bool tied = suffix.right(4).compare(QLatin1String("Note"), Qt::CaseInsensitive) == 0;
    for (const NotePart &p : fillTimeSpan(time).parts) {
        if (!tiedChordNoteIn(slot, cutColumn, column, row))
            incrementTranscriptionColumns(slot, column - 1);
        slot.TranscriptionItem.append(part(slot, partTypeName(p, ending), column, row, p.dotted, tied));
        column += 2;
    }
}

// Boundaries are the beats with `cutAtBeats`, otherwise the bars. A cut moves columns and outdates
// the scan's tables, so each scan cuts one column at most. A bar length of 0 or less returns with
// the bar lines already removed.
inline void calculateBarDivisions(RiffSlot &slot, bool cutAtBeats)
{
    for (;;) { // one scan
        removeBarLines(slot);
        const qint64 bar = barLength(slot);
        if (bar <= 0)
            return;
        const qint64 upper = slot.TranscriptionTimeSignatureUpper;
        const qint64 beatUnit = GetNoteTimeOfTimeSignatureDenominator(slot);
        const qint64 division = cutAtBeats ? beatUnit : bar;
        const int last = getLastColumnInTranscription(slot);
        std::vector<int> columnTime(std::size_t(last + 1), 0);
        std::vector<bool> barMarker(std::size_t(last + 1), false);
        for (const auto &e : std::as_const(slot.TranscriptionItem)) {
            if (e->Column < 0 || e->Column > last)
                continue;
            const int t = GetNoteTimeInBar(*e);
            columnTime[std::size_t(e->Column)] = std::max(columnTime[std::size_t(e->Column)], t);
            // Kept apart from the time, so a negative element restarts the count whatever else its
            // column holds.
            if (t < 0)
                barMarker[std::size_t(e->Column)] = true;
        }
        qint64 running = 0;
        qint64 inBar = 0;
        bool cutThisScan = false;
        for (int c = 0; c <= last && !cutThisScan; ++c) {
            if (barMarker[std::size_t(c)]) {
                running = 0;
                inBar = 0;
                continue;
            }
            const qint64 v = columnTime[std::size_t(c)];
            const qint64 start = running;
            const qint64 startInBar = inBar % bar;
            inBar = startInBar + v;
            running += v;
            if (running == division)
                running = 0;
            if (running <= division)
                continue;
            // Counted from 1: with a beat of 48, a column starting at 96 is on beat 3.
            const qint64 beat = startInBar / beatUnit + 1;
            bool leave = false;
            bool cut = false;
            // The list grows during this loop, hence the index. The appended pieces lie in later
            // columns and are skipped.
            for (qsizetype i = 0; i < slot.TranscriptionItem.size() && !leave; ++i) {
                TranscriptionObject &e = *slot.TranscriptionItem.at(i);
                if (e.Column != c)
                    continue;
                const qint64 t = GetNoteTimeInBar(e);
                // The column's longest element stays whole if it starts on a boundary and fits the
                // beats left. In 4/4 with a beat of 48, beat 3 leaves 96: a time of 96 stays, 144
                // does not.
                if (cutAtBeats && !cut && start == 0 && v <= (upper - beat + 1) * division && t > division && t == v) {
                    leave = true;
                    break;
                }
                // A triplet that ends within the bar and does not start on the last beat is not
                // cut. It also ends the look at this column, but a cut already made there stands.
                if (e.objectType.contains(QLatin1String("triplet"), Qt::CaseInsensitive) && beat != upper
                    && startInBar + v <= bar) {
                    leave = !cut;
                    break;
                }
                if (start + t <= division)
                    continue;
                // With a division of 48, a start of 24 and a time of 48, 24 fits before the
                // boundary and 24 is left over.
                const qint64 fit = division - start;
                const auto parts = splitTableRow(fit);
                // Both sides of the cut must be writable as note values, otherwise the element
                // stays whole.
                if (parts.empty() || fillTimeSpan(int(t - fit)).unwritten != 0)
                    continue;
                const int remainderColumn = split(slot, e, c, parts);
                appendNotesOfTime(slot, c, int(t - fit), remainderColumn, e.Row, typeSuffix(e.objectType));
                running = 0;
                cut = true;
            }
            if (cut && !leave) {
                cutThisScan = true;
            } else {
                // The result is from 1 to `division`, not 0: with a division of 48, 120 becomes 24
                // but 96 becomes 48, and the next column then starts from 48.
                while (running > division)
                    running -= division;
            }
        }
        if (!cutThisScan)
            return;
    }
}

} // namespace lumicord::reference
