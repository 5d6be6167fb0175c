// Where an argument has a zero part, Boost's complex functions (the formulas
// of complex_adaptor.hpp) and MPC (the rules of C99 Annex G) can give zero
// parts of other signs and pick other sides of a branch cut: Boost's
// exp(x-0i) is exp(x)+0i, sqrt(-4-0i) is -0+2i, asin(2+0i) is pi/2-1.317i.
// The results of the complex entries are Boost's in these cases. Each reading
// below is the argument for which MPC's correctly rounded result has Boost's
// zero parts and branch side; it changes nothing but the sign of zero parts,
// so an argument without a zero part reaches MPC unchanged.
#pragma once

#include <iterator>
#include <utility>

#include "../conversions/function_rows.hpp"
#include "../conversions/mpc_bridge.hpp"

namespace ostrel {

template <class Complex>
class library_zero_parts {
public:
    using part_backend = typename Complex::value_type::backend_type;

    static bool is_zero(const part_backend& part) { return part_bridge<part_backend>::is_zero(part); }

    // The argument that MPC is given under `rule`, and its result then.
    static Complex argument(zero_sign_rule rule, Complex z) {
        return argument_rules[static_cast<std::size_t>(rule)](std::move(z));
    }
    static void fix_result(zero_sign_rule rule, const Complex& z, Complex& result) {
        if (rule == zero_sign_rule::sqrt) fix_sqrt_result(z, result);
    }

    static Complex as_given(Complex z) { return z; }

    // Boost's exp(x+0i) is exp(x)+0i for either zero.
    static Complex exp_argument(Complex z) {
        make_positive_zero(imag(z));
        return z;
    }

    // Boost's log(x+0i) for x >= 0 (or a zero x) is log(x)+0i for either zero;
    // on the negative axis the zero's sign picks the side of the cut, as in MPC.
    static Complex log_argument(Complex z) {
        if (real(z).sign() && !is_zero(real(z))) return z;
        make_positive_zero(imag(z));
        return z;
    }

    // Boost's sqrt(x+0i) is sqrt(x)+0i for x >= 0 (a zero x keeps its sign)
    // and, for x < 0, z+sqrt(-x)i with z the argument's own imaginary zero:
    // the argument is read as x+0i and fix_sqrt_result gives the result's
    // zero real part its sign.
    static Complex sqrt_argument(Complex z) {
        make_positive_zero(imag(z));
        return z;
    }
    static void fix_sqrt_result(const Complex& z, Complex& result) {
        if (!is_zero(imag(z))) return;
        if (is_zero(real(z))) {
            real(result) = real(z);
        } else if (real(z).sign()) {
            real(result) = imag(z);
        }
    }

    // Boost's asin(z) = -i asinh(iz) and acos(z) = pi/2 - asin(z) give the
    // imaginary part -0 of asin (+0 of acos) on [-1, 1] for either zero, take
    // the side of the cut below the axis for x > 1 and above it for x < -1,
    // and give a zero real part of asin a positive sign.
    static Complex arcsine_argument(Complex z) {
        if (is_zero(imag(z)) && !is_zero(real(z))) {
            imag(z).sign() = !(z.real() < -1);
        } else if (is_zero(real(z)) && !is_zero(imag(z))) {
            make_positive_zero(real(z));
        }
        return z;
    }

    // Boost's atan(x+0i) is atan(x)+0i and atan(0+0i) is 0+0i for any zeros;
    // atan(0+yi) has the real part +0 for |y| < 1, and on the cuts (|y| > 1)
    // the real zero's sign picks the side, as in MPC.
    static Complex atan_argument(Complex z) {
        if (is_zero(imag(z))) {
            make_positive_zero(imag(z));
            if (is_zero(real(z))) make_positive_zero(real(z));
        } else if (is_zero(real(z)) && abs(z.imag()) < 1) {
            make_positive_zero(real(z));
        }
        return z;
    }

    // Boost's pow(a, b) for a and b not zero is exp(b*log(a)), which is real
    // with the imaginary part +0 exactly where the imaginary part of b*log(a)
    // comes out as an exact zero: a > 0 real and b real, a = 1, and a = -1 or
    // a = +-i with b imaginary (zero real part).
    static bool power_is_real(const Complex& a, const Complex& b) {
        if (is_zero(imag(a))) {
            if (a.real() > 0) return is_zero(imag(b)) || a.real() == 1;
            return a.real() == -1 && is_zero(real(b));
        }
        return is_zero(real(a)) && abs(a.imag()) == 1 && is_zero(real(b));
    }
    static bool is_below_negative_axis(const Complex& z) {
        return is_zero(imag(z)) && imag(z).sign() && real(z).sign() && !is_zero(real(z));
    }
    static void fix_power_result(const Complex& a, const Complex& b, Complex& result) {
        if (power_is_real(a, b)) imag(result) = part_backend();
    }

private:
    // In the order of zero_sign_rule.
    static constexpr Complex (*argument_rules[])(Complex) = {as_given, exp_argument, log_argument,
                                                            sqrt_argument, arcsine_argument, atan_argument};
    static_assert(std::size(argument_rules) == zero_sign_rule_count, "a reading for every rule");

    static part_backend& real(Complex& z) { return z.backend().real_data(); }
    static part_backend& imag(Complex& z) { return z.backend().imag_data(); }
    static const part_backend& real(const Complex& z) { return z.backend().real_data(); }
    static const part_backend& imag(const Complex& z) { return z.backend().imag_data(); }

    static void make_positive_zero(part_backend& part) {
        if (is_zero(part)) part.sign() = false;
    }
};

}  // namespace ostrel
