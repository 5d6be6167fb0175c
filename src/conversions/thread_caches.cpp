#include "thread_caches.hpp"

#include <thread>

#include <mpfr.h>

#include "arb_header.hpp"

namespace ostrel {

namespace {

// Made when the module is loaded, in the thread that loads it.
const std::thread::id loading_thread = std::this_thread::get_id();

}  // namespace

thread_caches::~thread_caches() {
    if (std::this_thread::get_id() == loading_thread) {
        mpfr_free_cache();
        return;
    }
    flint_cleanup();  // Arb's and FLINT's caches of this thread
    mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE);
}

}  // namespace ostrel
