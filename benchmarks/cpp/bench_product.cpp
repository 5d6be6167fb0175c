// The real product without the interpreter around it: the library's own
// (schoolbook, then Karatsuba on 32-bit limbs) against ostrel's through GMP,
// at every precision, on operands that fill every limb, and on a full
// operand times a short one (1.5). Each time is the best of several short
// runs, the two sides taken in turns, so that a loaded machine hurts both
// alike; every pair of products is also checked limb for limb.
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
#include "numbers/numbers.hpp"
#include "per_call.hpp"

namespace {

using ostrel_bench::per_call;

volatile int sink = 0;

// Random digits in every limb, eight of them before the point.
template <class T>
T full_operand(std::mt19937& random) {
    const unsigned limbs = std::numeric_limits<T>::max_digits10 / 8;
    std::string digits(1, static_cast<char>('1' + random() % 9));
    while (digits.size() < 8 * limbs) digits += static_cast<char>('0' + random() % 10);
    digits.insert(8, ".");
    return T(digits.c_str());
}

// The best of five runs of each side, in turns: {library, ours}.
template <class T>
std::pair<double, double> best_times(const T& x, const T& y) {
    if ((x * y).compare(ostrel::decimal_product(x, y)) != 0) std::printf("products differ\n");
    double library = 1e9;
    double ours = 1e9;
    for (int run = 0; run < 5; ++run) {
        library = std::min(library, per_call([&] { sink = (x * y).sign(); }, 0.05));
        ours = std::min(ours, per_call([&] { sink = ostrel::decimal_product(x, y).sign(); }, 0.05));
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
    std::printf("%6u %12.3f %12.3f %8.2f %12.3f %12.3f %8.2f\n", P, full.first * 1e6, full.second * 1e6,
                full.second / full.first, short_factor.first * 1e6, short_factor.second * 1e6,
                short_factor.second / short_factor.first);
}

}  // namespace

int main() {
    std::printf("%6s %12s %12s %8s %12s %12s %8s\n", "digits", "library [us]", "ours [us]", "ours/lib",
                "x*1.5 lib", "x*1.5 ours", "ours/lib");
#define OSTREL_RUN(P) run_precision<P>();
    OSTREL_SUPPORTED_PRECISIONS(OSTREL_RUN)
#undef OSTREL_RUN
}
