// The benchmarks run the engine as the program does: the lower layers' host tables are the
// program's from the start.
#include "Corvantix/Corvantix_Hosts.h"

namespace {

const bool s_installed = [] {
    Corvantix_InstallHosts();
    return true;
}();

}  // namespace
