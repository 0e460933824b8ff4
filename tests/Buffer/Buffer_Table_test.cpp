/*
 * Checks the table that gives buffers their integer ids, and the unsigned-byte-only buffer that
 * BUFFER_FAST creates. Ids are slots: deleting a buffer empties its slot for a later create, and a
 * full table doubles. The table is shared by the tests, so the fixture empties it after each one.
 * The last test builds its buffer directly and needs no table.
 */
#include "Buffer/Buffer_Table.h"

#include <gtest/gtest.h>

#include <vector>

#include "Buffer/Buffer_Fast.h"
#include "Buffer/BufferTestSupport.h"

namespace {

class BufferTableTest : public ::testing::Test {
protected:
    void TearDown() override { Buffer_DeleteAll(); }
};

TEST_F(BufferTableTest, IdsAreReusedAndTheTableDoubles)
{
    EXPECT_EQ(Buffer_Get(0), nullptr);
    const int32_t first = Buffer_Create(8, BUFFER_GROW, 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(Buffer_TableSize(), 32);
    const int32_t second = Buffer_Create(4, BUFFER_FAST, 1);
    EXPECT_NE(dynamic_cast<Buffer_Fast*>(Buffer_Get(second)), nullptr);
    EXPECT_EQ(Buffer_Get(first)->kind, BUFFER_GROW);
    Buffer_Delete(first);
    Buffer_Delete(first);  // already empty: nothing
    Buffer_Delete(-1);
    Buffer_Delete(1000);
    EXPECT_EQ(Buffer_Get(first), nullptr);
    // Slot 0, emptied above, is handed out again.
    EXPECT_EQ(Buffer_Create(1, BUFFER_FIXED, 1), first);

    // Ids 0 and 1 are taken, so these 31 creates make 33 buffers, one more than the first 32 slots
    // hold.
    for (int k = 2; k < 33; ++k)
        Buffer_Create(1, BUFFER_FIXED, 1);
    EXPECT_EQ(Buffer_TableSize(), 64);
    EXPECT_EQ(Buffer_Get(32)->size, 1);
    EXPECT_EQ(Buffer_Get(-1), nullptr);
    EXPECT_EQ(Buffer_Get(64), nullptr);
    EXPECT_EQ(Buffer_Create(-1, BUFFER_GROW, 1), -1);
}

TEST_F(BufferTableTest, AWrapperWithoutOwnershipLeavesTheBytes)
{
    std::vector<uint8_t> bytes = {1, 2, 3};
    // Without ownership the vector must remain the one to free its bytes; a delete that freed them
    // would release them twice.
    const int32_t id = Buffer_CreateWrapper(bytes.data(), 3, false);
    IBuffer* wrapper = Buffer_Get(id);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->data, bytes.data());
    EXPECT_EQ(wrapper->kind, BUFFER_FIXED);
    EXPECT_EQ(wrapper->alignment, 1);
    CValue out;
    wrapper->Read(BUFFER_U16, out.get());
    // The bytes 1 and 2 are read low byte first.
    EXPECT_EQ(out->real, 0x0201);
    Buffer_Delete(id);
    EXPECT_EQ(bytes[2], 3);

    // Ownership passes to the buffer, so the block has to come from the matching allocator.
    auto* owned = static_cast<uint8_t*>(MEM_ALLOC(2));
    Buffer_Delete(Buffer_CreateWrapper(owned, 2, true));  // freed with the buffer (ASan checks)
}

TEST(BufferFast, OnlyUnsignedBytesWithoutAlignment)
{
    // An alignment of 8 is requested, yet the two elements land on neighbouring bytes.
    Buffer_Fast buffer(2, 8);
    CValue out(ScriptValue::String("released by the read"));
    EXPECT_EQ(buffer.Write(BUFFER_U16, Real(1)), kBufferFastOnlyBytes);
    // The refused write did not move the position, so both bytes are still free. Values keep their
    // low eight bits: -1 becomes 255 and 258 becomes 2.
    EXPECT_EQ(buffer.Write(BUFFER_U8, Real(-1)), kBufferOk);
    EXPECT_EQ(buffer.Write(BUFFER_U8, Real(258)), kBufferOk);
    EXPECT_EQ(buffer.Write(BUFFER_U8, Real(3)), kBufferNoRoom);
    EXPECT_EQ(Bytes(buffer), (std::vector<uint8_t>{255, 2}));
    EXPECT_EQ(buffer.WriteString("x"), kBufferFastOnlyBytes);

    // The position is at the end; the result is still set, to 0, in place of the text it held.
    EXPECT_EQ(buffer.Read(BUFFER_U8, out.get()), kBufferNoRoom);
    EXPECT_EQ(out->real, 0.0);
    buffer.Seek(0, 1);
    EXPECT_EQ(buffer.Read(BUFFER_S8, out.get()), kBufferFastOnlyBytes);
    EXPECT_EQ(buffer.Read(BUFFER_U8, out.get()), kBufferOk);
    EXPECT_EQ(out->real, 2.0);
    EXPECT_EQ(buffer.Seek(1, 50), 2);

    buffer.Poke(1, BUFFER_U8, Real(9));
    // A poke outside the buffer or of another type is ignored, so only byte 1 changes.
    buffer.Poke(2, BUFFER_U8, Real(9));
    buffer.Poke(0, BUFFER_S8, Real(9));
    EXPECT_EQ(Bytes(buffer), (std::vector<uint8_t>{255, 9}));
    buffer.Peek(1, BUFFER_U8, out.get());
    EXPECT_EQ(out->real, 9.0);
    buffer.Peek(-1, BUFFER_U8, out.get());
    EXPECT_EQ(out->real, 0.0);
    buffer.Peek(0, BUFFER_U16, out.get());
    EXPECT_EQ(out->real, 0.0);
}

}  // namespace
