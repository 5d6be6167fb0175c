// The arithmetic of an Ostrel.get call written directly against the same
// Boost types: the value texts read by the number's constructor, the
// computation, the result written by str(). bench_instructions.py counts the
// instructions of both.
//
//   bench_direct_call CASE DIGITS CALLS TEXT...
//
// CASE is "horner" (TEXTS: x, a, b) or "sum" (every TEXT a term), with the
// suffix "+ostrel" to read and write the texts as ostrel does instead of by
// the library's constructor and str(), which leaves only the arithmetic
// beside the call path; DIGITS is 16, 64 or 256. One call is made before the
// CALLS that are counted, and the last result is printed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ios>
#include <string>
#include <vector>

#include "conversions/decimal_reading.hpp"
#include "conversions/decimal_writing.hpp"
#include "numbers/numbers.hpp"

namespace {

// ((((((a*x+b)*x-a)*x+b)*x-a)*x+b)*x-a)*x+b, as the tree evaluates it.
template <class T>
T horner(const T& x, const T& a, const T& b) {
    T result = a * x + b;
    for (int k = 0; k < 3; ++k) {
        result = result * x - a;
        result = result * x + b;
    }
    return result;
}

template <class T>
T read(const char* text, bool as_ostrel) {
    T number;
    if (as_ostrel && ostrel::read_decimal_fields(text, std::strlen(text), ostrel::decimal_fields_of(number)) ==
                         ostrel::grid_reading::written) {
        return number;
    }
    return T(text);
}

template <unsigned P>
int run(std::string kind, long calls, int count, char** texts) {
    using T = ostrel::mp_real_<P>;
    const std::string suffix = "+ostrel";
    const bool as_ostrel = kind.size() > suffix.size() &&
                           kind.compare(kind.size() - suffix.size(), suffix.size(), suffix) == 0;
    if (as_ostrel) kind.resize(kind.size() - suffix.size());
    const bool is_horner = kind == "horner";
    if ((is_horner && count != 3) || (!is_horner && (kind != "sum" || count < 1))) return 2;
    std::vector<T> values(static_cast<std::size_t>(count));
    std::string text;
    volatile std::size_t sink = 0;
    for (long call = -1; call < calls; ++call) {
        for (int k = 0; k < count; ++k) values[static_cast<std::size_t>(k)] = read<T>(texts[k], as_ostrel);
        T result;
        if (is_horner) {
            result = horner(values[0], values[1], values[2]);
        } else {
            result = values[0];
            for (std::size_t k = 1; k < values.size(); ++k) result = result + values[k];
        }
        text = as_ostrel ? ostrel::decimal_text(result, 0, std::ios_base::fmtflags{})
                         : result.str(0, std::ios_base::fmtflags{});
        sink = sink + text.size();
    }
    std::printf("%s\n", text.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s horner|sum 16|64|256 CALLS TEXT...\n", argv[0]);
        return 2;
    }
    const std::string kind = argv[1];
    const long calls = std::atol(argv[3]);
    const int count = argc - 4;
    switch (std::atoi(argv[2])) {
        case 16: return run<16>(kind, calls, count, argv + 4);
        case 64: return run<64>(kind, calls, count, argv + 4);
        case 256: return run<256>(kind, calls, count, argv + 4);
        default: return 2;
    }
}
