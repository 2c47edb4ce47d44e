#include "platform/ParallelWork.h"

#include "TestMain.h"

#include <QSemaphore>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace lumicord;

namespace {

// Runs a batch and checks that each index ran once, each on a thread number below `threads`
// that one thread alone used.
bool ranEachOnce(qsizetype count, int threads)
{
    std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
    std::mutex mutex;
    std::map<int, std::set<std::thread::id>> threadsOfNumber;
    bool numbersInRange = true;
    forEachInParallelOnThreads(count, threads, [&](qsizetype index, int thread) {
        ++runs[size_t(index)];
        const std::lock_guard lock(mutex);
        numbersInRange = numbersInRange && thread >= 0 && thread < std::max(threads, 1);
        threadsOfNumber[thread].insert(std::this_thread::get_id());
    });
    for (const std::atomic<int> &ran : runs) {
        if (ran != 1)
            return false;
    }
    for (const auto &[number, ids] : threadsOfNumber) {
        if (ids.size() != 1)
            return false;
    }
    return numbersInRange;
}

} // namespace

class ParallelWorkTest : public QObject {
    Q_OBJECT
private slots:
    void eachIndexOnce_data();
    void eachIndexOnce();
    void batchesBesideAndInsideEachOther();
    void itemsInMemoryOnceEach();
    void backgroundWorkRuns();
};

void ParallelWorkTest::eachIndexOnce_data()
{
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<int>("threads");
    QTest::newRow("nothing") << qsizetype(0) << 4;
    QTest::newRow("one item") << qsizetype(1) << 8;
    QTest::newRow("fewer items than a thread takes") << qsizetype(7) << 8;
    QTest::newRow("one thread") << qsizetype(500) << 1;
    QTest::newRow("no thread asked for") << qsizetype(50) << 0;
    QTest::newRow("many items") << qsizetype(20000) << 8;
    QTest::newRow("more threads than items can keep busy") << qsizetype(17) << 8;
}

void ParallelWorkTest::eachIndexOnce()
{
    QFETCH(qsizetype, count);
    QFETCH(int, threads);
    // Batch after batch: the helpers of one are the threads of the next.
    for (int batch = 0; batch < 20; ++batch)
        QVERIFY(ranEachOnce(count, threads));
}

void ParallelWorkTest::batchesBesideAndInsideEachOther()
{
    // Four threads run batches at once, and each item of an outer batch runs a batch of its own:
    // every batch ends, with each of its indices run once, even with every helper taken.
    std::atomic<int> failures{0};
    std::vector<std::thread> callers;
    for (int caller = 0; caller < 4; ++caller) {
        callers.emplace_back([&] {
            forEachInParallel(64, 8, [&](qsizetype) {
                if (!ranEachOnce(300, 4))
                    ++failures;
            });
        });
    }
    for (std::thread &caller : callers)
        caller.join();
    QCOMPARE(failures.load(), 0);
}

void ParallelWorkTest::itemsInMemoryOnceEach()
{
    // A few items and many: each runs once, and what they let go of is taken.
    for (const qsizetype count : {qsizetype(3), qsizetype(6000)}) {
        std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
        forEachInMemory(count, [&](qsizetype index, std::vector<QString> &released) {
            ++runs[size_t(index)];
            released.push_back(QString::number(index));
        });
        for (const std::atomic<int> &ran : runs)
            QCOMPARE(ran.load(), 1);
    }
}

void ParallelWorkTest::backgroundWorkRuns()
{
    QSemaphore done;
    const std::thread::id here = std::this_thread::get_id();
    std::atomic<bool> elsewhere{false};
    for (int i = 0; i < 3; ++i) {
        runInBackground([&] {
            elsewhere = std::this_thread::get_id() != here;
            done.release();
        });
    }
    QVERIFY(done.tryAcquire(3, 10000));
    QVERIFY(elsewhere);
}

LUMICORD_TEST_MAIN_CORE(ParallelWorkTest)
#include "tst_parallel_work.moc"
