#include "transcription/render/ToolPaletteTable.h"

#include <array>

namespace lumicord {

namespace {

struct Entry {
    const char *objectType;
    const char *dragPicture;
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

constexpr std::array<Bank, ToolPaletteBankCount> StandardNotation{{
    {{
        {"Whole Note", "WholeNoteImage", -11, -7},
        {"Half Note", "HalfNoteImage", -7, -43},
        {"Quarter Note", "QuarterNoteImage", -9, -47},
        {"8th Note", "EigthNoteImage", -9, -47},
        {"16th Note", "SixteenthNoteImage", -9, -47},
        {"32nd Note", "ThirtySecondNoteImage", -9, -53},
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
        {"Quarter Triplet Note", "QuarterNoteImage", -9, -47},
        {"8th Triplet Note", "EigthNoteImage", -9, -47},
        {"16th Triplet Note", "SixteenthNoteImage", -9, -47},
        {"Ornament Sharp", "SharpImage", -20, -20},
        {"Ornament Flat", "FlatImage", -15, -20},
        {"Ornament Natural", "NaturalImage", -10, -20},
        {"Quarter Triplet Rest", "QuarterRestImage", -8, -14},
        {"8th Triplet Rest", "EighthRestImage", -14, -14},
        {"16th Triplet Rest", "SixteenthRestImage", -10, -18},
        {"Ornament Accent", "AccentImage", -10, -6},
    }},
    {{
        {"Whole X Note", "XNoteHead", -9, -10},
        {"Half X Note", "HalfXNoteImage", -9, -43},
        {"Quarter X Note", "QuarterXNoteImage", -9, -47},
        {"8th X Note", "EigthXNoteImage", -9, -47},
        {"16th X Note", "SixteenthXNoteImage", -9, -47},
        {"32nd X Note", "ThirtySecondXNoteImage", -9, -53},
        {"Whole Slash Note", "WholeSlashNoteImage", -17, -18},
        {"Half Slash Note", "HalfSlashNoteImage", -7, -43},
        {"Quarter Slash Note", "QuarterSlashNoteImage", -9, -47},
        {"8th Slash Note", "EigthSlashNoteImage", -9, -47},
        {"16th Slash Note", "SixteenthSlashNoteImage", -9, -47},
        {"32nd Slash Note", "ThirtySecondSlashNoteImage", -9, -53},
    }},
    BarsAndOrnaments,
}};

constexpr Bank TablatureLastFrets{{
    {"Fret 24", "Fret24Image", -9, -11},
    {"Fret 25", "Fret25Image", -9, -11},
    {"Fret 26", "Fret26Image", -9, -11},
    {"Tab X Note", "XNoteTabImage", -9, -11},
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
const QPoint FretDragOffset(-9, -11);

bool inRange(int bank, int cell)
{
    return bank >= 0 && bank < ToolPaletteBankCount && cell >= 1 && cell <= ToolPaletteCellCount;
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
        return entryOf(StandardNotation[bank][cell - 1]);
    // Tablature: frets 0 to 23 in the first two banks, then the last frets, bends and ornaments.
    if (bank < 2) {
        const int fret = bank * FretsPerBank + cell - 1;
        return ToolPaletteEntry{QStringLiteral("Fret %1").arg(fret), QStringLiteral("Fret%1Image").arg(fret),
                                FretDragOffset};
    }
    return entryOf(bank == 2 ? TablatureLastFrets[cell - 1] : BarsAndOrnaments[cell - 1]);
}

std::optional<QString> toolPalettePictureName(bool standardNotation, int bank)
{
    static const std::array<const char *, ToolPaletteBankCount> standard{
        "TranscriptionPaletteNotesImage", "TranscriptionPaletteStdNotation2Image",
        "TranscriptionPaletteStdNotation3Image", "TranscriptionPalette4"};
    static const std::array<const char *, ToolPaletteBankCount> tablature{
        "TranscriptionPaletteFrets0Image", "TranscriptionPaletteFrets12Image", "TranscriptionPaletteTab3",
        "TranscriptionPalette4"};
    if (bank < 0 || bank >= ToolPaletteBankCount)
        return std::nullopt;
    return QString::fromLatin1(standardNotation ? standard[bank] : tablature[bank]);
}

} // namespace lumicord
