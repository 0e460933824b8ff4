// The test binary's entry: each process works in a scratch folder of its own (shards run side by
// side), and every test starts from the modules' start state whatever ran before it.
#include "Corvantix/Corvantix_Helpers.h"
#include "Corvantix/Corvantix_Hosts.h"
#include "Corvantix/Corvantix_Pump.h"
#include "Support/Support_MessagePump.h"
#include "TestIsolation.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// Tests open and close SDL's video (and with it the OpenGL libraries) many times in one process.
// The leak checker keeps a record of the thread-local blocks of loaded libraries and, at exit, reads
// those of libraries that have been unloaded since, and crashes. Loading the OpenGL libraries that
// hold thread-local data once, never to be unloaded, keeps those records valid; a library that is
// not installed is skipped.
void KeepGraphicsLibrariesLoaded()
{
    for (const char* name : {"libGLdispatch.so.0", "libglapi.so.0", "libEGL_mesa.so.0", "libGLX_mesa.so.0",
                             "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(name, RTLD_NOW | RTLD_NODELETE);
}

}  // namespace

int main(int argc, char** argv)
{
    // Started again as a helper (a message box, the shader translator), as the programs are.
    Corvantix_RunHelperIfCalled(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    KeepGraphicsLibrariesLoaded();
    TestIsolation_Install();
    // As the program's start does: the lower layers reach up through the program's tables, long
    // waits pump the window's messages, and a fatal error posts a quit.
    Corvantix_InstallHosts();
    Support_SetMessagePump(Win32_ProcessMessages);
    Support_SetQuitPoster(Win32_PostQuit);
    return RUN_ALL_TESTS();
}
