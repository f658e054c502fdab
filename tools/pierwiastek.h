// The whole part of a square root, exact for every int64 a catalogue can hold:
// the double's root only guesses, the two loops correct it. Shared by the
// catalogue generator and the tests' own catalogue model.
#pragma once

#include <cmath>
#include <cstdint>

inline std::int64_t pierwiastek_calkowity(std::int64_t n)
{
    auto r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
    while (r * r > n)
        --r;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    return r;
}
