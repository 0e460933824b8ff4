// The debug log: where the debug console's lines (start-up steps, loading, diagnostics) go, so
// that the standard output carries only the game's own messages and the error reports. By default
// it is a file the program opens once it knows the save folder; lines written before that wait in
// memory and open the file. With "-verbose" the lines go to the standard error instead.
//
// The file is bounded, keeping the newest lines: a line that would take it past its part limit
// (16 MiB) first moves it to the previous part, the same path with ".1" added (replacing an older
// one), and starts it anew. So the file and its previous part hold at most twice the limit, the
// newest lines are always at the end of the file, and the previous part holds the ones just before
// them. A single line longer than the limit keeps its beginning and says how long it was.
#pragma once

#include <cstddef>

// Appends `length` bytes of text to the debug log.
void DebugLog_Write(const char* text, size_t length);

// Sends the debug log to the standard error from now on (the waiting lines first).
void DebugLog_SetVerbose();

// Sends the debug log to the standard output from now on (the waiting lines first): the test
// program reads the debug console's lines there, beside the game's.
void DebugLog_UseStandardOutput();

// Starts the log file at `path` (emptied, and its previous part of an earlier run removed) with
// the waiting lines; later lines are appended. Does nothing when the log is on the standard error
// or a file is open already; false when the file cannot be made (the lines keep waiting, up to a
// bound).
bool DebugLog_OpenFile(const char* path);

// The bytes the log file holds before it moves to its previous part (16 MiB unless changed; for
// tests). A limit below 1024 bytes is taken as 1024.
size_t DebugLog_PartLimit();
void DebugLog_SetPartLimit(size_t bytes);

// Whether the lines go to the log file (the standard error does not see them).
bool DebugLog_HasFile();

// When no file was opened, writes the waiting lines to the standard error (a run that ended
// before its save folder was known still says why).
void DebugLog_FlushWaiting();

// Back to the state at process start: no file, not verbose, nothing waiting, the part limit 16 MiB.
void DebugLog_Reset();
