// What the tree walk adds to Boost's own arithmetic: each expression is
// evaluated through treecalc::calculate and as the same sequence of Boost
// operations written out by hand, at several precisions.
//
//   cmake -S . -B build/bench -DOSTREL_BUILD_BENCHMARKS=ON -DOSTREL_BUILD_MODULE=OFF
//   cmake --build build/bench --target bench_overhead
//   build/bench/benchmarks/cpp/bench_overhead
#include <cstdio>
#include <map>
#include <string>

#include "eval_real/treecalc.hpp"
#include "per_call.hpp"

namespace {

using ostrel_bench::per_call;

// Times what evaluating an expression through treecalc's tree walk costs beyond the same Boost
// operations written out by hand, for five expressions at four precisions. run_precision pairs
// each expression text with a lambda doing the same arithmetic; compare builds the tree, binds x
// and y, and times calculate and the lambda with per_call on the wall clock. It prints both times
// in microseconds and the walk's excess as a percentage of the hand-written time. The volatile
// sink, one per number type, keeps each result's sign test from being dropped.
template <class T>
volatile bool sink = false;

template <class T, class Direct>
void compare(const char* name, unsigned digits, const std::string& text, Direct direct) {
    using tree_type = ostrel::treecalc<T>;
    // The text is parsed here, outside the timed lambda, so only calculate is measured.
    const tree_type tree(text);
    const typename tree_type::variable_values values{
        {"x", T("0.7390851332151606416553120876738734040134")},
        {"y", T("1.3247179572447460259609088544780973407344")}};
    // x and y refer into the same map that calculate reads, so both sides get identical operands.
    const T& x = values.at("x");
    const T& y = values.at("y");
    const double walked = per_call([&] { sink<T> = tree.calculate(values) > 0; });
    const double by_hand = per_call([&] { sink<T> = direct(x, y) > 0; });
    // With a walk of 1.2 us and a hand time of 1.0 us, the overhead column reads 20.0%.
    std::printf("%-17s %6u %14.3f %14.3f %9.1f%%\n", name, digits, walked * 1e6, by_hand * 1e6,
                100.0 * (walked - by_hand) / by_hand);
}

template <unsigned P>
void run_precision() {
    using T = ostrel::mp_real_<P>;
    compare<T>("polynomial", P, "3*x^5-2*x^4+7*x^3-x^2+5*x-11", [](const T& x, const T&) {
        return T(3) * pow(x, T(5)) - T(2) * pow(x, T(4)) + T(7) * pow(x, T(3)) - pow(x, T(2)) +
               T(5) * x - T(11);
    });
    compare<T>("rational", P, "(x^3-2*x*y+1)/(y^2+x*y+3)", [](const T& x, const T& y) {
        return (pow(x, T(3)) - T(2) * x * y + T(1)) / (pow(y, T(2)) + x * y + T(3));
    });
    compare<T>("products", P, "x*y+x*x-y/x+x*(y-x)*y", [](const T& x, const T& y) {
        return x * y + x * x - y / x + x * (y - x) * y;
    });
    compare<T>("nested functions", P, "sin(exp(x)/3)+log(sqrt(y+1))*cos(atan(x))",
               [](const T& x, const T& y) {
                   return sin(exp(x) / T(3)) + log(sqrt(y + T(1))) * cos(atan(x));
               });
    std::string sum = "x*1";
    // This builds the 200 terms x*1+x*2+...+x*200, which the lambda below adds in the same
    // left-to-right order.
    for (int k = 2; k <= 200; ++k) sum += "+x*" + std::to_string(k);
    compare<T>("long sum", P, sum, [](const T& x, const T&) {
        T total = x * T(1);
        for (int k = 2; k <= 200; ++k) total = total + x * T(k);
        return total;
    });
}

}  // namespace

int main() {
    std::printf("%-17s %6s %14s %14s %10s\n", "expression", "digits", "walk [us]", "Boost [us]",
                "overhead");
    run_precision<16>();
    run_precision<64>();
    run_precision<256>();
    run_precision<1024>();
}
