// Shared objects through the dynamic loader of the C library.
#include "Extension/Extension_Library.h"

#include <dlfcn.h>
#include <link.h>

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
    if (address == nullptr) {
        *error = LastLoaderError();
        return nullptr;
    }
    // dlsym searches the libraries this one depends on too (the C library's system among them):
    // only a routine whose address lies in the library itself is taken.
    link_map* own = nullptr;
    link_map* holder = nullptr;
    Dl_info info{};
    if (dlinfo(library, RTLD_DI_LINKMAP, &own) != 0 || own == nullptr ||
        dladdr1(address, &info, reinterpret_cast<void**>(&holder), RTLD_DL_LINKMAP) == 0 || holder != own) {
        *error = std::string(name) + " is not defined in the library itself";
        if (info.dli_fname != nullptr)
            *error += std::string(" (it comes from ") + info.dli_fname + ")";
        return nullptr;
    }
    return address;
}

void Extension_LibraryClose(void* library)
{
    if (library != nullptr)
        dlclose(library);
}
