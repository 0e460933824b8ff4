// Path and folder helpers. Both "\" and "/" separate folders; on this system every "\" is taken
// as "/" when a path reaches the file system. Texts answered as "new text" come from the memory
// manager and are freed by the caller with MEM_FREE; a null path counts as an empty one.
#pragma once

#include <string>

// The path as the file system takes it: every "\" becomes "/". A null path gives "".
std::string Support_LocalPath(const char* path);

// The process's current folder; an empty text when it cannot be read.
char* Support_GetWorkingDirectory();

// The path exists and is a plain file (not a folder, device, pipe or socket).
bool Support_FileExists(const char* path);

// The path exists and is a folder.
bool Support_DirectoryExists(const char* path);

// The text before the last separator; empty when there is none or nothing stands before it.
char* Support_ExtractFileDir(const char* path);

// The drive part ("C:") of a path that starts with one; empty otherwise.
char* Support_ExtractFileDrive(const char* path);

// The text after the last separator; the whole text when there is none.
char* Support_ExtractFileName(const char* path);

// The extension of the file name part, with its dot; empty when it has none.
char* Support_ExtractFileExt(const char* path);

// Removes one final separator from a text of at least 2 characters, in place; answers path.
char* Support_ExcludeTrailingBackslash(char* path);

// Creates the folder `path` and its missing parents. One final separator is removed from the
// caller's text. A drive alone ("C:") counts as present; a name without separators is made in
// the current folder. False for an empty path or when any part cannot be made (a file in the way).
bool Support_ForceDirectories(char* path);

// Removes the folder `path` with everything in it. Symbolic links are removed, never followed
// (the path itself must be a real folder), and the walk stays on the folder's file system.
// Entries without write or search permission for the owner are given it first. Stops with false
// at the first entry that cannot be removed, or at a folder more than 128 levels down; the rest
// stays. The file-system root is refused.
bool Support_DeleteFolderTree(const char* path);
// The same for a path as the file system takes it ("/" separated, no final "/"), with calls that
// are safe in a signal handler: no heap, no lock.
bool Support_DeleteLocalFolderTree(const char* path);
