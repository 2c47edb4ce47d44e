/*
 * Puts a dropped element or ornament into a slot and picks elements up for a drag. A drop finds
 * its column and row from the point and ends the drag, then either changes the note standing there
 * or makes room and appends a new element. Where the slot's settings ask for it, bars are then
 * divided again and notes beamed. Picking up takes the element out of the list and records the
 * drag in the slot; the drop later clears the dragging flag and the staff count.
 */
#include "transcription/edit/DropInsertion.h"

#include "library/RiffSlot.h"
#include "transcription/bars/BarDivision.h"
#include "transcription/bars/BarLines.h"
#include "transcription/bars/NoteTimes.h"
#include "transcription/edit/DropTarget.h"
#include "transcription/edit/TranscriptionColumns.h"
#include "transcription/layout/BeamGroups.h"
#include "transcription/layout/ElementKinds.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/model/TranscriptionObject.h"

#include <array>

namespace lumicord {

namespace {

// The same row AddBarLines gives to its automatic lines.
constexpr int RowlessRow = StandardNotationBottomLineRowNumber + 8;

// What an ornament sets on its target, and which kinds of target refuse it.
struct Ornament {
    const char *name;
    // Matched anywhere in the target's type, so "Rest" turns away rests of every length and "32nd"
    // both the note and the rest. A dotted 32nd would last 9, a time neither the split table nor
    // the fill steps can write in full.
    const char *refusedBy; // empty: never refused
    void (*apply)(TranscriptionObject &e);
};

const std::array<Ornament, 20> &ornaments()
{
    // Setting one accidental clears the other two, so a note carries at most one from here. Bends,
    // slides, pick strokes and vibrato or trill each share one number field, so a later ornament
    // replaces an earlier one of its group.
    static const std::array<Ornament, 20> table{{
        {"Ornament Dot", "32nd", [](TranscriptionObject &e) { e.IsDotted = true; }},
        {"Ornament Tie", "Rest", [](TranscriptionObject &e) { e.IsTiedToPrevious = true; }},
        {"Ornament Sharp", "Rest",
         [](TranscriptionObject &e) {
             e.IsSharp = true;
             e.IsFlat = false;
             e.IsNatural = false;
         }},
        {"Ornament Flat", "Rest",
         [](TranscriptionObject &e) {
             e.IsFlat = true;
             e.IsSharp = false;
             e.IsNatural = false;
         }},
        {"Ornament Natural", "Rest",
         [](TranscriptionObject &e) {
             e.IsNatural = true;
             e.IsSharp = false;
             e.IsFlat = false;
         }},
        {"Ornament Accent", "Rest", [](TranscriptionObject &e) { e.IsAccented = true; }},
        {"Ornament Bend Up Quarter", "Rest", [](TranscriptionObject &e) { e.Bend = 1; }},
        {"Ornament Bend Up Half", "Rest", [](TranscriptionObject &e) { e.Bend = 2; }},
        {"Ornament Bend Up Full", "Rest", [](TranscriptionObject &e) { e.Bend = 3; }},
        {"Ornament Bend Down Quarter", "Rest", [](TranscriptionObject &e) { e.Bend = 4; }},
        {"Ornament Bend Down Half", "Rest", [](TranscriptionObject &e) { e.Bend = 5; }},
        {"Ornament Bend Down Full", "Rest", [](TranscriptionObject &e) { e.Bend = 6; }},
        {"Ornament Slide In From Below", "", [](TranscriptionObject &e) { e.SlideIn = 1; }},
        {"Ornament Slide In From Above", "", [](TranscriptionObject &e) { e.SlideIn = 2; }},
        {"Ornament Down Pick", "", [](TranscriptionObject &e) { e.PickDirection = 1; }},
        {"Ornament Up Pick", "", [](TranscriptionObject &e) { e.PickDirection = 2; }},
        {"Ornament Fermata", "", [](TranscriptionObject &e) { e.hasFermata = true; }},
        {"Ornament Vibrato", "", [](TranscriptionObject &e) { e.vibratoType = 1; }},
        {"Ornament Trill", "", [](TranscriptionObject &e) { e.vibratoType = 2; }},
        {"Ornament Staccato", "", [](TranscriptionObject &e) { e.isStaccato = true; }},
    }};
    return table;
}

} // namespace

// Looser than barLength, which knows only the lower numbers 2, 4, 8 and 16. With 4/3 this still
// says yes, but the bar length is 0 and lines are placed only after "Repeat Bar" signs.
bool hasUsableTimeSignature(const RiffSlot &slot)
{
    return slot.TranscriptionTimeSignatureUpper > 0 && slot.TranscriptionTimeSignatureLower > 0;
}

// Callers check for automatic bar lines (setting 0) first: the division pass takes the lines out
// under any setting, but AddBarLines puts them back only under 0.
void recalculateBars(RiffSlot &slot)
{
    if (!hasUsableTimeSignature(slot))
        return;
    // Cutting must come first, because a line is placed only where the sum meets the bar length
    // exactly. In 4/4 a dotted half and a half add up to 144 + 96 = 240 and skip 192; cut after
    // 48, the second note lets the sum reach 192.
    CalculateBarDivisionsInTranscription(slot, slot.TranscriptionBeatSplitSetting == 1);
    AddBarLines(slot);
}

// Turns a raw drop column into the one the element will take. An even column within the music is
// kept, an odd one means the gap between two columns, and anything beyond the last column is
// appended; an empty slot starts at 0. It may move elements, so call it once per drop.
int fitDropColumn(RiffSlot &slot, int column)
{
    const int last = getLastColumnInTranscription(slot);
    const auto appended = [last] { return last < 0 ? 0 : last + 2; };
    if (column > last)
        return appended();
    // Codes from -DropMarginCode to -1 stand for a drop in the margin before a staff line whose
    // first column is code + DropMarginCode.
    if (column > -DropMarginCode - 1 && column < 0) {
        const int start = column + DropMarginCode;
        // Picks the gap just before the line's first column: start 8 gives 7, and with later music
        // the step below moves column 8 onward and returns 8. Start 0 gives -1, the gap before the
        // whole piece.
        column = start % 2 != 0 ? start : start - 1;
        if (column == -1) {
            incrementTranscriptionColumns(slot, -1);
            return 0;
        }
        // A staff line kept for a drag may start beyond the last column: the element is appended,
        // never left on a gap.
        if (column >= last)
            return appended();
    }
    // With the last column at 8, a drop on 5 moves 6 and 8 to 8 and 10, and the new element gets
    // the freed 6.
    if (column % 2 != 0 && column < last) {
        incrementTranscriptionColumns(slot, column);
        return column + 1;
    }
    return column;
}

DropOutcome dropTranscriptionObject(RiffSlot &slot, const QString &objectType, QPoint at, int width)
{
    const bool standard = IsTranscriptionStandardNotation(slot);
    // Column and row are found while the drag's staff lines still stand.
    const int column = CalculateNotationDropColumn(slot, at.x(), at.y(), width);
    const int row = column == -1 ? -1
                    : NoteTypeDoesNotHaveAUserDefinedRow(objectType) ? RowlessRow
                                                                     : CalculateNotationDropRow(slot, at.x(), at.y(), width);
    endTranscriptionDrag(slot);
    if (column == -1 || row == -1) {
        // Picking up removed the element without dividing the bars again, so even an abandoned
        // drop has to do it.
        if (standard && slot.TranscriptionBarSetting == 0)
            recalculateBars(slot);
        return DropOutcome::Abandoned;
    }
    // An ornament needs an existing note, so it uses the raw column and makes no room.
    if (objectType.contains(QLatin1String("Ornament"), Qt::CaseInsensitive))
        return PlaceNotationOrnament(slot, objectType, column, row) ? DropOutcome::OrnamentPlaced
                                                                    : DropOutcome::OrnamentRefused;

    // Room is made while the new element is not yet in the list, so it is not moved along with the
    // others.
    const int landing = fitDropColumn(slot, column);
    auto element = std::make_shared<TranscriptionObject>();
    element->Row = row;
    element->Column = landing;
    element->objectType = objectType;
    element->setIconFromType(slot);
    // Runs before the append, so the new element cannot be taken for the one to clear away.
    RemoveTranscritionObjectAtElementLocation(*element, slot);
    slot.TranscriptionItem.append(element);

    if (standard) {
        if (slot.TranscriptionBarSetting == 0)
            recalculateBars(slot);
        // Beaming follows the bar division, which may have replaced the dropped note with several
        // shorter ones.
        AutoBeamNotationNotes(slot, width);
    }
    return DropOutcome::Inserted;
}

bool PlaceNotationOrnament(RiffSlot &slot, const QString &ornamentType, int column, int row)
{
    const TranscriptionObjectPtr target = GetNoteAtRowAndColumn(row, column, slot);
    if (!target)
        return false;
    for (const Ornament &ornament : ornaments()) {
        if (ornamentType.compare(QLatin1String(ornament.name), Qt::CaseInsensitive) != 0)
            continue;
        const QLatin1String refusedBy(ornament.refusedBy);
        // Refusal comes before anything is applied, so target and bars stay as they were.
        if (!refusedBy.isEmpty() && target->objectType.contains(refusedBy, Qt::CaseInsensitive))
            return false;
        ornament.apply(*target);
        break;
    }
    // A dot lengthens its target, for instance a quarter from 48 to 72, which can push it or later
    // notes across a bar line.
    if (slot.TranscriptionBarSetting == 0)
        recalculateBars(slot);
    return true;
}

// The returned pointer keeps the element alive after it leaves the list. Bars are not divided
// again here; that waits for dropTranscriptionObject.
std::shared_ptr<TranscriptionObject> pickUpTranscriptionElement(RiffSlot &slot, QPoint at, int width,
                                                                const StaffGeometry &drawn)
{
    const TranscriptionObjectPtr element = pressedElement(slot, at, width, drawn);
    if (!element)
        return nullptr;
    // Counted while the element is still in the list, so the drag keeps the number of staffs from
    // before the removal.
    const int staffs = GetNumberOfStaffsToDraw(slot, width);
    slot.dragIcon = element->Icon;
    slot.dragObjectType = element->objectType;
    slot.dragIconXOffset = element->dragIconXOffset;
    slot.dragIconYOffset = element->dragIconYOffset;
    slot.TranscriptionItem.removeOne(element);
    slot.IsDraggingIcon = true;
    slot.dragStaffCount = staffs;
    AutoBeamNotationNotes(slot, width);
    return element;
}

// Must follow the drop's column and row lookup, which relies on the kept staff count. The drag's
// picture, type and offsets are left in the slot.
void endTranscriptionDrag(RiffSlot &slot)
{
    slot.IsDraggingIcon = false;
    slot.dragStaffCount = 0;
}

} // namespace lumicord
