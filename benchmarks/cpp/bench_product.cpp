// The real product without the interpreter around it: the library's own
// (schoolbook, then Karatsuba on 32-bit limbs) against ostrel's through GMP,
// at every precision, on operands that fill every limb, and on a full
// operand times a short one (1.5) and times one with a quarter of its limbs
// in use. Each time is the thread's processor time (time spent waiting for
// a processor on a loaded machine is left out), the best of several short
// runs, the two sides taken in turns; every pair of products is also
// checked limb for limb.
//
//   cmake -S . -B build/bench -DOSTREL_BUILD_BENCHMARKS=ON -DOSTREL_BUILD_MODULE=OFF
//   cmake --build build/bench --target bench_product
//   build/bench/benchmarks/cpp/bench_product
#include <algorithm>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "eval_real/decimal_product.hpp"
#include "full_operand.hpp"
#include "numbers/numbers.hpp"
#include "per_call.hpp"

namespace {

using ostrel_bench::full_operand;
using ostrel_bench::per_thread_call;

volatile int sink = 0;

// The evaluator's entry before: the library's product.
template <class T>
T library_product(T left, T right) {
    return left * right;
}

// The best of nine runs of each side, in turns: {library, ours}.
template <class T>
std::pair<double, double> best_times(const T& x, const T& y) {
    if ((x * y).compare(ostrel::decimal_product(x, y)) != 0) std::printf("products differ\n");
    double library = 1e9;
    double ours = 1e9;
    for (int run = 0; run < 9; ++run) {
        // Both sides take their factors by value, as the evaluator's entry does.
        library = std::min(library, per_thread_call([&] { sink = library_product(x, y).sign(); }, 0.02));
        ours = std::min(ours, per_thread_call([&] { sink = ostrel::decimal_product(x, y).sign(); }, 0.02));
    }
    return {library, ours};
}

template <unsigned P>
void run_precision() {
    using T = ostrel::mp_real_<P>;
    std::mt19937 random(P);
    const T x = full_operand<T>(random);
    const T y = full_operand<T>(random);
    const auto full = best_times(x, y);
    const auto short_factor = best_times(x, T("1.5"));
    // A quarter of the limbs in use: GMP from min_limbs_for_short_factor on.
    const auto quarter = best_times(x, T(y.str(std::numeric_limits<T>::max_digits10 / 4).c_str()));
    std::printf("%6u %12.3f %12.3f %8.2f %12.3f %12.3f %8.2f %8.2f\n", P, full.first * 1e6, full.second * 1e6,
                full.second / full.first, short_factor.first * 1e6, short_factor.second * 1e6,
                short_factor.second / short_factor.first, quarter.second / quarter.first);
}

}  // namespace

int main() {
    std::printf("%6s %12s %12s %8s %12s %12s %8s %8s\n", "digits", "library [us]", "ours [us]", "ours/lib",
                "x*1.5 lib", "x*1.5 ours", "ours/lib", "quarter");
#define OSTREL_RUN(P) run_precision<P>();
    OSTREL_SUPPORTED_PRECISIONS(OSTREL_RUN)
#undef OSTREL_RUN
}
