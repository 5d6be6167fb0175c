// The headers that both kinds of generated precision unit read, real and
// complex alike: the precompiled header of those units. Each unit's own
// evaluator, arithmetic and derivative headers stay out, as the two kinds'
// overloads of one name must not meet in one unit.
#pragma once

#include "library_instances.hpp"

#include <boost/math/special_functions/hypot.hpp>

#include "../conversions/binary_reading.hpp"
#include "../conversions/decimal_fields.hpp"
#include "../conversions/decimal_reading.hpp"
#include "../conversions/decimal_writing.hpp"
#include "../conversions/function_rows.hpp"
#include "../conversions/mp_scratch.hpp"
#include "../conversions/mpc_bounds.hpp"
#include "../conversions/mpc_bridge.hpp"
#include "../conversions/mpfr_session.hpp"
#include "../conversions/part_text.hpp"
#include "../derivative/derivative_rules.hpp"
#include "../derivative/derivative_walk.hpp"
#include "../eval_complex/treecalc_complex.hpp"
#include "../eval_real/parser_text.hpp"
#include "../eval_real/treecalc.hpp"
#include "../module/result_text_impl.hpp"
#include "../module/tree_calls_impl.hpp"
