// Shared objects through the dynamic loader of the C library.
#include "Extension/Extension_Library.h"

#include <dlfcn.h>

namespace {

std::string LastLoaderError()
{
    const char* text = dlerror();
    return text != nullptr ? text : "unknown error";
}

}  // namespace

void* Extension_LibraryOpen(const char* path, std::string* error)
{
    dlerror();
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        *error = LastLoaderError();
    return library;
}

void* Extension_LibrarySymbol(void* library, const char* name, std::string* error)
{
    dlerror();
    void* address = dlsym(library, name);
    if (address == nullptr)
        *error = LastLoaderError();
    return address;
}

void Extension_LibraryClose(void* library)
{
    if (library != nullptr)
        dlclose(library);
}
