/*
 * Feeds atlas texts written in the test to CSkeletonAtlas::Read and checks the parsed pages and
 * regions, or the reason given for a refusal. Regions of all pages share one list and hold the
 * index of their page, and texture coordinates are pixel positions divided by that page's size.
 */
#include <gtest/gtest.h>

#include <string>

#include "Sprite/Skeleton/Skeleton_Atlas.h"

namespace {

TEST(SkeletonAtlas, ReadsPagesAndRegionsWithTheirTextureCoordinates)
{
    const std::string text = "\npage.png\nsize: 64, 32\nformat: RGBA8888\n"
                             "flat\n  rotate: false\n  xy: 8, 4\n  size: 16, 8\n  orig: 20, 10\n  offset: 2, 1\n"
                             "  index: -1\nturned\n  rotate: true\n  xy: 32, 0\n  size: 16, 8\n"
                             "\nsecond.png\nsize: 16,16\nsmall\n  xy: 0, 0\n  size: 16, 16\n";
    CSkeletonAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.Read(text.data(), text.size(), error)) << error;
    ASSERT_EQ(atlas.pages.size(), 2u);
    EXPECT_EQ(atlas.pages[0].name, "page.png");
    EXPECT_EQ(atlas.pages[0].width, 64);
    EXPECT_EQ(atlas.pages[0].height, 32);
    ASSERT_EQ(atlas.regions.size(), 3u);
    const SkeletonAtlasRegion& flat = atlas.regions[0];
    EXPECT_EQ(flat.origWidth, 20);
    EXPECT_EQ(flat.offsetY, 1);
    EXPECT_FLOAT_EQ(flat.u, 8.0f / 64);
    // The bottom edge is y plus height over the page height: (4 + 8) / 32.
    EXPECT_FLOAT_EQ(flat.v2, 12.0f / 32);
    // A turned region lies with its height across the page.
    const SkeletonAtlasRegion& turned = atlas.regions[1];
    EXPECT_TRUE(turned.rotate);
    // Turned, the 16 x 8 region covers 8 pixels across and 16 down, so its right edge is 32 + 8,
    // not 32 + 16.
    EXPECT_FLOAT_EQ(turned.u2, 40.0f / 64);
    EXPECT_FLOAT_EQ(turned.v2, 16.0f / 32);
    // "small" gives no rotate, orig, offset or index line, and still reads.
    EXPECT_EQ(atlas.regions[2].page, 1);
    EXPECT_EQ(atlas.FindRegion("small"), 2);
    EXPECT_EQ(atlas.FindRegion("none"), -1);
}

TEST(SkeletonAtlas, RefusesDamagedLines)
{
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"size: 4, 4\n", "page name"},
        {"p.png\nsize: 4\n", "\"size\""},
        {"p.png\nsize: -4, 4\n", "\"size\""},
        {"p.png\nr\n  xy: 1, x\n", "\"xy\""},
        {"p.png\nr\n  size: 99999999, 1\n", "\"size\""},
        {"p.png\nr\n  size: -1, 1\n", "negative size"},
        {"p.png\nr\n  index: 1, 2\n", "\"index\""},
    };
    for (const auto& c : cases) {
        CSkeletonAtlas atlas;
        std::string error;
        EXPECT_FALSE(atlas.Read(c.text, std::string(c.text).size(), error)) << c.text;
        // Matching part of the message ties each refusal to its own cause, so a case can't pass by
        // failing for another reason.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
