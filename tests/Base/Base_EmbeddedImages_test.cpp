#include "Base/Base_EmbeddedImages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/LittleEndianBytes.h"

namespace {

// A table of three entries: a good image, an empty one, and one that claims bytes past the end.
std::vector<uint8_t> MakeTable()
{
    std::vector<uint8_t> table(4 + 3 * 8 + 5);
    PutU32(table, 0, 3);
    PutU32(table, 4, 5);  // image 0: 5 bytes at 28
    PutU32(table, 8, 28);
    PutU32(table, 12, 0);  // image 1: empty
    PutU32(table, 16, 33);
    PutU32(table, 20, 6);  // image 2: 6 bytes at 28 run one byte past the end
    PutU32(table, 24, 28);
    for (uint8_t k = 0; k < 5; ++k)
        table[28 + k] = static_cast<uint8_t>('A' + k);
    return table;
}

class EmbeddedImagesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        EmbeddedImageTable runner = EmbeddedImages_RunnerTable();
        EmbeddedImages_SetTable(runner.data, runner.size);
    }
};

TEST_F(EmbeddedImagesTest, ImagesInsideTheTableAreAnswered)
{
    std::vector<uint8_t> table = MakeTable();
    ASSERT_TRUE(EmbeddedImages_SetTable(table.data(), table.size()));
    EXPECT_EQ(EmbeddedImages_GetCount(), 3u);
    EXPECT_EQ(EmbeddedImages_GetImage(0), table.data() + 28);
    EXPECT_EQ(EmbeddedImages_GetSize(0), 5u);
    EXPECT_EQ(EmbeddedImages_GetSize(1), 0u);
}

TEST_F(EmbeddedImagesTest, OutOfRangeIndexOrImageGivesNothing)
{
    std::vector<uint8_t> table = MakeTable();
    ASSERT_TRUE(EmbeddedImages_SetTable(table.data(), table.size()));
    for (int i : {2, 3, 17, -1}) {
        EXPECT_EQ(EmbeddedImages_GetImage(i), nullptr) << i;
        EXPECT_EQ(EmbeddedImages_GetSize(i), 0u) << i;
    }
}

TEST_F(EmbeddedImagesTest, DirectoryLargerThanTableIsRefused)
{
    std::vector<uint8_t> table = MakeTable();
    PutU32(table, 0, 0xFFFFFFFFu);
    EXPECT_FALSE(EmbeddedImages_SetTable(table.data(), table.size()));
    EXPECT_EQ(EmbeddedImages_GetImage(0), nullptr);
    EXPECT_FALSE(EmbeddedImages_SetTable(table.data(), 3));
    EXPECT_FALSE(EmbeddedImages_SetTable(nullptr, 0));
    EXPECT_EQ(EmbeddedImages_GetCount(), 0u);
}

TEST_F(EmbeddedImagesTest, RunnerTableIsValid)
{
    EmbeddedImageTable runner = EmbeddedImages_RunnerTable();
    ASSERT_TRUE(EmbeddedImages_SetTable(runner.data, runner.size));
    // Images 0 to 13 are the particle shapes as 64 x 64 "RAW " blocks; the overlay font (15) is absent.
    EXPECT_EQ(EmbeddedImages_GetCount(), 14u);
    for (int i = 0; i < 14; ++i) {
        ASSERT_EQ(EmbeddedImages_GetSize(i), 16u + 64u * 64u * 4u) << i;
        const uint8_t* image = EmbeddedImages_GetImage(i);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(image), 4), "RAW ") << i;
        EXPECT_EQ(image[4], 64) << i;
        EXPECT_EQ(image[8], 64) << i;
    }
    EXPECT_EQ(EmbeddedImages_GetImage(15), nullptr);
    EXPECT_EQ(EmbeddedImages_GetImage(17), nullptr);
    // Made once: the same bytes on every call.
    EXPECT_EQ(EmbeddedImages_RunnerTable().data, runner.data);
}

}  // namespace
