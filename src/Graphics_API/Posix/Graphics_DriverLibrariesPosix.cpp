/*
 * Pins the mapped libraries in address-sanitizer builds by reopening each by its name with
 * RTLD_NODELETE.
 */
#include "Graphics_API/Posix/Graphics_DriverLibrariesPosix.h"

#include "Platform/Platform_Sanitizers.h"

#include <dlfcn.h>
#include <link.h>

void GLDriver_KeepLibrariesLoaded()
{
#if PLATFORM_ADDRESS_SANITIZER
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // The main program's entry has an empty name.
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}
