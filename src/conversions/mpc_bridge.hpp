// Exact conversions between one part of a complex number (a cpp_bin_float
// backend) and an mpfr_t of the part's bit count, through the mantissa limbs
// and the exponent: no decimal text, no rounding.
//
// A cpp_bin_float holds a mantissa integer m of bit_count bits with its top
// bit set, an exponent e and a sign: the value is m * 2^(e - bit_count + 1).
// Zero, infinity and NaN are marked by exponent values of their own.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

#include <gmp.h>
#include <mpfr.h>

#include <boost/multiprecision/cpp_bin_float.hpp>

namespace ostrel {

template <class Backend>
class part_bridge {
public:
    static constexpr mpfr_prec_t bits = static_cast<mpfr_prec_t>(Backend::bit_count);
    static constexpr std::size_t limb_count = (Backend::bit_count + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS;

    static bool is_zero(const Backend& part) { return part.exponent() == Backend::exponent_zero; }
    static bool is_infinite(const Backend& part) { return part.exponent() == Backend::exponent_infinity; }
    static bool is_nan(const Backend& part) { return part.exponent() == Backend::exponent_nan; }
    static bool is_finite(const Backend& part) { return !is_infinite(part) && !is_nan(part); }

    // `out` must have precision `bits`; the result is exact.
    static void to_mpfr(mpfr_ptr out, const Backend& part) {
        const int sign = part.sign() ? -1 : 1;
        switch (part.exponent()) {
            case Backend::exponent_zero:
                mpfr_set_zero(out, sign);
                return;
            case Backend::exponent_infinity:
                mpfr_set_inf(out, sign);
                return;
            case Backend::exponent_nan:
                mpfr_set_nan(out);
                return;
            default:
                break;
        }
        mp_limb_t small_mantissa[limb_count];
        const mp_limb_t* limbs = mantissa_limbs(part, small_mantissa);
        mpz_t view;
        const auto count = static_cast<mp_size_t>(limb_count);
        mpz_roinit_n(view, limbs, part.sign() ? -count : count);
        // Needs MPFR's exponent range to hold the part's one: true in an
        // mpfr_session, whose range is the widest.
        mpfr_set_z_2exp(out, view, static_cast<mpfr_exp_t>(part.exponent()) - (bits - 1), MPFR_RNDN);
    }

    // `in` must have precision `bits`. Beyond the part type's exponent range
    // the part becomes its own infinity or zero of the same sign, as the
    // library's arithmetic gives. `scratch` is working memory.
    static void from_mpfr(Backend& part, mpfr_srcptr in, mpz_ptr scratch) {
        const bool negative = mpfr_signbit(in) != 0;
        if (!mpfr_regular_p(in)) {
            if (mpfr_nan_p(in)) {
                set_special(part, Backend::exponent_nan, false);
            } else {
                set_special(part, mpfr_inf_p(in) ? Backend::exponent_infinity : Backend::exponent_zero,
                            negative);
            }
            return;
        }
        // The mantissa as an integer of exactly `bits` bits: in = mantissa * 2^shift.
        const mpfr_exp_t shift = mpfr_get_z_2exp(scratch, in);
        const mpfr_exp_t exponent = shift + (bits - 1);
        if (exponent > Backend::max_exponent) {
            set_special(part, Backend::exponent_infinity, negative);
            return;
        }
        if (exponent < Backend::min_exponent) {
            set_special(part, Backend::exponent_zero, negative);
            return;
        }
        set_regular(part, mpz_limbs_read(scratch), static_cast<typename Backend::exponent_type>(exponent),
                    negative);
    }

    // The limbs of a finite non-zero part's mantissa, least significant
    // first; a mantissa held in one built-in integer is split into `small`.
    static const mp_limb_t* mantissa_limbs(const Backend& part, mp_limb_t (&small)[limb_count]) {
        const auto& mantissa = part.bits();
        if constexpr (trivial_mantissa) {
            split_limb(*mantissa.limbs(), small);
            return small;
        } else {
            return reinterpret_cast<const mp_limb_t*>(mantissa.limbs());
        }
    }

    // part = mantissa * 2^(exponent - bits + 1) with the sign given; the
    // mantissa's `limb_count` limbs have bit `bits - 1` on top.
    static void set_regular(Backend& part, const mp_limb_t* limbs, typename Backend::exponent_type exponent,
                            bool negative) {
        auto& mantissa = part.bits();
        if constexpr (trivial_mantissa) {
            *mantissa.limbs() = join_limbs(limbs, limb_count);
        } else {
            mantissa.resize(limb_count, limb_count);
            std::memcpy(mantissa.limbs(), limbs, limb_count * sizeof(mp_limb_t));
            mantissa.normalize();
        }
        part.exponent() = exponent;
        part.sign() = negative;
    }

    using mantissa_type = typename Backend::rep_type;
    // A mantissa of at most 128 bits is one built-in unsigned integer, not an
    // array of limbs.
    static constexpr bool trivial_mantissa =
        boost::multiprecision::backends::is_trivial_cpp_int<mantissa_type>::value;

private:
    using stored_limb = std::remove_cv_t<
        std::remove_reference_t<decltype(*std::declval<const mantissa_type&>().limbs())>>;
    static constexpr std::size_t trivial_limb_count =
        trivial_mantissa ? sizeof(stored_limb) / sizeof(mp_limb_t) : 1;

    static_assert(sizeof(stored_limb) % sizeof(mp_limb_t) == 0 && GMP_NAIL_BITS == 0,
                  "the mantissa limbs of cpp_bin_float must be made of GMP's limbs");
    static_assert(!trivial_mantissa || trivial_limb_count == limb_count,
                  "a built-in mantissa must be as many GMP limbs as its bits need");
    static_assert(trivial_mantissa || sizeof(stored_limb) == sizeof(mp_limb_t),
                  "the mantissa limbs of cpp_bin_float must be GMP's limbs");
    static_assert(mpfr_prec_t(Backend::bit_count) >= MPFR_PREC_MIN, "too few bits for MPFR");

    static void split_limb(stored_limb value, mp_limb_t* limbs) {
        for (std::size_t i = 0; i < trivial_limb_count; ++i) {
            limbs[i] = static_cast<mp_limb_t>(value);
            value = static_cast<stored_limb>(value >> (GMP_NUMB_BITS - 1) >> 1);
        }
    }
    static stored_limb join_limbs(const mp_limb_t* limbs, std::size_t count) {
        stored_limb value = 0;
        for (std::size_t i = count; i-- > 0;) {
            value = static_cast<stored_limb>(value << (GMP_NUMB_BITS - 1) << 1);
            value = static_cast<stored_limb>(value | limbs[i]);
        }
        return value;
    }

    static void set_special(Backend& part, typename Backend::exponent_type marker, bool negative) {
        part.bits() = static_cast<boost::multiprecision::limb_type>(0u);
        part.exponent() = marker;
        part.sign() = negative;
    }
};

}  // namespace ostrel
