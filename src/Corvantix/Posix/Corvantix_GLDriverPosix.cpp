#include "Corvantix/Posix/Corvantix_GLDriverPosix.h"

#include "Platform/Platform_Sanitizers.h"

#include <dlfcn.h>

void Window_KeepGLDriverLoaded()
{
#if PLATFORM_ADDRESS_SANITIZER
    // Leak reports name a library only while it is mapped. The system's OpenGL driver leaks a
    // little on its own and is unloaded when the window goes, so keep it mapped until the end.
    static const bool s_kept = [] {
        const char* libraries[] = {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libEGL.so.1", "libGL.so.1"};
        for (const char* library : libraries)
            dlopen(library, RTLD_NOW | RTLD_NODELETE);
        return true;
    }();
    (void)s_kept;
#endif
}
