// The random-number builtins over the engine's generator (Support_Random), and their typed bodies.
// An empty range never divides by zero: it answers its low end.
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "VM/VM_Operand.h"
#include "Function/Function_Type.h"
#include "Support/Support_Random.h"
#include "Support/Support_Timing.h"

namespace {

// Truncation towards zero, saturating at the int64 limits (a huge bound must not change sign).
int64_t TruncateSaturated(double x)
{
    if (x >= 9223372036854775807.0)
        return INT64_MAX;
    return VM_TruncateToLong(x);  // the lowest value for anything below the range
}

// The seed that CX_RANDOM_SEED sets (an integer of 32 bits, signed or not), so that tests and
// recorded runs replay the same random draws; false when it is unset or not such a number.
bool SeedFromEnvironment(uint32_t* seed)
{
    const char* text = std::getenv("CX_RANDOM_SEED");
    if (text == nullptr || *text == '\0')
        return false;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < INT32_MIN || value > UINT32_MAX)
        return false;
    *seed = static_cast<uint32_t>(value);
    return true;
}

double UnitDraw()
{
    return static_cast<double>(Random_Real(1.0L));
}

// irandom_range(a, b): trunc(min(a, b)) plus 0 to trunc(|b - a|); 0 when either is NaN or
// infinite.
double IrandomRange(double a, double b)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return 0.0;
    const double low = static_cast<double>(TruncateSaturated(std::fmin(a, b)));
    return low + static_cast<double>(Math_RandomModulo(TruncateSaturated(std::fabs(b - a) + 1)));
}

}  // namespace

int64_t Math_RandomModulo(int64_t n)
{
    // |n| in unsigned arithmetic, defined for the lowest int64 as well.
    const uint64_t bound = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    if (bound == 0)
        return 0;
    const uint64_t low = Random_Next();
    const uint64_t high = Random_Next() & 0x7FFFFFFFu;
    const auto r = static_cast<int64_t>(((high << 32) | low) % bound);  // below 2^63
    return n < 0 ? -r : r;
}

double Math_Random(double x)
{
    return UnitDraw() * x;
}

double Math_RandomRange(double a, double b)
{
    return std::fmin(a, b) + UnitDraw() * std::fabs(b - a);
}

int64_t Math_Irandom(double x)
{
    if (!std::isfinite(x))
        return 0;
    return Math_RandomModulo(TruncateSaturated(x >= 0 ? x + 1 : x - 1));
}

void Math_Choose(ScriptValue* out, int32_t count, const ScriptValue* values)
{
    if (count <= 0)
        return;
    auto i = static_cast<int32_t>(std::floor(static_cast<float>(Random_Int(count))));
    if (i >= count)
        i = count - 1;
    ScriptValue::Copy(out, &values[i]);
    out->kind &= VALUE_KIND_MASK;
}

void F_Random(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (Function_ArgCountIs(argc, 1))
        Function_SetReal(result, Math_Random(Function_Real(args, 0)));
}

void F_RandomRange(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 2))
        return;
    const double a = Function_Real(args, 0);
    const double b = Function_Real(args, 1);
    Function_SetReal(result, Math_RandomRange(a, b));
}

void F_Irandom(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (Function_ArgCountIs(argc, 1))
        Function_SetReal(result, static_cast<double>(Math_Irandom(Function_Real(args, 0))));
}

void F_IrandomRange(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 2))
        return;
    const double a = Function_Real(args, 0);
    const double b = Function_Real(args, 1);
    Function_SetReal(result, IrandomRange(a, b));
}

// random_set_seed(x): seeds with the low 32 bits of trunc(x).
void F_RandomSetSeed(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (Function_ArgCountIs(argc, 1))
        Random_Seed(static_cast<int32_t>(static_cast<uint32_t>(VM_TruncateToLong(Function_Real(args, 0)))));
}

// random_get_seed(): the seed as an unsigned 32-bit number.
void F_RandomGetSeed(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue*)
{
    if (Function_ArgCountIs(argc, 0))
        Function_SetReal(result, static_cast<uint32_t>(Random_GetSeed()));
}

// randomize(): seeds from the clock (or from CX_RANDOM_SEED when that is set) and answers the
// seed as a signed 32-bit number.
void F_Randomize(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue*)
{
    if (!Function_ArgCountIs(argc, 0))
        return;
    uint32_t fixed = 0;
    if (SeedFromEnvironment(&fixed)) {
        Function_SetReal(result, Random_Seed(static_cast<int32_t>(fixed)));
        return;
    }
    const auto t = static_cast<uint64_t>(Timing_Time()) + static_cast<uint64_t>(Timing_StartCount());
    const auto low = static_cast<uint32_t>(t);
    const auto high = static_cast<uint32_t>(t >> 32);
    const uint32_t seed = (high + low) ^ static_cast<uint32_t>((t >> 16) & 0xFFFF) ^ (low << 16);
    Function_SetReal(result, Random_Seed(static_cast<int32_t>(seed)));
}

// choose(...): a copy of one argument chosen uniformly; 0 without arguments.
void F_Choose(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (argc <= 0)
        return;
    ScriptValue::Free(result);
    Math_Choose(result, argc, args);
}
