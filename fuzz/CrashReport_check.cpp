// Plants a fatal fault after installing the crash handler as the runner does at its start, so a
// sanitized build can show whose report the fault gets (scripts/check-crash-report). The argument
// picks the fault: "stack" recurses until the stack overflows, "wild" writes to an unmapped address.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Corvantix/Corvantix_CrashDump.h"

namespace {

// Each frame keeps a buffer alive across the call, so the recursion can be neither a loop nor a
// tail call.
[[gnu::noinline]] int Recurse(int depth)
{
    volatile char frame[256];
    frame[depth % sizeof frame] = static_cast<char>(depth);
    return Recurse(depth + 1) + frame[(depth + 1) % sizeof frame];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s stack|wild\n", argv[0]);
        return 2;
    }
    Win32_InstallCrashHandler();
    if (std::strcmp(argv[1], "stack") == 0)
        return Recurse(0);
    if (std::strcmp(argv[1], "wild") == 0) {
        volatile uintptr_t address = 0x10;
        *reinterpret_cast<volatile int*>(address) = 1;
        return 0;
    }
    std::fprintf(stderr, "unknown fault: %s\n", argv[1]);
    return 2;
}
