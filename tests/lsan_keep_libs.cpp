// Keeps the system's OpenGL driver libraries loaded until the process ends, so that leak reports
// can name them (and the suppressions match) after SDL has closed its video system.
#include <dlfcn.h>

namespace {

const bool s_keptLoaded = [] {
    const char* libraries[] = {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libEGL.so.1", "libGL.so.1"};
    for (const char* library : libraries)
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    return true;
}();

}  // namespace
