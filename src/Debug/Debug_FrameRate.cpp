/*
 * Count accumulates and Take divides, then clears both totals; a non-finite rate adds nothing yet
 * still counts, so 60, infinity and 30 average 30.
 */
#include "Debug/Debug_FrameRate.h"

#include <climits>
#include <cmath>

void CFrameRateAverage::Count(double framesPerSecond)
{
    if (std::isfinite(framesPerSecond))
        m_sum += framesPerSecond;
    ++m_count;
}

int32_t CFrameRateAverage::Take()
{
    double average = m_count != 0 ? std::trunc(m_sum / m_count) : 0.0;
    m_sum = 0;
    m_count = 0;
    // Clamped before the cast, which is undefined outside the target range.
    if (!(average >= INT32_MIN))
        average = INT32_MIN;
    if (!(average <= INT32_MAX))
        average = INT32_MAX;
    return static_cast<int32_t>(average);
}
