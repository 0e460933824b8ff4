// Reals made integers. Every conversion of a real that comes from outside (a data file, a saved
// game, a script argument) goes through these: the result is saturated to the integer type's range
// and NaN gives 0, so no input can make the conversion undefined.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Truncated toward zero.
int32_t Num_TruncateToInt32(double value);
int64_t Num_TruncateToInt64(double value);
// Rounded to the nearest integer, ties to even.
int32_t Num_RoundToInt32(double value);
// Truncated toward zero; NaN and reals outside the range give the lowest value, as the processor's
// own conversion does (where scripts can see that value). Inline: scripts convert every array
// index here.
inline int32_t Num_TruncateOrLowest32(double value)
{
#if defined(__SSE2__)
    // The processor's truncating conversion gives the lowest value for NaN and out-of-range reals
    // itself, without the two comparisons.
    return _mm_cvttsd_si32(_mm_set_sd(value));
#else
    // The cast truncates; every real strictly between the bounds (both exact doubles) truncates
    // into the range, and NaN fails both tests.
    constexpr double kBelow = -2147483649.0;
    constexpr double kAbove = 2147483648.0;
    if (value > kBelow && value < kAbove)
        return static_cast<int32_t>(value);
    return INT32_MIN;
#endif
}
int64_t Num_TruncateOrLowest64(double value);
