// The complex functions and "^" at the arguments that MPC leaves to the number
// library give what the library's own functions give: in each part the same
// class (NaN, infinity, zero or a number) with the same sign flag, and a number
// within a few units in the last place, where the library's real functions
// round less well than MPFR's.
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "eval_complex/complex_special_values.hpp"
#include "numbers/numbers.hpp"

namespace {

template <class T>
using part_of = typename T::value_type;

template <class T>
struct function_case {
    const char* name;
    T (*ours)(const T&);
    T (*library)(const T&);
};

template <class T>
std::vector<function_case<T>> function_cases() {
    using ours = ostrel::complex_special_values<T>;
    return {{"sin", ours::sin, [](const T& z) { return T(sin(z)); }},
            {"cos", ours::cos, [](const T& z) { return T(cos(z)); }},
            {"tan", ours::tan, [](const T& z) { return T(tan(z)); }},
            {"asin", ours::asin, [](const T& z) { return T(asin(z)); }},
            {"acos", ours::acos, [](const T& z) { return T(acos(z)); }},
            {"atan", ours::atan, [](const T& z) { return T(atan(z)); }},
            {"log", ours::log, [](const T& z) { return T(log(z)); }},
            {"exp", ours::exp, [](const T& z) { return T(exp(z)); }}};
}

template <class Part>
std::string part_text(const Part& p) {
    // The sign flag, then the magnitude: the flag of a NaN shows too.
    return std::string(p.backend().sign() ? "-" : "+") + abs(p).str(0, std::ios_base::scientific);
}

template <class T>
std::string text(const T& z) {
    return "(" + part_text(z.real()) + ", " + part_text(z.imag()) + ")";
}

// The same class and sign flag; numbers at most 2^-(bits - 8) apart, relatively.
template <class Part>
bool same_part(const Part& a, const Part& b) {
    using real = ostrel::part_functions<Part>;
    if (a.backend().sign() != b.backend().sign()) return false;
    if (real::is_nan(a) || real::is_nan(b)) return real::is_nan(a) && real::is_nan(b);
    if (real::is_infinite(a) || real::is_infinite(b)) return real::is_infinite(a) && real::is_infinite(b);
    if (real::is_zero(a) || real::is_zero(b)) return real::is_zero(a) && real::is_zero(b);
    return abs(a - b) <= ldexp(abs(b), 8 - static_cast<int>(Part::backend_type::bit_count));
}

template <class T>
bool same_number(const T& a, const T& b) {
    return same_part(a.real(), b.real()) && same_part(a.imag(), b.imag());
}

template <class T>
std::vector<part_of<T>> special_parts() {
    using Part = part_of<T>;
    const Part nan = std::numeric_limits<Part>::quiet_NaN();
    const Part inf = std::numeric_limits<Part>::infinity();
    // A NaN and a zero with the sign flag set, as the library's arithmetic can leave them.
    Part negative_nan = nan;
    negative_nan.backend().sign() = true;
    Part negative_zero;
    negative_zero.backend().sign() = true;
    return {nan, negative_nan, inf, -inf, Part(0), negative_zero, Part(1), Part(-1), Part(2),
            Part("-0.5"), Part("3e5"), Part("-1e-30"), Part("1e9")};
}

template <class Part>
bool is_finite(const Part& p) {
    using real = ostrel::part_functions<Part>;
    return !real::is_nan(p) && !real::is_infinite(p);
}

template <class T>
class ComplexSpecialValues : public ::testing::Test {};

using Precisions =
    ::testing::Types<ostrel::mp_complex_<16>, ostrel::mp_complex_<48>, ostrel::mp_complex_<1024>>;
TYPED_TEST_SUITE(ComplexSpecialValues, Precisions, );  // the default names: clang -Wpedantic wants the third argument

// Every function at every argument with a NaN or infinite part, and at the
// finite ones that MPC leaves: log of the zeros and atan at +-i.
TYPED_TEST(ComplexSpecialValues, FunctionsMatchTheLibrary) {
    using T = TypeParam;
    using Part = part_of<T>;
    const std::vector<Part> parts = special_parts<T>();
    for (const auto& f : function_cases<T>()) {
        for (const Part& x : parts) {
            for (const Part& y : parts) {
                const bool finite = is_finite(x) && is_finite(y);
                const bool pole = std::string(f.name) == "atan" && x == 0 && abs(y) == 1;
                const bool log_zero = std::string(f.name) == "log" && x == 0 && y == 0;
                if (finite && !pole && !log_zero) continue;
                const T z(x, y);
                const T expected = f.library(z);
                const T got = f.ours(z);
                EXPECT_TRUE(same_number(got, expected))
                    << f.name << text(z) << ": " << text(got) << " against " << text(expected);
            }
        }
    }
}

// "^" at every base and exponent with a NaN or infinite part, a zero base or a
// zero exponent.
TYPED_TEST(ComplexSpecialValues, PowerMatchesTheLibrary) {
    using T = TypeParam;
    using Part = part_of<T>;
    std::vector<T> values;
    const std::vector<Part> parts = special_parts<T>();
    // The parts up to -0.5; at 1024 digits up to 1 only, as the library's log
    // of a finite base takes milliseconds there.
    const std::size_t count = Part::backend_type::bit_count > 1000 ? 7 : 10;
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = 0; j < count; ++j) values.emplace_back(parts[i], parts[j]);
    }
    const auto is_special = [](const T& z) {
        return !is_finite(z.real()) || !is_finite(z.imag()) || (z.real() == 0 && z.imag() == 0);
    };
    for (const T& a : values) {
        for (const T& b : values) {
            if (!is_special(a) && !is_special(b)) continue;
            const T expected = pow(a, b);
            const T got = ostrel::complex_special_values<T>::pow(a, b);
            EXPECT_TRUE(same_number(got, expected))
                << text(a) << "^" << text(b) << ": " << text(got) << " against " << text(expected);
        }
    }
}

// A part that sin, cos, tan and exp would have to reduce by pi beyond their
// bound is refused, as a finite argument beyond it is, unless the other part
// is NaN and the result is NaN whatever the reduced value.
TYPED_TEST(ComplexSpecialValues, RefuseToReduceHugeParts) {
    using T = TypeParam;
    using Part = part_of<T>;
    using ours = ostrel::complex_special_values<T>;
    const Part huge = ldexp(Part(1), static_cast<int>(ostrel::max_reduced_exponent));
    const Part inf = std::numeric_limits<Part>::infinity();
    const Part nan = std::numeric_limits<Part>::quiet_NaN();
    EXPECT_THROW(ours::sin(T(huge, inf)), std::invalid_argument);
    EXPECT_THROW(ours::cos(T(-huge, -inf)), std::invalid_argument);
    EXPECT_THROW(ours::tan(T(huge, inf)), std::invalid_argument);
    EXPECT_THROW(ours::exp(T(-inf, huge)), std::invalid_argument);
    for (const T& result : {ours::sin(T(huge, nan)), ours::tan(T(huge, nan)), ours::exp(T(nan, huge))}) {
        EXPECT_TRUE(isnan(result.real()) && isnan(result.imag())) << text(result);
    }
}

}  // namespace
