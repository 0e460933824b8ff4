// The crash report: on a fatal signal a text backtrace of the process goes into "MidiDump.dmp" in
// the current folder, announced on the standard output.
#pragma once

// Installs the handler for fatal signals (not under AddressSanitizer, whose own report is better).
void Win32_InstallCrashHandler();
// Writes the report now; `signal` is the fatal signal, 0 when there is none.
void Win32_WriteMiniDump(int signal);
