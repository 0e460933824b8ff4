// The value operators of the compiler and the tree interpreter: the post-pass folds constant
// sub-expressions with them and the interpreter evaluates expressions with them. Operators are
// token codes (Code_Phase1.h). Only values of kind real count as numbers. A failure records its
// message as a compile error of the unit at `position` (Error_CompileError) and leaves the
// operands unchanged.
#pragma once

#include <cstdint>

#include "Value/Code_Value.h"

class CCode;

// Longest text "+" and "*" build; longer results fail with "The resulting string is too long.".
constexpr uint64_t CODE_MAX_TEXT_LENGTH = VALUE_TEXT_LIMIT;

// left = left <op> right for the binary operator tokens: + - * / div mod (and %), the
// comparisons (= and == alike, < <= != >= >) giving 1 or 0, && || ^^ (operands true from 0.5),
// div on both operands truncated to 64-bit integers (Code_TruncateToInt64) with a quotient
// rounded toward zero, mod the real remainder (fmod: the sign of the dividend),
// | & ^ << >> (on operands made 32-bit integers as the machine makes reals so: truncated, NaN and
// reals beyond the range giving the lowest; shift counts modulo 32, ">>" arithmetic). "+" also joins two strings, "*" repeats a string (right) the rounded real (left)
// number of times. Comparisons need two values of one kind: strings compare as unsigned bytes.
bool Code_BinaryOperation(const CCode* unit, int32_t position, int32_t op, ScriptValue* left, const ScriptValue* right);
// value = <op> value for the unary operator tokens: ! (1 below 0.5, else 0), +, -, ~ (complement of
// the value made a 32-bit integer as for | & ^).
bool Code_UnaryOperation(const CCode* unit, int32_t position, int32_t op, ScriptValue* value);

// The length of the text left <op> right would produce for "+" of two strings or "*" of a real
// and a string; -1 when the operation builds no text or fails.
int64_t Code_OperationTextLength(int32_t op, const ScriptValue* left, const ScriptValue* right);

// A real rounded to the nearest integer, ties to even, saturated to the int32 range (NaN gives 0).
int32_t Code_RoundToInt32(double value);
// A real truncated toward zero, saturated to the int32 range (NaN gives 0).
int32_t Code_TruncateToInt32(double value);
// A real truncated toward zero, saturated to the int64 range (NaN gives 0).
int64_t Code_TruncateToInt64(double value);
