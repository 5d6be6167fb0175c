// What the road through MPFR costs beyond MPFR's own function: each real
// entry (decimal argument in, decimal result out) against the same MPFR
// function on a binary number of the working precision, with no conversion.
//
//   cmake -S . -B build/bench -DOSTREL_BUILD_BENCHMARKS=ON -DOSTREL_BUILD_MODULE=OFF
//   cmake --build build/bench --target bench_conversions
//   build/bench/benchmarks/cpp/bench_conversions
#include <cmath>
#include <cstdio>

#include <mpfr.h>

#include "eval_real/treecalc.hpp"
#include "per_call.hpp"

namespace {

using ostrel_bench::per_call;

volatile int sink = 0;

using entry = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

template <unsigned P>
void run_precision() {
    using T = ostrel::mp_real_<P>;
    using tree = ostrel::treecalc<T>;
    // The working precision of the entries: every digit that the type holds.
    const auto limbs = (P + 7) / 8 + 3;
    const auto bits = static_cast<mpfr_prec_t>(std::ceil(8.0 * limbs * std::log2(10.0))) + 24;
    mpfr_t x, y;
    mpfr_init2(x, bits);
    mpfr_init2(y, bits);
    mpfr_set_str(x, "1.7", 10, MPFR_RNDN);

    const T argument("1.7");
    struct {
        const char* name;
        T (*ours)(T);
        entry mpfr;
    } functions[] = {{"sqrt", &tree::fn_sqrt, &mpfr_sqrt},
                     {"exp", &tree::fn_exp, &mpfr_exp},
                     {"log", &tree::fn_log, &mpfr_log},
                     {"sin", &tree::fn_sin, &mpfr_sin}};
    for (const auto& f : functions) {
        const double through_entry = per_call([&] { sink = f.ours(argument) > 0; });
        const double mpfr_alone = per_call([&] { sink = f.mpfr(y, x, MPFR_RNDN); });
        std::printf("%-6s %6u %14.3f %14.3f %9.1f%%\n", f.name, P, through_entry * 1e6,
                    mpfr_alone * 1e6, 100.0 * (through_entry - mpfr_alone) / through_entry);
    }
    mpfr_clear(x);
    mpfr_clear(y);
}

}  // namespace

int main() {
    std::printf("%-6s %6s %14s %14s %10s\n", "entry", "digits", "entry [us]", "mpfr [us]",
                "road");
    run_precision<64>();
    run_precision<256>();
    run_precision<1024>();
    run_precision<4096>();
    run_precision<8192>();
}
