/*
 * Turns a notation, bank and cell into the element kind a drop inserts and the picture dragged
 * with the mouse. Constant tables hold the cells, except for the tablature frets of the first two
 * banks, whose names are computed from the cell's position. Each lookup checks its range first,
 * builds an entry with the table's offset, then passes it through heldByItsPoint, which may
 * replace that offset with the one used for drawing on the staff. The bank pictures come from a
 * separate pair of lists, whose order must match that of the banks. Nothing here changes after
 * initialisation.
 */
#include "transcription/render/ToolPaletteTable.h"

#include "transcription/layout/ElementKinds.h"
#include "transcription/render/ElementPictures.h"

#include <array>

namespace lumicord {

namespace {

// A table row in plain literals, so that the banks can be constexpr; entryOf makes the QString
// form at lookup.
struct Entry {
    const char *objectType;
    const char *dragPicture;
    // From the pointer to the picture's corner, for what keeps no row of its own; a kind that lands
    // on a row is held by its point instead (heldByItsPoint).
    int x;
    int y;
};

using Bank = std::array<Entry, ToolPaletteCellCount>;

// The same in both notations.
constexpr Bank BarsAndOrnaments{{
    {"Manual Bar Line", "BarLineImage", -3, -20},
    {"Repeat Bar Left", "RepeatLeft5Line", -3, -20},
    {"Repeat Bar Right", "RepeatRight5Line", -3, -20},
    {"Repeat Bar", "RepeatMeasureImage", -19, -12},
    {"Ornament Vibrato", "VibratoImage", -9, -11},
    {"Ornament Trill", "TrillImage", -9, -11},
    {"Ornament Slide In From Below", "SlideFromBelowImage", -14, -1},
    {"Ornament Slide In From Above", "SlideFromAboveImage", -14, -6},
    {"Ornament Down Pick", "DownPickImage", -9, 1},
    {"Ornament Up Pick", "UpPickImage", -9, 1},
    {"Ornament Fermata", "FermataImage", -25, -15},
    {"Ornament Staccato", "DotDragImage", -4, -4},
}};

// Indexed by bank, then by cell - 1, so the order of the rows is the order of the cells and moving
// a row changes what its cell inserts. The offset 0, 0 is a placeholder where heldByItsPoint finds
// the drawn one, and stays in force where it does not.
constexpr std::array<Bank, ToolPaletteBankCount> StandardNotation{{
    {{
        {"Whole Note", "WholeNoteImage", 0, 0},
        {"Half Note", "HalfNoteImage", 0, 0},
        {"Quarter Note", "QuarterNoteImage", 0, 0},
        {"8th Note", "EigthNoteImage", 0, 0},
        {"16th Note", "SixteenthNoteImage", 0, 0},
        {"32nd Note", "ThirtySecondNoteImage", 0, 0},
        {"Whole Rest", "WholeRestImage", -17, -8},
        {"Half Rest", "HalfRestImage", -15, -8},
        {"Quarter Rest", "QuarterRestImage", -8, -14},
        {"8th Rest", "EighthRestImage", -14, -14},
        {"16th Rest", "SixteenthRestImage", -10, -18},
        {"32nd Rest", "ThirtysecondRestImage", -10, -18},
    }},
    {{
        {"Ornament Dot", "DotDragImage", -4, -4},
        {"Ornament Tie", "TieLowerShortImage", -20, -4},
        {"Quarter Triplet Note", "QuarterNoteImage", 0, 0},
        {"8th Triplet Note", "EigthNoteImage", 0, 0},
        {"16th Triplet Note", "SixteenthNoteImage", 0, 0},
        {"Ornament Sharp", "SharpImage", -20, -20},
        {"Ornament Flat", "FlatImage", -15, -20},
        {"Ornament Natural", "NaturalImage", -10, -20},
        {"Quarter Triplet Rest", "QuarterRestImage", -8, -14},
        {"8th Triplet Rest", "EighthRestImage", -14, -14},
        {"16th Triplet Rest", "SixteenthRestImage", -10, -18},
        {"Ornament Accent", "AccentImage", -10, -6},
    }},
    {{
        {"Whole X Note", "XNoteHead", 0, 0},
        {"Half X Note", "HalfXNoteImage", 0, 0},
        {"Quarter X Note", "QuarterXNoteImage", 0, 0},
        {"8th X Note", "EigthXNoteImage", 0, 0},
        {"16th X Note", "SixteenthXNoteImage", 0, 0},
        {"32nd X Note", "ThirtySecondXNoteImage", 0, 0},
        {"Whole Slash Note", "WholeSlashNoteImage", -17, -18},
        {"Half Slash Note", "HalfSlashNoteImage", 0, 0},
        {"Quarter Slash Note", "QuarterSlashNoteImage", 0, 0},
        {"8th Slash Note", "EigthSlashNoteImage", 0, 0},
        {"16th Slash Note", "SixteenthSlashNoteImage", 0, 0},
        {"32nd Slash Note", "ThirtySecondSlashNoteImage", 0, 0},
    }},
    BarsAndOrnaments,
}};

// Carries on from the computed frets: two banks of twelve end at fret 23, so this one starts at
// 24. The two must be changed together.
constexpr Bank TablatureLastFrets{{
    {"Fret 24", "Fret24Image", 0, 0},
    {"Fret 25", "Fret25Image", 0, 0},
    {"Fret 26", "Fret26Image", 0, 0},
    {"Tab X Note", "XNoteTabImage", 0, 0},
    {"Ornament Accent", "AccentImage", -10, -6},
    {"Ornament Tie", "TieLowerShortImage", -20, -4},
    {"Ornament Bend Up Quarter", "BendUpQuarterImage", -7, -21},
    {"Ornament Bend Up Half", "BendUpHalfImage", -7, -21},
    {"Ornament Bend Up Full", "BendUpFullImage", -7, -21},
    {"Ornament Bend Down Quarter", "BendDownQuarterImage", -4, -3},
    {"Ornament Bend Down Half", "BendDownHalfImage", -4, -3},
    {"Ornament Bend Down Full", "BendDownFullImage", -4, -3},
}};

constexpr int FretsPerBank = ToolPaletteCellCount;

// Banks count from 0 but cells from 1, so cell 0 is refused and cell 12 accepted. The table
// lookups rely on this check, as they index with cell - 1 unchecked.
bool inRange(int bank, int cell)
{
    return bank >= 0 && bank < ToolPaletteBankCount && cell >= 1 && cell <= ToolPaletteCellCount;
}

// A kind that lands on the row under the pointer is dragged by the point it stands on, as its
// picture is drawn on the staff (a stem-up note by its head, a fret by its figure), so that the
// dragged picture shows where it lands.
ToolPaletteEntry heldByItsPoint(ToolPaletteEntry entry, bool standardNotation)
{
    // These kinds keep the offset from their table. The test on the name also covers the bends,
    // whose kinds all begin with "Ornament".
    if (NoteTypeDoesNotHaveAUserDefinedRow(entry.objectType)
        || entry.objectType.contains(QLatin1String("Ornament"), Qt::CaseInsensitive))
        return entry;
    const int lowRow = 0; // stems up
    const std::optional<ElementPictureChoice> drawn =
        elementPictureChoice(entry.objectType, lowRow, standardNotation ? 5 : 6, standardNotation);
    // The drawn offset fits only the picture it was made for, so it is taken only when the staff
    // would draw the very picture being dragged. With another picture, or no offset, the entry's
    // own stays.
    if (drawn && drawn->icon == entry.dragPicture && drawn->dragIconOffset)
        entry.dragOffset = *drawn->dragIconOffset;
    return entry;
}

ToolPaletteEntry entryOf(const Entry &entry)
{
    return {QString::fromLatin1(entry.objectType), QString::fromLatin1(entry.dragPicture), QPoint(entry.x, entry.y)};
}

} // namespace

std::optional<ToolPaletteEntry> toolPaletteEntry(bool standardNotation, int bank, int cell)
{
    if (!inRange(bank, cell))
        return std::nullopt;
    if (standardNotation)
        return heldByItsPoint(entryOf(StandardNotation[bank][cell - 1]), true);
    // Tablature: frets 0 to 23 in the first two banks, then the last frets, bends and ornaments.
    if (bank < 2) {
        // Bank 0 gives cells 1 to 12 the frets 0 to 11; in bank 1, cell 1 gives 12 + 1 - 1 = 12
        // and cell 12 gives 23.
        const int fret = bank * FretsPerBank + cell - 1;
        return heldByItsPoint(
            {QStringLiteral("Fret %1").arg(fret), QStringLiteral("Fret%1Image").arg(fret), QPoint()}, false);
    }
    // Only banks 2 and 3 get here, since inRange has refused the higher ones.
    return heldByItsPoint(entryOf(bank == 2 ? TablatureLastFrets[cell - 1] : BarsAndOrnaments[cell - 1]), false);
}

std::optional<QString> toolPalettePictureName(bool standardNotation, int bank)
{
    // Both lists end with the same picture because bank 3 holds the same cells in either notation.
    static const std::array<const char *, ToolPaletteBankCount> standard{
        "TranscriptionPaletteNotesImage", "TranscriptionPaletteStdNotation2Image",
        "TranscriptionPaletteStdNotation3Image", "TranscriptionPalette4"};
    static const std::array<const char *, ToolPaletteBankCount> tablature{
        "TranscriptionPaletteFrets0Image", "TranscriptionPaletteFrets12Image", "TranscriptionPaletteTab3",
        "TranscriptionPalette4"};
    // Must come before the indexing below, which has no bounds check of its own.
    if (bank < 0 || bank >= ToolPaletteBankCount)
        return std::nullopt;
    return QString::fromLatin1(standardNotation ? standard[bank] : tablature[bank]);
}

} // namespace lumicord
