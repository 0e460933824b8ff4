#include "Support/Support_NameIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every name of the list is found at its number while the index grows past its first slots and is
// cut back, and names past the list are found nowhere.
TEST(SupportNameIndex, FindsEachEntryThroughGrowthAndTruncation)
{
    std::vector<std::string> names;
    auto nameAt = [&](int32_t number) { return names[static_cast<size_t>(number)].c_str(); };
    CSupportNameIndex index;
    auto add = [&](const std::string& name) {
        names.push_back(name);
        index.Add(name.c_str(), static_cast<int32_t>(names.size()) - 1);
    };
    EXPECT_EQ(index.Find("n0", nameAt), -1);
    for (int i = 0; i < 2000; ++i)
        add("n" + std::to_string(i));
    for (int32_t i = 0; i < 2000; ++i)
        ASSERT_EQ(index.Find(names[static_cast<size_t>(i)].c_str(), nameAt), i);
    EXPECT_EQ(index.Find("n2000", nameAt), -1);
    EXPECT_EQ(index.Find("", nameAt), -1);

    index.Truncate(700);
    names.resize(700);
    EXPECT_EQ(index.Find("n699", nameAt), 699);
    EXPECT_EQ(index.Find("n700", nameAt), -1);
    EXPECT_EQ(index.Find("n1999", nameAt), -1);
    // Names added again take the numbers their new places give.
    add("n1999");
    add("n700");
    EXPECT_EQ(index.Find("n1999", nameAt), 700);
    EXPECT_EQ(index.Find("n700", nameAt), 701);
    EXPECT_EQ(index.Find("n0", nameAt), 0);

    index.Truncate(0);
    names.clear();
    EXPECT_EQ(index.Find("n0", nameAt), -1);
    add("n5");
    EXPECT_EQ(index.Find("n5", nameAt), 0);
}

}  // namespace
