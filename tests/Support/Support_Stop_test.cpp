// The foundation's stop request: long loops read it every SUPPORT_STOP_ROUNDS rounds, and bulk
// moves go in pieces with a read between two.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "Code/Code_Stop.h"
#include "Support/Support_Stop.h"

namespace {

TEST(SupportStop, LoopsReadTheRequestEverySoManyRoundsAfterTheFirst)
{
    EXPECT_FALSE(Support_StopDue(SUPPORT_STOP_ROUNDS));
    // The request is shared state, so the answers are gathered first and the request cleared
    // before they are checked.
    Code_RequestStop(CODE_STOP_SIGNAL);
    const bool due[] = {Support_StopDue(0), Support_StopDue(1), Support_StopDue(SUPPORT_STOP_ROUNDS - 1),
                        Support_StopDue(SUPPORT_STOP_ROUNDS), Support_StopDue(3 * SUPPORT_STOP_ROUNDS)};
    Code_ClearStop();
    EXPECT_FALSE(due[0]);
    EXPECT_FALSE(due[1]);
    EXPECT_FALSE(due[2]);
    EXPECT_TRUE(due[3]);
    EXPECT_TRUE(due[4]);
}

// Overlapping moves of several pieces come out as one memmove's, either way round.
TEST(SupportStop, MovesInPiecesKeepOverlappingRangesRight)
{
    // Two full pieces and a last one of 5 bytes; the buffer has 3 bytes more to leave room for the
    // shift.
    const int64_t n = 2 * SUPPORT_STOP_PIECE + 5;
    std::vector<uint8_t> bytes(static_cast<size_t>(n + 3));
    std::iota(bytes.begin(), bytes.end(), uint8_t{0});
    // With shift 3 the target lies above the source, so the pieces must go from the end backwards;
    // with -3 they must go from the front. The wrong order would overwrite bytes not yet moved.
    for (const int shift : {3, -3}) {
        SCOPED_TRACE(shift);
        std::vector<uint8_t> expected = bytes;
        std::vector<uint8_t> moved = bytes;
        uint8_t* from = shift > 0 ? expected.data() : expected.data() + 3;
        std::memmove(from + shift, from, static_cast<size_t>(n));
        uint8_t* source = shift > 0 ? moved.data() : moved.data() + 3;
        EXPECT_TRUE(Support_MoveInPieces(source + shift, source, n));
        EXPECT_TRUE(moved == expected);
    }
}

// The request is already set when the move begins, yet the first piece still goes through, because
// the read comes between pieces. The single byte left over keeps its 0, and the false answer tells
// the caller that the target is incomplete.
TEST(SupportStop, AStopRequestEndsAMoveAfterItsFirstPiece)
{
    const int64_t n = SUPPORT_STOP_PIECE + 1;
    std::vector<uint8_t> source(static_cast<size_t>(n), 1);
    std::vector<uint8_t> target(static_cast<size_t>(n), 0);
    Code_RequestStop(CODE_STOP_ERROR);
    const bool whole = Support_MoveInPieces(target.data(), source.data(), n);
    Code_ClearStop();
    EXPECT_FALSE(whole);
    EXPECT_EQ(target[SUPPORT_STOP_PIECE - 1], 1);
    EXPECT_EQ(target[SUPPORT_STOP_PIECE], 0);
}

}  // namespace
