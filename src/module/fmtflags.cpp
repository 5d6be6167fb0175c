/*
 * Translates the fixed, Python-facing flag numbers into this platform's std::ios_base flags, with
 * one table row per single published bit.
 */
#include "fmtflags.hpp"

namespace ostrel {

std::ios_base::fmtflags platform_flags(int format) {
    static const std::pair<int, std::ios_base::fmtflags> translation[] = {
        {1, std::ios_base::skipws},       {2, std::ios_base::unitbuf},
        {4, std::ios_base::uppercase},    {16, std::ios_base::showpoint},
        {32, std::ios_base::showpos},     {64, std::ios_base::left},
        {128, std::ios_base::right},      {256, std::ios_base::internal},
        {4096, std::ios_base::scientific}, {8192, std::ios_base::fixed},
    };
    std::ios_base::fmtflags flags{};
    for (const auto& [published, local] : translation) {
        // Composite masks are handled bit by bit. For example, 448 = 64|128|256 sets left, right
        // and internal, and any bit outside the table is lost.
        if (format & published) flags |= local;
    }
    return flags;
}

}  // namespace ostrel
