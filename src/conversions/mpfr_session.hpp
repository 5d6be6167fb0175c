// The frame of every computation that ostrel hands to MPFR or MPC.
//
// MPFR's exponent range and flags are process-wide settings that other code in
// the process (gmpy2, for one) may have changed. A session widens the range as
// far as MPFR allows, so that no result of a decimal or binary number type
// overflows or underflows inside MPFR, and gives back the range and flags that
// it found when it ends.
#pragma once

#include <mpfr.h>

namespace ostrel {

class mpfr_session {
public:
    mpfr_session()
        : saved_emin_(mpfr_get_emin()), saved_emax_(mpfr_get_emax()), saved_flags_(mpfr_flags_save()) {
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

private:
    mpfr_exp_t saved_emin_;
    mpfr_exp_t saved_emax_;
    mpfr_flags_t saved_flags_;
};

// Working variables that keep their memory from call to call; a variable only
// grows when a larger precision asks for it. Calls come one at a time from the
// interpreter's thread, so one set serves every call.
template <int Count>
class mpfr_scratch {
public:
    mpfr_scratch() {
        for (auto& variable : variables_) mpfr_init2(variable, MPFR_PREC_MIN);
    }
    ~mpfr_scratch() {
        for (auto& variable : variables_) mpfr_clear(variable);
        mpfr_free_cache();
    }
    mpfr_scratch(const mpfr_scratch&) = delete;
    mpfr_scratch& operator=(const mpfr_scratch&) = delete;

    // The variable at `index`, with precision `bits` (its value is lost).
    mpfr_ptr at(int index, mpfr_prec_t bits) {
        mpfr_set_prec(variables_[index], bits);
        return variables_[index];
    }

private:
    mpfr_t variables_[Count];
};

}  // namespace ostrel
