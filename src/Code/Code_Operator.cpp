/*
 * Evaluates the script language's binary and unary operators on values. A binary operation tries
 * comparison first, then text joining or repetition, then arithmetic on two reals, and the result
 * replaces the left operand. Failures are reported as compile errors with the unit's source and
 * position, and answer false with the operands unchanged. The conversion and text length functions
 * are also open to other callers.
 */
#include "Code/Code_Operator.h"

#include <cmath>
#include <cstring>

#include "Code/Code_Error.h"
#include "Code/Code_Main.h"
#include "Code/Code_Phase1.h"
#include "Value/Code_ValueJoin.h"
#include "Platform/MemoryManager.h"
#include "Base/Base_Numeric.h"

namespace {

constexpr const char* kTextTooLong = "The resulting string is too long.";

bool IsReal(const ScriptValue* v)
{
    return v->Kind() == VALUE_REAL;
}

bool IsString(const ScriptValue* v)
{
    return v->Kind() == VALUE_STRING;
}

// Truth is a threshold, not a test against zero: 0.4, negative numbers and NaN are all false.
bool IsTrue(double x)
{
    return x >= 0.5;
}

size_t TextLength(const ScriptValue* v)
{
    return v->text != nullptr ? std::strlen(v->text) : 0;
}

// Always answers false, so callers can report and leave in one return statement. Without a unit
// the error is reported as program code with no source.
bool Fail(const CCode* unit, int32_t position, const char* message)
{
    Error_CompileError(unit != nullptr ? unit->source : nullptr, unit != nullptr ? unit->kind : CODE_KIND_PROGRAM,
                       position, message);
    return false;
}

// Replaces the value by a real.
void SetReal(ScriptValue* value, double real)
{
    ScriptValue::Free(value);
    *value = ScriptValue::Real(real);
}

// Replaces the value by a string owning `text` (a memory manager block).
void SetOwnedText(ScriptValue* value, char* text)
{
    ScriptValue::Free(value);
    *value = ScriptValue::Real(0);
    // The payload is stored before the kind, so the value is never marked as a string while it
    // holds something else. From here on, freeing the value frees the text.
    value->text = text;
    value->kind = VALUE_STRING;
}

// The text of "+" or "*"; nullptr when it would be too long.
char* BuildText(const ScriptValue* left, const ScriptValue* right, int32_t op)
{
    // Relies on the caller having checked the operand kinds through Code_OperationTextLength: two
    // strings for "+", a real and then a string for "*".
    if (op == TOKEN_PLUS)
        return Value_JoinTexts(left->text, TextLength(left), right->text, TextLength(right));
    // The count is rounded, not truncated, and a negative one means no repetitions: 3 * "ab" gives
    // "ababab", -2 * "ab" gives an empty text.
    const int32_t count = Code_RoundToInt32(left->real);
    return Value_RepeatText(right->text, TextLength(right), count > 0 ? static_cast<uint64_t>(count) : 0);
}

// -1, 0 or 1; the two values are of one kind.
int Compare(const ScriptValue* left, const ScriptValue* right)
{
    switch (left->Kind()) {
    case VALUE_REAL: {
        // Works on the difference, so if that is NaN neither test holds and the order is 0, as for
        // equal values.
        const double difference = left->real - right->real;
        return difference > 0 ? 1 : (difference < 0 ? -1 : 0);
    }
    case VALUE_STRING: {
        // Compares byte by byte and is case sensitive; a string without text ranks as the empty
        // string.
        const int order =
            std::strcmp(left->text != nullptr ? left->text : "", right->text != nullptr ? right->text : "");
        return order > 0 ? 1 : (order < 0 ? -1 : 0);
    }
    case VALUE_INT32:
        return left->i32 > right->i32 ? 1 : (left->i32 < right->i32 ? -1 : 0);
    case VALUE_INT64:
        return left->i64 > right->i64 ? 1 : (left->i64 < right->i64 ? -1 : 0);
    default:  // arrays, pointers, undefined: by identity
        return left->bits > right->bits ? 1 : (left->bits < right->bits ? -1 : 0);
    }
}

bool IsComparison(int32_t op)
{
    switch (op) {
    // A single "=" that reaches here as an operator means equality, just like "==".
    case TOKEN_ASSIGN:
    case TOKEN_EQUAL:
    case TOKEN_LESS:
    case TOKEN_LESS_EQUAL:
    case TOKEN_NOT_EQUAL:
    case TOKEN_GREATER_EQUAL:
    case TOKEN_GREATER:
        return true;
    default:
        return false;
    }
}

// Turns the three-way order from Compare into the answer for one operator, so each value kind
// needs only a single ordering.
bool ComparisonHolds(int32_t op, int order)
{
    switch (op) {
    case TOKEN_LESS:
        return order < 0;
    case TOKEN_LESS_EQUAL:
        return order <= 0;
    case TOKEN_NOT_EQUAL:
        return order != 0;
    case TOKEN_GREATER_EQUAL:
        return order >= 0;
    case TOKEN_GREATER:
        return order > 0;
    default:  // = and ==
        return order == 0;
    }
}

// The type error of an operator whose operands are not both reals (nullptr: not such an operator).
const char* RealOperandsError(int32_t op)
{
    switch (op) {
    case TOKEN_MINUS:
        return "Wrong type of arguments to -.";
    case TOKEN_DIVIDE:
        return "Wrong type of arguments to /.";
    case TOKEN_DIV:
        return "Wrong type of arguments to div.";
    case TOKEN_MOD:
        return "Wrong type of arguments to mod.";
    case TOKEN_AND:
        return "Wrong type of arguments for &&.";
    case TOKEN_OR:
        return "Wrong type of arguments for ||.";
    case TOKEN_XOR:
        return "Wrong type of arguments for ^^.";
    case TOKEN_BIT_OR:
        return "Wrong type of arguments for |.";
    case TOKEN_BIT_AND:
        return "Wrong type of arguments for &.";
    case TOKEN_BIT_XOR:
        return "Wrong type of arguments for ^.";
    case TOKEN_SHIFT_LEFT:
        return "Wrong type of arguments for <<.";
    case TOKEN_SHIFT_RIGHT:
        return "Wrong type of arguments for >>.";
    default:
        return nullptr;
    }
}

// Integer quotient rounded toward zero; the one quotient beyond the range (the lowest value
// divided by -1) saturates instead of trapping.
int64_t Quotient64(int64_t a, int64_t b)
{
    // Handled apart because INT64_MIN / -1 overflows, which is undefined and traps on some
    // processors. The caller must have excluded a divisor of 0.
    if (b == -1)
        return a == INT64_MIN ? INT64_MAX : -a;
    return a / b;
}

// An operator of two reals; false with `error` set when it fails.
bool OnReals(int32_t op, double a, double b, double* result, const char** error)
{
    // The bitwise operators take reals as the machine makes them 32-bit integers: truncated, NaN
    // and reals beyond the range giving the lowest.
    const int32_t ia = Num_TruncateOrLowest32(a);
    // Both are computed for every operator, though only the bitwise ones and the shifts use them.
    const int32_t ib = Num_TruncateOrLowest32(b);
    switch (op) {
    case TOKEN_PLUS:
        *result = a + b;
        return true;
    case TOKEN_MINUS:
        *result = a - b;
        return true;
    case TOKEN_TIMES:
        *result = a * b;
        return true;
    case TOKEN_DIVIDE:
        // Also catches -0.0, which compares equal to 0.
        if (b == 0) {
            *error = "Division by 0.";
            return false;
        }
        *result = a / b;
        return true;
    case TOKEN_DIV: {
        // The divisor is truncated before the zero test, so 7 div 0.5 is a division by 0. 7.9 div
        // 2 truncates both operands and gives 3.
        const int64_t divisor = Code_TruncateToInt64(b);
        if (divisor == 0) {
            *error = "Division by 0.";
            return false;
        }
        *result = static_cast<double>(Quotient64(Code_TruncateToInt64(a), divisor));
        return true;
    }
    case TOKEN_MOD:
        // Unlike div, nothing is truncated here: 5.5 mod 2 gives 1.5, and -7 mod 3 gives -1.
        if (b == 0) {
            *error = "Modulo by 0.";
            return false;
        }
        // The real remainder, with the sign of the dividend, exact for any magnitude.
        *result = std::fmod(a, b);
        return true;
    case TOKEN_AND:
        *result = IsTrue(a) && IsTrue(b) ? 1 : 0;
        return true;
    case TOKEN_OR:
        *result = IsTrue(a) || IsTrue(b) ? 1 : 0;
        return true;
    case TOKEN_XOR:
        *result = IsTrue(a) != IsTrue(b) ? 1 : 0;
        return true;
    case TOKEN_BIT_OR:
        *result = ia | ib;
        return true;
    case TOKEN_BIT_AND:
        *result = ia & ib;
        return true;
    case TOKEN_BIT_XOR:
        *result = ia ^ ib;
        return true;
    // The count is taken modulo 32, since shifting by the full width or more is undefined: 1 << 33
    // gives 2. Shifting as unsigned lets bits reach the sign, so 1 << 31 gives -2147483648.
    case TOKEN_SHIFT_LEFT:
        *result = static_cast<int32_t>(static_cast<uint32_t>(ia) << (ib & 31));
        return true;
    // Shifts the signed value, so the sign is kept: -8 >> 1 gives -4.
    case TOKEN_SHIFT_RIGHT:
        *result = ia >> (ib & 31);
        return true;
    default:
        *error = "Internal error: unknown binary operator.";
        return false;
    }
}

}  // namespace

