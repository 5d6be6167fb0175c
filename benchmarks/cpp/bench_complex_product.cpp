// The complex product without the interpreter around it: the library's own
// (four rounded products, then their difference and sum) beside ostrel's
// correctly rounded one (each part one fused rounding), on operands whose four
// parts are non-zero and fill every bit, at every precision.
//
//   cmake -S . -B build/bench -DOSTREL_BUILD_BENCHMARKS=ON -DOSTREL_BUILD_MODULE=OFF
//   cmake --build build/bench --target bench_complex_product
//   build/bench/benchmarks/cpp/bench_complex_product
#include <algorithm>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "eval_complex/complex_product.hpp"
#include "numbers/numbers.hpp"
#include "per_call.hpp"

namespace {

using ostrel_bench::per_call;

volatile bool sink = false;

// Random digits in every place the part holds, one before the point.
template <class Part>
Part full_part(std::mt19937& random) {
    std::string digits(1, static_cast<char>('1' + random() % 9));
    digits += '.';
    for (int k = 0; k < std::numeric_limits<Part>::max_digits10; ++k) {
        digits += static_cast<char>('0' + random() % 10);
    }
    if (random() % 2 != 0) digits.insert(0, "-");
    return Part(digits.c_str());
}

template <unsigned P>
void run_precision() {
    using T = ostrel::mp_complex_<P>;
    using Part = typename T::value_type;
    std::mt19937 random(P);
    const T a(full_part<Part>(random), full_part<Part>(random));
    const T b(full_part<Part>(random), full_part<Part>(random));
    // The best of alternating rounds: other load on the machine only slows a
    // round down.
    double library = std::numeric_limits<double>::infinity();
    double ours = library;
    for (int round = 0; round < 7; ++round) {
        library = std::min(library, per_call([&] { sink = (a * b).real().backend().sign(); }, 0.04));
        ours = std::min(ours, per_call([&] { sink = ostrel::correctly_rounded_product(a, b).real().backend().sign(); },
                                       0.04));
    }
    std::printf("%6u %14.3f %14.3f %10.2f\n", P, library * 1e6, ours * 1e6, ours / library);
}

}  // namespace

int main() {
    std::printf("%6s %14s %14s %10s\n", "digits", "library [us]", "ours [us]", "ours/lib");
#define OSTREL_RUN(P) run_precision<P>();
    OSTREL_SUPPORTED_PRECISIONS(OSTREL_RUN)
#undef OSTREL_RUN
}
