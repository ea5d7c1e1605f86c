/*
 * Runs a job for every index below a count on several threads, which draw their indices from one
 * shared atomic counter, so faster threads simply take more. The first exception stops further
 * indices from starting and is rethrown on the calling thread once all threads are joined. In one
 * form the caller works along as worker 0; in the other it only waits and calls a handler at
 * intervals.
 */
#include "parallelfor.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// What the threads of one loop share. The standard primitives, unlike Qt's, are understood by
// ThreadSanitizer.
class Loop
{
public:
    Loop(int count, const kelvo::ParallelJob& job)
        : m_count(count)
        , m_job(job)
    {
    }

    void serve(int worker)
    {
        // 64 bits: each thread takes one index past the end, which must not wrap round.
        for (long long index = m_next++; index < m_count; index = m_next++) {
            try {
                m_job(int(index), worker);
            } catch (...) {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (!m_error)
                    m_error = std::current_exception();
                // Jobs already running finish normally. With 10 indices and a failure at 3, the
                // other threads complete their current one, then draw 10 or more and leave.
                m_next = m_count; // no index starts after a failure
            }
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        if (++m_workersDone == m_workers)
            m_allDone.notify_all();
    }

    // Called before any thread starts, so it needs no lock.
    void setWorkers(int workers) { m_workers = workers; }

    // Until every worker has left serve(), calling whileWaiting at each interval.
    void wait(std::chrono::milliseconds interval, const std::function<void()>& whileWaiting)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_allDone.wait_for(lock, interval, [this] { return m_workersDone == m_workers; })) {
            // The lock is released during the callback, since workers need it to record an error
            // or to leave serve().
            lock.unlock();
            whileWaiting();
            lock.lock();
        }
    }

    void rethrow()
    {
        // Read without the lock, which is sound only after every helper has been joined.
        if (m_error)
            std::rethrow_exception(m_error);
    }

private:
    const int m_count;
    const kelvo::ParallelJob& m_job;
    std::atomic<long long> m_next { 0 };
    std::mutex m_mutex;
    std::condition_variable m_allDone;
    int m_workers = 0; // guarded by m_mutex from here on
    int m_workersDone = 0;
    std::exception_ptr m_error;
};

int threadsFor(int count, int threads)
{
    // 8 threads for 3 indices give 3 workers; 0 or fewer threads still give one. Worker numbers
    // stay below this result, so a job can use them to pick a buffer of its own.
    return std::max(1, std::min(threads, count));
}
}

namespace kelvo {
void parallelFor(int count, int threads, const ParallelJob& job)
{
    if (count <= 0)
        return;
    Loop loop(count, job);
    const int workers = threadsFor(count, threads);
    loop.setWorkers(workers);
    std::vector<std::thread> helpers;
    helpers.reserve(size_t(workers - 1));
    for (int worker = 1; worker < workers; ++worker)
        helpers.emplace_back([&loop, worker] { loop.serve(worker); });
    // The calling thread takes its share, so one worker starts no thread at all.
    loop.serve(0);
    for (std::thread& helper : helpers)
        helper.join();
    loop.rethrow();
}

void parallelFor(int count, int threads, const std::function<void(int index)>& job)
{
    parallelFor(count, threads, ParallelJob([&job](int index, int) { job(index); }));
}

void parallelFor(int count, int threads, const ParallelJob& job, std::chrono::milliseconds interval,
    const std::function<void()>& whileWaiting)
{
    if (count <= 0)
        return;
    Loop loop(count, job);
    const int workers = threadsFor(count, threads);
    loop.setWorkers(workers);
    std::vector<std::thread> pool;
    pool.reserve(size_t(workers));
    for (int worker = 0; worker < workers; ++worker)
        pool.emplace_back([&loop, worker] { loop.serve(worker); });
    // Returns once all workers are done; a loop that ends within the first interval never calls
    // whileWaiting.
    loop.wait(interval, whileWaiting);
    for (std::thread& thread : pool)
        thread.join();
    loop.rethrow();
}
}
