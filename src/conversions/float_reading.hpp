// A float's exact value in the fields of the decimal type. A finite double
// is m 2^e with an integer m below 2^53, so its value is exact as a decimal
// of at most 767 significant digits: m 2^e for e >= 0, m 5^-e 10^e below.
// Those digits are rounded onto the grid once (grid_reading.hpp), as the
// text of the same value is; the library's conversion from double scales by
// powers of two in its own rounding arithmetic and misses the grid by many
// units.
#pragma once

#include "grid_reading.hpp"

namespace ostrel {

struct decimal_fields;

// Reads the finite, non-zero `number` into the fields of a
// default-constructed number (+0), rounded onto the grid: written, as
// every double lies well inside the range.
grid_reading read_float_fields(double number, const decimal_fields& fields);

}  // namespace ostrel
