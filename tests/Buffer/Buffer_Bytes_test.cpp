/*
 * Checks the operations that move runs of bytes: raw reads and writes, range extraction, resizing,
 * copies, inserts and fills. The tests build small buffers, often load them through Put, run an
 * operation with edge arguments and compare the content given by Bytes with an expected vector.
 * What differs by kind is the answer to a lack of room: a fixed buffer clips, a grow buffer
 * extends, a wrap buffer continues at byte 0. Position, size and used carry over between the
 * statements of a test, so their order matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Buffer/Buffer_Standard.h"
#include "Buffer/BufferTestSupport.h"

namespace {

TEST(BufferBytes, RawWritesFollowEachKindsRule)
{
    Buffer_Standard fixed(4, BUFFER_FIXED, 1);
    fixed.position = -3;                             // taken as 0
    EXPECT_EQ(fixed.WriteBytes("abcdef", 1, 6), 4);  // clipped to what fits
    EXPECT_EQ(fixed.position, 4);
    // The position is already at the end, so no byte fits. The next two calls cover a zero and a
    // negative factor, which also write nothing.
    EXPECT_EQ(fixed.WriteBytes("x", 1, 1), 0);
    EXPECT_EQ(fixed.WriteBytes("x", 1, 0), 0);
    EXPECT_EQ(fixed.WriteBytes("x", -1, 3), 0);

    Buffer_Standard grow(2, BUFFER_GROW, 1);
    grow.Seek(0, 1);
    // The two numbers are multiplied: 2 * 2 is four bytes, written from position 1, so the buffer
    // must reach 1 + 4 = 5.
    EXPECT_EQ(grow.WriteBytes("abcd", 2, 2), 4);
    EXPECT_EQ(grow.size, 5);  // exactly the bytes needed
    EXPECT_EQ(Bytes(grow), (V{0, 'a', 'b', 'c', 'd'}));

    Buffer_Standard wrap(3, BUFFER_WRAP, 1);
    wrap.Seek(0, 2);
    // All four bytes count as written although only three survive: a goes to byte 2, b and c to
    // bytes 0 and 1, and d replaces a.
    EXPECT_EQ(wrap.WriteBytes("abcd", 1, 4), 4);
    EXPECT_EQ(Bytes(wrap), (V{'b', 'c', 'd'}));
    EXPECT_EQ(wrap.position, 3);  // ending right at the end: the next access wraps
    // One byte more than is read stays zero and ends the string for the comparison.
    char read[5] = {};
    EXPECT_EQ(wrap.ReadBytes(read, 1, 4), 4);
    EXPECT_STREQ(read, "bcdb");
}

TEST(BufferBytes, RawReadsStopAtTheEnd)
{
    Buffer_Standard grow(4, BUFFER_GROW, 1);
    Put(grow, "wxyz");
    char read[8] = {};
    grow.Seek(0, 2);
    EXPECT_EQ(grow.ReadBytes(read, 1, 8), 2);
    EXPECT_STREQ(read, "yz");
    EXPECT_EQ(grow.size, 4);  // reads never grow
    EXPECT_EQ(grow.ReadBytes(read, 1, 8), 0);
    EXPECT_EQ(grow.ReadBytes(read, 4, -1), 0);
}

TEST(BufferBytes, ExtractRangeClipsToTheBuffer)
{
    Buffer_Standard buffer(5, BUFFER_FIXED, 1);
    Put(buffer, "hello");
    struct Case {
        int32_t offset, size;
        std::string bytes;
    };
    // A size of -1 means up to the end. Offset and size are clipped separately: -4 becomes 0 and
    // the size stays 2, giving "he", while 9 becomes the last byte, 4, giving "o".
    const Case cases[] = {{0, -1, "hello"}, {1, 3, "ell"}, {3, 10, "lo"}, {-4, 2, "he"}, {9, -1, "o"}, {2, 0, ""}};
    for (const Case& c : cases) {
        // Starts at a value no correct answer has, so a call that fails to set it shows up.
        int32_t length = -1;
        uint8_t* block = buffer.ExtractRange(c.offset, c.size, &length);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(block), static_cast<size_t>(length)), c.bytes);
        // The extracted block belongs to the caller, who releases it with MEM_FREE.
        MEM_FREE(block);
    }
    Buffer_Standard empty(0, BUFFER_GROW, 1);
    int32_t length = -1;
    EXPECT_EQ(empty.ExtractRange(0, -1, &length), nullptr);
    EXPECT_EQ(length, 0);
}

TEST(BufferBytes, ResizeKeepsTheCommonBytesAndRefusesSizesBelowOne)
{
    Buffer_Standard buffer(4, BUFFER_FIXED, 8);
    Put(buffer, "abcd");
    buffer.Seek(0, 3);
    // Zero, negative and too large sizes are refused before anything changes, which the size check
    // after them confirms.
    EXPECT_FALSE(buffer.Resize(0));
    EXPECT_FALSE(buffer.Resize(-8));
    EXPECT_FALSE(buffer.Resize(kBufferMaxSize + 1));
    EXPECT_EQ(buffer.size, 4);
    EXPECT_TRUE(buffer.Resize(2));
    EXPECT_EQ(Bytes(buffer), (V{'a', 'b'}));
    EXPECT_EQ(buffer.position, 0);  // it was past the new end
    EXPECT_EQ(buffer.used, 2);
    // The storage keeps the alignment asked for at construction after a resize too.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.data) % 8, 0u);
    EXPECT_TRUE(buffer.Resize(6));
    // The bytes gained are zero; the c and d cut off by the shrink do not come back.
    EXPECT_EQ(Bytes(buffer), (V{'a', 'b', 0, 0, 0, 0}));
}

TEST(BufferBytes, ResizeOfABufferOverForeignBytesLeavesThemAlone)
{
    uint8_t bytes[3] = {1, 2, 3};
    // The last argument withholds ownership, so the buffer works directly on the caller's array
    // until a resize gives it storage of its own. After that, writes through data no longer reach
    // the array.
    Buffer_Standard wrapper(bytes, 3, BUFFER_FIXED, 1, false);
    EXPECT_TRUE(wrapper.Resize(4));
    EXPECT_TRUE(wrapper.owns);
    EXPECT_EQ(Bytes(wrapper), (V{1, 2, 3, 0}));
    wrapper.data[0] = 9;
    EXPECT_EQ(bytes[0], 1);
}

TEST(BufferBytes, CopiesBetweenBuffersClipWrapOrGrow)
{
    Buffer_Standard source(4, BUFFER_FIXED, 1);
    Put(source, "abcd");

    Buffer_Standard fixed(3, BUFFER_FIXED, 1);
    // A new buffer counts all its bytes as used, so this is reset to show what the copy itself
    // marks: 1 + 2 = 3.
    fixed.used = 0;
    source.Copy(1, -1, &fixed, 1);  // clipped to the two bytes left in the destination
    EXPECT_EQ(Bytes(fixed), (V{0, 'b', 'c'}));
    EXPECT_EQ(fixed.used, 3);

    Buffer_Standard grow(1, BUFFER_GROW, 1);
    // The destination must hold 2 + 4 = 6 bytes; those before the offset that were never written
    // are zero.
    source.Copy(0, 4, &grow, 2);
    EXPECT_EQ(Bytes(grow), (V{0, 0, 'a', 'b', 'c', 'd'}));

    Buffer_Standard wrap(3, BUFFER_WRAP, 1);
    source.Copy(0, -1, &wrap, 5);  // offset 5 is byte 2: a at 2, then b c d from byte 0
    EXPECT_EQ(Bytes(wrap), (V{'b', 'c', 'd'}));

    Buffer_Standard ring(4, BUFFER_WRAP, 1);
    Put(ring, "wxyz");
    Buffer_Standard target(6, BUFFER_FIXED, 1);
    ring.Copy(-1, 6, &target, 0);  // offset -1 is byte 3; the copy goes round the ring
    EXPECT_EQ(Bytes(target), (V{'z', 'w', 'x', 'y', 'z', 'w'}));

    // A fixed buffer that has bytes clips a copy, as above; one of size 0 takes the size of what
    // is copied.
    Buffer_Standard emptyFixed(0, BUFFER_FIXED, 1);
    source.Copy(0, -1, &emptyFixed, 0);  // an empty destination grows
    EXPECT_EQ(Bytes(emptyFixed), (V{'a', 'b', 'c', 'd'}));

    Buffer_Standard empty(0, BUFFER_GROW, 1);
    empty.Copy(0, -1, &target, 0);  // nothing to copy
    // A null destination or a null source is answered with -1.
    EXPECT_EQ(IBuffer_CopyMemory(nullptr, source.data, 4, 0, 4, 0, true, false, false), -1);
    EXPECT_EQ(IBuffer_CopyMemory(&target, nullptr, 4, 0, 4, 0, true, false, false), -1);
}

TEST(BufferBytes, CopyingABufferIntoItselfWhileItGrowsIsSafe)
{
    Buffer_Standard grow(4, BUFFER_GROW, 1);
    // Source and destination are the same object here, so the source bytes must outlive the
    // resize. The range is the four bytes held before growing: written from offset 3, they replace
    // d and end at 7.
    Put(grow, "abcd");
    grow.Copy(0, -1, &grow, 3);  // the resize frees the bytes being copied
    EXPECT_EQ(Bytes(grow), (V{'a', 'b', 'c', 'a', 'b', 'c', 'd'}));

    // The pointer passed in is the buffer's own storage. All 7 bytes go in at offset 7, and the
    // answer 14 is the offset just after them.
    EXPECT_EQ(grow.InsertBytes(grow.data, grow.size, 0, -1, 7), 14);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(grow.data), 14), "abcabcdabcabcd");
    grow.Seek(0, grow.size);
    EXPECT_EQ(grow.WriteBytes(grow.data, 1, 2), 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(grow.data), 16), "abcabcdabcabcdab");
}

TEST(BufferBytes, InsertBytesGrowsOnlyGrowAndEmptyBuffers)
{
    const uint8_t bytes[] = {1, 2, 3, 4};
    Buffer_Standard grow(0, BUFFER_GROW, 1);
    // Skipping one source byte leaves three, and -1 takes them all.
    EXPECT_EQ(grow.InsertBytes(bytes, 4, 1, -1, -5), 3);  // a negative offset becomes 0
    EXPECT_EQ(Bytes(grow), (V{2, 3, 4}));

    Buffer_Standard fixed(2, BUFFER_FIXED, 1);
    // Only one byte fits from offset 1. The answer is where the writing ended, 1 + 1 = 2, not the
    // number of bytes.
    EXPECT_EQ(fixed.InsertBytes(bytes, 4, 0, -1, 1), 2);
    EXPECT_EQ(Bytes(fixed), (V{0, 1}));

    EXPECT_EQ(fixed.InsertBytes(bytes, 0, 0, -1, 0), -1);
}

// One row of the fill table. The count is a length in bytes, with -1 for the rest of the buffer; a
// stride of -1 leaves the spacing to the alignment.
struct FillCase {
    const char* name;
    int32_t size, alignment, kind;
    int32_t offset, count, type;
    double value;
    int32_t stride;
    bool zeroGaps;
    V expected;
};

TEST(BufferBytes, FillPlacesElementsAndGapsAndAlwaysEnds)
{
    // Values are stored low byte first, so 0x0102 gives 2, 1, and alignment 4 adds two gap bytes.
    // An element that does not fit whole is not written. A misaligned start moves up: from 1 to 4,
    // zeroing bytes 1 to 3. In a wrap buffer the offset is taken round, so 6 in four bytes is byte
    // 2. An element longer than its stride is placed once and the rest is zeroed.
    const FillCase cases[] = {
        {"aligned 16-bit values",
         16,
         4,
         BUFFER_FIXED,
         0,
         16,
         BUFFER_U16,
         0x0102,
         -1,
         true,
         {2, 1, 0, 0, 2, 1, 0, 0, 2, 1, 0, 0, 2, 1, 0, 0}},
        {"gaps kept", 8, 4, BUFFER_FIXED, 0, -1, BUFFER_U8, 7, -1, false, {7, 0xEE, 0xEE, 0xEE, 7, 0xEE, 0xEE, 0xEE}},
        {"stride", 8, 1, BUFFER_FIXED, 1, -1, BUFFER_U16, 0x0201, 3, true, {0xEE, 1, 2, 0, 1, 2, 0, 0}},
        {"stride shorter than the element",
         6,
         1,
         BUFFER_FIXED,
         0,
         -1,
         BUFFER_U32,
         0x04030201,
         1,
         true,
         {1, 2, 3, 4, 0, 0}},
        {"element longer than the range", 4, 1, BUFFER_FIXED, 0, 3, BUFFER_U32, 1, -1, true, {0xEE, 0xEE, 0xEE, 0xEE}},
        {"last element does not fit",
         6,
         1,
         BUFFER_FIXED,
         0,
         -1,
         BUFFER_U32,
         0x01010101,
         -1,
         true,
         {1, 1, 1, 1, 0xEE, 0xEE}},
        {"misaligned start", 8, 4, BUFFER_FIXED, 1, -1, BUFFER_U32, 0x09090909, -1, true, {0xEE, 0, 0, 0, 9, 9, 9, 9}},
        {"wrap round the end", 4, 1, BUFFER_WRAP, 3, 3, BUFFER_U8, 5, -1, true, {5, 5, 0xEE, 5}},
        {"wrap element split", 4, 1, BUFFER_WRAP, 6, 4, BUFFER_U16, 0x0A0B, -1, true, {0x0B, 0x0A, 0x0B, 0x0A}},
        {"offset outside", 4, 1, BUFFER_FIXED, 4, -1, BUFFER_U8, 5, -1, true, {0xEE, 0xEE, 0xEE, 0xEE}},
        {"negative offset", 4, 1, BUFFER_FIXED, -1, -1, BUFFER_U8, 5, -1, true, {0xEE, 0xEE, 0xEE, 0xEE}},
        {"size clipped", 4, 1, BUFFER_FIXED, 2, 100, BUFFER_U8, 5, -1, true, {0xEE, 0xEE, 5, 5}},
        {"64-bit raw is not filled", 8, 1, BUFFER_FIXED, 0, -1, BUFFER_U64, 5, -1, true, V(8, 0xEE)},
        {"half float is not filled", 4, 1, BUFFER_FIXED, 0, -1, BUFFER_F16, 5, -1, true, V(4, 0xEE)},
    };
    for (const FillCase& c : cases) {
        Buffer_Standard buffer(c.size, c.kind, c.alignment);
        // A filler other than zero tells gaps that were zeroed from bytes that were never touched.
        std::memset(buffer.data, 0xEE, static_cast<size_t>(buffer.size));
        buffer.Fill(c.offset, c.count, c.type, Real(c.value), c.stride, c.zeroGaps);
        EXPECT_EQ(Bytes(buffer), c.expected) << c.name;
    }
}

TEST(BufferBytes, FillWithTextsWritesTheirTerminators)
{
    Buffer_Standard buffer(7, BUFFER_FIXED, 1);
    buffer.used = 0;
    CValue text(ScriptValue::String("ab"));
    buffer.Fill(0, -1, BUFFER_TEXT, text.get(), -1, true);
    // Each text takes three bytes with its terminator, so two fit in seven and a third is not
    // begun.
    EXPECT_EQ(Bytes(buffer), (V{'a', 'b', 0, 'a', 'b', 0, 0}));
    EXPECT_EQ(buffer.used, 6);                           // the last byte was never written
    buffer.Fill(0, -1, BUFFER_TEXT, Real(1), -1, true);  // a text type needs a string
    EXPECT_EQ(buffer.data[0], 'a');
}

}  // namespace
