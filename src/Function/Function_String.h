// The string builtins of the "Math.." family. Script strings are zero-terminated UTF-8 and the
// positions scripts see count code points from 1. A string result is a memory-manager block owned
// by the result (none for the empty string). Where a text is read, an argument that is not a
// string counts as a missing (empty) text. Registered by InitMathFunctions.
#pragma once

#include "Function/Function_Args.h"

// Lengths, search and counting.
FUNCTION_BUILTIN(F_StringLength);
FUNCTION_BUILTIN(F_StringByteLength);
FUNCTION_BUILTIN(F_StringPos);
FUNCTION_BUILTIN(F_StringCount);
FUNCTION_BUILTIN(F_Ord);

// Pieces, characters and bytes.
FUNCTION_BUILTIN(F_StringCopy);
FUNCTION_BUILTIN(F_StringCharAt);
FUNCTION_BUILTIN(F_StringByteAt);
FUNCTION_BUILTIN(F_StringSetByteAt);
FUNCTION_BUILTIN(F_StringDelete);
FUNCTION_BUILTIN(F_StringInsert);

// Case and filters.
FUNCTION_BUILTIN(F_StringLower);
FUNCTION_BUILTIN(F_StringUpper);
FUNCTION_BUILTIN(F_StringLetters);
FUNCTION_BUILTIN(F_StringDigits);
FUNCTION_BUILTIN(F_StringLettersdigits);

// Repetition and replacement.
FUNCTION_BUILTIN(F_StringRepeat);
FUNCTION_BUILTIN(F_StringReplace);
FUNCTION_BUILTIN(F_StringReplaceAll);

// Conversions between numbers, values and text.
FUNCTION_BUILTIN(F_Real);
FUNCTION_BUILTIN(F_String);
FUNCTION_BUILTIN(F_StringFormat);
FUNCTION_BUILTIN(F_Chr);
FUNCTION_BUILTIN(F_AnsiChar);
