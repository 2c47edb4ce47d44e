// Opening a riff on the riff page, offscreen: from closing the page shown so far to the first
// paint of the new one, with the main window at its designed size.
//
// The riff: 50 slots, made once in a temporary library before anything is timed: 30 notes of
// about a page each (RTF with bold and italic runs), 10 transcriptions of 200 elements each, 5
// audio files and 5 linked outside files (in that mix, spread over the page). The goal is under
// 150 ms for the whole opening. Notes below the first screen are read when they scroll in, so
// ReadEveryNote also measures reading all of them, as printing the riff does.
//
// IdleWithNotesShown leaves the riff open with notes in view and nobody acting for 10 s and
// reports the process's CPU time over that spell as a share of one core (goal: under 1 %), with
// the slot list's paints (0) and the timer events that came meanwhile: the page arms none; the
// metronome's heartbeat to beatkeeper ticks once a second.

#include "library/AliasFile.h"
#include "library/FileTypes1.h"
#include "library/PathRepointer.h"
#include "library/RiffInfoFile.h"
#include "library/RiffSlot.h"
#include "library/SongRiff.h"
#include "library/SongRiffDatabase.h"
#include "platform/fakes/FakePorts.h"
#include "riffpage/RiffHeaderPainter.h"
#include "shell/Canvas.h"
#include "shell/PictureStore.h"
#include "shell/ShellPictures.h"
#include "shell/SlotControls.h"
#include "shell/ToolbarPictures.h"
#include "shell/Window1.h"
#include "slots/SlotsController.h"
#include "transcription/model/TranscriptionFile.h"
#include "transcription/model/TranscriptionObject.h"
#include "transcription/render/ElementPictures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollBar>
#include <QTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <memory>

using namespace lumicord;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// About a page of text: 40 lines with a few styled words.
QByteArray pageNote(int number)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Sans;}}{\\colortbl;\\red200\\green0\\blue0;}\n"
                     "\\f0\\fs24 ";
    for (int line = 0; line < 40; ++line) {
        rtf += "Note " + QByteArray::number(number) + ", line " + QByteArray::number(line)
            + ": play the {\\b first} bar {\\i softly}, then the {\\cf1 second} with the pick\\par\n";
    }
    return rtf + "}";
}

QByteArray transcription(int elements)
{
    static const char *const kinds[] = {"8th Note", "8th Note", "Quarter Note", "16th Note", "16th Note",
                                        "Half Note", "Quarter Rest", "8th Note"};
    RiffSlot slot;
    slot.TranscriptionLineCount = 5;
    slot.TranscriptionClef = 1;
    slot.TranscriptionKey = 3;
    slot.TranscriptionTimeSignatureUpper = 4;
    slot.TranscriptionTimeSignatureLower = 4;
    for (int i = 0; i < elements; ++i) {
        auto e = std::make_shared<TranscriptionObject>();
        e->objectType = QString::fromLatin1(kinds[i % 8]);
        e->Row = 8 + (i * 5) % 12;
        e->Column = 2 * i;
        slot.TranscriptionItem << e;
    }
    return transcriptionXml(slot);
}

class BenchRiff {
public:
    BenchRiff()
    {
        if (!mDir.isValid())
            qFatal("no temporary folder");
        const QDir root(mDir.path());
        root.mkpath(QStringLiteral("3-RIFFS - ALL/1-Big Riff"));
        root.mkpath(QStringLiteral("outside"));
        folder = root.filePath(QStringLiteral("3-RIFFS - ALL/1-Big Riff"));
        const QDir riff(folder);
        SongRiff record;
        record.SongRiffFolder = folder;
        SetRiffCharacteristicsUnspecified(record);
        writeFile(riff.filePath(riffInfoFileName()), riffInfoFileContents(record));
        const QByteArray tab = transcription(200);
        int notes = 0, transcriptions = 0, audio = 0, links = 0;
        for (int n = 1; n <= 50; ++n) {
            const QString prefix = QString::number(n) + QLatin1Char('-');
            switch (n % 5) {
            case 0:
                if (transcriptions < 10) {
                    writeFile(riff.filePath(prefix + QStringLiteral("Transcription.tab")), tab);
                    ++transcriptions;
                    break;
                }
                [[fallthrough]];
            case 1:
                if (audio + links < 10) {
                    if (audio <= links) {
                        writeFile(riff.filePath(prefix + QStringLiteral("Audio.aif")), QByteArray(4096, 'a'));
                        ++audio;
                    } else {
                        const QString target = root.filePath(QStringLiteral("outside/Loop %1.aif").arg(n));
                        writeFile(target, "loop");
                        writeFile(riff.filePath(prefix + QStringLiteral("Loop %1.aif.lnk").arg(n)),
                                  aliasFileContents(*aliasRecordFor(target, mDir.path())));
                        ++links;
                    }
                    break;
                }
                [[fallthrough]];
            default:
                writeFile(riff.filePath(prefix + QStringLiteral("Note.rtf")), pageNote(n));
                ++notes;
            }
        }
        if (notes != 30 || transcriptions != 10 || audio + links != 10)
            qFatal("riff made wrongly: %d notes, %d transcriptions, %d audio, %d links", notes, transcriptions,
                   audio, links);
        root.mkpath(QStringLiteral("3-RIFFS - ALL/2-Small Riff"));
        other = root.filePath(QStringLiteral("3-RIFFS - ALL/2-Small Riff"));
        root_ = mDir.path();
    }

