// The precision-free functions of the number library that library_instances.hpp
// declares, instantiated once for all 36 precision units.
#include "library_instances.hpp"

OSTREL_LIBRARY_INSTANCES(template)
