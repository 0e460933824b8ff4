/*
 * Checks how a growing text buffer takes its memory and gives it back. Appends go to one buffer
 * whose length, capacity and block are read after the calls, so the growth rule shows in plain
 * numbers. A clear keeps the block for later appends, while a free or the end of the scope returns
 * it to the memory manager. The last test sends a text past the limit and reads the error through
 * the fixture's ErrorOf.
 */
#include "VM/VM_StringBuffer.h"

#include <gtest/gtest.h>

#include <string>

#include "Platform/MemoryManager.h"
#include "VM/CompiledErrorSupport.h"
#include "VM/VM_Compiled.h"

namespace {

using StringBufferTest = CompiledErrorTest;

TEST_F(StringBufferTest, GrowsByHalfItsCapacityOrHalfAgainThePartThatDoesNotFit)
{
    // The steps share one buffer, so their order matters. The second one grows although 3 + 2 + 1
    // = 6 bytes would just fill the block: the free bytes are counted after the old terminator, 6
    // - 3 - 1 = 2, but the need includes a new terminator, 2 + 1 = 3.
    const struct {
        const char* text;
        uint32_t capacity;  // after the append
        const char* built;
    } steps[] = {
        {"abc", 6, "abc"},                           // an empty block: 3 * 4 / 2
        {"de", 9, "abcde"},                          // 2 bytes free after the terminator, 3 needed: 3 * 6 / 2
        {"f", 9, "abcdef"},                          // fits
        {"ghijklmnopqr", 28, "abcdefghijklmnopqr"},  // 3 * 9 / 2 = 13 < 19: 3 * 19 / 2
        {"", 28, "abcdefghijklmnopqr"},
    };
    StringBuffer buffer;
    EXPECT_EQ(buffer.data, nullptr);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        EXPECT_EQ(StringBuffer_Append(&buffer, step.text), &buffer);
        EXPECT_EQ(buffer.capacity, step.capacity);
        EXPECT_EQ(buffer.length, strlen(step.built));
        ASSERT_NE(buffer.data, nullptr);
        EXPECT_STREQ(buffer.data, step.built);
        EXPECT_TRUE(MemoryManager::IsOurs(buffer.data));
    }
}

TEST_F(StringBufferTest, AnEmptyTextStillGetsABlockAndNullChangesNothing)
{
    StringBuffer buffer;
    EXPECT_EQ(StringBuffer_Append(&buffer, nullptr), &buffer);
    EXPECT_EQ(buffer.data, nullptr);
    EXPECT_EQ(buffer.capacity, 0u);
    StringBuffer_Append(&buffer, "");
    ASSERT_NE(buffer.data, nullptr);
    EXPECT_EQ(buffer.capacity, 1u);  // 3 * 1 / 2: room for the terminator
    EXPECT_STREQ(buffer.data, "");
    EXPECT_EQ(StringBuffer_Append(nullptr, "x"), nullptr);
}

TEST_F(StringBufferTest, CallsChainAndAClearedBufferServesTheNextExpression)
{
    StringBuffer buffer;
    StringBuffer_Append(StringBuffer_Append(StringBuffer_Append(&buffer, "Memory: "), "12"), " ms");
    // The built text must be copied before the clear, which empties the same block in place. The
    // copy is the test's own and is freed below.
    char* first = VM_StrDup(buffer.data);
    const char* block = buffer.data;
    const uint32_t capacity = buffer.capacity;
    StringBuffer_Clear(&buffer);
    EXPECT_EQ(buffer.length, 0u);
    EXPECT_STREQ(buffer.data, "");
    StringBuffer_Append(&buffer, "x");
    EXPECT_STREQ(buffer.data, "x");
    EXPECT_EQ(buffer.data, block);  // the block is kept
    EXPECT_EQ(buffer.capacity, capacity);
    EXPECT_STREQ(first, "Memory: 12 ms");
    MEM_FREE(first);

    StringBuffer_Free(&buffer);
    EXPECT_EQ(buffer.data, nullptr);
    EXPECT_EQ(buffer.capacity, 0u);
    EXPECT_EQ(buffer.length, 0u);
    StringBuffer_Free(&buffer);  // twice is harmless
}

TEST_F(StringBufferTest, ABufferFreesItsBlockAtScopeEnd)
{
    const int64_t before = MemoryManager::TotalUsed();
    {
        StringBuffer buffer;
        StringBuffer_Append(&buffer, "held until the end of the scope");
        EXPECT_GT(MemoryManager::TotalUsed(), before);
    }
    EXPECT_EQ(MemoryManager::TotalUsed(), before);
}

TEST_F(StringBufferTest, ATextBeyondTheLimitIsAnErrorAndKeepsTheBuffer)
{
    StringBuffer buffer;
    StringBuffer_Append(&buffer, "kept");
    // With the 4 characters already held, the joined text is 4 characters over the limit. The
    // failed append must leave both the old text and its length.
    const std::string huge(VALUE_TEXT_LIMIT, 'x');
    bool fatal = false;
    const std::string error = ErrorOf([&] { StringBuffer_Append(&buffer, huge.c_str()); }, &fatal);
    EXPECT_NE(error.find("too long"), std::string::npos) << error;
    EXPECT_TRUE(fatal);
    EXPECT_STREQ(buffer.data, "kept");
    EXPECT_EQ(buffer.length, 4u);
}

}  // namespace
