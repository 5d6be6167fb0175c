// 1 - a*a for the decimal type, exact in its factors near a = +-1.
#pragma once

#include "../numbers/numbers.hpp"
#include "derivative_rules.hpp"

namespace ostrel {

// The decimal type aligns a difference on the limbs of its larger operand, so
// 1 - a drops the last limb of an a in [0.5, 1): the leading limb of 1 stands
// eight digits higher. 0.5 shares the limbs of such an a, so 0.5 - a is exact,
// and adding 0.5 back drops nothing but zeros.
template <unsigned P>
struct one_minus_square<mp_real_<P>> {
    static mp_real_<P> of(const mp_real_<P>& a, const mp_real_<P>&) {
        static const mp_real_<P> half("0.5");
        return ((half - a) + half) * ((half + a) + half);
    }
};

}  // namespace ostrel
