// What FLINT, Arb and MPFR keep for one thread between its calls: Arb's
// tables of constants and series terms, FLINT's integer pool, MPFR's
// constants (pi, log 2) and its pool of integers. Each thread has its own,
// and only a call in that thread frees them, so every thread that computes
// and ends would leave them behind (a quarter of a megabyte at 1024 digits).
#pragma once

namespace ostrel {

// The guard that frees them: the first member of the thread's scratch
// (mp_scratch.hpp), so that it is destroyed last, once the scratch's own
// FLINT and MPFR numbers are cleared. A thread other than the one that
// loaded the module frees all of them when it ends. The loading thread, the
// interpreter's main thread, keeps its caches for its next calls; at exit
// it frees MPFR's and leaves FLINT's to the process's end.
class thread_caches {
public:
    thread_caches() = default;
    ~thread_caches();
    thread_caches(const thread_caches&) = delete;
    thread_caches& operator=(const thread_caches&) = delete;
};

}  // namespace ostrel
