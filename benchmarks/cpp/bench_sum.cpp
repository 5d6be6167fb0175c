// The real sum and difference without the interpreter around them: the
// library's own and ostrel's correctly rounded one, at every precision, on
// operands that fill every limb: the same exponent (the library's exact
// path where no carry is possible), two limbs apart (rounded here) and a
// difference that the library forms exactly.
//
//   cmake -S . -B build/bench -DOSTREL_BUILD_BENCHMARKS=ON -DOSTREL_BUILD_MODULE=OFF
//   cmake --build build/bench --target bench_sum
//   build/bench/benchmarks/cpp/bench_sum
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "eval_real/decimal_sum.hpp"
#include "numbers/numbers.hpp"
#include "per_call.hpp"

namespace {

using ostrel_bench::per_call;

volatile int sink = 0;

// Random digits in every limb, eight of them before the point, times 10^scale.
template <class T>
T full_operand(std::mt19937& random, int scale) {
    const unsigned limbs = std::numeric_limits<T>::max_digits10 / 8;
    std::string digits(1, static_cast<char>('1' + random() % 9));
    while (digits.size() < 8 * limbs) digits += static_cast<char>('0' + random() % 10);
    digits.insert(8, ".");
    return T((digits + "e" + std::to_string(scale)).c_str());
}

// Library and ostrel time of left + right (or -) in microseconds.
template <class T>
void time_pair(const T& left, const T& right, bool subtract) {
    const double library = per_call([&] { sink = (subtract ? left - right : left + right).sign(); });
    T copy = right;
    const double ours = per_call([&] { sink = ostrel::correctly_rounded_sum(left, copy, subtract).sign(); });
    std::printf(" %9.3f %9.3f %6.2f", library * 1e6, ours * 1e6, ours / library);
}

template <unsigned P>
void run_precision() {
    using T = ostrel::mp_real_<P>;
    std::mt19937 random(P);
    const T x = full_operand<T>(random, 0);
    const T y = full_operand<T>(random, 0) / 4;
    const T far = full_operand<T>(random, -16);
    std::printf("%6u", P);
    time_pair(x, y, false);     // same exponent, no carry: the library's
    time_pair(x, far, false);   // two limbs apart: rounded here
    time_pair(x, far, true);
    time_pair(x, x - y, true);  // exact difference, the library's
    std::printf("\n");
}

}  // namespace

int main() {
    std::printf("%6s", "digits");
    for (const char* name : {"x+y same exp", "x+far", "x-far", "x-(x-y) exact"}) {
        std::printf(" %26s", name);
    }
    std::printf("\n%6s", "");
    for (int k = 0; k < 4; ++k) std::printf(" %9s %9s %6s", "lib [us]", "ours [us]", "ratio");
    std::printf("\n");
#define OSTREL_RUN(P) run_precision<P>();
    OSTREL_SUPPORTED_PRECISIONS(OSTREL_RUN)
#undef OSTREL_RUN
}
