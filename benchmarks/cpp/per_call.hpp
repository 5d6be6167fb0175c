// The timing shared by the C++ benchmarks.
#pragma once

#include <chrono>

namespace ostrel_bench {

// Seconds per call of f, repeated in batches of eight for `seconds` at least.
template <class F>
double per_call(F&& f, double seconds = 0.25) {
    using clock_type = std::chrono::steady_clock;
    long calls = 0;
    const auto start = clock_type::now();
    double elapsed = 0;
    do {
        for (int k = 0; k < 8; ++k) f();
        calls += 8;
        elapsed = std::chrono::duration<double>(clock_type::now() - start).count();
    } while (elapsed < seconds);
    return elapsed / static_cast<double>(calls);
}

}  // namespace ostrel_bench
