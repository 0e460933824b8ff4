// The platform half of the native libraries of extensions: opening a shared object by its
// absolute path, finding a routine in it and closing it.
#pragma once

#include <string>

// The library at the absolute `path`, loaded with every symbol bound at once and kept private to
// it; nullptr, with the system's reason in *error, when it cannot be loaded.
void* Extension_LibraryOpen(const char* path, std::string* error);
// The address of routine `name` defined in `library` itself; nullptr, with the reason in *error,
// when absent or found only in a library it depends on.
void* Extension_LibrarySymbol(void* library, const char* name, std::string* error);
// Releases the library once.
void Extension_LibraryClose(void* library);
