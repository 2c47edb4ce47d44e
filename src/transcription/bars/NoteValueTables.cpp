/*
 * Turns lengths of time into note values in two ways. A time left before a bar or beat boundary is
 * looked up in a sorted table that is checked at compile time, while a time beyond the boundary is
 * broken down by walking once through a list of steps. Both hand out the same value constants,
 * whose names are joined with a family ending to form an element's type. Nothing here keeps
 * changing state, so the functions need no order of calls.
 */
#include "transcription/bars/NoteValueTables.h"

#include <algorithm>
#include <array>

namespace lumicord {

namespace {

constexpr NotePart plain(const char *value, int time)
{
    return {value, false, time};
}

// Each plain time passed in is even, so the halving is exact: a 16th gives 12 * 3 / 2 = 18.
constexpr NotePart dotted(const char *value, int time)
{
    return {value, true, time * 3 / 2};
}

// Names and times agree with the table behind GetNoteTimeInBar, which reads the written elements
// back. If a time changes in one place only, the column sums no longer match what was cut.
constexpr NotePart Whole = plain("Whole", 192);
constexpr NotePart Half = plain("Half", 96);
constexpr NotePart Quarter = plain("Quarter", 48);
constexpr NotePart QuarterTriplet = plain("Quarter Triplet", 32);
constexpr NotePart Eighth = plain("8th", 24);
constexpr NotePart EighthTriplet = plain("8th Triplet", 16);
constexpr NotePart Sixteenth = plain("16th", 12);
constexpr NotePart SixteenthTriplet = plain("16th Triplet", 8);
constexpr NotePart ThirtySecond = plain("32nd", 6);
constexpr NotePart DottedWhole = dotted("Whole", 192);
constexpr NotePart DottedHalf = dotted("Half", 96);
constexpr NotePart DottedQuarter = dotted("Quarter", 48);
constexpr NotePart DottedEighth = dotted("8th", 24);
constexpr NotePart DottedSixteenth = dotted("16th", 12);

struct SplitRow {
    int fittingTime;
    int count;
    // The first part is what the cut element itself becomes; the others become new elements behind
    // it.
    std::array<NotePart, 3> parts;
};

// Pads rows with fewer than three parts; readers stop at count and do not reach it.
constexpr NotePart None{"", false, 0};

// Sorted by fitting time for the lookup.
constexpr std::array<SplitRow, 34> SplitTable{{
    {6, 1, {ThirtySecond, None, None}},
    {8, 1, {SixteenthTriplet, None, None}},
    {12, 1, {Sixteenth, None, None}},
    {16, 1, {EighthTriplet, None, None}},
    {18, 1, {DottedSixteenth, None, None}},
    {24, 1, {Eighth, None, None}},
    {30, 2, {Eighth, ThirtySecond, None}},
    {32, 1, {QuarterTriplet, None, None}},
    {36, 1, {DottedEighth, None, None}},
    {42, 2, {DottedEighth, ThirtySecond, None}},
    {48, 1, {Quarter, None, None}},
    {54, 2, {Quarter, ThirtySecond, None}},
    {60, 2, {Quarter, Sixteenth, None}},
    {66, 2, {Quarter, DottedSixteenth, None}},
    {72, 1, {DottedQuarter, None, None}},
    {78, 2, {DottedQuarter, ThirtySecond, None}},
    {84, 2, {DottedQuarter, Sixteenth, None}},
    {90, 2, {DottedQuarter, DottedSixteenth, None}},
    {96, 1, {Half, None, None}},
    {102, 2, {Half, ThirtySecond, None}},
    {108, 2, {Half, Sixteenth, None}},
    {114, 2, {Half, DottedSixteenth, None}},
    {120, 2, {Half, Eighth, None}},
    {126, 3, {Half, Eighth, ThirtySecond}},
    {132, 2, {Half, DottedEighth, None}},
    {138, 3, {Half, DottedEighth, ThirtySecond}},
    {144, 1, {DottedHalf, None, None}},
    {150, 2, {DottedHalf, ThirtySecond, None}},
    {156, 2, {DottedHalf, Sixteenth, None}},
    {162, 2, {DottedHalf, DottedSixteenth, None}},
    {168, 2, {DottedHalf, Eighth, None}},
    {174, 3, {Half, DottedQuarter, ThirtySecond}},
    {180, 3, {Half, DottedQuarter, Sixteenth}},
    {186, 3, {Half, DottedQuarter, DottedSixteenth}},
}};

// Each step is tried once, in this order; a triplet step is taken only on an exact match.
struct FillStep {
    NotePart part;
    bool exactOnly;
};

// Quarter Triplet stands before 8th so that 32 becomes one value; otherwise the 8th would take 24
// and leave 8 for a 16th triplet. Chains can differ from split rows: 174 is a dotted half, 8th and
// 32nd here, but a half, dotted quarter and 32nd there.
constexpr std::array<FillStep, 14> FillTable{{
    {DottedWhole, false},
    {Whole, false},
    {DottedHalf, false},
    {Half, false},
    {DottedQuarter, false},
    {Quarter, false},
    {QuarterTriplet, true},
    {DottedEighth, false},
    {Eighth, false},
    {EighthTriplet, true},
    {DottedSixteenth, false},
    {Sixteenth, false},
    {SixteenthTriplet, true},
    {ThirtySecond, false},
}};

constexpr bool partsAddUp(const SplitRow &row)
{
    int sum = 0;
    for (int i = 0; i < row.count; ++i)
        sum += row.parts[std::size_t(i)].time;
    return sum == row.fittingTime;
}

// The lookup's binary search needs ascending times, and a doubled time fails as well. A row with a
// wrong sum would make a cut gain or lose time, so it stops the build.
constexpr bool splitTableIsSound()
{
    for (std::size_t i = 0; i < SplitTable.size(); ++i) {
        if (!partsAddUp(SplitTable[i]) || (i > 0 && SplitTable[i - 1].fittingTime >= SplitTable[i].fittingTime))
            return false;
    }
    return true;
}
static_assert(splitTableIsSound(), "every row adds up to its fitting time, rows ascending");

} // namespace

std::span<const NotePart> splitTableRow(qint64 fittingTime)
{
    const auto row = std::lower_bound(SplitTable.begin(), SplitTable.end(), fittingTime,
                                      [](const SplitRow &r, qint64 time) { return r.fittingTime < time; });
    // The search stops at the first time not below the one asked for, so equality must still be
    // tested: 44 lands on the row for 48 and gives an empty span.
    if (row == SplitTable.end() || row->fittingTime != fittingTime)
        return {};
    // The span points into the constant table, so it stays valid after the call.
    return {row->parts.data(), std::size_t(row->count)};
}

FilledTime fillTimeSpan(int time)
{
    FilledTime filled;
    // For 126 the half leaves 30, the 8th leaves 6 and the 32nd leaves 0. The plain steps together
    // cover 936, so a longer time keeps a remainder: 1000 ends with 64 unwritten.
    for (const FillStep &step : FillTable) {
        if (step.exactOnly ? time == step.part.time : time >= step.part.time) {
            filled.parts.append(step.part);
            time -= step.part.time;
        }
    }
    // A negative time matches no step and comes out as an empty chain with 0 unwritten.
    filled.unwritten = std::max(time, 0);
    return filled;
}

QString noteFamilyEnding(const QString &objectType)
{
    if (objectType.contains(QLatin1String("X Note"), Qt::CaseInsensitive))
        return QStringLiteral("X Note");
    if (objectType.contains(QLatin1String("Slash"), Qt::CaseInsensitive))
        return QStringLiteral("Slash Note");
    // Also the answer for a rest, so writeSplitParts sorts out rests before it asks.
    return QStringLiteral("Note");
}

QString partTypeName(const NotePart &part, const QString &ending)
{
    return QLatin1String(part.value) + QLatin1Char(' ') + ending;
}

QString typeSuffix(const QString &objectType)
{
    // Only the first word goes, so "Triplet" stays in the suffix until writeChainParts takes it
    // off.
    const qsizetype blank = objectType.indexOf(QLatin1Char(' '));
    return blank < 0 ? objectType : objectType.mid(blank + 1);
}

} // namespace lumicord