    QString folder;
    QString other;
    QString root_;

private:
    QTemporaryDir mDir;
};

struct BenchWindow {
    BenchWindow()
    {
        addToolbarPictures(pictures);
        addShellPictures(pictures);
        addRiffPagePictures(pictures);
        installTranscriptionPictures(pictures);
        window = std::make_unique<Window1>(Window1Services{fakes.ports, database, repointer, pictures});
        window->state().ApplicationDocumentsFolder = riff.root_;
        window->slotControls().CloseControlArraysOnStartup();
        window->show();
        const QSize frameExtra = window->size() - window->centralWidget()->size();
        window->resize(Window1::DesignSize + frameExtra);
        QCoreApplication::processEvents();
    }

    // Shows the riff folder as a selection in the library list does, up to the slot list's paint.
    void show(const QString &folder)
    {
        SlotsController &page = window->riffSlots();
        page.DeleteRiffControls();
        auto shown = std::make_shared<SongRiff>();
        shown->SongRiffFolder = folder;
        window->state().SelectedSongRiff = shown;
        OpenInfoFileToSongRiff(*shown);
        page.OpenSlotContents(*shown);
        window->controls().SlotList->repaint();
    }

    BenchRiff riff;
    FakePorts fakes = makeFakePorts();
    SongRiffDatabase database;
    PathRepointer repointer;
    PictureStore pictures;
    std::unique_ptr<Window1> window;
};

// Made on first use and gone before the application object.
std::unique_ptr<BenchWindow> theBench;

BenchWindow &bench()
{
    if (!theBench)
        theBench = std::make_unique<BenchWindow>();
    return *theBench;
}

void OpenRiff(benchmark::State &state)
{
    BenchWindow &b = bench();
    for (auto _ : state) {
        b.show(b.riff.folder);
        state.PauseTiming();
        // The page shown before each opening is a small one; the controls closed go here.
        b.show(b.riff.other);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    b.show(b.riff.folder);
    state.counters["slots"] = double(b.window->state().SelectedSongRiff->Slot.size());
}

void ReadEveryNote(benchmark::State &state)
{
    BenchWindow &b = bench();
    for (auto _ : state) {
        b.show(b.riff.folder);
        b.window->riffSlots().loadAllNotes();
        state.PauseTiming();
        b.show(b.riff.other);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// Leaving the riff after typing into nothing: saving its slots (the transcriptions are written,
// the notes only shown are not).
void SaveUnchangedRiff(benchmark::State &state)
{
    BenchWindow &b = bench();
    b.show(b.riff.folder);
    for (auto _ : state)
        b.window->riffSlots().SaveSongRiffSlots();
}

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Counts what happens while nobody acts: paints of one widget and timer events anywhere.
class IdleWatch : public QObject {
public:
    explicit IdleWatch(QObject *page)
        : mPage(page)
    {
    }
    int paints = 0;
    int timerEvents = 0;
    int quitTimer = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == mPage)
            ++paints;
        else if (event->type() == QEvent::Timer && static_cast<QTimerEvent *>(event)->timerId() != quitTimer)
            ++timerEvents;
        return false;
    }

private:
    QObject *mPage;
};

void IdleWithNotesShown(benchmark::State &state)
{
    BenchWindow &b = bench();
    b.show(b.riff.folder);
    // A scroll first, as a user reading the riff would have done, then the page settles.
    QScrollBar *bar = b.window->controls().ScrollBar1;
    bar->setValue(bar->maximum() / 3);
    // No text field has the focus: a focused field's caret blinks, as it should, twice a second.
    b.window->setFocus();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const int seconds = 10;
    for (auto _ : state) {
        IdleWatch watch(b.window->controls().SlotList);
        QCoreApplication::instance()->installEventFilter(&watch);
        QEventLoop loop;
        QTimer quit;
        quit.setSingleShot(true);
        QObject::connect(&quit, &QTimer::timeout, &loop, &QEventLoop::quit);
        QElapsedTimer wall;
        const double cpuBefore = processCpuSeconds();
        wall.start();
        quit.start(seconds * 1000);
        watch.quitTimer = quit.timerId();
        loop.exec();
        const double cpu = processCpuSeconds() - cpuBefore;
        const double elapsed = double(wall.nsecsElapsed()) / 1e9;
        QCoreApplication::instance()->removeEventFilter(&watch);
        state.SetIterationTime(cpu);
        state.counters["cpu_percent_of_a_core"] = 100.0 * cpu / elapsed;
        state.counters["paints"] = watch.paints;
        state.counters["timer_events"] = watch.timerEvents;
        std::printf("Goal: idle CPU under 1 %% of a core: %.3f %% over %.1f s (%d paints, %d timer events)\n",
                    100.0 * cpu / elapsed, elapsed, watch.paints, watch.timerEvents);
    }
}

} // namespace

BENCHMARK(OpenRiff)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(ReadEveryNote)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(SaveUnchangedRiff)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(IdleWithNotesShown)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window reads the preferences: a private, empty configuration keeps the user's apart.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    FileTypes1::Initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theBench.reset();
    return 0;
}
