// The real quotient without the interpreter around it: the library's own
// division (a Newton reciprocal) and ostrel's correctly rounded one beside a
// multiplication, on operands that fill every limb, at every precision.
//
//   cmake -S . -B build/bench -DOSTREL_BUILD_BENCHMARKS=ON -DOSTREL_BUILD_MODULE=OFF
//   cmake --build build/bench --target bench_division
//   build/bench/benchmarks/cpp/bench_division
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "eval_real/decimal_division.hpp"
#include "full_operand.hpp"
#include "numbers/numbers.hpp"
#include "per_call.hpp"

namespace {

using ostrel_bench::full_operand;
using ostrel_bench::per_call;

volatile int sink = 0;

template <unsigned P>
void run_precision() {
    using T = ostrel::mp_real_<P>;
    std::mt19937 random(P);
    const T x = full_operand<T>(random);
    const T y = full_operand<T>(random);
    const double product = per_call([&] { sink = (x * y).sign(); });
    const double library = per_call([&] { sink = (x / y).sign(); });
    const double ours = per_call([&] { sink = ostrel::correctly_rounded_quotient(x, y).sign(); });
    std::printf("%6u %12.3f %12.3f %12.3f %10.2f %10.2f\n", P, product * 1e6, library * 1e6,
                ours * 1e6, library / product, ours / product);
}

}  // namespace

int main() {
    std::printf("%6s %12s %12s %12s %10s %10s\n", "digits", "x*y [us]", "library [us]",
                "ours [us]", "library/*", "ours/*");
#define OSTREL_RUN(P) run_precision<P>();
    OSTREL_SUPPORTED_PRECISIONS(OSTREL_RUN)
#undef OSTREL_RUN
}
