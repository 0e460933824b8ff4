#include "Support/Support_Stop.h"

#include <algorithm>
#include <cstring>

std::atomic<SupportStopRecord> g_SupportStopRequest{SupportStopRecord{}};

bool Support_MoveInPieces(void* destination, const void* source, int64_t n)
{
    auto* to = static_cast<uint8_t*>(destination);
    const auto* from = static_cast<const uint8_t*>(source);
    // A destination above an overlapping source is written from the end, so that every piece
    // reads bytes no earlier piece has written.
    const bool backward = to > from && to < from + n;
    int64_t moved = 0;
    while (moved < n) {
        if (moved > 0 && Support_StopRequested())
            return false;
        const int64_t piece = std::min(n - moved, SUPPORT_STOP_PIECE);
        const int64_t at = backward ? n - moved - piece : moved;
        std::memmove(to + at, from + at, static_cast<size_t>(piece));
        moved += piece;
    }
    return true;
}
