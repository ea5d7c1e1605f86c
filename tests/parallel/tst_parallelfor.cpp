#include "parallelfor.h"

#include <QtTest>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

class tst_ParallelFor : public QObject
{
    Q_OBJECT

private slots:
    void everyIndexOnce_data();
    void everyIndexOnce();
    void aThrowingJobEndsTheLoop();
    void waitingCallerIsNoWorker();
};

void tst_ParallelFor::everyIndexOnce_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("workers");
    QTest::addColumn<bool>("waiting");
    QTest::newRow("no items") << 0 << 8 << 0 << false;
    QTest::newRow("no items, waiting") << 0 << 8 << 0 << true;
    QTest::newRow("one thread") << 100 << 1 << 1 << false;
    QTest::newRow("no thread asked for is one") << 10 << 0 << 1 << false;
    QTest::newRow("fewer items than threads") << 3 << 8 << 3 << false;
    QTest::newRow("many items") << 5000 << 8 << 8 << false;
    QTest::newRow("many items, waiting") << 5000 << 8 << 8 << true;
    QTest::newRow("one item, waiting") << 1 << 4 << 1 << true;
}

// Each index runs once, on a worker numbered below the thread count, and a worker never runs
// two jobs at once (its state needs no lock).
void tst_ParallelFor::everyIndexOnce()
{
    QFETCH(int, count);
    QFETCH(int, threads);
    QFETCH(int, workers);
    QFETCH(bool, waiting);

    std::unique_ptr<std::atomic<int>[]> runs(new std::atomic<int>[size_t(qMax(count, 1))]());
    std::vector<std::atomic<int>> busy(64);
    std::vector<std::atomic<int>> jobsOf(64);
    std::atomic<int> overlaps { 0 };
    std::atomic<int> badWorkers { 0 };
    const kelvo::ParallelJob job = [&](int index, int worker) {
        if (worker < 0 || worker >= qMax(workers, 1) || index < 0 || index >= count) {
            ++badWorkers;
            return;
        }
        if (busy[size_t(worker)]++ != 0)
            ++overlaps;
        ++runs[size_t(index)];
        ++jobsOf[size_t(worker)];
        --busy[size_t(worker)];
    };
    if (waiting)
        kelvo::parallelFor(count, threads, job, std::chrono::milliseconds(1), [] {});
    else
        kelvo::parallelFor(count, threads, job);

    QCOMPARE(badWorkers.load(), 0);
    QCOMPARE(overlaps.load(), 0);
    for (int index = 0; index < count; ++index)
        QVERIFY2(runs[size_t(index)] == 1, qPrintable(QString::number(index)));
    int total = 0;
    for (int worker = 0; worker < workers; ++worker)
        total += jobsOf[size_t(worker)];
    QCOMPARE(total, count);
    // With one thread the indexes come in order.
    if (workers == 1) {
        std::vector<int> order;
        kelvo::parallelFor(count, threads, [&order](int index) { order.push_back(index); });
        for (int index = 0; index < count; ++index)
            QCOMPARE(order.at(size_t(index)), index);
    }
}

void tst_ParallelFor::aThrowingJobEndsTheLoop()
{
    // One thread: nothing after the failing index runs, and its exception reaches the caller.
    std::vector<int> ran;
    try {
        kelvo::parallelFor(10, 1, [&ran](int index) {
            ran.push_back(index);
            if (index == 3)
                throw std::runtime_error("index 3");
        });
        QFAIL("no exception");
    } catch (const std::runtime_error& error) {
        QCOMPARE(QString(error.what()), QStringLiteral("index 3"));
    }
    QCOMPARE(ran, std::vector<int>({ 0, 1, 2, 3 }));

    // Several threads, every job failing: the first is thrown again, once all have stopped, and
    // far fewer jobs than asked for ran.
    for (bool waiting : { false, true }) {
        std::atomic<int> started { 0 };
        const kelvo::ParallelJob failing = [&started](int, int) {
            ++started;
            throw std::logic_error("failed");
        };
        try {
            if (waiting)
                kelvo::parallelFor(100000, 4, failing, std::chrono::milliseconds(1), [] {});
            else
                kelvo::parallelFor(100000, 4, failing);
            QFAIL("no exception");
        } catch (const std::logic_error&) {
        }
        QVERIFY2(started < 100, qPrintable(QString::number(started)));
    }
}

void tst_ParallelFor::waitingCallerIsNoWorker()
{
    // The jobs wait until all four run and the caller has waited twice: it keeps calling back
    // while they run, and none of them runs on it.
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> calls { 0 };
    std::atomic<int> entered { 0 };
    std::atomic<int> onCaller { 0 };
    std::atomic<bool> opened { false };
    std::promise<void> waited;
    std::shared_future<void> gate = waited.get_future().share();
    std::set<std::thread::id> workerThreads;
    std::mutex mutex;
    kelvo::parallelFor(
        4, 4,
        [&](int, int) {
            ++entered;
            gate.wait();
            std::lock_guard<std::mutex> lock(mutex);
            onCaller += std::this_thread::get_id() == caller;
            workerThreads.insert(std::this_thread::get_id());
        },
        std::chrono::milliseconds(1),
        [&] {
            if (++calls >= 2 && entered == 4 && !opened.exchange(true))
                waited.set_value();
        });
    QVERIFY(calls >= 2);
    QCOMPARE(onCaller.load(), 0);
    QCOMPARE(int(workerThreads.size()), 4);
}

QTEST_GUILESS_MAIN(tst_ParallelFor)
#include "tst_parallelfor.moc"
