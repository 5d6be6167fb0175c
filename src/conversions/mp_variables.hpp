// Sets of GMP, MPFR and MPC variables that keep their memory from call to
// call: a variable only grows when a larger precision asks for it. They are
// the parts of the one scratch object (mp_scratch.hpp), which owns them all.
#pragma once

#include <stdexcept>
#include <string>

#include <gmp.h>
#include <mpc.h>
#include <mpfr.h>

namespace ostrel {

// The most bits a working variable takes: more than ten times what the
// largest argument of the bounded functions (2^4194304 for the complex ones,
// 10^1500000 for the real circular functions) costs in their reduction. A computed
// precision outside [MPFR_PREC_MIN, max_working_bits] is a fault of the bound
// that computed it; it becomes a ValueError here instead of MPFR's abort.
inline constexpr mpfr_prec_t max_working_bits = mpfr_prec_t{1} << 26;

inline mpfr_prec_t checked_bits(mpfr_prec_t bits) {
    if (bits < MPFR_PREC_MIN || bits > max_working_bits) {
        throw std::length_error("A working precision of " + std::to_string(bits) +
                                " bits lies outside the number library's range");
    }
    return bits;
}

// How each kind of variable is made, cleared and given a precision.
struct mpfr_kind {
    using variable = mpfr_t;
    using pointer = mpfr_ptr;
    static void init(pointer v) { mpfr_init2(v, MPFR_PREC_MIN); }
    static void clear(pointer v) { mpfr_clear(v); }
    static void set_precision(pointer v, mpfr_prec_t bits) { mpfr_set_prec(v, checked_bits(bits)); }
};
struct mpc_kind {
    using variable = mpc_t;
    using pointer = mpc_ptr;
    static void init(pointer v) { mpc_init2(v, MPFR_PREC_MIN); }
    static void clear(pointer v) { mpc_clear(v); }
    static void set_precision(pointer v, mpfr_prec_t bits) { mpc_set_prec(v, checked_bits(bits)); }  // both parts
};
struct mpz_kind {
    using variable = mpz_t;
    using pointer = mpz_ptr;
    static void init(pointer v) { mpz_init(v); }
    static void clear(pointer v) { mpz_clear(v); }
};

template <class Kind, int Count>
class mp_variables {
public:
    mp_variables() {
        for (auto& variable : variables_) Kind::init(variable);
    }
    ~mp_variables() {
        for (auto& variable : variables_) Kind::clear(variable);
    }
    mp_variables(const mp_variables&) = delete;
    mp_variables& operator=(const mp_variables&) = delete;

    // The variable at `index`, with precision `bits` (its value is lost).
    typename Kind::pointer at(int index, mpfr_prec_t bits) {
        Kind::set_precision(variables_[index], bits);
        return variables_[index];
    }
    // The variable at `index` as it is.
    typename Kind::pointer operator[](int index) { return variables_[index]; }

private:
    typename Kind::variable variables_[Count];
};

// One variable, for a set whose members have names.
template <class Kind>
class mp_variable {
public:
    mp_variable() { Kind::init(variable_); }
    ~mp_variable() { Kind::clear(variable_); }
    mp_variable(const mp_variable&) = delete;
    mp_variable& operator=(const mp_variable&) = delete;

    // The variable with precision `bits` (its value is lost).
    typename Kind::pointer at(mpfr_prec_t bits) {
        Kind::set_precision(variable_, bits);
        return variable_;
    }

private:
    typename Kind::variable variable_;
};

using mpfr_variable = mp_variable<mpfr_kind>;
using mpc_variable = mp_variable<mpc_kind>;

template <int Count>
using mpfr_variables = mp_variables<mpfr_kind, Count>;
template <int Count>
using mpc_variables = mp_variables<mpc_kind, Count>;
template <int Count>
using mpz_variables = mp_variables<mpz_kind, Count>;

// base^exponent, kept for the next call that asks for the same power.
class cached_power {
public:
    explicit cached_power(unsigned long base) : base_(base) { mpz_init_set_ui(value_, 1); }
    ~cached_power() { mpz_clear(value_); }
    cached_power(const cached_power&) = delete;
    cached_power& operator=(const cached_power&) = delete;

    mpz_srcptr get(unsigned long wanted) {
        if (wanted != exponent_) {
            mpz_ui_pow_ui(value_, base_, wanted);
            exponent_ = wanted;
        }
        return value_;
    }

private:
    mpz_t value_;
    unsigned long base_;
    unsigned long exponent_ = 0;
};

}  // namespace ostrel
