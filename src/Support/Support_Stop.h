// The request to end the work under way, kept in the foundation so that the long loops of every
// layer can read it: buffer fills, copies and digests, motion searches, the compiled game's loops.
// The script engine sets and clears it (Code_Stop.h, whose reason it holds). A long loop reads it
// every so many rounds, and bulk byte work goes in pieces with a read between two; either ends
// early when it is set, leaving what it changed whole.
#pragma once

#include <atomic>
#include <cstdint>

// The one record of a stop request. The system's requests to end the program (SIGTERM, SIGINT, SIGHUP)
// are counted, and the count outlives the clearing of the request: a program asked to end starts
// nothing new. (A request repeated within a moment of the first is not taken again; a later one
// ends the program at once: Corvantix_Signals.h.)
// Aligned to its size, so that every compiler reads and writes it in one instruction (a record of
// 4-byte alignment makes clang call the atomic library).
struct alignas(8) SupportStopRecord {
    int32_t reason = 0;   // of the request that stands: 0 when there is none, else its setter's
    int32_t signals = 0;  // the system's requests to end the program so far
};

// Signal handlers write it on whatever thread the signal lands, while the main thread's loops read
// it: a lock-free atomic, which a handler may change.
extern std::atomic<SupportStopRecord> g_SupportStopRequest;
static_assert(std::atomic<SupportStopRecord>::is_always_lock_free, "signal handlers write the stop request");

inline bool Support_StopRequested()
{
    // Nothing is published through the request: it is read for itself.
    return g_SupportStopRequest.load(std::memory_order_relaxed).reason != 0;
}

// Rounds of a long loop between two reads of the request.
constexpr uint32_t SUPPORT_STOP_ROUNDS = 4096;
// The most bytes bulk work moves, fills or digests between two reads.
constexpr int64_t SUPPORT_STOP_PIECE = int64_t{16} * 1024 * 1024;

// True when a long loop in round `round` (counted from 0) is to end: the request is read every
// SUPPORT_STOP_ROUNDS rounds, from round SUPPORT_STOP_ROUNDS on, so a short loop always finishes.
inline bool Support_StopDue(uint64_t round)
{
    return round % SUPPORT_STOP_ROUNDS == 0 && round != 0 && Support_StopRequested();
}

// memmove in pieces of at most SUPPORT_STOP_PIECE bytes, in the order that keeps overlapping
// ranges right, with a read of the request between two pieces. False when a request ended it
// before every byte was moved.
bool Support_MoveInPieces(void* destination, const void* source, int64_t n);
