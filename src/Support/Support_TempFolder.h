// The program's private temporary folder: made at start-up as "<base>/cx_ttt_XXXXXX" (mode 0700)
// under $TMPDIR, else /tmp, and removed with everything in it at shutdown.
#pragma once

// Makes the folder (and the base folder when it is missing). False when it cannot be made; the
// path then still names where it was meant to be, but nothing is ever deleted there.
bool Support_CreateTempFolder();

// A copy of the temporary folder's path (new text, the caller frees it with MEM_FREE), or nullptr
// before Support_CreateTempFolder.
char* Support_GetTempFolder();

// A copy of the base folder the temporary folder was made in (new text), or nullptr.
char* Support_GetTempBaseFolder();

// Removes the folder made by Support_CreateTempFolder with its contents and forgets the path.
// Nothing happens when none was made.
void Support_DeleteTempFolder();

// Removes the folder with its contents for a program that ends at once, from any thread or a
// signal handler, whatever the main thread holds: only calls that are safe in a signal handler.
// The path stays known (Support_GetTempFolder); the program ends after this. Nothing happens when
// no folder was made, after Support_DeleteTempFolder, or while another call is under way.
void Support_DeleteTempFolderAtExit();
