// Keeps the debugger link answered while a modal dialog holds the main thread: a thread that polls
// the debugger every 16 ms until the dialog closes. Only started when a debugger is connected.
#pragma once

// Pauses the profiler; when no keep-alive thread runs, clears the machine's break request and
// starts one.
void Debug_StartDialogPoll();
// Resumes the profiler; stops and joins the keep-alive thread, if any.
void Debug_StopDialogPoll();
// Whether a keep-alive thread exists now.
bool Debug_DialogPollRunning();
