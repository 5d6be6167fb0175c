// The number library's functions that every precision's unit calls but whose
// code is the same at every precision: the arbitrary-size integer arithmetic
// (cpp_int) behind the binary parts' text conversions, the layout of a number
// text, and the errors of its rounding functions. They are instantiated once,
// in library_instances.cpp; the declarations below keep each of the 36 units
// from compiling its own copy. The list names the library's own templates, so
// it holds for the pinned Boost release (number_types.hpp); a unit that sees no
// declaration compiles its own copy, which links all the same.
#pragma once

#include <cstdint>
#include <ios>
#include <memory>
#include <string>

#include <boost/math/policies/error_handling.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/multiprecision/cpp_int.hpp>

#include "../numbers/number_types.hpp"

namespace ostrel::library_instances {

namespace mp = boost::multiprecision;
using integer = mp::backends::cpp_int_backend<>;
using limb = mp::limb_type;
using double_limb = mp::double_limb_type;
using allocator = std::allocator<limb>;

}  // namespace ostrel::library_instances

// `prefix` is "extern template" for the declarations, "template" for the
// instantiations. In the names, L is ostrel::library_instances.
#define OSTREL_LIBRARY_INSTANCES(prefix) OSTREL_LIBRARY_INSTANCES_IN(prefix, ::ostrel::library_instances)
#define OSTREL_LIBRARY_INSTANCES_IN(prefix, L)                                                        \
    prefix void boost::math::policies::detail::raise_error<boost::math::rounding_error, float>(       \
        const char*, const char*, const float&);                                                      \
    prefix void boost::math::policies::detail::raise_error<boost::math::rounding_error, double>(      \
        const char*, const char*, const double&);                                                     \
    prefix void boost::math::policies::detail::raise_error<boost::math::rounding_error, long double>( \
        const char*, const char*, const long double&);                                                \
    prefix void L::mp::detail::format_float_string<std::string>(std::string&, std::intmax_t,         \
                                                                std::intmax_t, std::ios_base::fmtflags, \
                                                                bool);                                \
    prefix long L::mp::cpp_bf_io_detail::restricted_multiply<long>(                                   \
        L::mp::cpp_int&, const L::mp::cpp_int&, const L::mp::cpp_int&, long, std::int64_t&);          \
    prefix void L::mp::backends::divide_unsigned_helper<L::integer, L::integer, L::integer>(          \
        L::integer*, const L::integer&, const L::integer&, L::integer&);                              \
    prefix void L::mp::backends::divide_unsigned_helper<L::integer, L::integer>(                      \
        L::integer*, const L::integer&, L::limb, L::integer&);                                        \
    prefix void L::mp::backends::multiply_karatsuba<0, 0, L::mp::unchecked, L::allocator>(            \
        L::integer&, const L::integer&, const L::integer&, L::integer::scoped_shared_storage&);       \
    prefix void L::mp::backends::eval_multiply<0, 0, L::mp::signed_magnitude, L::mp::unchecked,       \
                                               L::allocator, 0, 0, L::mp::signed_magnitude,           \
                                               L::mp::unchecked, L::allocator, 0, 0,                  \
                                               L::mp::signed_magnitude, L::mp::unchecked,             \
                                               L::allocator>(L::integer&, const L::integer&,          \
                                                             const L::integer&);                      \
    prefix void L::mp::backends::eval_multiply<0, 0, L::mp::signed_magnitude, L::mp::unchecked,       \
                                               L::allocator, 0, 0, L::mp::signed_magnitude,           \
                                               L::mp::unchecked, L::allocator>(                       \
        L::integer&, const L::integer&, const L::limb&);                                              \
    prefix void L::mp::backends::add_unsigned<L::integer, L::integer, L::integer>(                    \
        L::integer&, const L::integer&, const L::integer&);                                           \
    prefix void L::mp::backends::add_unsigned<L::integer, L::integer>(L::integer&, const L::integer&, \
                                                                      const L::limb&);                \
    prefix void L::mp::backends::subtract_unsigned<L::integer, L::integer, L::integer>(               \
        L::integer&, const L::integer&, const L::integer&);                                           \
    prefix void L::mp::backends::subtract_unsigned<L::integer, L::integer>(                           \
        L::integer&, const L::integer&, const L::limb&);                                              \
    prefix void L::mp::backends::left_shift_generic<L::integer>(L::integer&, L::double_limb);          \
    prefix void L::mp::backends::eval_right_shift<0, 0, L::mp::unchecked, L::allocator>(              \
        L::integer&, L::double_limb);

OSTREL_LIBRARY_INSTANCES(extern template)
