// The real sum and difference without the interpreter around them: ostrel's
// correctly rounded one against the library's own, at every precision, on
// operands that fill every limb. The first three sums are exact in the
// library (the same exponent without a carry, a difference whose result fits,
// a smaller operand far below the larger); the others round: two limbs apart,
// a carry into a new leading limb, the smaller wholly below the last held
// digit. Each entry is ostrel's time over the library's, the best of many
// short runs; the library's own times follow.
//
//   cmake -S . -B build/bench -DOSTREL_BUILD_BENCHMARKS=ON -DOSTREL_BUILD_MODULE=OFF
//   cmake --build build/bench --target bench_sum
//   taskset -c 2 build/bench/benchmarks/cpp/bench_sum
//
// With "--calls N DIGITS CASE ours|library" it only makes N calls of one
// side of one case (CASE by name, as in the table), for an instruction
// count: under valgrind --tool=callgrind, the count with N calls less the
// count with none, over N, is the cost of one call.
#include <algorithm>
#include <cstdio>
#include <limits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "eval_real/decimal_sum.hpp"
#include "numbers/numbers.hpp"
#include "per_call.hpp"

namespace {

using ostrel_bench::per_call;

volatile int sink = 0;

constexpr const char* case_names[] = {"x+y",   "x-(x-y)", "x+tiny", "x+far",
                                      "x-far", "x+carry", "x+below", "x-below"};
constexpr int case_count = sizeof(case_names) / sizeof(case_names[0]);

// Random digits in every limb, eight of them before the point, times 10^scale.
template <class T>
T full_operand(std::mt19937& random, int scale) {
    const unsigned limbs = std::numeric_limits<T>::max_digits10 / 8;
    std::string digits(1, static_cast<char>('1' + random() % 9));
    while (digits.size() < 8 * limbs) digits += static_cast<char>('0' + random() % 10);
    digits.insert(8, ".");
    return T((digits + "e" + std::to_string(scale)).c_str());
}

// The best of many short runs of f, in seconds per call: other work on the
// machine only ever adds time, and a short run is the likelier to miss it.
template <class F>
double best_time(F&& f) {
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < 200; ++run) best = std::min(best, per_call(f, 0.0005));
    return best;
}

template <class T>
T library_sum(const T& left, const T& right, bool subtract) {
    return subtract ? left - right : left + right;
}

template <class T>
T ostrel_sum(const T& left, T& right, bool subtract) {
    return ostrel::correctly_rounded_sum(left, right, subtract);
}

// Library and ostrel time of left + right (or -) in seconds.
template <class T>
std::pair<double, double> time_pair(const T& left, const T& right, bool subtract) {
    T copy = right;
    const double library = best_time([&] { sink = library_sum(left, right, subtract).sign(); });
    const double ours = best_time([&] { sink = ostrel_sum(left, copy, subtract).sign(); });
    return {library, ours};
}

// The operands of every case, in the order of case_names.
template <class T>
struct sum_case {
    T left;
    T right;
    bool subtract;
};

template <class T>
std::vector<sum_case<T>> cases(unsigned precision) {
    const int limbs = std::numeric_limits<T>::max_digits10 / 8;
    std::mt19937 random(precision);
    const T x = full_operand<T>(random, 0);
    const T y = full_operand<T>(random, 0) / 4;
    const T tiny = full_operand<T>(random, -8 * (limbs + 3));
    const T far = full_operand<T>(random, -16);
    const T big = full_operand<T>(random, 0) * 5;
    const T below = full_operand<T>(random, -8 * limbs);
    return {{x, y, false},   {x, T(x - y), true}, {x, tiny, false}, {x, far, false},
            {x, far, true},  {x, big, false},     {x, below, false}, {x, below, true}};
}

template <unsigned P>
std::vector<double> run_precision() {
    using T = ostrel::mp_real_<P>;
    std::printf("%6u", P);
    std::vector<double> library;
    for (const sum_case<T>& one : cases<T>(P)) {
        const std::pair<double, double> time = time_pair(one.left, one.right, one.subtract);
        std::printf(" %8.2f", time.second / time.first);
        library.push_back(time.first);
    }
    std::printf("\n");
    return library;
}

// `calls` calls of one side of case `name`.
template <unsigned P>
void count_precision(long calls, const char* name, bool ours) {
    using T = ostrel::mp_real_<P>;
    std::vector<sum_case<T>> all = cases<T>(P);
    const auto found = std::find_if(std::begin(case_names), std::end(case_names),
                                    [&](const char* known) { return std::strcmp(known, name) == 0; });
    if (found == std::end(case_names)) {
        std::fprintf(stderr, "unknown case %s\n", name);
        std::exit(2);
    }
    sum_case<T>& one = all[static_cast<std::size_t>(found - std::begin(case_names))];
    for (long call = 0; call < calls; ++call) {
        sink = (ours ? ostrel_sum(one.left, one.right, one.subtract)
                     : library_sum(one.left, one.right, one.subtract)).sign();
    }
}

void print_header(const char* title) {
    std::printf("%s\n%6s", title, "digits");
    for (const char* name : case_names) std::printf(" %8s", name);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::strcmp(argv[1], "--calls") == 0) {
        const long calls = std::atol(argv[2]);
        const unsigned digits = static_cast<unsigned>(std::atoi(argv[3]));
        const bool ours = std::strcmp(argv[5], "ours") == 0;
#define OSTREL_COUNT(P) \
    if (digits == P) count_precision<P>(calls, argv[4], ours);
        OSTREL_SUPPORTED_PRECISIONS(OSTREL_COUNT)
#undef OSTREL_COUNT
        return 0;
    }
    print_header("ostrel's sum / the library's (exact in the library: the first three)");
    std::vector<std::pair<unsigned, std::vector<double>>> library;
#define OSTREL_RUN(P) library.emplace_back(P, run_precision<P>());
    OSTREL_SUPPORTED_PRECISIONS(OSTREL_RUN)
#undef OSTREL_RUN
    print_header("\nthe library's sum [ns]");
    for (const auto& row : library) {
        std::printf("%6u", row.first);
        for (int k = 0; k < case_count; ++k) std::printf(" %8.1f", row.second[static_cast<std::size_t>(k)] * 1e9);
        std::printf("\n");
    }
}
