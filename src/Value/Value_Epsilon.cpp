// The run-wide epsilon under which real comparisons treat two values as equal.
#include "Value/Value_Epsilon.h"

namespace {
double g_Epsilon = 0.00001;
}

double Math_GetEpsilon()
{
    return g_Epsilon;
}

bool Math_SetEpsilon(double value)
{
    if (!(value >= 0.0 && value < 1.0))  // NaN fails too
        return false;
    g_Epsilon = value;
    return true;
}
