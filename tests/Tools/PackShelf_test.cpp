/*
 * Checks the rectangle packer and the image atlas. One helper tests a whole placement for bounds,
 * padding and overlap, so it holds for whichever layout the packer chooses. The first test feeds
 * it many random rectangles, the second probes the largest size a page takes, and the third fills
 * an atlas, builds it and compares pixels. Images must be added before Build, and pages and places
 * are read after it.
 */
#include "packgame/Pack_Shelf.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "packgame/Pack_Atlas.h"

namespace {

using namespace packgame;

// Every rectangle lies on a page inside its padding, no two padded rectangles overlap, and the
// extents cover every padded rectangle.
void CheckPlacement(const std::vector<SPackSize>& sizes, int side, int padding, const std::vector<SPackPlace>& places,
                    const std::vector<SPackPageExtent>& extents)
{
    ASSERT_EQ(sizes.size(), places.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        const SPackPlace& a = places[i];
        // Fatal, because the page number indexes extents in the lines below.
        ASSERT_TRUE(a.page >= 0 && static_cast<size_t>(a.page) < extents.size()) << i;
        EXPECT_GE(a.x - padding, 0);
        EXPECT_GE(a.y - padding, 0);
        EXPECT_LE(a.x + sizes[i].width + padding, extents[a.page].width);
        EXPECT_LE(a.y + sizes[i].height + padding, extents[a.page].height);
        EXPECT_LE(extents[a.page].width, side);
        EXPECT_LE(extents[a.page].height, side);
        for (size_t j = 0; j < i; ++j) {
            const SPackPlace& b = places[j];
            if (a.page != b.page)
                continue;
            // Positions are those of the bare rectangle, so each neighbour adds its own padding to
            // the gap. With padding 1, a rectangle 10 wide at x 1 lets the next start at 13 or
            // later.
            const bool apart = a.x + sizes[i].width + 2 * padding <= b.x || b.x + sizes[j].width + 2 * padding <= a.x ||
                               a.y + sizes[i].height + 2 * padding <= b.y || b.y + sizes[j].height + 2 * padding <= a.y;
            EXPECT_TRUE(apart) << "rectangles " << j << " and " << i << " touch";
        }
    }
}

TEST(PackShelf, PlacesRectanglesApartAndOpensPagesWhenFull)
{
    // The fixed seed repeats the same rectangles on each run. They average about 930 pixels, some
    // 279,000 in all against 65,536 on a page.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> side(1, 60);
    std::vector<SPackSize> sizes;
    for (int i = 0; i < 300; ++i)
        sizes.push_back(SPackSize{side(random), side(random)});
    std::vector<SPackPlace> places;
    std::vector<SPackPageExtent> extents;
    ASSERT_TRUE(Pack_ShelfPlace(sizes, 256, 1, places, extents));
    CheckPlacement(sizes, 256, 1, places, extents);
    EXPECT_GT(extents.size(), 1u) << "300 rectangles of about 30x30 need more than one 256x256 page";
}

TEST(PackShelf, RefusesRectanglesLargerThanAPage)
{
    std::vector<SPackPlace> places;
    std::vector<SPackPageExtent> extents;
    // Padding counts on both sides: 62 + 2 fills the 64 page exactly, while 63 + 2 is 65.
    EXPECT_TRUE(Pack_ShelfPlace({{62, 62}}, 64, 1, places, extents));
    EXPECT_FALSE(Pack_ShelfPlace({{63, 1}}, 64, 1, places, extents));
    EXPECT_FALSE(Pack_ShelfPlace({{1, 63}}, 64, 1, places, extents));
    // The vectors are reused, so an empty input must also leave no extents from earlier calls.
    EXPECT_TRUE(Pack_ShelfPlace({}, 64, 1, places, extents));
    EXPECT_TRUE(extents.empty());
}

TEST(PackAtlas, PagesArePowersOfTwoAndHoldTheirImages)
{
    CPackAtlas atlas;
    std::vector<int> items;
    for (int i = 0; i < 5; ++i) {
        SPackImage image(30 + i, 20 + 3 * i);
        for (size_t b = 0; b < image.rgba.size(); ++b)
            image.rgba[b] = static_cast<uint8_t>(b * 31 + i);
        items.push_back(atlas.Add(image));
    }
    EXPECT_EQ(items[2], atlas.Add(atlas.Image(items[2]))) << "an equal image shares its item";
    EXPECT_EQ(-1, atlas.Add(SPackImage(kPackImageMaxSide + 1, 4)));
    EXPECT_EQ(-1, atlas.Add(SPackImage()));
    atlas.Build();
    ASSERT_EQ(1u, atlas.Pages().size());
    const SPackImage& page = atlas.Pages()[0];
    // A power of two shares no bit with the number below it: 64 & 63 is 0, 96 & 95 is 64.
    EXPECT_EQ(0, page.width & (page.width - 1));
    EXPECT_EQ(0, page.height & (page.height - 1));
    for (int item : items) {
        const SPackImage& image = atlas.Image(item);
        const SPackPlace& place = atlas.Place(item);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                ASSERT_EQ(0, memcmp(image.Pixel(x, y), page.Pixel(place.x + x, place.y + y), 4)) << item;
    }
}

}  // namespace