int32_t Code_RoundToInt32(double value)
{
    return Num_RoundToInt32(value);
}

int32_t Code_TruncateToInt32(double value)
{
    return Num_TruncateToInt32(value);
}

int64_t Code_TruncateToInt64(double value)
{
    return Num_TruncateToInt64(value);
}

// Answers the length of the text the operation would make without building it, or -1 when it makes
// no text. 0 is a valid length, so callers must test for >= 0 and not for > 0.
int64_t Code_OperationTextLength(int32_t op, const ScriptValue* left, const ScriptValue* right)
{
    if (op == TOKEN_PLUS && IsString(left) && IsString(right))
        return static_cast<int64_t>(TextLength(left) + TextLength(right));
    if (op == TOKEN_TIMES && IsReal(left) && IsString(right)) {
        // Must round the same way as BuildText, or the announced length would differ from the
        // built text. 3 * "ab" answers 6.
        const int32_t count = Code_RoundToInt32(left->real);
        return count > 0 ? static_cast<int64_t>(TextLength(right)) * count : 0;
    }
    return -1;
}

bool Code_BinaryOperation(const CCode* unit, int32_t position, int32_t op, ScriptValue* left, const ScriptValue* right)
{
    if (IsComparison(op)) {
        // Kinds must match exactly: even a real and a 32-bit integer cannot be compared. Compare
        // depends on this, as it reads both payloads by the left kind.
        if (left->Kind() != right->Kind())
            return Fail(unit, position, "Cannot compare arguments.");
        // The order is worked out before SetReal frees the left value, whose text Compare may
        // still read.
        SetReal(left, ComparisonHolds(op, Compare(left, right)) ? 1 : 0);
        return true;
    }
    if (Code_OperationTextLength(op, left, right) >= 0) {
        // Built completely before the left value is replaced, since the old left text is an input.
        // On failure the left operand keeps its text.
        char* text = BuildText(left, right, op);
        if (text == nullptr)
            return Fail(unit, position, kTextTooLong);
        SetOwnedText(left, text);
        return true;
    }
    // Integer kinds are refused here too; arithmetic runs on two reals only.
    if (!IsReal(left) || !IsReal(right)) {
        if (op == TOKEN_PLUS)
            return Fail(unit, position, "Wrong type of arguments to +.");
        if (op == TOKEN_TIMES)
            return Fail(unit, position, "Wrong type of arguments to *.");
        const char* error = RealOperandsError(op);
        return Fail(unit, position, error != nullptr ? error : "Internal error: unknown binary operator.");
    }
    double result = 0;
    const char* error = nullptr;
    if (!OnReals(op, left->real, right->real, &result, &error))
        return Fail(unit, position, error);
    // The left value is known to be a real, so writing the payload is enough and nothing has to be
    // freed.
    left->real = result;
    return true;
}

// Works in place on a real; any other kind is refused, and an unknown operator leaves the value as
// it was.
bool Code_UnaryOperation(const CCode* unit, int32_t position, int32_t op, ScriptValue* value)
{
    if (!IsReal(value))
        return Fail(unit, position, "Wrong type of arguments to unary operator.");
    switch (op) {
    case TOKEN_NOT:
        // Uses the same 0.5 threshold as IsTrue: !0.4 gives 1 and !0.5 gives 0. NaN gives 0.
        value->real = value->real < 0.5 ? 1 : 0;
        return true;
    case TOKEN_PLUS:
        return true;
    case TOKEN_MINUS:
        value->real = -value->real;
        return true;
    case TOKEN_BIT_NOT:
        // Truncates to 32 bits before inverting: ~5 gives -6, and ~2.9 gives -3.
        value->real = ~Num_TruncateOrLowest32(value->real);
        return true;
    default:
        return Fail(unit, position, "Internal error: unknown unary operator.");
    }
}
