// MPC numbers for the C++ tests of the complex kernels: an owning holder, a
// short text for messages, exact comparison and random parts.
#pragma once

#include <random>
#include <string>

#include <mpc.h>

namespace ostrel_test {

struct complex_number {
    mpc_t value;
    explicit complex_number(mpfr_prec_t bits) { mpc_init2(value, bits); }
    ~complex_number() { mpc_clear(value); }
    complex_number(const complex_number&) = delete;
    complex_number& operator=(const complex_number&) = delete;
};

// Both parts with `digits` significant digits (0: every digit).
inline std::string text(mpc_srcptr z, std::size_t digits = 20) {
    char* written = mpc_get_str(10, digits, z, MPC_RNDNN);
    std::string result(written);
    mpc_free_str(written);
    return result;
}

// Equal parts; with `signed_zeros`, zero parts of the same sign too.
inline bool same_parts(mpc_srcptr a, mpc_srcptr b, bool signed_zeros = false) {
    const auto same = [signed_zeros](mpfr_srcptr x, mpfr_srcptr y) {
        return mpfr_equal_p(x, y) && (!signed_zeros || mpfr_signbit(x) == mpfr_signbit(y));
    };
    return same(mpc_realref(a), mpc_realref(b)) && same(mpc_imagref(a), mpc_imagref(b));
}

// A part of `bits` random bits times 2^exponent, negative where asked.
inline void set_random(mpfr_ptr part, std::mt19937_64& random, long exponent, bool negative) {
    gmp_randstate_t state;
    gmp_randinit_default(state);
    gmp_randseed_ui(state, static_cast<unsigned long>(random()));
    mpfr_urandomb(part, state);
    gmp_randclear(state);
    mpfr_add_d(part, part, 0.5, MPFR_RNDN);  // in [1/2, 3/2): every bit filled
    mpfr_mul_2si(part, part, exponent, MPFR_RNDN);
    if (negative) mpfr_neg(part, part, MPFR_RNDN);
}

}  // namespace ostrel_test
