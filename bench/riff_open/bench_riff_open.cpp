// Opening a riff on the riff page, offscreen: from closing the page shown so far to the first
// paint of the new one, with the main window at its designed size.
//
// OpenRiffInWindow times the same opening on the path a click takes: the riff's row chosen in the
// library list of a shown main window, then the event loop run until the slot list's first paint
// is done and nothing the opening set off (the posted layout pass, the note re-fit timer) is left,
// so every layout pass and paint of the opening is in it. OpenRiffInProgram does the same in the
// program itself (its own ports: the takes' players and their checks), started afresh for each
// repetition: the first opening after the start and the riff opened again. As on a machine where
// the program ran before, the media framework has its list of plugins already (made once, untimed). Their goal is under
// 100 ms of CPU, with OpenRiff, the same riff opened without the event loop, as their anchor.
//
// The riff: 50 slots, made once in a temporary library before anything is timed: 30 notes of
// about a page each (RTF with bold and italic runs), 10 transcriptions of 200 elements each, 5
// takes (a second of silent AIFF) and 5 linked outside takes (in that mix, spread over the page).
// OpenRiff's own goal is under 150 ms for the whole opening. Notes below the first screen are read when they scroll in, so
// ReadEveryNote also measures reading all of them, as printing the riff does.
//
// IdleWithNotesShown leaves the riff open with notes in view and nobody acting for 10 s and
// reports the process's CPU time over that spell as a share of one core (goal: under 1 %), with
// the slot list's paints (0) and the timer events that came meanwhile: the page arms none; the
// metronome's heartbeat to beatkeeper ticks once a second.

#include "library/AliasFile.h"
#include "library/FileTypes1.h"
#include "library/LibraryFolders.h"
#include "library/PathRepointer.h"
#include "library/RiffInfoFile.h"
#include "library/RiffSlot.h"
#include "library/SongRiff.h"
#include "library/SongRiffDatabase.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListController.h"
#include "librarylist/LibraryRowModel.h"
#include "platform/fakes/FakePorts.h"
#include "riffpage/RiffHeaderPainter.h"
#include "shell/App.h"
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

#include <QAbstractItemView>
#include <QApplication>
#include <QProcess>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollBar>
#include <QTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "../support/LibraryOnDisk.h"
#include "../support/ProgramEnvironment.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <unistd.h>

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

// A take: a second of silence as 16-bit mono AIFF at 44.1 kHz, a file the players open.
QByteArray silentTake()
{
    const auto be32 = [](quint32 v) {
        const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(bytes, 4);
    };
    const quint32 frames = 44100;
    const QByteArray rate("\x40\x0E\xAC\x44\x00\x00\x00\x00\x00\x00", 10);
    const QByteArray comm = "COMM" + be32(18) + QByteArray("\x00\x01", 2) + be32(frames) + QByteArray("\x00\x10", 2) + rate;
    const QByteArray ssnd = "SSND" + be32(8 + frames * 2) + be32(0) + be32(0) + QByteArray(int(frames * 2), '\0');
    return "FORM" + be32(quint32(4 + comm.size() + ssnd.size())) + "AIFF" + comm + ssnd;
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
        for (const QLatin1StringView top : {LibraryFolders::CompletedSongsName, LibraryFolders::InProgressSongsName,
                                            LibraryFolders::UnusedRiffsName})
            root.mkpath(QString(top));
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
                        writeFile(riff.filePath(prefix + QStringLiteral("Audio.aif")), silentTake());
                        ++audio;
                    } else {
                        const QString target = root.filePath(QStringLiteral("outside/Loop %1.aif").arg(n));
                        writeFile(target, silentTake());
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
        record.SongRiffFolder = other;
        writeFile(QDir(other).filePath(riffInfoFileName()), riffInfoFileContents(record));
        writeFile(QDir(other).filePath(QStringLiteral("1-Note.rtf")), pageNote(1));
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
        static_cast<LibraryFolders &>(window->state()) = bench::libraryFoldersAt(riff.root_);
        window->slotControls().CloseControlArraysOnStartup();
        window->show();
        const QSize frameExtra = window->size() - window->centralWidget()->size();
        window->resize(Window1::DesignSize + frameExtra);
        window->ShowNormalView();
        window->libraryList().PopulateLibraryListbox();
        rows().setExpanded(row(QStringLiteral("RIFFS - ALL")), true);
        QCoreApplication::processEvents();
    }

    LibraryRowModel &rows() { return window->libraryList().list().LibraryListbox(); }
    int row(const QString &name) { return window->libraryList().list().GetLibraryListRowContainingName(name).value(0, -1); }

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

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The CPU of each opening of OpenRiff and OpenRiffInWindow, for the goal line.
std::vector<double> gAnchorCpuMs;
std::vector<double> gWindowCpuMs;

