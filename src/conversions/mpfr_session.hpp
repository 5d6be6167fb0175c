// The frame of every computation that ostrel hands to MPFR or MPC.
//
// MPFR's exponent range and flags are process-wide settings that other code in
// the process (gmpy2, for one) may have changed. A session widens the range as
// far as MPFR allows, so that no result of a decimal or binary number type
// overflows or underflows inside MPFR, and gives back the range and flags that
// it found when it ends. It is also where a thread's computations begin, so
// its first session makes the thread's scratch with its cache guard
// (mp_scratch.hpp).
#pragma once

#include <mpfr.h>

#include "mp_scratch.hpp"

namespace ostrel {

class mpfr_session {
public:
    mpfr_session()
        : scratch_(thread_scratch()),  // made before any library cache of the thread
          saved_emin_(mpfr_get_emin()),
          saved_emax_(mpfr_get_emax()),
          saved_flags_(mpfr_flags_save()) {
        mpfr_set_emin(mpfr_get_emin_min());
        mpfr_set_emax(mpfr_get_emax_max());
    }
    ~mpfr_session() {
        mpfr_set_emin(saved_emin_);
        mpfr_set_emax(saved_emax_);
        mpfr_flags_restore(saved_flags_, MPFR_FLAGS_ALL);
    }
    mpfr_session(const mpfr_session&) = delete;
    mpfr_session& operator=(const mpfr_session&) = delete;

    // The thread's scratch, for the kernels that the session's computation calls.
    mp_scratch& scratch() const { return scratch_; }

private:
    mp_scratch& scratch_;
    mpfr_exp_t saved_emin_;
    mpfr_exp_t saved_emax_;
    mpfr_flags_t saved_flags_;
};

}  // namespace ostrel
