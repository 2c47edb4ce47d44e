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

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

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

void BM_StartUpToListPainted(benchmark::State &state)
{
    const StartUpLibrary &library = libraryOf(int(state.range(0)));
    for (auto _ : state) {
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
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished();
        }
        if (!said.contains(PaintedLine)) {
            state.SkipWithError("the program never painted its list");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_StartUpToListPainted)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The console output, and the goal set against the empty library.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                mMs[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printGoal() const
    {
        const auto empty = mMs.find("BM_StartUpToListPainted/0/iterations:5/manual_time");
        const auto full = mMs.find("BM_StartUpToListPainted/5000/iterations:5/manual_time");
        if (empty == mMs.end() || full == mMs.end() || empty->second <= 0)
            return;
        const double ratio = full->second / empty->second;
        double load = 0;
        getloadavg(&load, 1);
        std::printf("Goal: start-up to the painted list at 5,000 riffs within 1.5x of an empty library "
                    "(%.0f ms): %.0f ms = %.2fx, %s (load %.1f)\n",
                    empty->second, full->second, ratio, ratio <= 1.5 ? "met" : "NOT met", load);
    }

private:
    std::map<std::string, double> mMs;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::string(argv[1]) == ChildArgument)
        return bench::runWatchedProgram(argc, argv, [](App &) { return std::make_unique<ListPaintWatch>(); });
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printGoal();
    benchmark::Shutdown();
    return 0;
}