void OpenRiff(benchmark::State &state)
{
    BenchWindow &b = bench();
    gAnchorCpuMs.clear();
    for (auto _ : state) {
        const double before = processCpuSeconds();
        b.show(b.riff.folder);
        gAnchorCpuMs.push_back(1000.0 * (processCpuSeconds() - before));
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

// Counts the paints of one widget.
class PaintCount : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Chooses the riff's row as a click does and runs the event loop until the slot list has been
// painted and nothing the opening set off is left to run. Returns the paints of the slot list.
int openByRow(Window1 &window, int row)
{
    const Window1Controls &c = window.controls();
    PaintCount count;
    c.SlotList->installEventFilter(&count);
    window.libraryList().list().LibraryListbox().setListIndex(row);
    while (count.paints == 0 || c.ResizeEditFieldTimer->isActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    // What the paint and the timer posted in turn.
    QCoreApplication::processEvents();
    c.SlotList->removeEventFilter(&count);
    return count.paints;
}

void OpenRiffInWindow(benchmark::State &state)
{
    BenchWindow &b = bench();
    const int big = b.row(QStringLiteral("Big Riff"));
    const int small = b.row(QStringLiteral("Small Riff"));
    if (big < 0 || small < 0) {
        state.SkipWithError("the riffs are not in the list");
        return;
    }
    gWindowCpuMs.clear();
    int paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        openByRow(*b.window, small);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
        const double before = processCpuSeconds();
        paints = openByRow(*b.window, big);
        gWindowCpuMs.push_back(1000.0 * (processCpuSeconds() - before));
    }
    if (!b.window->state().SelectedSongRiff || b.window->state().SelectedSongRiff->Slot.size() != 50)
        state.SkipWithError("the riff did not open whole");
    state.counters["cpu_ms_median"] = median(gWindowCpuMs);
    state.counters["slot_list_paints"] = paints;
}

constexpr const char *ChildArgument = "--open-riff-child";
constexpr const char *PrepareMediaArgument = "--prepare-media-child";
constexpr const char *OpenedLine = "opened";

// In the child, the program as the user runs it: once its list has been painted with rows and the
// start-up has had a second to settle, the riff's row is chosen as a click does; the child says
// what the opening cost and ends at once.
class OpenWhenListPainted : public QObject {
public:
    explicit OpenWhenListPainted(App &app)
        : mApp(app)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!mSeen && bench::isPaintOfListWithRows(watched, event)) {
            mSeen = true;
            QTimer::singleShot(1000, this, [this] { open(); });
        }
        return false;
    }

private:
    void open()
    {
        Window1 &window = *mApp.window();
        LibraryList &list = window.libraryList().list();
        list.LibraryListbox().setExpanded(list.GetLibraryListRowContainingName(QStringLiteral("RIFFS - ALL")).value(0, -1), true);
        QCoreApplication::processEvents();
        const int big = list.GetLibraryListRowContainingName(QStringLiteral("Big Riff")).value(0, -1);
        const int small = list.GetLibraryListRowContainingName(QStringLiteral("Small Riff")).value(0, -1);
        // The first opening after the start, then the riff opened again after another one.
        for (const bool again : {false, true}) {
            if (again)
                openByRow(window, small);
            QElapsedTimer wall;
            const double before = processCpuSeconds();
            const double threadBefore = threadCpuSeconds();
            wall.start();
            const int paints = big < 0 ? 0 : openByRow(window, big);
            const SongRiffPtr riff = window.state().SelectedSongRiff;
            std::printf("%s %.3f %.3f %.3f %d %d\n", OpenedLine, 1000 * (processCpuSeconds() - before),
                        1000 * (threadCpuSeconds() - threadBefore), double(wall.nsecsElapsed()) / 1e6, paints,
                        riff ? int(riff->Slot.size()) : 0);
        }
        std::fflush(stdout);
        ::_exit(0);
    }

    App &mApp;
    bool mSeen = false;
};

// The CPU of each opening in the program (all its threads; its window's thread alone), the first
// after the start and the riff opened again, for the goal lines.
struct ProgramOpenings {
    std::vector<double> firstCpuMs, firstWindowThreadMs, againCpuMs, againWindowThreadMs;
};
ProgramOpenings gProgram;

