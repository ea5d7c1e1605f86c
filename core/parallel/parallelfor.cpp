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
                m_next = m_count; // no index starts after a failure
            }
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        if (++m_workersDone == m_workers)
            m_allDone.notify_all();
    }

    void setWorkers(int workers) { m_workers = workers; }

    // Until every worker has left serve(), calling whileWaiting at each interval.
    void wait(std::chrono::milliseconds interval, const std::function<void()>& whileWaiting)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_allDone.wait_for(lock, interval, [this] { return m_workersDone == m_workers; })) {
            lock.unlock();
            whileWaiting();
            lock.lock();
        }
    }

    void rethrow()
    {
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
    return std::max(1, std::min(threads, count));
}

// With whileWaiting, every worker is a thread of its own while the caller waits; without, the
// caller is worker 0.
void run(int count, int threads, const kelvo::ParallelJob& job, std::chrono::milliseconds interval,
    const std::function<void()>* whileWaiting)
{
    if (count <= 0)
        return;
    Loop loop(count, job);
    const int workers = threadsFor(count, threads);
    loop.setWorkers(workers);
    const int first = whileWaiting ? 0 : 1; // the first worker on a thread of its own
    std::vector<std::thread> pool;
    pool.reserve(size_t(workers - first));
    for (int worker = first; worker < workers; ++worker)
        pool.emplace_back([&loop, worker] { loop.serve(worker); });
    if (whileWaiting)
        loop.wait(interval, *whileWaiting);
    else
        loop.serve(0);
    for (std::thread& thread : pool)
        thread.join();
    loop.rethrow();
}
}

namespace kelvo {
void parallelFor(int count, int threads, const ParallelJob& job)
{
    run(count, threads, job, std::chrono::milliseconds(0), nullptr);
}

void parallelFor(int count, int threads, const std::function<void(int index)>& job)
{
    parallelFor(count, threads, ParallelJob([&job](int index, int) { job(index); }));
}

void parallelFor(int count, int threads, const ParallelJob& job, std::chrono::milliseconds interval,
    const std::function<void()>& whileWaiting)
{
    run(count, threads, job, interval, &whileWaiting);
}
}
