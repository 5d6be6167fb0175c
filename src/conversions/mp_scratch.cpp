#include "mp_scratch.hpp"

namespace ostrel {

mp_scratch& shared_scratch() {
    static mp_scratch instance;  // its single owner
    return instance;
}

}  // namespace ostrel
