#include "mp_scratch.hpp"

namespace ostrel {

mp_scratch& thread_scratch() {
    thread_local mp_scratch instance;  // its single owner in this thread
    return instance;
}

}  // namespace ostrel
