// The number types of ostrel and the precisions it supports, declared only:
// enough to name the 36 types (the holders, the declarations of what each
// precision's unit instantiates) without the number library's definitions.
//
// Every per-type piece of the library (evaluator, tables, constants, holders,
// visitors) exists once per entry of OSTREL_SUPPORTED_PRECISIONS, real and
// complex: adding a precision is one entry in that list.
#pragma once

#include <array>
#include <cstdint>

#include <boost/multiprecision/fwd.hpp>
#include <boost/version.hpp>

static_assert(BOOST_VERSION == 108800,
              "ostrel is pinned to Boost 1.88.0 (the libboost-headers package); "
              "result texts depend on the Boost release");

// X(P) for every supported precision, in ascending order.
#define OSTREL_SUPPORTED_PRECISIONS(X)                                          \
    X(16) X(24) X(32) X(48) X(64) X(96) X(128) X(192) X(256) X(384) X(512)     \
    X(768) X(1024) X(2048) X(3072) X(4096) X(6144) X(8192)

namespace ostrel {

#define OSTREL_LIST_ENTRY(P) P,
inline constexpr std::array<unsigned, 18> supported_precisions = {
    OSTREL_SUPPORTED_PRECISIONS(OSTREL_LIST_ENTRY)};
#undef OSTREL_LIST_ENTRY

inline constexpr unsigned max_precision = supported_precisions.back();

// Decimal floating point with P digits, stored inside the number.
template <unsigned P>
using mp_real_ = boost::multiprecision::number<
    boost::multiprecision::cpp_dec_float<P, std::int32_t, void>,
    boost::multiprecision::et_off>;

// Two binary floating-point parts (real, imaginary) of P decimal digits each.
template <unsigned P>
using mp_complex_part_ = boost::multiprecision::number<
    boost::multiprecision::cpp_bin_float<P, boost::multiprecision::digit_base_10, void,
                                         std::int32_t, 0, 0>,
    boost::multiprecision::et_off>;

template <unsigned P>
using mp_complex_ = boost::multiprecision::number<
    boost::multiprecision::complex_adaptor<boost::multiprecision::cpp_bin_float<
        P, boost::multiprecision::digit_base_10, void, std::int32_t, 0, 0>>,
    boost::multiprecision::et_off>;

using mp_real_24 = mp_real_<24>;

}  // namespace ostrel
