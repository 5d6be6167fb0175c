#include "exact_power.hpp"

#include <limits>

namespace ostrel {

namespace {

// Divides the factors `prime` out of `n` and returns how many there were.
long long remove_factor(mpz_ptr n, unsigned long prime) {
    if (mpz_sgn(n) == 0) return 0;
    long long count = 0;
    while (mpz_divisible_ui_p(n, prime) != 0) {
        mpz_divexact_ui(n, n, prime);
        ++count;
    }
    return count;
}

// Whether a * x == b * y for integers a, b (GMP) and machine integers x, y.
bool same_product(mpz_srcptr a, long long x, mpz_srcptr b, long long y, mpz_ptr left, mpz_ptr right) {
    mpz_set_si(left, static_cast<long>(x));
    mpz_mul(left, left, a);
    mpz_set_si(right, static_cast<long>(y));
    mpz_mul(right, right, b);
    return mpz_cmp(left, right) == 0;
}

}  // namespace

bool is_exact_power(decimal_value base, decimal_value exponent, mpz_srcptr twice, long long scale,
                    mpz_variables<6>& work) {
    // base = c 2^i 5^j and the midpoint m = d 2^k 5^l, c and d prime to 10;
    // the exponent p / q in lowest terms. m^q = base^p asks for
    // d^q = c^p, q k = p i and q l = p j.
    mpz_ptr c = work[0];
    mpz_ptr d = work[1];
    mpz_ptr p = work[2];
    mpz_ptr q = work[3];
    mpz_ptr left = work[4];
    mpz_ptr right = work[5];

    mpz_set(c, base.integer);
    mpz_abs(c, c);
    const long long base_twos = remove_factor(c, 2) + base.exponent;
    const long long base_fives = remove_factor(c, 5) + base.exponent;
    mpz_set(d, twice);
    const long long mid_twos = scale - 1;
    const long long mid_fives = remove_factor(d, 5) + scale;

    // p / q = n / 10^-e, reduced.
    mpz_set(p, exponent.integer);
    mpz_ui_pow_ui(q, 10, static_cast<unsigned long>(-exponent.exponent));
    mpz_gcd(left, p, q);
    mpz_divexact(p, p, left);
    mpz_divexact(q, q, left);

    if (!same_product(q, mid_twos, p, base_twos, left, right) ||
        !same_product(q, mid_fives, p, base_fives, left, right)) {
        return false;
    }
    const bool c_is_one = mpz_cmp_ui(c, 1) == 0;
    const bool d_is_one = mpz_cmp_ui(d, 1) == 0;
    if (c_is_one || d_is_one || mpz_sgn(p) < 0) return c_is_one && d_is_one;
    // d^q = c^p with p, q coprime: c = g^q and d = g^p for an integer g > 1,
    // so q and p are below the bits of c and d; the sizes tell first.
    const auto c_bits = static_cast<unsigned long>(mpz_sizeinbase(c, 2));
    const auto d_bits = static_cast<unsigned long>(mpz_sizeinbase(d, 2));
    if (mpz_cmp_ui(q, c_bits) > 0 || mpz_cmp_ui(p, d_bits) > 0) return false;
    const unsigned long q_value = mpz_get_ui(q);
    const unsigned long p_value = mpz_get_ui(p);
    // bits: q (log2 d) = p (log2 c), each log2 within one of the bit count
    if (q_value * (d_bits - 1) > p_value * c_bits || q_value * d_bits < p_value * (c_bits - 1)) return false;
    if (mpz_root(left, c, q_value) == 0) return false;  // c is not a q-th power
    mpz_pow_ui(right, left, p_value);
    return mpz_cmp(right, d) == 0;
}

}  // namespace ostrel
