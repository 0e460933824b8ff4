// How the text builtins turn a script value into the text they draw or measure.
#pragma once

#include <cstddef>
#include <cstdint>

struct ScriptValue;

// Room for a number's text; the longest ("-" and the 39 digits of the largest float, then ".00")
// needs far less.
constexpr size_t kDrawTextNumberSize = 1024;

// The text drawn for a script value (`argNumber` counts from 1, for the type report):
// - a string gives its own text, not copied ("" for a string without text); the drawing layer
//   converts "#" on a copy of its own, so the value never changes;
// - a number is narrowed to single precision and written into `buffer`: with "%d" when it equals
//   its rounded 32-bit integer, else with "%.2f";
// - any other kind (an array, undefined, a pointer) gives an empty text: nothing is drawn and it
//   measures 0, so a game drawing such a value goes on.
const char* ValueToDrawText(const ScriptValue* value, int32_t argNumber, char (&buffer)[kDrawTextNumberSize]);
