/*
 * Builds the ValueError text for a complex argument beyond an mpc_bounds. Each bound that is not
 * unbounded adds one limit, and the limits are joined with ", or ".
 */
#include "mpc_bounds.hpp"

#include <string>

namespace ostrel {

std::string beyond_bounds_message(const char* function, const mpc_bounds& bounds) {
    const auto power = [](long exponent) {
        // 0.30103 is log10 2, and the cast truncates toward zero: exponent 14 gives 4.21, so the
        // text is "2^14 (about 1e4)".
        return "2^" + std::to_string(exponent) + " (about 1e" +
               std::to_string(static_cast<long>(static_cast<double>(exponent) * 0.30103)) + ")";
    };
    std::string limits;
    const auto add = [&limits](const std::string& limit) {
        limits += (limits.empty() ? "" : ", or ") + limit;
    };
    if (bounds.largest_exponent != unbounded) add("a part of " + power(bounds.largest_exponent) + " or more");
    if (bounds.widest_spread != unbounded) {
        add("parts more than about " + power(bounds.widest_spread) + " times apart");
    }
    if (bounds.reduced_exponent != unbounded) {
        add(std::string(bounds.reduces_imaginary ? "an imaginary" : "a real") + " part of " +
            power(bounds.reduced_exponent) + " or more");
    }
    // For arctangent_bounds this names two limits, the size and the spread.
    return std::string("Complex ") + function + " is not computed for arguments with " + limits;
}

}  // namespace ostrel
