#pragma once

// The view's arithmetic: nearest integer with ties to even, taken from an
// extended-precision value; "x 0.01" is the extended constant nearest 0.01.

#include <cmath>
#include <cstdint>
#include <limits>

namespace ViewArithmetic {

inline constexpr long double Hundredth = 0.01L;

inline int32_t Round(long double v)
{
    const long double r = nearbyintl(v);
    if (!(r >= std::numeric_limits<int32_t>::min()))  // also NaN
        return std::numeric_limits<int32_t>::min();
    if (r > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return int32_t(r);
}

// z x w formed as a 32-bit integer, then scaled by 0.01.
inline int32_t Percent(int32_t z, int32_t w)
{
    return Round(static_cast<long double>(int32_t(int64_t(z) * w)) * Hundredth);
}

} // namespace ViewArithmetic
