// One edit of a transcription slot as the user makes it, a note dropped onto the staff, against the
// number of elements: the whole chain of a drop (finding the column and row under the mouse,
// replacing what the note lands on, the bar division and the bar lines, the beam grouping), the
// file handed to the background writer, and the paint of a window-sized part of the slot list
// (944 x 800). The goal is half a 60 Hz frame (8 ms) at 1,000 elements.

#include "library/RiffSlot.h"
#include "library/SongRiff.h"
#include "shell/PictureStore.h"
#include "transcription/edit/DropInsertion.h"
#include "transcription/edit/TranscriptionSaveQueue.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/model/TranscriptionObject.h"
#include "transcription/render/ElementPictures.h"
#include "transcription/render/TranscriptionCanvas.h"
#include "transcription/render/TranscriptionPainter.h"

#include "../support/MusicSlot.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace lumicord;

namespace {

constexpr int SlotListWidth = 944;
constexpr int WindowHeight = 800;

PictureStore &pictures()
{
    static PictureStore store;
    return store;
}

/// A slot in D major, 4/4, grouped by half-bar, holding about `elements` elements: bars of beamed
/// 8ths and 16ths, chords, triplets, rests, ties, dots and accidentals, each closed by its bar line.
RiffSlotPtr musicSlot(int elements)
{
    static const char *const bars[] = {
        "8th Note 8; 8th Note 9; 8th Note 10; 8th Note 11 s; Quarter Note 12; Quarter Note 13; + Quarter Note 14",
        "8th Triplet Note 14; 8th Triplet Note 15; 8th Triplet Note 16; 16th Note 17; 16th Note 18; 16th Note 19; "
        "16th Note 20; Half Note 18",
        "8th Note 6; 8th Note 5; Quarter Rest 18; Quarter Note 9 d; 8th Note 21",
        "Quarter Note 12; 8th Note 11 s; 8th Note 10; Quarter Rest 18; 8th Note 16; + 8th Note 17; 8th Note 14",
    };
    auto slot = std::make_shared<RiffSlot>();
    bench::fillMusicSlot(*slot, bars, elements);
    // As the editor keeps it: divided at the beats, with its bar lines.
    recalculateBars(*slot);
    return slot;
}

/// Drops an 8th note on the fifth column of the first staff line (an 8th), on the top line: the
/// first drop makes the column a chord, every later one replaces the note it left, so the slot
/// keeps its size and its bars while every step of the chain runs in full.
void DropChain(benchmark::State &state)
{
    QTemporaryDir folder;
    SongRiff riff;
    riff.SongRiffFolder = folder.path();
    riff.Slot << musicSlot(int(state.range(0)));
    RiffSlot &slot = *riff.Slot.first();
    const StaffGeometry geometry = transcriptionStaffGeometry(slot, SlotListWidth, 0);
    const QPoint at(geometry.lineStartX.at(0) + 4 * StaffLayout::ColumnWidth,
                    geometry.rowZeroY.at(0) - 18 * geometry.lineSpacing / 2);
    TranscriptionSaveQueue saver;
    const FileItems::EntryIdentity riffFolder = FileItems::identityOf(riff.SongRiffFolder);
    QImage window(SlotListWidth, WindowHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const DropOutcome outcome = dropTranscriptionObject(slot, QStringLiteral("8th Note"), at, SlotListWidth);
        benchmark::DoNotOptimize(outcome);
        saver.save(riff, slot, riffFolder);
        QPainter painter(&window);
        PainterCanvas canvas(painter, SlotListWidth);
        TranscriptionPaintOptions options;
        benchmark::DoNotOptimize(PaintTranscription(canvas, pictures(), slot, options).height);
    }
    saver.waitUntilWritten();
    state.counters["elements"] = double(slot.TranscriptionItem.size());
    state.counters["files written"] = double(saver.writtenCount());
}

/// The drop alone, without the save and the paint: the model's share of the chain.
void DropOnly(benchmark::State &state)
{
    RiffSlotPtr slot = musicSlot(int(state.range(0)));
    const StaffGeometry geometry = transcriptionStaffGeometry(*slot, SlotListWidth, 0);
    const QPoint at(geometry.lineStartX.at(0) + 4 * StaffLayout::ColumnWidth,
                    geometry.rowZeroY.at(0) - 18 * geometry.lineSpacing / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(dropTranscriptionObject(*slot, QStringLiteral("8th Note"), at, SlotListWidth));
    state.counters["elements"] = double(slot->TranscriptionItem.size());
}

/// Handing the slot's file to the writer alone: the document made on the caller's thread.
void SaveOnly(benchmark::State &state)
{
    QTemporaryDir folder;
    SongRiff riff;
    riff.SongRiffFolder = folder.path();
    riff.Slot << musicSlot(int(state.range(0)));
    TranscriptionSaveQueue saver;
    const FileItems::EntryIdentity riffFolder = FileItems::identityOf(riff.SongRiffFolder);
    for (auto _ : state)
        benchmark::DoNotOptimize(saver.save(riff, *riff.Slot.first(), riffFolder));
    saver.waitUntilWritten();
    state.counters["elements"] = double(riff.Slot.first()->TranscriptionItem.size());
}

/// The paint of the window-sized area alone.
void PaintOnly(benchmark::State &state)
{
    RiffSlotPtr slot = musicSlot(int(state.range(0)));
    QImage window(SlotListWidth, WindowHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&window);
        PainterCanvas canvas(painter, SlotListWidth);
        benchmark::DoNotOptimize(PaintTranscription(canvas, pictures(), *slot, TranscriptionPaintOptions{}).height);
    }
    state.counters["elements"] = double(slot->TranscriptionItem.size());
}

} // namespace

BENCHMARK(SaveOnly)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintOnly)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(DropChain)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(DropOnly)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    installTranscriptionPictures(pictures());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
