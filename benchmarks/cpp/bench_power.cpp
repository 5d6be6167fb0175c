// The real integer power without the interpreter around it: the library's
// pow (its binary powering over its own products) against ostrel's (the same
// products through GMP), for x^2, x^3, x^10, x^100 and x^-3, and a square
// alone, the library's x * x against mpn_sqr (square_decimal at every size,
// which sets min_limbs_for_gmp_square), on a base that fills every limb.
// Times are the thread's processor time, the best of several runs in turns;
// each pair of results is checked limb for limb.
//
//   cmake -S . -B build/bench -DOSTREL_BUILD_BENCHMARKS=ON -DOSTREL_BUILD_MODULE=OFF
//   cmake --build build/bench --target bench_power
//   build/bench/benchmarks/cpp/bench_power
#include <algorithm>
#include <cstdio>
#include <random>
#include <utility>

#include "conversions/decimal_fields.hpp"
#include "eval_real/decimal_power.hpp"
#include "full_operand.hpp"
#include "numbers/numbers.hpp"
#include "per_call.hpp"

namespace {

using ostrel_bench::full_operand;
using ostrel_bench::per_thread_call;

volatile int sink = 0;

// The best of seven runs of each side, in turns: {first, second}.
template <class First, class Second>
std::pair<double, double> best_times(First first, Second second) {
    double a = 1e9;
    double b = 1e9;
    for (int run = 0; run < 7; ++run) {
        a = std::min(a, per_thread_call(first, 0.01));
        b = std::min(b, per_thread_call(second, 0.01));
    }
    return {a, b};
}

template <class T>
T library_power(const T& x, const T& n, const T& one) {
    if (n.sign() < 0) return ostrel::correctly_rounded_quotient(one, T(pow(x, -n)));
    return pow(x, n);
}

template <class T>
T our_power(const T& x, const T& n, const T& one) {
    T base = x;
    T exponent = n;
    return ostrel::power_by_library(base, exponent, one);
}

template <class T>
T squared_by_gmp(T x) {
    if (!ostrel::square_decimal(ostrel::decimal_fields_of(x))) x *= x;
    return x;
}

template <unsigned P>
void run_precision() {
    using T = ostrel::mp_real_<P>;
    std::mt19937 random(P);
    T x = full_operand<T>(random);
    x /= T(100000000);  // 1.234..., so that x^100 stays in range
    const T one(1);
    std::printf("%6u", P);
    for (int exponent : {2, 3, 10, 100, -3}) {
        const T n(exponent);
        if (library_power(x, n, one).compare(our_power(x, n, one)) != 0) std::printf(" (x^%d differs)", exponent);
        const auto times = best_times([&] { sink = library_power(x, n, one).sign(); },
                                      [&] { sink = our_power(x, n, one).sign(); });
        std::printf(" %8.2f %5.2f", times.first * 1e6, times.second / times.first);
    }
    if ((x * x).compare(squared_by_gmp(x)) != 0) std::printf(" (squares differ)");
    const auto squares = best_times([&] { sink = (x * x).sign(); }, [&] { sink = squared_by_gmp(x).sign(); });
    std::printf(" %8.3f %8.3f %5.2f\n", squares.first * 1e6, squares.second * 1e6, squares.second / squares.first);
}

}  // namespace

int main() {
    std::printf("%6s", "digits");
    for (const char* n : {"2", "3", "10", "100", "-3"}) std::printf("  lib x^%-3s ours", n);
    std::printf("  x*x lib   mpn_sqr  ours\n");
#define OSTREL_RUN(P) run_precision<P>();
    OSTREL_SUPPORTED_PRECISIONS(OSTREL_RUN)
#undef OSTREL_RUN
}
