// What FLINT, Arb and MPFR keep for one thread between its calls: Arb's
// tables of constants and series terms, FLINT's integer pool, MPFR's
// constants (pi, log 2) and its pool of integers. Each thread has its own,
// and only a call in that thread frees them, so every thread that computes
// and ends would leave them behind (a quarter of a megabyte at 1024 digits).
#pragma once

namespace ostrel {

// Makes sure that the caches of the calling thread are freed when it ends.
// Every computation that reaches MPFR or Arb makes this call first
// (mpfr_session.hpp, the thread's balls in arb_ball.hpp): its first one in a
// thread makes that thread's guard, a thread-local object whose destructor
// frees them; since it is made before any other thread-local object of
// ostrel's in that thread, it is destroyed after them, once their own FLINT
// and MPFR numbers are cleared. The thread that loaded the module, the
// interpreter's main thread, keeps its caches for its next calls, and at
// exit leaves them to the process's end.
void free_caches_at_thread_end();

}  // namespace ostrel
