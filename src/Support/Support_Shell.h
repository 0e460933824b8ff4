// Opening documents and addresses, and starting programs.
#pragma once

// Opens `file` for the user: an executable file is started with `parameters` (split into
// arguments, see Support_Arguments.h) in `folder`; anything else (a document, a folder, an
// address) is handed to the desktop's opener, "xdg-open", as one argument. Does not wait.
// False when there is no file or nothing could be started.
bool Support_ShellExecute(const char* file, const char* parameters, const char* folder);

// Starts `program` with `arguments` (split into arguments, see Support_Arguments.h) in `folder`
// (the current folder when null or empty); never through a shell. Double quotes around the program,
// as a path with blanks is written on a command line, are removed. With `wait`, returns only when
// the program has ended, the message pump running meanwhile. False when there is no program or
// it cannot be started.
bool Support_ExecuteProgram(const char* program, const char* arguments, const char* folder, bool wait);
