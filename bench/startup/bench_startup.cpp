// Start-up as the user waits for it: from starting the program's process to the first paint of
// the library list showing its rows, offscreen, with the main window 1600 x 1000. The program runs
// as it does for the user (its own ports, preferences and library folder), in a child process of
// this benchmark that only watches the list's paints and says when the first one with rows is done.
//
// The libraries: an empty one (the four top folders) and one of 5,000 riffs in 500 songs of 10
// (every riff in one song), each made once in a temporary folder before anything is timed, with a
// preferences file naming it. Goal: 5,000 riffs within 1.5x of the empty library.

#include "library/LibraryFolders.h"
#include "library/NamedStrings.h"
#include "shell/App.h"

#include "../support/LibraryOnDisk.h"
#include "../support/ProgramEnvironment.h"

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QFile>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace lumicord;

namespace {

constexpr const char *ChildArgument = "--startup-child";
constexpr const char *PaintedLine = "painted";

// In the child: says on standard output when the library list was painted with rows, and ends
// the process at once (nothing of the program's end is measured).
class ListPaintWatch : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!mSeen && bench::isPaintOfListWithRows(watched, event)) {
            mSeen = true;
            // Once this paint is done: the next turn of the event loop.
            QTimer::singleShot(0, [] {
                std::printf("%s\n", PaintedLine);
                std::fflush(stdout);
                ::_exit(0);
            });
        }
        return false;
    }

private:
    bool mSeen = false;
};

// A library and the user's folders that name it.
class StartUpLibrary {
public:
    explicit StartUpLibrary(int riffCount)
    {
        if (!mDir.isValid())
            qFatal("no temporary folder");
        const QDir dir(mDir.path());
        const QString root = dir.filePath(QStringLiteral("Library"));
        bench::makeLibraryOnDisk(bench::libraryFoldersAt(root), riffCount, 10);
        mEnvironment = std::make_unique<bench::ProgramEnvironment>(dir.filePath(QStringLiteral("run")), root);
        // A user's library has long been on disk: what was just written is flushed now, so that
        // no start-up timed below shares the disk with the writing back of 20,000 new files.
        ::sync();
    }

    QProcessEnvironment environment() const { return mEnvironment->environment(); }

private:
    QTemporaryDir mDir;
    std::unique_ptr<bench::ProgramEnvironment> mEnvironment;
};

StartUpLibrary &libraryOf(int riffCount)
{
    static std::map<int, std::unique_ptr<StartUpLibrary>> made;
    auto &library = made[riffCount];
    if (!library)
        library = std::make_unique<StartUpLibrary>(riffCount);
    return *library;
}

// Each start's time and the CPU time its process took, in ms, by library size.
struct StartTimes {
    std::vector<double> wall;
    std::vector<double> cpu;
};

std::map<int, StartTimes> &startTimes()
{
    static std::map<int, StartTimes> times;
    return times;
}

// The CPU time (user and system) of the children ended and waited for so far, in ms.
double childrenCpuMs()
{
    struct rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BM_StartUpToListPainted(benchmark::State &state)
{
    const StartUpLibrary &library = libraryOf(int(state.range(0)));
    StartTimes &times = startTimes()[int(state.range(0))];
    for (auto _ : state) {
        const double cpuBefore = childrenCpuMs();
        QProcess child;
        child.setProcessEnvironment(library.environment());
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(ChildArgument)});
        QByteArray said;
        while (!said.contains(PaintedLine) && child.waitForReadyRead(120000))
            said += child.readAllStandardOutput();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        // The child ends itself once it has said so; it is waited for, so that its CPU time counts.
        if (!said.contains(PaintedLine) || !child.waitForFinished(10000)) {
            child.kill();
            child.waitForFinished();
        }
        if (!said.contains(PaintedLine)) {
            state.SkipWithError("the program never painted its list");
            return;
        }
        state.SetIterationTime(seconds);
        times.wall.push_back(seconds * 1e3);
        times.cpu.push_back(childrenCpuMs() - cpuBefore);
    }
    state.counters["cpu_ms_median"] = median(times.cpu);
}
BENCHMARK(BM_StartUpToListPainted)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The console output, and the goal set against the empty library: the medians of the starts.
void printGoal()
{
    const auto empty = startTimes().find(0);
    const auto full = startTimes().find(5000);
    if (empty == startTimes().end() || full == startTimes().end() || empty->second.wall.empty()
        || full->second.wall.empty())
        return;
    const double emptyMs = median(empty->second.wall);
    const double fullMs = median(full->second.wall);
    const double emptyCpu = median(empty->second.cpu);
    const double fullCpu = median(full->second.cpu);
    double load = 0;
    getloadavg(&load, 1);
    std::printf("Goal: start-up to the painted list at 5,000 riffs within 1.5x of an empty library (median of %zu: "
                "%.0f ms, CPU %.0f ms): %.0f ms = %.2fx, CPU %.0f ms = %.2fx, %s (load %.1f)\n",
                full->second.wall.size(), emptyMs, emptyCpu, fullMs, fullMs / emptyMs, fullCpu,
                emptyCpu > 0 ? fullCpu / emptyCpu : 0.0, fullMs <= 1.5 * emptyMs ? "met" : "NOT met", load);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::string(argv[1]) == ChildArgument)
        return bench::runWatchedProgram(argc, argv, [](App &) { return std::make_unique<ListPaintWatch>(); });
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    printGoal();
    benchmark::Shutdown();
    return 0;
}
