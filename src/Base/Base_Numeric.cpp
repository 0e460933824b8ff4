#include "Base/Base_Numeric.h"

#include <cmath>
#include <limits>

namespace {

// Reals at or beyond the bounds saturate; the bounds are exact doubles (powers of two).
template <typename I> I Saturate(double truncated)
{
    constexpr double kLimit = -static_cast<double>(std::numeric_limits<I>::min());
    if (std::isnan(truncated))
        return 0;
    if (truncated >= kLimit)
        return std::numeric_limits<I>::max();
    if (truncated <= -kLimit)
        return std::numeric_limits<I>::min();
    return static_cast<I>(truncated);
}

// Reals outside the range (NaN included) give the lowest value.
template <typename I> I OrLowest(double truncated)
{
    constexpr double kLimit = -static_cast<double>(std::numeric_limits<I>::min());
    if (!(truncated >= -kLimit && truncated < kLimit))
        return std::numeric_limits<I>::min();
    return static_cast<I>(truncated);
}

}  // namespace

int32_t Num_TruncateToInt32(double value)
{
    return Saturate<int32_t>(std::trunc(value));
}

int64_t Num_TruncateToInt64(double value)
{
    return Saturate<int64_t>(std::trunc(value));
}

int32_t Num_RoundToInt32(double value)
{
    return Saturate<int32_t>(std::nearbyint(value));
}

int64_t Num_TruncateOrLowest64(double value)
{
    return OrLowest<int64_t>(std::trunc(value));
}
