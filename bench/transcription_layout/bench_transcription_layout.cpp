// One paint's worth of grouping and layout of a standard-notation slot on the slot list (944 px),
// against the number of elements: staff geometry, the automatic beaming (beats, beam groups,
// secondary lines, chords of large notes), the stem and head questions for every grouped element,
// the bar-line question for every tied note and the triplet lists.
// "Indexed" asks the questions of one column index per pass, as the painting does; "Walks" asks each
// of them by a walk over the whole slot, for comparison.

#include "library/RiffSlot.h"
#include "transcription/bars/BarLines.h"
#include "transcription/layout/BeamGroups.h"
#include "transcription/layout/ColumnQueries.h"
#include "transcription/layout/LargeNoteGroups.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/layout/TranscriptionColumnIndex.h"
#include "transcription/layout/TripletColumns.h"
#include "transcription/model/TranscriptionObject.h"

#include <benchmark/benchmark.h>

using namespace lumicord;

namespace {

constexpr int SlotListWidth = 944;

/// A slot of mixed music in 4/4, grouped by half-bar: runs of 8ths and 16ths, quarters, chords of
/// quarters and of 8ths with seconds in them, triplets, rests and tied notes, with automatic bar lines.
RiffSlot musicSlot(int elements)
{
    static const struct {
        const char *type;
        int rowStep;
        bool chord;
        bool tied;
    } pattern[] = {
        {"8th Note", 1, false, false},  {"8th Note", 2, false, false},     {"16th Note", 1, false, true},
        {"16th Note", 3, false, false}, {"8th Note", 1, false, false},     {"Quarter Note", 2, true, false},
        {"8th Note", 1, true, false},   {"8th Note", 2, false, false},     {"8th Triplet Note", 1, false, false},
        {"8th Triplet Note", 2, false, false}, {"8th Triplet Note", 1, false, false}, {"Quarter Rest", 0, false, false},
        {"16th Note", 2, false, false}, {"32nd Note", 1, false, false},    {"32nd Note", 1, false, false},
        {"8th Note", 3, false, true},
    };
    RiffSlot slot;
    slot.Type = QStringLiteral("Transcription");
    slot.TranscriptionLineCount = 5;
    slot.TranscriptionClef = 1;
    slot.TranscriptionTimeSignatureUpper = 4;
    slot.TranscriptionTimeSignatureLower = 4;
    slot.TranscriptionBeamSetting = 2;
    int column = 0;
    for (int i = 0; slot.TranscriptionItem.size() < elements; ++i) {
        const auto &step = pattern[i % int(std::size(pattern))];
        const int row = 4 + (i * step.rowStep) % 12;
        for (int member = 0; member < (step.chord ? 2 : 1) && slot.TranscriptionItem.size() < elements; ++member) {
            auto e = std::make_shared<TranscriptionObject>();
            e->objectType = QLatin1String(step.type);
            e->Column = column;
            e->Row = row + member; // a second in every chord
            e->IsTiedToPrevious = step.tied;
            slot.TranscriptionItem << e;
        }
        column += 2;
    }
    AddBarLines(slot);
    return slot;
}

template<typename Questions>
qint64 paintPass(RiffSlot &slot, Questions &&questions)
{
    const StaffGeometry geometry = transcriptionStaffGeometry(slot, SlotListWidth, 0);
    AutoBeamNotationNotes(slot, SlotListWidth);
    qint64 answers = geometry.staffCount + questions(slot);
    answers += GetTripletColumnLists(slot).size();
    return answers;
}

qint64 indexedQuestions(const RiffSlot &slot)
{
    const TranscriptionColumnIndex index(slot);
    qint64 answers = 0;
    for (const TranscriptionObjectPtr &e : slot.TranscriptionItem) {
        if (e->DrawHeadOnly)
            answers += index.isNoteHeadDisplaced(e->Row, e->Column) + index.isNoteColumnInverted(e->Column);
        if (e->IsTiedToPrevious)
            answers += index.columnContainsObjectType(e->Column - 2, QStringLiteral("Bar Line"), false);
    }
    return answers;
}

qint64 walkedQuestions(const RiffSlot &slot)
{
    qint64 answers = 0;
    for (const TranscriptionObjectPtr &e : slot.TranscriptionItem) {
        if (e->DrawHeadOnly)
            answers += isNoteHeadDisplaced(e->Row, e->Column, slot) + isNoteColumnInverted(e->Column, slot);
        if (e->IsTiedToPrevious)
            answers += DoesColumnContainObjectType(slot, e->Column - 2, QStringLiteral("Bar Line"), false);
    }
    return answers;
}

void Indexed(benchmark::State &state)
{
    RiffSlot slot = musicSlot(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(paintPass(slot, indexedQuestions));
    state.counters["groups"] = double(slot.BeamedNotes.size());
    state.counters["elements"] = double(slot.TranscriptionItem.size());
}

void Walks(benchmark::State &state)
{
    RiffSlot slot = musicSlot(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(paintPass(slot, walkedQuestions));
}

} // namespace

BENCHMARK(Indexed)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Walks)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
