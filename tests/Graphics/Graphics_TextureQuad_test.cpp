// The patch of an entry's target size: a target width or height of 0 becomes 1 in the entry itself
// (which may lie at any offset of the data image) and in the view drawn from; every other field and
// a target size already set stay as they were.
#include "Graphics/Graphics_TextureQuad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct PatchCase {
    int16_t targetWidth;
    int16_t targetHeight;
    int16_t patchedWidth;
    int16_t patchedHeight;
};

TEST(GraphicsTextureQuad, APatchWritesOneOverEachTargetSizeOfZeroAndNothingElse)
{
    const PatchCase cases[] = {
        {0, 7, 1, 7},
        {5, 0, 5, 1},
        {0, 0, 1, 1},
        {5, 7, 5, 7},
        {-3, 0, -3, 1},
    };
    for (const PatchCase& c : cases) {
        for (const size_t offset : {0u, 1u}) {
            SCOPED_TRACE(testing::Message() << c.targetWidth << "x" << c.targetHeight << " at offset " << offset);
            TexturePageEntry fields{};
            for (int16_t field = 0; field < 10; ++field)
                fields.placement[field] = static_cast<int16_t>(100 + field);
            fields.placement[TEXTURE_PAGE_TARGET_WIDTH] = c.targetWidth;
            fields.placement[TEXTURE_PAGE_TARGET_HEIGHT] = c.targetHeight;
            fields.texture = 9;
            // The entry as the data image holds it, possibly at an odd address.
            std::vector<unsigned char> image(sizeof(TexturePageEntry) + 2, 0xEE);
            std::memcpy(image.data() + offset, &fields, sizeof fields);
            auto* entry = reinterpret_cast<TexturePageEntry*>(image.data() + offset);

            TextureEntryView view;
            view.fields = GR_Texture_ReadEntry(entry);
            TextureQuad_PatchTargetSize(entry, &view);

            TexturePageEntry expected = fields;
            expected.placement[TEXTURE_PAGE_TARGET_WIDTH] = c.patchedWidth;
            expected.placement[TEXTURE_PAGE_TARGET_HEIGHT] = c.patchedHeight;
            const TexturePageEntry written = GR_Texture_ReadEntry(entry);
            EXPECT_EQ(std::memcmp(&written, &expected, sizeof expected), 0);
            EXPECT_EQ(std::memcmp(&view.fields, &expected, sizeof expected), 0);
            EXPECT_EQ(view.targetW(), c.patchedWidth);
            EXPECT_EQ(view.targetH(), c.patchedHeight);
            // Nothing outside the entry is touched.
            EXPECT_EQ(image[offset == 0 ? sizeof fields : 0], 0xEE);
            EXPECT_EQ(image[sizeof fields + 1], 0xEE);
        }
    }
}

}  // namespace
