// The timing shared by the C++ benchmarks.
#pragma once

#include <chrono>

#include <time.h>

namespace ostrel_bench {

// Seconds per call of f by the clock `now` (seconds as a double), repeated
// in batches of eight for `seconds` at least.
template <class Now, class F>
double per_call_by(Now now, F&& f, double seconds) {
    long calls = 0;
    const double start = now();
    double elapsed = 0;
    do {
        for (int k = 0; k < 8; ++k) f();
        calls += 8;
        elapsed = now() - start;
    } while (elapsed < seconds);
    return elapsed / static_cast<double>(calls);
}

// Seconds per call of f on the wall clock.
template <class F>
double per_call(F&& f, double seconds = 0.25) {
    using clock_type = std::chrono::steady_clock;
    const auto origin = clock_type::now();
    return per_call_by([origin] { return std::chrono::duration<double>(clock_type::now() - origin).count(); }, f,
                       seconds);
}

// Seconds per call of f on the thread's processor clock: the time spent
// waiting for a processor on a loaded machine is left out.
template <class F>
double per_thread_call(F&& f, double seconds) {
    return per_call_by(
        [] {
            timespec now{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
        },
        f, seconds);
}

}  // namespace ostrel_bench
