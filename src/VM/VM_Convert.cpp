// conv, which replaces the top item by the same value in another type, and the unary operators
// neg and not, which change the top item in place.
#include <cstdarg>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "VM/VM_Error.h"
#include "VM/VM_Handlers.h"
#include "VM/VM_Operand.h"
#include "VM/VM_Stack.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr const char* kConvError = "DoConv :: Execution Error";

// A result of conv before it is placed.
struct Converted {
    // Chooses the member of `value` that counts: b shares `i` with i, and v uses `s` or `d`
    // depending on varKind.
    uint8_t type;  // d, f, i, l, b, s or v
    VMOperand value;
    // Stays unset for the other types, so it may be read only when type is v.
    uint8_t varKind;  // for v: VALUE_REAL or VALUE_STRING
};

// Casting a double outside the float range is undefined in C++, so such values become infinities
// first: 1e39 gives +infinity. A NaN fails both tests and passes through the cast as a NaN.
float NarrowToFloat(double value)
{
    if (value > FLT_MAX)
        return HUGE_VALF;
    if (value < -FLT_MAX)
        return -HUGE_VALF;
    return static_cast<float>(value);
}

// The integer at the start of a text as the C library reads it, saturated at the 64-bit range.
int64_t TextToLong(const char* text)
{
    if (text == nullptr)
        return 0;
    // Reading stops at the first character that is no digit: "12abc" gives 12 and "abc" gives 0.
    return std::strtoll(text, nullptr, 10);
}

// A null text counts as 0, as in TextToLong.
double TextToDouble(const char* text)
{
    return text != nullptr ? std::atof(text) : 0.0;
}

char* FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
char* FormatText(const char* format, ...)
{
    // The longest 64-bit integer takes 20 characters with its sign and %g gives fewer than that,
    // so 64 bytes hold the results of the formats used here.
    char buffer[64];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    // The copy outlives the local buffer and belongs to the caller; conv passes it on to the stack
    // item.
    return MEM_STRDUP(buffer);
}

// A real view of a numeric or boolean source.
double SourceAsDouble(const VMOperand& source)
{
    switch (source.type) {
    case VM_TYPE_DOUBLE:
        return source.d;
    case VM_TYPE_FLOAT:
        return source.f;
    case VM_TYPE_LONG:
        return static_cast<double>(source.l);
    case VM_TYPE_BOOL:
        return source.i != 0 ? 1.0 : 0.0;
    default:
        // Reads the integer member. Convert deals with strings and sourceless types before it
        // calls here, since neither has a number to read.
        return source.i;
    }
}

