// Painting one transcription slot of the slot list (944 px wide) into an image, against the number
// of elements: the whole paint as the slot list does it on every repaint and during drags (the
// grouping, the column index, every element with its marks and ledger lines, the beams and the
// triplet marks). Screen and Printing paint into an image as tall as the slot, so nothing is
// clipped away; Window into one as high as a window. PrintedPages prints the slot on pages. InkRoom
// measures what the first and last staff lines ink, as the layout pass does.

#include "library/RiffSlot.h"
#include "library/SongRiff.h"
#include "riffpage/RiffPrinting.h"
#include "shell/PictureStore.h"
#include "transcription/layout/StaffLayout.h"
#include "transcription/model/TranscriptionObject.h"
#include "transcription/render/ElementPictures.h"
#include "transcription/render/InkExtent.h"
#include "transcription/render/TranscriptionCanvas.h"
#include "transcription/render/TranscriptionPainter.h"

#include "../support/MusicSlot.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

#include <benchmark/benchmark.h>

using namespace lumicord;

namespace {

constexpr int SlotListWidth = 944;

PictureStore &pictures()
{
    static PictureStore store;
    return store;
}

/// A slot in D major, 4/4, grouped by half-bar, holding `elements` elements: one bar after another
/// from a cycle of four bars that have beamed 8ths, 16ths and 32nds, chords with seconds, 8th and
/// quarter triplets, rests, ties over bar lines, dots, accents, accidentals and ledger lines, each
/// bar closed by its bar line.
RiffSlot musicSlot(int elements)
{
    // Each bar: kind, row and marks ("t" tied, "d" dotted, "a" accented, "s" sharp); "+" puts the
    // element in the column of the one before.
    static const char *const bars[] = {
        "8th Note 8; 8th Note 9; 8th Note 10 a; 8th Note 11 s; Quarter Note 12; Quarter Note 13; + Quarter Note 14",
        "8th Triplet Note 14; 8th Triplet Note 15; 8th Triplet Note 16; 16th Note 17; 16th Note 18; 16th Note 19; "
        "16th Note 20; Half Note 18",
        "Quarter Note 18 t; 32nd Note 6; 32nd Note 5; 32nd Note 7; 32nd Note 9; 8th Note 21; "
        "Quarter Triplet Note 15; Quarter Triplet Note 14; Quarter Triplet Note 13",
        "Quarter Note 12 d; 8th Note 11 s; Quarter Rest 18; 8th Note 16 a; + 8th Note 17; 8th Note 14",
    };
    RiffSlot slot;
    bench::fillMusicSlot(slot, bars, elements);
    return slot;
}

void paint(benchmark::State &state, bool printing, int windowHeight = 0)
{
    RiffSlot slot = musicSlot(int(state.range(0)));
    const int height = windowHeight > 0 ? windowHeight : transcriptionStaffGeometry(slot, SlotListWidth, 0).slotHeight;
    QImage image(SlotListWidth, height, QImage::Format_ARGB32_Premultiplied);
    // Filled once before timing, as a window's backing store or a page is before it is painted:
    // otherwise a run of one iteration measures the system handing out the image's memory.
    image.fill(Qt::white);
    for (auto _ : state) {
        QPainter painter(&image);
        PainterCanvas canvas(painter, SlotListWidth);
        TranscriptionPaintOptions options;
        options.printing = printing;
        benchmark::DoNotOptimize(PaintTranscription(canvas, pictures(), slot, options).height);
    }
    state.counters["elements"] = double(slot.TranscriptionItem.size());
    state.counters["staff lines"] = double(transcriptionStaffGeometry(slot, SlotListWidth, 0).staffCount);
}

/// On screen: with the slot list's background and the slot's rounded frame.
void Screen(benchmark::State &state)
{
    paint(state, false);
}

/// For a printed page: the music alone.
void Printing(benchmark::State &state)
{
    paint(state, true);
}

/// A printout of the slot through the riff page's printing, onto A4 pages of a PDF kept in memory:
/// as many pages as the staff lines need (about 50 for 5,000 elements), each drawing what it holds.
void PrintedPages(benchmark::State &state)
{
    SongRiff riff;
    riff.Slot.append(std::make_shared<RiffSlot>(musicSlot(int(state.range(0)))));
    riff.Slot.first()->Type = QStringLiteral("Transcription");
    int pages = 0;
    for (auto _ : state) {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QPdfWriter writer(&pdf);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        printRiffSlots(painter, writer, riff, pictures(), [](int) { return nullptr; });
        painter.end();
        pages = int(transcriptionPageBands(pictures(), *riff.Slot.first(), int(printContentRect(writer).width()),
                                           int(printContentRect(writer).height()))
                        .size());
    }
    state.counters["elements"] = double(riff.Slot.first()->TranscriptionItem.size());
    state.counters["pages"] = double(pages);
}

/// On screen, into a window 800 pixels high that shows the slot's first staff lines: the painter
/// clips what lies below, as it does for a slot list scrolled to the slot.
void Window(benchmark::State &state)
{
    paint(state, false, 800);
}

/// The room the slot list's layout pass measures for the ink of the slot's first and last staff
/// lines, on every layout (also while the page scrolls).
void InkRoom(benchmark::State &state)
{
    RiffSlot slot = musicSlot(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(transcriptionInkRoom(pictures(), slot, SlotListWidth));
}

} // namespace

BENCHMARK(InkRoom)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(Window)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(Screen)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(Printing)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintedPages)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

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
