// The frame rate the debugger's status reply carries: the average of the frame rates counted since
// the previous reply, truncated toward zero; 0 when no frame was counted, and held within the s32
// range.
#pragma once

#include <cstdint>

class CFrameRateAverage {
public:
    void Count(double framesPerSecond);
    // The average so far, then starts over.
    int32_t Take();

private:
    double m_sum = 0;
    uint32_t m_count = 0;
};
