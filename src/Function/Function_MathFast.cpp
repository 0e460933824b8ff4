/*
 * Computes sine, cosine, real remainder and integer quotient directly on doubles, with both
 * trigonometric results sharing one cut to zero; only the quotient can report an error.
 */
#include "Function/Function_MathFast.h"

#include <cmath>

#include "Code/Code_Error.h"
#include "VM/VM_Operand.h"
#include "Function/Function_Math.h"

namespace {

double CutTiny(double x)
{
    return std::fabs(x) < 0.00001 ? 0.0 : x;
}

}  // namespace

double Fast_Sin(double x)
{
    return CutTiny(std::sin(x));
}

double Fast_Cos(double x)
{
    return CutTiny(std::cos(x));
}

double Fast_Mod(double a, double b)
{
    return std::fmod(a, b);
}

int64_t Fast_Div(double a, double b)
{
    const int64_t divisor = VM_TruncateToLong(b);
    // Tested after the truncation, so 7 divided by 0.5 also counts as a division by zero.
    if (divisor == 0) {
        Error_ShowAction("div :: Divide by zero", false);
        return 0;
    }
    const int64_t dividend = VM_TruncateToLong(a);
    if (divisor == -1)  // INT64_MIN / -1 would trap
        return static_cast<int64_t>(0 - static_cast<uint64_t>(dividend));
    return dividend / divisor;
}
