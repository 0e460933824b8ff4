// What the values and arrays ask of the script engine above them, which defines it: the report of
// a run-time error (an array access on a value that is not an array).
#pragma once

// Formats the message and reports it with Error_ShowAction as fatal, which ends the game. While
// g_WatchEvaluating is set it only raises g_WatchError. Returns in either case: the caller goes on
// to its end without doing more, and the code that called it stops.
void Error_RuntimeFatal(const char* format, ...) __attribute__((format(printf, 1, 2)));
