// Reading a note's RTF into a document, over inputs from 10 KB to 10 MB of one kind each: table
// cells with no row end, rows of two cells, paragraphs, groups, bold runs and small pictures. Reading must grow
// with its input: the goal is a time per MB and a peak memory per MB that stay flat from 10 KB to
// 10 MB, under 250 ms per MB (a few MB well under a second) and under 64 MB of memory per MB of
// RTF. Each run reports ms_per_MB (wall clock), cpu_ms_per_MB (the reading thread's CPU time, the
// figure to trust on a busy machine) and peak_MB_per_MB (the growth of the process's peak resident
// memory while reading, from /proc/self/clear_refs and VmHWM). The limit on paragraphs and cells
// is lifted, so the reader's own growth is what is measured.

#include "slots/RichTextRtf.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>
#include <cstdlib>
#include <ctime>
#include <limits>

using namespace lumicord;

namespace {

constexpr double MsPerMbGoal = 250;
constexpr double PeakMbPerMbGoal = 64;

// A 4 x 4 PNG, as the writer stores pictures.
const char SmallPng[] =
    "89504e470d0a1a0a0000000d4948445200000004000000040806000000a9f19e7e0000001249444154789c6338212"
    "7f71f1933902e000041b82031fb357b660000000049454e44ae426082";

enum Kind { Cells, Rows, Paragraphs, Groups, Runs, Pictures };

QByteArray input(Kind kind, qsizetype bytes)
{
    QByteArray unit;
    switch (kind) {
    case Cells: unit = "\\intbl a\\cell "; break;
    case Rows: unit = "\\intbl a\\cell b\\cell\\row "; break;
    case Paragraphs: unit = "a\\par "; break;
    case Groups: unit = "{a}"; break;
    case Runs: unit = "{\\b a}b"; break;
    case Pictures: unit = QByteArray("{\\pict\\pngblip\\picw4\\pich4 ") + SmallPng + "}"; break;
    }
    QByteArray rtf = "{\\rtf1 ";
    rtf.reserve(bytes + unit.size() + 8);
    while (rtf.size() + unit.size() + 1 < bytes)
        rtf += unit;
    return rtf + '}';
}

// The process's resident memory in kB: now (VmRSS) or at its peak since the last reset (VmHWM).
long residentKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The reading thread's CPU time: on a busy machine the wall clock counts the others' work too.
double threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e9 + t.tv_nsec;
}

void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

void BM_ReadRtf(benchmark::State &state, Kind kind)
{
    const QByteArray rtf = input(kind, state.range(0));
    const double mb = rtf.size() / (1024.0 * 1024.0);
    double peakMb = 0;
    QElapsedTimer clock;
    qint64 elapsedNs = 0;
    double cpuNs = 0;
    // The reader's own growth is measured: no limit stops it early.
    RtfLimits limits;
    limits.maxBlocks = std::numeric_limits<qsizetype>::max();
    for (auto _ : state) {
        malloc_trim(0);
        resetPeak();
        clock.start();
        const double cpuBefore = threadCpuNs();
        const long before = residentKb("VmRSS:");
        RtfReadResult result = readRtf(rtf, limits);
        benchmark::DoNotOptimize(result.document.get());
        elapsedNs += clock.nsecsElapsed();
        cpuNs += threadCpuNs() - cpuBefore;
        peakMb = std::max(peakMb, (residentKb("VmHWM:") - before) / 1024.0);
        if (!result.messages.isEmpty())
            state.SetLabel(result.messages.join(QLatin1Char(' ')).toStdString());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * rtf.size());
    state.counters["ms_per_MB"] = elapsedNs / 1e6 / (mb * double(state.iterations()));
    state.counters["cpu_ms_per_MB"] = cpuNs / 1e6 / (mb * double(state.iterations()));
    state.counters["peak_MB_per_MB"] = peakMb / mb;
}

void sizes(benchmark::internal::Benchmark *b)
{
    for (const qsizetype bytes : {10 * 1024, 100 * 1024, 1024 * 1024, 10 * 1024 * 1024})
        b->Arg(bytes);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_CAPTURE(BM_ReadRtf, cells, Cells)->Apply(sizes);
BENCHMARK_CAPTURE(BM_ReadRtf, rows, Rows)->Apply(sizes);
BENCHMARK_CAPTURE(BM_ReadRtf, paragraphs, Paragraphs)->Apply(sizes);
BENCHMARK_CAPTURE(BM_ReadRtf, groups, Groups)->Apply(sizes);
BENCHMARK_CAPTURE(BM_ReadRtf, runs, Runs)->Apply(sizes);
BENCHMARK_CAPTURE(BM_ReadRtf, pictures, Pictures)->Apply(sizes);

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    std::printf("Anchor: readRtf of one kind of content, 10 KB to 10 MB of RTF.\n"
                "Goal: cpu_ms_per_MB and peak_MB_per_MB flat over the sizes (linear), "
                "cpu_ms_per_MB under %.0f, peak_MB_per_MB under %.0f.\n",
                MsPerMbGoal, PeakMbPerMbGoal);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
