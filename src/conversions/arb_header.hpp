// Arb's headers where the system keeps them: inside FLINT's headers from
// FLINT 3 on, at the top of the include path in Debian's separate Arb 2
// package (CMakeLists.txt tells which).
#pragma once

#if defined(OSTREL_ARB_IN_FLINT)
#include <flint/acb.h>
#include <flint/arb.h>
#else
#include <acb.h>
#include <arb.h>
#endif
