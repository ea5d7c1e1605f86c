/*
 * Writes a named time mark to standard error, in milliseconds since a launch time taken from the
 * environment, when KELVO_MARKS is set.
 */
#pragma once
#include <cstdio>
#include <cstdlib>
#include <ctime>
inline void kelvoMark(const char* what) {
    static const char* on = std::getenv("KELVO_MARKS");
    if (!on) return;
    timespec now{}; clock_gettime(CLOCK_MONOTONIC, &now);
    long long ns = (long long)now.tv_sec*1000000000LL + now.tv_nsec;
    /* Without a launch time the mark shows the monotonic clock itself. */
    long long launch = std::atoll(std::getenv("KELVO_PROBE_LAUNCH_NS") ? std::getenv("KELVO_PROBE_LAUNCH_NS") : "0");
    std::fprintf(stderr, "MARK %s %.2f\n", what, (ns - launch) / 1e6);
}
