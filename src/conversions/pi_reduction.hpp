// Arguments of sin, cos and tan beyond Arb's window, reduced by 2 pi in
// Arb's balls. The reduction takes pi to as many bits as the argument's
// exponent; Arb's pi (binary splitting) costs about half of MPFR's there
// and stays in Arb's cache of the thread (freed with the thread's caches,
// thread_caches.hpp), so that later arguments of about the same size reuse it.
#pragma once

#include "arb_header.hpp"

namespace ostrel {

// The working balls of one reduction.
struct reduction_balls {
    arb_t two_pi;
    arb_t quotient;  // x / (2 pi) to a few bits below the point
    fmpz_t turns;    // the integer nearest it
    reduction_balls();
    ~reduction_balls();
    reduction_balls(const reduction_balls&) = delete;
    reduction_balls& operator=(const reduction_balls&) = delete;
};

// reduced = x - 2 pi k for the integer k nearest x / (2 pi): a ball that
// holds the exact difference for every point of x, with a radius of x's own
// and 2^-bits more, |reduced| below 4. x is finite; its exponent is bounded
// by the caller (the functions' bounds), since pi takes as many bits, and
// beyond 2^24 the ball is indeterminate.
void reduce_by_two_pi(arb_ptr reduced, arb_srcptr x, slong bits, reduction_balls& balls);

}  // namespace ostrel
