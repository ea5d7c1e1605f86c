#pragma once

#include <chrono>
#include <functional>

namespace kelvo {
// Calls job(index, worker) once for every index in [0, count), on min(threads, count) threads
// (at least one), which take the indexes in ascending order as each becomes free. worker, in
// [0, that number of threads), tells the threads apart for state kept per thread; one thread
// never runs two jobs at once. The calling thread is worker 0. Returns once every job is done.
//
// A job that throws ends the loop early: no index starts after it, and the first exception is
// thrown again here once every thread has stopped.
using ParallelJob = std::function<void(int index, int worker)>;
void parallelFor(int count, int threads, const ParallelJob& job);

// The same for jobs that need no state of their own.
void parallelFor(int count, int threads, const std::function<void(int index)>& job);

// The same with every worker a thread of its own, while the calling thread calls whileWaiting
// every interval until the jobs are done (for a progress line). It is woken at once when the
// last job ends, and then returns without calling whileWaiting again.
void parallelFor(int count, int threads, const ParallelJob& job, std::chrono::milliseconds interval,
    const std::function<void()>& whileWaiting);
}