// The program started afresh for each repetition (its own ports, preferences naming the riff's
// library, the window 1600 x 1000), the riff chosen in its list a second after the list was
// painted, then the small riff and the big one again: the CPU from the choice to the slot list
// painted with nothing left to run. The time shown is the first opening's.
void OpenRiffInProgram(benchmark::State &state)
{
    BenchWindow &b = bench();
    const QTemporaryDir run;
    const bench::ProgramEnvironment environment(run.path(), b.riff.root_);
    // On a user's machine the media framework's list of its plugins was made the first time a
    // program used it. The children end as soon as they have opened the riff, before a list they
    // began would be written, so each would make it again while the riff opens (a helper process
    // forked from the program): one child checks a take untimed first and makes it.
    const QStringList takes = QDir(b.riff.folder).entryList({QStringLiteral("*.aif")}, QDir::Files, QDir::Name);
    QProcess prepare;
    prepare.setProcessEnvironment(environment.environment());
    prepare.setProcessChannelMode(QProcess::ForwardedChannels);
    prepare.start(QCoreApplication::applicationFilePath(),
                  {QString::fromLatin1(PrepareMediaArgument), QDir(b.riff.folder).filePath(takes.value(0))});
    if (takes.isEmpty() || !prepare.waitForFinished(300000) || prepare.exitCode() != 0) {
        state.SkipWithError("the media framework could not be prepared");
        return;
    }
    gProgram = {};
    for (auto _ : state) {
        QProcess child;
        child.setProcessEnvironment(environment.environment());
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(ChildArgument)});
        QByteArray said;
        while (said.count('\n') < 2 && child.waitForReadyRead(120000))
            said += child.readAllStandardOutput();
        child.waitForFinished();
        const QList<QByteArray> lines = said.trimmed().split('\n');
        QList<QList<QByteArray>> openings;
        for (const QByteArray &line : lines)
            openings << line.split(' ');
        const auto whole = [](const QList<QByteArray> &fields) {
            return fields.size() == 6 && fields[0] == OpenedLine && fields[5].toInt() == 50;
        };
        if (openings.size() != 2 || !whole(openings[0]) || !whole(openings[1])) {
            state.SkipWithError("the program did not open the riff whole");
            return;
        }
        gProgram.firstCpuMs.push_back(openings[0][1].toDouble());
        gProgram.firstWindowThreadMs.push_back(openings[0][2].toDouble());
        gProgram.againCpuMs.push_back(openings[1][1].toDouble());
        gProgram.againWindowThreadMs.push_back(openings[1][2].toDouble());
        state.SetIterationTime(openings[0][3].toDouble() / 1000);
        state.counters["slot_list_paints"] = openings[0][4].toDouble();
    }
    state.counters["first_cpu_ms"] = median(gProgram.firstCpuMs);
    state.counters["again_cpu_ms"] = median(gProgram.againCpuMs);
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
BENCHMARK(OpenRiffInWindow)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(OpenRiffInProgram)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(ReadEveryNote)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(SaveUnchangedRiff)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(IdleWithNotesShown)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

int main(int argc, char **argv)
{
    if (argc > 2 && std::string(argv[1]) == PrepareMediaArgument) {
        QApplication app(argc, argv);
        return makeQtPorts().capture->movieOpens(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    if (argc > 1 && std::string(argv[1]) == ChildArgument)
        return bench::runWatchedProgram(argc, argv, [](App &app) { return std::make_unique<OpenWhenListPainted>(app); });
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
    const auto goal = [](const char *what, const std::vector<double> &cpuMs) {
        if (cpuMs.empty())
            return;
        double load = 0;
        getloadavg(&load, 1);
        const auto [least, most] = std::minmax_element(cpuMs.begin(), cpuMs.end());
        std::printf("Goal: %s under 100 ms: median %.1f ms (%.1f-%.1f ms, %zu opens), %s; anchor OpenRiff median "
                    "%.1f ms CPU (load %.1f)\n",
                    what, median(cpuMs), *least, *most, cpuMs.size(), median(cpuMs) < 100 ? "met" : "NOT met",
                    median(gAnchorCpuMs), load);
    };
    goal("the bench's window, riff chosen in the list to its painted page, CPU", gWindowCpuMs);
    goal("the program, first riff opened after the start, CPU of all threads", gProgram.firstCpuMs);
    goal("the program, first riff opened after the start, CPU of the window's thread", gProgram.firstWindowThreadMs);
    goal("the program, the riff opened again, CPU of all threads", gProgram.againCpuMs);
    goal("the program, the riff opened again, CPU of the window's thread", gProgram.againWindowThreadMs);
    benchmark::Shutdown();
    theBench.reset();
    return 0;
}
