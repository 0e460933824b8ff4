// The run-wide epsilon under which real comparisons treat two values as equal.
#include "Value/Value_Epsilon.h"

double g_MathEpsilon = 0.00001;

bool Math_SetEpsilon(double value)
{
    if (!(value >= 0.0 && value < 1.0))  // NaN fails too
        return false;
    g_MathEpsilon = value;
    return true;
}
