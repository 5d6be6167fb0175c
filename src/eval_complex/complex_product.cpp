#include "complex_product.hpp"

namespace ostrel {

void fused_complex_product(mpc_ptr result, mpc_srcptr a, mpc_srcptr b) {
    mpfr_srcptr x = mpc_realref(a);
    mpfr_srcptr y = mpc_imagref(a);
    mpfr_srcptr u = mpc_realref(b);
    mpfr_srcptr v = mpc_imagref(b);
    // The four products exactly, at twice the parts' bits, then one rounding
    // of each difference and sum: faster than fmma's general path at small
    // precisions. An exact zero is +0 in rounding to nearest, as in the
    // library's difference of equal products.
    const mpfr_prec_t exact = mpfr_get_prec(x) + mpfr_get_prec(u);
    mpfr_variables<4>& products = shared_scratch().complex.closed_form_values;
    mpfr_ptr xu = products.sized(0, exact);
    mpfr_ptr yv = products.sized(1, exact);
    mpfr_ptr xv = products.sized(2, exact);
    mpfr_ptr yu = products.sized(3, exact);
    mpfr_mul(xu, x, u, MPFR_RNDN);
    mpfr_mul(yv, y, v, MPFR_RNDN);
    mpfr_mul(xv, x, v, MPFR_RNDN);
    mpfr_mul(yu, y, u, MPFR_RNDN);
    mpfr_sub(mpc_realref(result), xu, yv, MPFR_RNDN);
    mpfr_add(mpc_imagref(result), xv, yu, MPFR_RNDN);
}

}  // namespace ostrel
