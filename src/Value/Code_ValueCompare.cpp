// Value equality (map keys) and the orderings of the data-structure containers.
#include "Value/Code_Value.h"

#include <cmath>
#include <cstring>

#include "Value/Value_Epsilon.h"

namespace {

double s_dsPrecision = 0.00000001;

int Sign(int x)
{
    return (x > 0) - (x < 0);
}

int CompareTexts(const char* a, const char* b)
{
    return Sign(std::strcmp(a != nullptr ? a : "", b != nullptr ? b : ""));
}

// Reals in numeric order, every NaN after the other reals and equal to each other.
int CompareRealsTotal(double a, double b)
{
    const bool aNaN = std::isnan(a);
    const bool bNaN = std::isnan(b);
    if (aNaN || bNaN)
        return aNaN == bNaN ? 0 : (aNaN ? 1 : -1);
    return (a > b) - (a < b);
}

// Reals first, strings next, then the other kinds by kind.
uint32_t TotalRank(const ScriptValue* v)
{
    return v->Kind() <= VALUE_STRING ? v->Kind() : VALUE_STRING + 1 + v->Kind();
}

}  // namespace

bool ScriptValue::Equals(const ScriptValue* a, const ScriptValue* b)
{
    if (a->Kind() != b->Kind())
        return false;
    switch (a->Kind()) {
    case VALUE_REAL:
        // Equal infinities differ by NaN, so they are tested first.
        return a->real == b->real || std::fabs(a->real - b->real) < Math_GetEpsilon();
    case VALUE_STRING:
        if (a->text == nullptr || b->text == nullptr)
            return a->text == b->text;
        return std::strcmp(a->text, b->text) == 0;
    case VALUE_INT64:
        return a->i64 == b->i64;
    case VALUE_INT32:
        return a->i32 == b->i32;
    case VALUE_PTR:
        return a->ptr == b->ptr;
    case VALUE_UNDEFINED:
        return true;
    default:  // arrays are never equal, not even to themselves
        return false;
    }
}

int DS_CompareValues(const ScriptValue* a, const ScriptValue* b)
{
    if (a->kind == VALUE_REAL && b->kind == VALUE_REAL) {
        const float difference =
            static_cast<float>(static_cast<double>(static_cast<float>(a->real)) - static_cast<float>(b->real));
        if (s_dsPrecision > std::fabs(difference))
            return 0;
        return difference < 0 ? -1 : 1;
    }
    if (a->kind == VALUE_STRING && b->kind == VALUE_STRING) {
        if (a->text == nullptr || b->text == nullptr)
            return 1;
        return Sign(std::strcmp(a->text, b->text));
    }
    return a->kind == VALUE_REAL ? -1 : 1;
}

int DS_CompareValuesTotal(const ScriptValue* a, const ScriptValue* b)
{
    const uint32_t rankA = TotalRank(a);
    const uint32_t rankB = TotalRank(b);
    if (rankA != rankB)
        return rankA < rankB ? -1 : 1;
    if (a->Kind() == VALUE_REAL)
        return CompareRealsTotal(a->real, b->real);
    if (a->Kind() == VALUE_STRING)
        return CompareTexts(a->text, b->text);
    return 0;
}

void DS_SetPrecision(double x)
{
    s_dsPrecision = std::fabs(x);
}

double DS_GetPrecision()
{
    return s_dsPrecision;
}
