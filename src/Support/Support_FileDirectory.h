// Creating the folder a file is about to be written into.
#pragma once

// Creates the folder part of `path` (up to its last "\\" or "/") with its missing parents;
// nothing for a path without a folder part or longer than 2047 characters.
void File_CreateDirectoryFor(const char* path);
