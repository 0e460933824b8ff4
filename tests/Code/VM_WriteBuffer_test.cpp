/*
 * Checks a growing word buffer as it is filled by Append, corrected in place by Patch, closed by
 * Finish and handed over as a plain VMBuffer.
 */
#include "Code/VM_WriteBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

TEST(VMWriteBuffer, GrowsByDoublingAndKeepsTheWords)
{
    auto buffer = std::make_unique<VMWriteBuffer>(16);
    EXPECT_EQ(buffer->Capacity(), 16);
    for (uint32_t i = 0; i < 5; ++i)
        ASSERT_TRUE(buffer->Append(0x1000 + i));
    EXPECT_EQ(buffer->Capacity(), 32);
    const uint32_t more[12] = {};
    // Twelve words bring 20 bytes to 68, so this one call doubles the capacity twice, 32 to 64 to
    // 128.
    ASSERT_TRUE(buffer->Append(more, 12));
    EXPECT_EQ(buffer->Capacity(), 128);
    EXPECT_EQ(buffer->Written(), 68);
    EXPECT_EQ(buffer->WordAt(16), 0x1004u);
    EXPECT_TRUE(buffer->Patch(4, 0xB7000002u));
    // Patch offsets are in bytes: 68 is just past the last word, and 2 is not a word boundary.
    EXPECT_FALSE(buffer->Patch(68, 1));
    EXPECT_FALSE(buffer->Patch(2, 1));
    EXPECT_EQ(buffer->size, 0);
    buffer->Finish();
    EXPECT_EQ(buffer->size, 68);
    uint32_t second;
    memcpy(&second, buffer->data + 4, 4);
    EXPECT_EQ(second, 0xB7000002u);
    // The code unit owns it as a plain buffer.
    std::unique_ptr<VMBuffer> owned(buffer.release());
    EXPECT_TRUE(owned->ownsData);
}

TEST(VMWriteBuffer, RefusesToPassItsLimit)
{
    VMWriteBuffer buffer(4);
    const uint32_t word = 0;
    // Only one word stands behind the pointer, so the refusal must come before any copying.
    EXPECT_FALSE(buffer.Append(&word, VMWriteBuffer::MAX_BYTES / 4 + 1));
    EXPECT_EQ(buffer.Written(), 0);
}

}  // namespace
