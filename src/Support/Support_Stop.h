// The request to end the work under way, kept in the foundation so that the long loops of every
// layer can read it: buffer fills, copies and digests, motion searches, the compiled game's loops.
// The script engine sets and clears it (Code_Stop.h, whose reason it holds). A long loop reads it
// every so many rounds, and bulk byte work goes in pieces with a read between two; either ends
// early when it is set, leaving what it changed whole.
#pragma once

#include <csignal>
#include <cstdint>

// 0 when there is none, else the reason its setter gave. Read through Support_StopRequested.
extern volatile std::sig_atomic_t g_SupportStopRequest;

inline bool Support_StopRequested()
{
    return g_SupportStopRequest != 0;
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
