// Run-time errors of script code. They end the process, except while the debugger evaluates a
// watch expression: then the error only raises the watch error flag and the caller goes on.
#pragma once

// Set by the debugger around the evaluation of a watch expression.
extern bool g_WatchEvaluating;
// Raised by a run-time error during a watch evaluation; the debugger clears it.
extern bool g_WatchError;

// Formats the message, writes it on the debug console and in a message box, then ends the process
// with exit code 1. While g_WatchEvaluating is set it only raises g_WatchError and returns.
void Error_RuntimeFatal(const char* format, ...) __attribute__((format(printf, 1, 2)));
