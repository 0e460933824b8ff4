// Errors of script code. Errors are reported, not thrown:
// - the compiler and the tree interpreter record a compile error: the first one since the error
//   flag was last cleared becomes the last error text, with its line, column and source line;
// - run-time errors go through Error_ShowAction, which composes a report (where it happened, the
//   message, the script call stack) and hands it to Error_Show;
// - Error_Show shows a text in the error dialog (Abort or Ignore) and on the output console, and
//   ends the game for a fatal error or when the user aborts: the code stops and the runner shuts
//   down in order.
// Main thread only.
#pragma once

#include <cstdint>

// Formats the message and reports it with Error_ShowAction as fatal, which ends the game. While
// g_WatchEvaluating is set it only raises g_WatchError with the message (Error_RaiseWatchError).
// Returns in either case: the caller goes on to its end without doing more, and the code that
// called it stops.
void Error_RuntimeFatal(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Error_RuntimeFatal of a finished message: the report the values install (Value/Value_Errors.h).
void Error_RuntimeFatalText(const char* message);

// Set by the debugger around the evaluation of a watch expression.
extern bool g_WatchEvaluating;
// Raised by a run-time error during a watch evaluation; the debugger clears it.
extern bool g_WatchError;
// Set by the debugger's watch scope (Debug/Debug_WatchScope.h) while a watch runs: every error
// report is the watch's. Error_ShowAction then only raises g_WatchError, as Error_RuntimeFatal
// does during any watch evaluation: no dialog, console text, error_last or end of the game.
extern bool g_WatchHoldsErrors;
// Raises g_WatchError for an error with that message, which is kept when the flag was clear.
void Error_RaiseWatchError(const char* message);
// The message of the error that raised g_WatchError (the first since it was cleared); "" while
// it is clear.
const char* Error_WatchErrorMessage();

// ---------------------------------------------------------------------------------------------
// Compile errors

// Unit kind of a program; every other kind is reported as an expression.
constexpr int32_t ERROR_UNIT_PROGRAM = 1;

// Records a compile error at byte `position` of `source` (clamped to the text) unless the error
// flag is already set: the flag is set and the last error text becomes
// "Error in code at line %d:\n   %s\n\nat position %d: %s" for a program unit, else
// "Error in expression: %s\n position %d: %s". Lines count from 1 at each line feed, columns from 1;
// a carriage return takes no column. Leaves full screen first.
void Error_CompileError(const char* source, int32_t unitKind, int32_t position, const char* message);
// The error flag: set by the first compile error, which it keeps until cleared.
extern bool g_ErrorFlag;
inline bool Error_FlagIsSet()
{
    return g_ErrorFlag;
}
// Clears the flag (start of every compile phase and of every run of a code unit). Inline: every
// run of a code unit starts here.
inline void Error_ClearFlag()
{
    g_ErrorFlag = false;
}
// The last error text ("" when none).
const char* Error_GetLastText();
// The parts of the last compile error, for a tool that words its report its own way: the byte
// position in the source (clamped to it) and the message alone. -1 and "" when the last error text
// is no compile error.
int32_t Error_GetLastCompilePosition();
const char* Error_GetLastCompileMessage();
// Replaces the last error text (a failed script call); nullptr empties it. The flag is untouched.
void Error_SetLastText(const char* text);

// ---------------------------------------------------------------------------------------------
// Run-time errors

// Composes the report of a run-time error for the current event and the running virtual machine
// (see Code_ErrorStack.h) and shows it with Error_Show; then dumps the local, self and global
// variables on the output console. A null message counts as "".
void Error_ShowAction(const char* message, bool fatal);
// Shows a text: the error dialog (when errors are displayed and the game is not ending already),
// "ERROR!!! :: %s\n" on the output console (not during a watch evaluation), error_last and
// error_occurred. A fatal error, or an ignorable one the user aborts, ends the game: the running
// code stops (Code_Stop.h), the pending room becomes ROOM_END_RUN and a quit is posted, so the
// frame loop ends the game through the ordinary shutdown and the runner exits with code 1
// (Error_IsQuitting). Errors raised after that are shown on the console without a dialog.
void Error_Show(const char* text, bool fatal);

// Empties the error dialog's record (start-up).
void Error_CreateForm();

// The builtin variable error_occurred: set by every Error_Show.
bool Error_Occurred();
void Error_SetOccurred(bool occurred);
// The builtin variable error_last: a copy of the last text shown ("" when none).
const char* Error_GetLastShown();
// nullptr empties it.
void Error_SetLastShown(const char* text);
// True once a fatal error was shown.
bool Error_IsQuitting();
// Forgets every error state: the flag, the texts, error_occurred, quitting and the stop request
// of the code, which otherwise
// last until the process ends (tests start from a clean state with it).
void Error_ResetState();
