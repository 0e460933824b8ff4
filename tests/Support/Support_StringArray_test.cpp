// Clearing a counted text array gives back every block, null texts and a null array included.
#include <gtest/gtest.h>

#include "Platform/MemoryManager.h"
#include "Support/Support_StringArray.h"

namespace {

TEST(StringArray, ClearFreesEveryTextAndTheArray)
{
    const int64_t before = MemoryManager::TotalUsed();
    int32_t count = 3;
    auto** strings = static_cast<char**>(MEM_ALLOC(sizeof(char*) * 3));
    strings[0] = MEM_STRDUP("one");
    strings[1] = nullptr;
    strings[2] = MEM_STRDUP("three");
    StringArray_Clear(&strings, &count);
    EXPECT_EQ(strings, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(MemoryManager::TotalUsed(), before);

    count = 5;  // a count without an array
    StringArray_Clear(&strings, &count);
    EXPECT_EQ(count, 0);
}

}  // namespace
