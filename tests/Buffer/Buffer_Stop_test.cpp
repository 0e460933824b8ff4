// Buffer work over many bytes ends early at a stop request (the game being ended): a fill after
// its first rounds, a copy or a digest between two pieces, a resize before it changes anything.
// What a stopped operation leaves is whole: the bytes it wrote, counted as used, or nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Buffer/BufferTestSupport.h"
#include "Buffer/Buffer_Standard.h"
#include "Code/Code_Stop.h"

namespace {

// A stop request standing for the scope.
class CStopRequest {
public:
    CStopRequest() { Code_RequestStop(CODE_STOP_SIGNAL); }
    ~CStopRequest() { Code_ClearStop(); }
    CStopRequest(const CStopRequest&) = delete;
    CStopRequest& operator=(const CStopRequest&) = delete;
};

constexpr int32_t kPiece = static_cast<int32_t>(SUPPORT_STOP_PIECE);
constexpr int32_t kRounds = static_cast<int32_t>(SUPPORT_STOP_ROUNDS);

// How many bytes from `from` on hold `value`, up to the first that does not.
int32_t RunOf(const IBuffer& buffer, int32_t from, uint8_t value)
{
    const uint8_t* first = buffer.data + from;
    const uint8_t* end = buffer.data + buffer.size;
    return static_cast<int32_t>(std::find_if(first, end, [value](uint8_t b) { return b != value; }) - first);
}

TEST(BufferStop, AFillEndsAfterItsFirstRoundsWithWhatItWroteUsed)
{
    Buffer_Standard buffer(3 * kRounds, BUFFER_FIXED, 1);
    buffer.used = 0;
    {
        CStopRequest stop;
        buffer.Fill(0, -1, BUFFER_U8, Real(7), -1, true);
    }
    EXPECT_EQ(RunOf(buffer, 0, 7), kRounds);
    EXPECT_EQ(RunOf(buffer, kRounds, 0), 2 * kRounds);
    EXPECT_EQ(buffer.used, kRounds);
}

TEST(BufferStop, ACopyEndsBetweenTwoPieces)
{
    const int32_t size = 2 * kPiece + kPiece / 2;
    Buffer_Standard source(size, BUFFER_FIXED, 1);
    std::memset(source.data, 1, static_cast<size_t>(size));
    Buffer_Standard target(size, BUFFER_FIXED, 1);
    target.used = 0;
    {
        CStopRequest stop;
        source.Copy(0, -1, &target, 0);
    }
    EXPECT_EQ(RunOf(target, 0, 1), kPiece);
    EXPECT_EQ(RunOf(target, kPiece, 0), size - kPiece);
    EXPECT_EQ(target.used, size);  // the range the copy was writing

    // A wrap target of one byte takes a piece per byte: the copy ends after the first.
    Buffer_Standard ring(1, BUFFER_WRAP, 1);
    {
        CStopRequest stop;
        source.Copy(0, -1, &ring, 0);
    }
    EXPECT_EQ(ring.data[0], 1);
}

TEST(BufferStop, ADigestEndsWithNoAnswer)
{
    Buffer_Standard buffer(kPiece + 1, BUFFER_FIXED, 1);
    ScriptValue digest = ScriptValue::Real(5);
    {
        CStopRequest stop;
        buffer.MD5(&digest, 0, -1);
        buffer.SHA1(&digest, 0, -1);
    }
    EXPECT_EQ(digest.Kind(), VALUE_REAL);
    // A range of one piece is digested whole.
    {
        CStopRequest stop;
        buffer.MD5(&digest, 0, kPiece);
    }
    EXPECT_EQ(digest.Kind(), VALUE_STRING);
    ScriptValue::Free(&digest);
}

TEST(BufferStop, AResizeThatMustCopyManyBytesLeavesTheBufferAsItWas)
{
    Buffer_Standard buffer(kPiece + kPiece / 2, BUFFER_GROW, 1);
    buffer.data[kPiece] = 9;
    uint8_t* data = buffer.data;
    {
        CStopRequest stop;
        EXPECT_FALSE(buffer.Resize(2 * kPiece));
        // A write that needs the buffer to grow writes nothing.
        buffer.Seek(0, buffer.size);
        const uint8_t byte = 4;
        EXPECT_EQ(buffer.WriteBytes(&byte, 1, 1), 0);
    }
    EXPECT_EQ(buffer.size, kPiece + kPiece / 2);
    EXPECT_EQ(buffer.data, data);
    EXPECT_EQ(buffer.data[kPiece], 9);
    EXPECT_TRUE(buffer.Resize(2 * kPiece));
    EXPECT_EQ(buffer.data[kPiece], 9);
}

}  // namespace
