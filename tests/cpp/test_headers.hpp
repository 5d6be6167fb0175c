// The headers that most C++ tests read, parsed once into the precompiled
// header that every test unit but precision_test (unoptimised) reads.
#pragma once

#include <gmp.h>
#include <mpfr.h>

#include <gtest/gtest.h>

#include "conversions/binary_reading.hpp"
#include "conversions/decimal_reading.hpp"
#include "conversions/decimal_writing.hpp"
#include "conversions/mpc_bridge.hpp"
#include "conversions/mpfr_session.hpp"
#include "conversions/part_text.hpp"
#include "eval_complex/treecalc_complex.hpp"
#include "eval_real/parser_text.hpp"
#include "eval_real/treecalc.hpp"
#include "numbers/numbers.hpp"
