// Both parts of a complex result from a closed form in MPFR: the parts are
// approximated at a working precision a few guard bits above the result's,
// and each is rounded once where MPFR can tell that the rounding is right;
// otherwise the working precision grows (Ziv's strategy). The closed forms
// evaluate transcendental values, which lie on no rounding boundary, so a
// few rounds settle every argument.
#pragma once

#include <mpc.h>

#include "../conversions/mp_scratch.hpp"

namespace ostrel {

namespace closed_form {

inline constexpr mpfr_prec_t first_guard_bits = 32;
inline constexpr int max_rounds = 8;  // up to 4096 guard bits

// A part within 2^-(work - lost_bits) of its value, relatively, with work at
// least bits + first_guard_bits. An infinite or zero approximation lies beyond
// MPFR's exponent range, so beyond any part's: it is the part. An
// approximation that `bits` hold is nearer to the value than a quarter of its
// units, so the value rounds to it (tan's imaginary part at a large |y| is
// 1 to far more bits than any working precision).
inline bool is_sure(mpfr_srcptr part, mpfr_prec_t work, mpfr_prec_t lost_bits, mpfr_prec_t bits) {
    if (mpfr_nan_p(part)) return false;
    if (!mpfr_regular_p(part) || mpfr_min_prec(part) <= bits) return true;
    return mpfr_can_round(part, work - lost_bits, MPFR_RNDN, MPFR_RNDZ, bits + 1);
}

// `approximate(real, imag, work)` sets both parts at `work` bits, each within
// 2^-(work - lost_bits) of its value relatively, and returns false where it
// cannot. True when `result` (parts of equal precision) holds both parts
// rounded to nearest, with their ternary values in `ternary`.
template <class Approximate>
bool round_parts(mpc_ptr result, mpfr_prec_t lost_bits, Approximate&& approximate, int& ternary) {
    const mpfr_prec_t bits = mpfr_get_prec(mpc_realref(result));
    auto& approximations = thread_scratch().complex.closed_form_parts;
    mpfr_prec_t guard = first_guard_bits;
    for (int round = 0; round < max_rounds; ++round, guard *= 2) {
        const mpfr_prec_t work = bits + guard;
        mpfr_ptr real = approximations.real.at(work);
        mpfr_ptr imag = approximations.imag.at(work);
        if (!approximate(real, imag, work)) return false;
        if (is_sure(real, work, lost_bits, bits) && is_sure(imag, work, lost_bits, bits)) {
            ternary = MPC_INEX(mpfr_set(mpc_realref(result), real, MPFR_RNDN),
                               mpfr_set(mpc_imagref(result), imag, MPFR_RNDN));
            return true;
        }
    }
    return false;
}

// Whether 1 - m and 1 + m are exact at two bits more than m has: a magnitude
// m in [1/2, 2] (Sterbenz), where 1 - m^2 may cancel.
inline bool is_near_one(mpfr_srcptr magnitude) {
    return mpfr_cmp_d(magnitude, 0.5) >= 0 && mpfr_cmp_ui(magnitude, 2) <= 0;
}

// Whether the closed forms round as asked: to nearest, onto parts of equal
// precision.
inline bool rounds_as_closed_forms(mpc_srcptr result, mpc_rnd_t rounding) {
    return rounding == MPC_RNDNN && mpfr_get_prec(mpc_realref(result)) == mpfr_get_prec(mpc_imagref(result));
}

// Whether a closed form of mpc's interface serves: it rounds as asked and the
// argument has two non-zero finite parts (zeros, infinities and NaN keep
// MPC's rules).
inline bool applies(mpc_srcptr result, mpc_srcptr z, mpc_rnd_t rounding) {
    return rounds_as_closed_forms(result, rounding) && mpfr_regular_p(mpc_realref(z)) &&
           mpfr_regular_p(mpc_imagref(z));
}

}  // namespace closed_form

}  // namespace ostrel
