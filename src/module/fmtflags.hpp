// The stream format flags as Python sees them. The numbers are fixed on every
// platform (they are those of the Windows standard library); each set bit is
// translated into the local std::ios_base flag of the same name before a
// number is written.
#pragma once

#include <array>
#include <ios>
#include <utility>

namespace ostrel {

struct published_flag {
    const char* name;
    int value;
};

inline constexpr std::array<published_flag, 13> fmtflags_values = {{
    {"default", 0},
    {"fixed", 8192},
    {"internal", 256},
    {"left", 64},
    {"right", 128},
    {"scientific", 4096},
    {"showpoint", 16},
    {"showpos", 32},
    {"skipws", 1},
    {"unitbuf", 2},
    {"uppercase", 4},
    {"adjustfield", 448},
    {"floatfield", 12288},
}};

// The platform's flags for the published bits of `format`; bits that name no
// published flag are dropped.
std::ios_base::fmtflags platform_flags(int format);

}  // namespace ostrel
