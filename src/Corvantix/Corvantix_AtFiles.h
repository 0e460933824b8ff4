// Start-up tidy of files whose names hold "@": each "@" stands for a folder separator, so
// "a@b@c.txt" moves to "a/b/c.txt", the folders made on the way. Runs only in the program's own folder.
#pragma once

#include <string>

// `folder` ends with "/". Tidies every plain, writable, non-hidden file of it.
void Win32_MoveAtFiles(const std::string& folder);
// Moves one file of `folder`; false when the name holds no "@", has an empty, "." or ".." part,
// or the move fails. An existing file at the destination is never replaced.
bool Win32_MoveAtFile(const std::string& folder, const std::string& name);
