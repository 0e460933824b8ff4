#include "Support/Support_NameIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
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
        index.Add(CSupportNameIndex::Hash(name.c_str()), static_cast<int32_t>(names.size()) - 1);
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

// Names made so that the standard library's fixed hash gives them all the same low 12 bits, as a
// data file can be made to: under the index's hash they spread over a table of 4,096 slots as any
// names do, and every one is found.
TEST(SupportNameIndex, NamesMadeToCollideUnderAFixedHashSpreadOut)
{
    constexpr size_t kBits = 12;
    constexpr size_t kMask = (size_t{1} << kBits) - 1;
    const std::hash<std::string_view> fixed;
    std::vector<std::string> names;
    for (uint64_t tried = 0; names.size() < 1000; ++tried) {
        std::string name = "v" + std::to_string(tried);
        if ((fixed(name) & kMask) == 0)
            names.push_back(std::move(name));
    }
    std::vector<int> home(kMask + 1, 0);
    for (const std::string& name : names)
        ++home[CSupportNameIndex::Hash(name.c_str()) & kMask];
    // 1,000 names over 4,096 slots: a slot of more than a dozen is one chance in billions.
    EXPECT_LE(*std::max_element(home.begin(), home.end()), 12);

    CSupportNameIndex index;
    for (size_t i = 0; i < names.size(); ++i)
        index.Add(CSupportNameIndex::Hash(names[i].c_str()), static_cast<int32_t>(i));
    auto nameAt = [&](int32_t number) { return names[static_cast<size_t>(number)].c_str(); };
    for (size_t i = 0; i < names.size(); ++i)
        ASSERT_EQ(index.Find(names[i].c_str(), nameAt), static_cast<int32_t>(i));
}

}  // namespace
