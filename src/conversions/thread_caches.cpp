#include "thread_caches.hpp"

#include <thread>

#include <mpfr.h>

#include "arb_header.hpp"

namespace ostrel {

namespace {

// Made when the module is loaded, in the thread that loads it.
const std::thread::id loading_thread = std::this_thread::get_id();

struct thread_caches_guard {
    thread_caches_guard() = default;
    ~thread_caches_guard() {
        if (std::this_thread::get_id() == loading_thread) return;
        flint_cleanup();  // Arb's and FLINT's caches of this thread
        mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE);
    }
    thread_caches_guard(const thread_caches_guard&) = delete;
    thread_caches_guard& operator=(const thread_caches_guard&) = delete;
};

}  // namespace

void free_caches_at_thread_end() {
    thread_local thread_caches_guard guard;
    static_cast<void>(guard);
}

}  // namespace ostrel
