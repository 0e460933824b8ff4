// The benchmarks run the engine as the program does: the script engine's host tables are the
// world's from the start.
#include "Corvantix/Corvantix_ScriptHost.h"

namespace {

const bool s_installed = [] {
    Corvantix_InstallScriptHost();
    return true;
}();

}  // namespace
