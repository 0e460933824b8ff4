// The platform half of calls into native routines: a call shape made once per definition (the
// kinds of up to 16 arguments and of the result) and calls of a routine through it.
#pragma once

#include <cstdint>
#include <memory>

constexpr int32_t NATIVE_CALL_MAX_ARGUMENTS = 16;

class CNativeCall;
struct NativeCallDeleter {
    void operator()(CNativeCall* call) const;
};
using NativeCallPtr = std::unique_ptr<CNativeCall, NativeCallDeleter>;

// One argument as the routine receives it: `real` when declared a real, `text` when a string.
struct NativeArgument {
    double real = 0;
    const char* text = nullptr;
};

// What a routine answered: `real` for a real result, `text` (the routine's own text, possibly
// nullptr) for a string result.
struct NativeResult {
    double real = 0;
    const char* text = nullptr;
};

// The shape of a call with `argc` arguments (0 to 16), argument i a string when textArgs[i];
// nullptr when it cannot be made (a bad count, or no native calls in this build).
NativeCallPtr Extension_NativeCallMake(int32_t argc, const bool* textArgs, bool textResult);
// Calls `routine` with the shape's argument count taken from `args`.
void Extension_NativeCallRun(CNativeCall* call, void* routine, const NativeArgument* args, NativeResult* out);
// True when this build can call native routines.
bool Extension_NativeCallsBuilt();
