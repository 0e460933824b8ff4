/*
 * Checks typed access: elements and texts written and read at the position, peeks and pokes at an
 * offset, and seeks from each base. A typed access first rounds the position up to the alignment,
 * then checks for room, then moves past the element; a peek or poke does none of this moving. In a
 * wrap buffer a wrap offset carries the alignment across laps, so position and wrap offset must
 * change together. Failures come back as codes, and reads also leave a value in the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Buffer/Buffer_Standard.h"
#include "Buffer/BufferTestSupport.h"

namespace {

TEST(BufferTyped, AlignmentsAreNormalisedToPowersOfTwo)
{
    // Requests round up to a power of two, so 3 gives 4 and 5 gives 8, but no alignment exceeds
    // 512. 1000 and -1 give 512, while 1024 and 2048 give 1.
    const std::pair<int32_t, int32_t> cases[] = {{0, 1},      {1, 1},    {2, 2},    {3, 4},   {5, 8},
                                                 {1000, 512}, {1024, 1}, {2048, 1}, {-1, 512}};
    for (const auto& [requested, expected] : cases) {
        EXPECT_EQ(Buffer_NormaliseAlignment(requested), expected) << requested;
        Buffer_Standard buffer(3, BUFFER_FIXED, requested);
        EXPECT_EQ(buffer.alignment, expected);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.data) % static_cast<uintptr_t>(expected), 0u);
        // The aligned bytes start somewhere inside the raw block, so that block must be large
        // enough for the shift as well as the size.
        EXPECT_LE(buffer.data + buffer.size, buffer.raw + buffer.rawSize);
        EXPECT_EQ(buffer.used, 3);
    }
}

TEST(BufferTyped, TypeSizes)
{
    const int32_t sizes[] = {0, 1, 1, 2, 2, 4, 4, 2, 4, 8, 1, 0, 8, 0};
    // Runs one below the table, where the answer is 0 and the array may not be indexed.
    for (int32_t type = -1; type <= 13; ++type)
        EXPECT_EQ(Buffer_TypeSize(type), type < 0 ? 0 : sizes[type]) << type;
}

TEST(BufferTyped, AGrowBufferGrowsToHoldTheElement)
{
    Buffer_Standard buffer(1, BUFFER_GROW, 1);
    // Twice the size would be 2, too little for four bytes, so the buffer takes exactly what is
    // needed.
    EXPECT_EQ(buffer.Write(BUFFER_U32, Real(7)), kBufferOk);
    EXPECT_EQ(buffer.size, 4);
    EXPECT_EQ(buffer.position, 4);
    EXPECT_EQ(buffer.Write(BUFFER_U8, Real(1)), kBufferOk);
    EXPECT_EQ(buffer.size, 8);  // twice the size when that is enough

    // Doubling zero gives zero, so the first growth also uses the needed size.
    Buffer_Standard empty(0, BUFFER_GROW, 1);
    EXPECT_EQ(empty.Write(BUFFER_U8, Real(9)), kBufferOk);
    EXPECT_EQ(empty.size, 1);
    EXPECT_EQ(Bytes(empty), (std::vector<uint8_t>{9}));
}

TEST(BufferTyped, AGrowBufferRefusesToGrowPastTheLargestSize)
{
    Buffer_Standard buffer(16, BUFFER_GROW, 1);
    // Seeking beyond the size is allowed and does not grow the buffer. The eight-byte element
    // would end 4 bytes past the largest size, so the write is refused and the size stays 16.
    buffer.Seek(0, kBufferMaxSize - 4);
    EXPECT_EQ(buffer.Write(BUFFER_F64, Real(1)), kBufferNoRoom);
    EXPECT_EQ(buffer.size, 16);
    EXPECT_EQ(buffer.WriteBytes("12345678", 1, 8), 0);
    EXPECT_EQ(buffer.size, 16);
    buffer.Seek(1, 1000);  // a grow buffer's position stops at the 31-bit limit
    EXPECT_EQ(buffer.position, INT32_MAX);
    EXPECT_EQ(buffer.Write(BUFFER_U8, Real(1)), kBufferNoRoom);
}

TEST(BufferTyped, AFixedBufferAnswersNoRoomAndReadsPastTheEndGiveMinusThree)
{
    Buffer_Standard buffer(4, BUFFER_FIXED, 1);
    EXPECT_EQ(buffer.Write(BUFFER_S32, Real(-2)), kBufferOk);
    EXPECT_EQ(buffer.Write(BUFFER_S32, Real(1)), kBufferNoRoom);
    CValue out;
    // The code tells that the read failed; the value -3 is stored in the result as well.
    EXPECT_EQ(buffer.Read(BUFFER_U8, out.get()), kBufferEnd);
    EXPECT_EQ(out->real, -3.0);
    // Two bytes remain for a four-byte element, so neither a write nor a read may begin.
    buffer.Seek(0, 2);
    EXPECT_EQ(buffer.Write(BUFFER_S32, Real(1)), kBufferNoRoom);  // does not fit before the end
    EXPECT_EQ(buffer.Read(BUFFER_S32, out.get()), kBufferEnd);
    EXPECT_EQ(buffer.position, 2);  // nothing moves
    buffer.Seek(0, 0);
    EXPECT_EQ(buffer.Read(BUFFER_S32, out.get()), kBufferOk);
    EXPECT_EQ(out->real, -2.0);
}

TEST(BufferTyped, ElementsGoToAlignedPlaces)
{
    Buffer_Standard buffer(16, BUFFER_FIXED, 4);
    buffer.Write(BUFFER_U8, Real(0xAA));
    // The first write leaves the position at 1, which rounds up to 4. The bytes skipped stay zero,
    // and the value ends at 4 + 2 = 6.
    buffer.Write(BUFFER_U16, Real(0x0102));
    EXPECT_EQ(Bytes(buffer, 6), (std::vector<uint8_t>{0xAA, 0, 0, 0, 0x02, 0x01}));
    EXPECT_EQ(buffer.position, 6);
    buffer.Seek(0, 1);
    CValue out;
    buffer.Read(BUFFER_U16, out.get());  // the read aligns to 4 as well
    EXPECT_EQ(out->real, 0x0102);
}

TEST(BufferTyped, AWrapBufferContinuesAtTheStart)
{
    Buffer_Standard buffer(8, BUFFER_WRAP, 1);
    // The first two values fill bytes 0 to 7; the third goes round to byte 0 and replaces the 1.
    for (double x : {1.0, 2.0, 3.0})
        EXPECT_EQ(buffer.Write(BUFFER_U32, Real(x)), kBufferOk);
    EXPECT_EQ(Bytes(buffer), (std::vector<uint8_t>{3, 0, 0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(buffer.position, 4);

    // An element that passes the end is split around it, and reads back the same way.
    Buffer_Standard split(6, BUFFER_WRAP, 1);
    split.Seek(0, 4);
    // The low bytes 1 and 2 take places 4 and 5, then 3 and 4 continue at 0 and 1, leaving the
    // position at 2.
    EXPECT_EQ(split.Write(BUFFER_U32, Real(0x04030201)), kBufferOk);
    EXPECT_EQ(Bytes(split), (std::vector<uint8_t>{3, 4, 0, 0, 1, 2}));
    EXPECT_EQ(split.position, 2);
    EXPECT_EQ(split.used, 6);
    split.Seek(0, 4);
    CValue out;
    EXPECT_EQ(split.Read(BUFFER_U32, out.get()), kBufferOk);
    EXPECT_EQ(out->real, 0x04030201);
}

TEST(BufferTyped, TheWrapOffsetKeepsTheStreamAlignedAcrossLaps)
{
    // Size 6 with alignment 4: after one lap the stream is 6 bytes ahead of the position.
    Buffer_Standard buffer(6, BUFFER_WRAP, 4);
    buffer.Write(BUFFER_U32, Real(1));  // stream 0..3
    buffer.Write(BUFFER_U8, Real(2));   // stream 4
    buffer.Write(BUFFER_U32, Real(3));  // stream 8..11: position 8 wraps to 2, wrap offset 2
    // One lap adds 6 mod 4 = 2. Position 2 plus wrap offset 2 is 4, a multiple of the alignment,
    // so the element may stay at byte 2. Judged by the position alone it would have moved to 4.
    EXPECT_EQ(buffer.wrapOffset, 2);
    EXPECT_EQ(buffer.position, 6);
    EXPECT_EQ(Bytes(buffer), (std::vector<uint8_t>{1, 0, 3, 0, 0, 0}));
}

// One value with the exact bytes it is stored as. The value read back can differ from the one
// written, since conversion to the type may lose part of it.
struct Conversion {
    int32_t type;
    double written;
    std::vector<uint8_t> bytes;
    double readBack;
};

TEST(BufferTyped, WrittenRealsConvertByTypeAndReadBack)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Fractions are dropped towards zero and then the low bytes are kept: 300.9 becomes 300, and
    // 300 - 256 = 44; -2.7 becomes -2, which reads as 65534 when unsigned. A boolean is true above
    // 0.5, not at it. The raw 64-bit type keeps the bit pattern of the double, so 2.0 comes back
    // unchanged.
    const Conversion cases[] = {
        {BUFFER_U8, -1, {0xFF}, 255},
        {BUFFER_S8, -1, {0xFF}, -1},
        {BUFFER_U8, 300.9, {44}, 44},
        {BUFFER_U16, -2.7, {0xFE, 0xFF}, 65534},
        {BUFFER_S16, -2.7, {0xFE, 0xFF}, -2},
        {BUFFER_U32, 4294967295.0, {0xFF, 0xFF, 0xFF, 0xFF}, 4294967295.0},
        {BUFFER_U32, -1, {0xFF, 0xFF, 0xFF, 0xFF}, 4294967295.0},
        {BUFFER_S32, -5.9, {0xFB, 0xFF, 0xFF, 0xFF}, -5},
        {BUFFER_S32, 1e10, {0, 0, 0, 0x80}, INT32_MIN},  // out of range: the processor's answer
        {BUFFER_S32, nan, {0, 0, 0, 0x80}, INT32_MIN},
        {BUFFER_U8, nan, {0}, 0},
        {BUFFER_F32, 1.5, {0, 0, 0xC0, 0x3F}, 1.5},
        {BUFFER_F64, 0.1, {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}, 0.1},
        {BUFFER_BOOL, 0.7, {1}, 1},
        {BUFFER_BOOL, 0.5, {0}, 0},
        {BUFFER_U64, 2.0, {0, 0, 0, 0, 0, 0, 0, 0x40}, 2.0},
    };
    for (const Conversion& c : cases) {
        // Starting empty, the position after the write equals the length of the element, whatever
        // the buffer grew to.
        Buffer_Standard buffer(0, BUFFER_GROW, 1);
        EXPECT_EQ(buffer.Write(c.type, Real(c.written)), kBufferOk);
        EXPECT_EQ(Bytes(buffer, buffer.position), c.bytes) << c.type << " " << c.written;
        buffer.Seek(0, 0);
        CValue out;
        EXPECT_EQ(buffer.Read(c.type, out.get()), kBufferOk);
        EXPECT_EQ(out->real, c.readBack) << c.type << " " << c.written;
        CValue peeked;
        buffer.Peek(0, c.type, peeked.get());
        // A peek does not support the raw 64-bit type and gives 0 where a read gives the value.
        EXPECT_EQ(peeked->real, c.type == BUFFER_U64 ? 0.0 : c.readBack);
    }
}

TEST(BufferTyped, UnsupportedTypesAnswerMinusOne)
{
    Buffer_Standard buffer(8, BUFFER_FIXED, 1);
    EXPECT_EQ(buffer.Write(BUFFER_F16, Real(1)), kBufferUnsupportedType);
    EXPECT_EQ(buffer.Write(13, Real(1)), kBufferUnsupportedType);
    EXPECT_EQ(buffer.Write(0, Real(1)), kBufferUnsupportedType);
    EXPECT_EQ(buffer.Write(BUFFER_TEXT, Real(1)), kBufferUnsupportedType);  // a text needs a string
    EXPECT_EQ(buffer.position, 0);
    CValue out;
    // A refused read can still move: this type has a known size of two bytes, which are skipped.
    // The unknown type 42 moves nothing.
    EXPECT_EQ(buffer.Read(BUFFER_F16, out.get()), kBufferUnsupportedType);
    EXPECT_EQ(buffer.position, 2);
    EXPECT_EQ(buffer.Read(42, out.get()), kBufferUnsupportedType);
    EXPECT_EQ(buffer.position, 2);
    EXPECT_EQ(out->real, 0.0);
}

TEST(BufferTyped, TextsAndMissingTexts)
{
    Buffer_Standard buffer(0, BUFFER_GROW, 1);
    // A missing text is stored as the bytes 4, 0 and an empty text as a single 0, so the two stay
    // distinct when read back.
    buffer.WriteString(nullptr);
    buffer.WriteString("A");
    buffer.WriteString("");
    EXPECT_EQ(Bytes(buffer, buffer.position), (std::vector<uint8_t>{4, 0, 'A', 0, 0}));
    buffer.Seek(0, 0);
    bool ok = false;
    // Null alone is ambiguous: with ok true it is a stored missing text, with ok false there was
    // nothing to read.
    EXPECT_EQ(buffer.ReadString(&ok), nullptr);
    EXPECT_TRUE(ok);
    char* text = buffer.ReadString(&ok);
    EXPECT_STREQ(text, "A");
    // The text returned is the caller's to free.
    MEM_FREE(text);
    text = buffer.ReadString(&ok);
    EXPECT_STREQ(text, "");
    MEM_FREE(text);
    buffer.Seek(2, 0);
    EXPECT_EQ(buffer.ReadString(&ok), nullptr);
    EXPECT_FALSE(ok);  // at the end
}

TEST(BufferTyped, ATextWithoutTerminatorReadsToTheEnd)
{
    Buffer_Standard fixed(3, BUFFER_FIXED, 1);
    std::memcpy(fixed.data, "ABC", 3);
    CValue out;
    // The result gets its own terminator although none is stored in the buffer.
    EXPECT_EQ(fixed.Read(BUFFER_TEXT, out.get()), kBufferOk);
    EXPECT_STREQ(out->text, "ABC");
    EXPECT_EQ(fixed.position, 3);

    // In a wrap buffer the text continues at byte 0, and at most one lap is read.
    Buffer_Standard wrap(4, BUFFER_WRAP, 1);
    std::memcpy(wrap.data, "C\0AB", 4);
    wrap.Seek(0, 2);
    // A and B come from bytes 2 and 3, C from byte 0, and the zero at byte 1 ends the text, so the
    // position becomes 2.
    EXPECT_EQ(wrap.Read(BUFFER_TEXT, out.get()), kBufferOk);
    EXPECT_STREQ(out->text, "ABC");
    EXPECT_EQ(wrap.position, 2);
    std::memcpy(wrap.data, "WXYZ", 4);
    // No byte is zero now, so the read must stop after four bytes, back where it started;
    // otherwise it would circle without end.
    EXPECT_EQ(wrap.Read(BUFFER_TEXT, out.get()), kBufferOk);
    EXPECT_STREQ(out->text, "YZWX");
}

TEST(BufferTyped, PeekAndPokeStayInsideTheBuffer)
{
    Buffer_Standard fixed(4, BUFFER_FIXED, 4);
    fixed.used = 0;
    // The buffer's alignment of 4 is ignored, so the value sits at bytes 1 and 2 and the used
    // count becomes 3.
    fixed.Poke(1, BUFFER_U16, Real(0x0201));  // no alignment at an offset
    EXPECT_EQ(Bytes(fixed), (std::vector<uint8_t>{0, 1, 2, 0}));
    EXPECT_EQ(fixed.used, 3);
    fixed.Poke(3, BUFFER_U16, Real(7));  // would pass the end
    fixed.Poke(-1, BUFFER_U8, Real(7));
    fixed.Poke(0, BUFFER_U64, Real(7));
    fixed.Poke(0, BUFFER_F16, Real(7));
    EXPECT_EQ(Bytes(fixed), (std::vector<uint8_t>{0, 1, 2, 0}));
    // With its terminator the text needs three bytes. From offset 1 it ends exactly at byte 3;
    // from offset 2, tried next, it would pass the end and nothing is written.
    fixed.Poke(1, BUFFER_TEXT, CValue(ScriptValue::String("xy")).get());
    EXPECT_EQ(Bytes(fixed), (std::vector<uint8_t>{0, 'x', 'y', 0}));
    fixed.Poke(2, BUFFER_TEXT, CValue(ScriptValue::String("xy")).get());  // the terminator would not fit
    EXPECT_EQ(Bytes(fixed), (std::vector<uint8_t>{0, 'x', 'y', 0}));

    CValue out;
    // Offset 3 is inside the buffer, but a two-byte element there would pass the end, so it gives
    // 0 like the others.
    for (int32_t offset : {-1, 3, 100}) {
        fixed.Peek(offset, BUFFER_U16, out.get());
        EXPECT_EQ(out->real, 0.0) << offset;
    }
    for (int32_t type : {int32_t{BUFFER_F16}, int32_t{BUFFER_TEXT}, int32_t{BUFFER_U64}, 99}) {
        fixed.Peek(0, type, out.get());
        EXPECT_EQ(out->real, 0.0) << type;
    }
    EXPECT_EQ(fixed.position, 0);

    Buffer_Standard wrap(4, BUFFER_WRAP, 1);
    // The low byte 1 goes to byte 3 and the high byte 2 to byte 0. The peek at 11 finds the same
    // place, as 11 - 8 = 3.
    wrap.Poke(7, BUFFER_U16, Real(0x0201));  // 7 is byte 3, the element continues at 0
    EXPECT_EQ(Bytes(wrap), (std::vector<uint8_t>{2, 0, 0, 1}));
    wrap.Peek(11, BUFFER_U16, out.get());
    EXPECT_EQ(out->real, 0x0201);
}

TEST(BufferTyped, SeekFromEachBase)
{
    Buffer_Standard buffer(10, BUFFER_FIXED, 1);
    // Base 2 counts backwards from the end: 10 - 3 = 7. The next two results are held between 0
    // and the size.
    EXPECT_EQ(buffer.Seek(2, 3), 7);
    EXPECT_EQ(buffer.Seek(2, 30), 0);
    EXPECT_EQ(buffer.Seek(2, -4), 10);
    EXPECT_EQ(buffer.Seek(0, -5), 0);
    EXPECT_EQ(buffer.Seek(0, 25), 25);  // past the end from the start is kept: writes answer no room
    // Base 1 starts from the 25 kept by the line before: 25 - 20 = 5. The next call would give -15
    // and stops at 0.
    EXPECT_EQ(buffer.Seek(1, -20), 5);
    EXPECT_EQ(buffer.Seek(1, -20), 0);
    EXPECT_EQ(buffer.Seek(1, 1000), 10);  // a fixed buffer's relative seek stops at its end
    // Position 10 plus this step does not fit in 32 bits, so the sum must be formed without
    // overflow before it is limited.
    EXPECT_EQ(buffer.Seek(1, INT32_MAX), 10);
    EXPECT_EQ(buffer.Seek(3, 4), 10);  // no such base
}

TEST(BufferTyped, RelativeSeeksInAWrapBufferGoRoundWholeLaps)
{
    Buffer_Standard buffer(6, BUFFER_WRAP, 4);
    // 0 + 7 passes the end of six bytes once, leaving 1.
    EXPECT_EQ(buffer.Seek(1, 7), 1);
    EXPECT_EQ(buffer.wrapOffset, 2);  // one lap forward: (0 + 6) mod 4
    // 1 - 8 is -7, and two laps of 6 bring it to 5.
    EXPECT_EQ(buffer.Seek(1, -8), 5);
    EXPECT_EQ(buffer.wrapOffset, 2);  // two laps back: each adds 4 - 6 mod 4
    // This step goes back through hundreds of millions of laps. The position must match the
    // modulo, and the wrap offset must still lie from 0 to 3, below the alignment.
    EXPECT_EQ(buffer.Seek(1, INT32_MIN), Buffer_Modulo(5 + int64_t{INT32_MIN}, 6));
    EXPECT_GE(buffer.wrapOffset, 0);
    EXPECT_LT(buffer.wrapOffset, 4);
}

// Wrapping an offset means taking it modulo the size, which is impossible for size 0, so each
// operation has to handle the empty buffer first. Writes answer no room, reads answer the end, and
// the size stays 0.
TEST(BufferTyped, AnEmptyWrapBufferIsHarmless)
{
    Buffer_Standard buffer(0, BUFFER_WRAP, 4);
    CValue out;
    EXPECT_EQ(buffer.Write(BUFFER_U8, Real(1)), kBufferNoRoom);
    EXPECT_EQ(buffer.Read(BUFFER_U8, out.get()), kBufferEnd);
    EXPECT_EQ(buffer.Seek(1, 5), 0);
    buffer.Peek(3, BUFFER_U8, out.get());
    EXPECT_EQ(out->real, 0.0);
    buffer.Poke(3, BUFFER_U8, Real(1));
    buffer.Fill(0, -1, BUFFER_U8, Real(1), -1, true);
    EXPECT_EQ(buffer.WriteBytes("ab", 1, 2), 0);
    char bytes[2];
    EXPECT_EQ(buffer.ReadBytes(bytes, 1, 2), 0);
    EXPECT_EQ(buffer.size, 0);
}

}  // namespace
