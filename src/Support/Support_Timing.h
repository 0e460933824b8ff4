// The engine's clock: 64-bit microseconds since start-up from the monotonic clock, and the
// precise wait used for frame pacing and the sleep builtins.
#pragma once

#include <cstdint>
#include <functional>

// Stores the clock start. Called once at start-up; Timing_Time counts from here.
void Timing_Init();

// Microseconds since Timing_Init. Reads only the start fixed at Timing_Init: safe from any thread.
int64_t Timing_Time();

// The raw clock value stored by Timing_Init (nanoseconds of the monotonic clock), kept for the
// "randomize" builtin, which mixes it into its seed.
int64_t Timing_StartCount();

// ticks of a clock running at `frequency` ticks per second, as microseconds, without the overflow
// of ticks * 1000000 / frequency: whole seconds and the remainder are converted apart and the
// result saturates at the int64 limits. A frequency of 0 or less gives 0.
int64_t Timing_TicksToMicroseconds(int64_t ticks, int64_t frequency);

// Waits `microseconds` (nothing for 0 or less, at most 3 seconds): sleeps through all but the
// last 1-2 milliseconds, then spins with the message pump running until the span has passed or
// the clock went backwards. A stop request (Support_Stop.h) ends the wait: the sleep goes in
// slices with a read of it between two, and the spin reads it every round. Main thread.
void Timing_Sleep(int64_t microseconds);

// Waits out the rest of a frame: the same as Timing_Sleep.
void Timing_Wait(int64_t microseconds);

// What Timing_Sleep runs on; replaceable so the wait's logic can be checked against a fake clock.
struct STimingSleepServices {
    std::function<int64_t()> now;      // the clock in microseconds
    std::function<void(int)> sleepMs;  // a coarse sleep of whole milliseconds
    std::function<void()> pump;        // one round of window messages
};

// Timing_Sleep's logic on the given services.
void Timing_SleepWith(int64_t microseconds, const STimingSleepServices& services);