// Converts a resolved source; false when the pair is not a conversion. `fromVariable` marks a
// source that was a variable: its own type may then be asked for (a real variable to d, a string
// variable to s, and likewise an integer variable to its integer type).
bool Convert(const VMOperand& source, uint8_t target, bool fromVariable, Converted* out)
{
    out->type = target;
    const uint8_t from = source.type;
    // An item already of the target type is refused, so conv from d to d is an error, while a
    // variable holding a real may still be converted to d.
    if (from == target && !fromVariable)
        return false;
    switch (target) {
    case VM_TYPE_VAR:
        if (from == VM_TYPE_STRING) {
            out->varKind = VALUE_STRING;
            // The pointer moves to the result without a copy, so the caller must not release the
            // source afterwards.
            out->value.s = source.s;
            return true;
        }
        if (from == VM_TYPE_NONE)
            return false;
        out->varKind = VALUE_REAL;
        // Numbers enter a variable as reals, whatever their source type. A 64-bit integer beyond
        // 2^53 can lose its lowest bits: 9007199254740993 becomes 9007199254740992.
        out->value.d = SourceAsDouble(source);
        return true;
    case VM_TYPE_DOUBLE:
        if (from == VM_TYPE_NONE)
            return false;
        out->value.d = from == VM_TYPE_STRING ? TextToDouble(source.s) : SourceAsDouble(source);
        return true;
    case VM_TYPE_FLOAT:
        if (from == VM_TYPE_NONE)
            return false;
        // Texts are read as doubles and then narrowed, so "1e39" ends as infinity just as the
        // number would.
        out->value.f =
            from == VM_TYPE_STRING ? NarrowToFloat(TextToDouble(source.s)) : NarrowToFloat(SourceAsDouble(source));
        return true;
    case VM_TYPE_INT:
        switch (from) {
        case VM_TYPE_DOUBLE:
            out->value.i = VM_TruncateToInt(source.d);
            return true;
        case VM_TYPE_FLOAT:
            out->value.i = VM_TruncateToInt(source.f);
            return true;
        case VM_TYPE_LONG:
            // Keeps the low 32 bits instead of saturating: 4294967297 gives 1.
            out->value.i = static_cast<int32_t>(static_cast<uint32_t>(source.l));
            return true;
        case VM_TYPE_INT:
            out->value.i = source.i;
            return true;
        case VM_TYPE_BOOL:
            out->value.i = source.i != 0 ? 1 : 0;
            return true;
        case VM_TYPE_STRING:
            // The text is read as 64 bits and then cut to the low 32: "4294967301" gives 5. A text
            // above the 64-bit range saturates first, and the low half of that maximum is all
            // ones, which gives -1.
            out->value.i = static_cast<int32_t>(static_cast<uint32_t>(TextToLong(source.s)));
            return true;
        default:
            return false;
        }
    case VM_TYPE_LONG:
        switch (from) {
        case VM_TYPE_DOUBLE:
            out->value.l = VM_TruncateToLong(source.d);
            return true;
        case VM_TYPE_FLOAT:
            out->value.l = VM_TruncateToLong(source.f);
            return true;
        case VM_TYPE_INT:
            out->value.l = source.i;
            return true;
        case VM_TYPE_LONG:
            out->value.l = source.l;
            return true;
        case VM_TYPE_BOOL:
            out->value.l = source.i != 0 ? 1 : 0;
            return true;
        case VM_TYPE_STRING:
            out->value.l = TextToLong(source.s);
            return true;
        default:
            return false;
        }
    case VM_TYPE_BOOL:
        switch (from) {
        case VM_TYPE_DOUBLE:
            // Reals are true only above 0.5, so 0.5 and -3.0 are both false, whereas the integer
            // -3 is true by the nonzero test below.
            out->value.i = source.d > 0.5 ? 1 : 0;
            return true;
        case VM_TYPE_FLOAT:
            out->value.i = source.f > 0.5f ? 1 : 0;
            return true;
        case VM_TYPE_INT:
            out->value.i = source.i != 0 ? 1 : 0;
            return true;
        case VM_TYPE_LONG:
            out->value.i = source.l != 0 ? 1 : 0;
            return true;
        case VM_TYPE_STRING:
            // The match is exact and case-sensitive: "True", "1" and a null text give false.
            out->value.i = source.s != nullptr && strcmp(source.s, "true") == 0 ? 1 : 0;
            return true;
        default:
            return false;
        }
    case VM_TYPE_STRING:
        switch (from) {
        case VM_TYPE_DOUBLE:
            // %g keeps six significant digits and drops trailing zeros: 2.0 gives "2" and
            // 1234567.0 gives "1.23457e+06".
            out->value.s = FormatText("%g", source.d);
            return true;
        case VM_TYPE_FLOAT:
            out->value.s = FormatText("%g", static_cast<double>(source.f));
            return true;
        case VM_TYPE_INT:
            out->value.s = FormatText("%d", source.i);
            return true;
        case VM_TYPE_LONG:
            out->value.s = FormatText("%lld", static_cast<long long>(source.l));
            return true;
        case VM_TYPE_BOOL:
            out->value.s = MEM_STRDUP(source.i != 0 ? "true" : "false");
            return true;
        case VM_TYPE_STRING:
            // Reached only for a string variable, as a plain string item was refused at the top.
            // The text moves over without a copy.
            out->value.s = source.s;
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

// Writes the result over whatever lies at `p` without freeing it, so the source must be read out,
// and its text released or taken over, beforehand. The caller provides room for an item of the
// result's type.
void Place(uint8_t* p, const Converted& result)
{
    switch (result.type) {
    case VM_TYPE_VAR:
        if (result.varKind == VALUE_STRING)
            VM_StoreVarText(p, result.value.s);
        else
            VM_StoreVarReal(p, result.value.d);
        break;
    case VM_TYPE_DOUBLE:
        VM_StoreDouble(p, result.value.d);
        break;
    case VM_TYPE_FLOAT:
        VM_StoreFloat(p, result.value.f);
        break;
    case VM_TYPE_LONG:
        VM_StoreLong(p, result.value.l);
        break;
    case VM_TYPE_STRING:
        VM_StoreText(p, result.value.s);
        break;
    default:  // i, b
        VM_StoreInt(p, result.value.i);
        break;
    }
}

// What a variable item of a kind other than a number or a string reports.
void ReportKind(VMContext* ctx, uint32_t kind, bool undefinedAndPointer)
{
    if (kind == VALUE_ARRAY)
        VM_RuntimeError(ctx, "illegal array use");
    else if (undefinedAndPointer && kind == VALUE_UNDEFINED)
        VM_RuntimeError(ctx, "undefined value");
    else if (undefinedAndPointer && kind == VALUE_PTR)
        VM_RuntimeError(ctx, "illegal pointer use");
    else
        VM_RuntimeError(ctx, "Malformed variable");
}

}  // namespace

uint8_t* VM_OpConv(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx)
{
    const uint8_t from = VM_WordFirstType(word);
    const uint8_t target = VM_WordSecondType(word);
    const uint32_t fromSize = g_VMStackItemSize[from];
    const uint32_t resultSize = g_VMStackItemSize[target];
    if (!VM_StackHolds(ctx, sp, fromSize))
        return VM_StackUnderflow(ctx, sp);
    // A wider result needs extra bytes below the item. Room is secured before the source is read,
    // so a failure returns with the item still on the stack and nothing to release. From here on
    // the item is addressed through the pointer the reservation answered.
    if (resultSize > fromSize) {
        uint8_t* moved = VM_StackReserve(ctx, sp, resultSize - fromSize);
        if (moved == nullptr)
            return sp;
        sp = moved;
    }
    // The source is read into a local because the result is written over the same bytes.
    VMOperand source;
    if (!VM_ReadOperand(ctx, sp, from, &source, "Malformed variable")) {
        // An unreadable item is freed and popped, and no result takes its place.
        VM_FreeItem(from, sp);
        return sp + fromSize;
    }
    Converted result;
    // The watch code's string items are no source of conv.
    if (from == VM_TYPE_WATCH || !Convert(source, target, from == VM_TYPE_VAR, &result)) {
        // Convert allocates nothing when it refuses, so the source is the one thing to release.
        // The item is popped without a result.
        VM_ReleaseOperand(&source);
        VM_RuntimeError(ctx, kConvError);
        return sp + fromSize;
    }
    // A text source is released unless the result took it over.
    const bool textTaken = target == VM_TYPE_VAR || target == VM_TYPE_STRING;
    if (source.type == VM_TYPE_STRING && !textTaken)
        VM_ReleaseOperand(&source);
    // The result ends where the source ended, so the items beneath stay put. If it is 8 bytes
    // wider it starts 8 bytes below sp; if it is 8 bytes narrower it starts 8 above.
    uint8_t* out = sp + fromSize - resultSize;
    Place(out, result);
    return out;
}

uint8_t* VM_OpNeg(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx)
{
    const uint8_t type = VM_WordFirstType(word);
    // The item keeps its size and place, so past this check sp is returned unchanged. After an
    // error the item also stays on the stack, unlike in conv, which pops it.
    if (!VM_StackHolds(ctx, sp, g_VMStackItemSize[type]))
        return VM_StackUnderflow(ctx, sp);
    switch (type) {
    case VM_TYPE_DOUBLE:
        VM_StoreDouble(sp, -VM_LoadDouble(sp));
        break;
    case VM_TYPE_FLOAT:
        VM_StoreFloat(sp, -VM_LoadFloat(sp));
        break;
    case VM_TYPE_INT:
    case VM_TYPE_BOOL:
        // Subtracting as unsigned avoids signed overflow: 5 gives -5, and -2147483648 wraps to
        // itself. A boolean goes the same way, so true becomes -1.
        VM_StoreInt(sp, static_cast<int32_t>(0u - static_cast<uint32_t>(VM_LoadInt(sp))));
        break;
    case VM_TYPE_LONG:
        VM_StoreLong(sp, static_cast<int64_t>(0u - static_cast<uint64_t>(VM_LoadLong(sp))));
        break;
    case VM_TYPE_STRING:
        VM_RuntimeError(ctx, "DoNeg :: Execution Engine - Cannot operate on string type");
        break;
    case VM_TYPE_VAR: {
        ScriptValue* value = VM_Var(sp);
        switch (value->Kind()) {
        case VALUE_REAL:
            // A variable is negated inside its own value and keeps its kind.
            value->real = -value->real;
            break;
        case VALUE_INT64:
            value->i64 = static_cast<int64_t>(0u - static_cast<uint64_t>(value->i64));
            break;
        case VALUE_INT32:
            value->i32 = static_cast<int32_t>(0u - static_cast<uint32_t>(value->i32));
            break;
        case VALUE_STRING:
            VM_RuntimeError(ctx, "DoNeg :: Execution Engine - Cannot operate on string type");
            break;
        default:
            ReportKind(ctx, value->Kind(), true);
            break;
        }
        break;
    }
    // Item types not listed above are left as they are, without an error.
    default:
        break;
    }
    return sp;
}

// Works in place like neg, but its meaning depends on the type: logical for booleans, bitwise for
// numbers.
uint8_t* VM_OpNot(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx)
{
    const uint8_t type = VM_WordFirstType(word);
    if (!VM_StackHolds(ctx, sp, g_VMStackItemSize[type]))
        return VM_StackUnderflow(ctx, sp);
    switch (type) {
    case VM_TYPE_BOOL:
        // Any nonzero value counts as true, and the result is exactly 0 or 1.
        VM_StoreInt(sp, VM_LoadInt(sp) == 0 ? 1 : 0);
        break;
    case VM_TYPE_INT:
        // The bitwise complement of n is -n - 1: 0 gives -1 and 5 gives -6, so a nonzero integer
        // does not turn into 0 unless it was -1.
        VM_StoreInt(sp, ~VM_LoadInt(sp));
        break;
    case VM_TYPE_LONG:
        VM_StoreLong(sp, ~VM_LoadLong(sp));
        break;
    case VM_TYPE_DOUBLE:
        // A real has no bits to flip directly, so it passes through a 64-bit integer and back: 5.0
        // gives -6.0.
        VM_StoreDouble(sp, static_cast<double>(~VM_TruncateToLong(VM_LoadDouble(sp))));
        break;
    case VM_TYPE_FLOAT:
        // A float holds 24 significant bits, so a large complement is rounded on the way back.
        VM_StoreFloat(sp, static_cast<float>(~VM_TruncateToLong(VM_LoadFloat(sp))));
        break;
    case VM_TYPE_STRING:
        VM_RuntimeError(ctx, "DoNot :: Execution Engine - Cannot operate on string type");
        break;
    case VM_TYPE_VAR: {
        ScriptValue* value = VM_Var(sp);
        switch (value->Kind()) {
        case VALUE_REAL:
            // A real variable used as a truth value is complemented too: 1.0 becomes -2.0, not 0.
            value->real = static_cast<double>(~VM_TruncateToLong(value->real));
            break;
        case VALUE_INT64:
            value->i64 = ~value->i64;
            break;
        case VALUE_INT32:
            value->i32 = ~value->i32;
            break;
        case VALUE_STRING:
            VM_RuntimeError(ctx, "DoNot :: Execution Engine - Cannot operate on string type");
            break;
        default:
            ReportKind(ctx, value->Kind(), false);
            break;
        }
        break;
    }
    default:
        break;
    }
    return sp;
}
