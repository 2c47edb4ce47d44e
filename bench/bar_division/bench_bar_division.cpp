// The bar division pass after an edit, against the number of elements, for three kinds of slot:
// - no cuts: bars of four quarters, with their automatic bar lines (as the editor leaves them);
// - a cut in every bar: an 8th, then quarters, cut at bar lines (the last quarter of each bar crosses);
// - cuts at every beat: the same, cut at beats (every quarter crosses a beat).
// The step-by-step pass the tests compare against is timed beside it for the smaller sizes.

#include "library/RiffSlot.h"
#include "transcription/bars/BarDivision.h"
#include "transcription/bars/BarLines.h"
#include "transcription/model/TranscriptionObject.h"

#include "BarEngineReference.h"

#include <benchmark/benchmark.h>

using namespace lumicord;

namespace {

enum Kind { NoCuts, CutInEveryBar, CutsAtEveryBeat };

TranscriptionObjectPtr note(const char *type, int column)
{
    auto e = std::make_shared<TranscriptionObject>();
    e->objectType = QLatin1String(type);
    e->Column = column;
    e->Row = 5 + column % 7;
    return e;
}

RiffSlot slotOf(Kind kind, int elements)
{
    RiffSlot slot;
    slot.TranscriptionTimeSignatureUpper = 4;
    slot.TranscriptionTimeSignatureLower = 4;
    for (int i = 0; i < elements; ++i)
        slot.TranscriptionItem << note(i == 0 && kind != NoCuts ? "8th Note" : "Quarter Note", 2 * i);
    AddBarLines(slot);
    return slot;
}

RiffSlot copyOf(const RiffSlot &slot)
{
    RiffSlot copy = slot;
    copy.TranscriptionItem.clear();
    for (const TranscriptionObjectPtr &e : slot.TranscriptionItem)
        copy.TranscriptionItem << std::make_shared<TranscriptionObject>(*e);
    return copy;
}

template<void (*Pass)(RiffSlot &, bool)>
void timePass(benchmark::State &state)
{
    const auto kind = Kind(state.range(0));
    const int elements = int(state.range(1));
    const RiffSlot prepared = slotOf(kind, elements);
    qsizetype written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RiffSlot slot = copyOf(prepared);
        state.ResumeTiming();
        Pass(slot, kind == CutsAtEveryBeat);
        written = slot.TranscriptionItem.size();
        state.PauseTiming();
        slot = RiffSlot(); // freeing the elements is not part of the pass
        state.ResumeTiming();
    }
    state.SetComplexityN(elements);
    state.counters["elements_after"] = double(written);
}

void realPass(RiffSlot &slot, bool cutAtBeats)
{
    CalculateBarDivisionsInTranscription(slot, cutAtBeats);
}

void stepByStepPass(RiffSlot &slot, bool cutAtBeats)
{
    reference::calculateBarDivisions(slot, cutAtBeats);
}

void BM_BarDivision(benchmark::State &state)
{
    timePass<realPass>(state);
}

void BM_BarDivisionStepByStep(benchmark::State &state)
{
    timePass<stepByStepPass>(state);
}

} // namespace

BENCHMARK(BM_BarDivision)
    ->ArgNames({"kind", "n"})
    ->ArgsProduct({{NoCuts}, {100, 1000, 5000}})
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarDivision)
    ->ArgNames({"kind", "n"})
    ->ArgsProduct({{CutInEveryBar}, {100, 1000, 5000}})
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarDivision)
    ->ArgNames({"kind", "n"})
    ->ArgsProduct({{CutsAtEveryBeat}, {100, 1000, 5000}})
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarDivisionStepByStep)
    ->ArgNames({"kind", "n"})
    ->ArgsProduct({{NoCuts, CutInEveryBar, CutsAtEveryBeat}, {100, 1000}})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
