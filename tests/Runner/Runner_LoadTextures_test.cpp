#include "Runner/LoaderTestSupport.h"

namespace {

struct MadeTexture {
    const void* data;
    size_t size;
    uint32_t flags;
};

std::vector<MadeTexture> s_made;

int32_t RecordTexture(const void* data, size_t size, int32_t, uint32_t flags)
{
    s_made.push_back({data, size, flags});
    return 40 + static_cast<int32_t>(s_made.size()) - 1;
}

class TextureLoadTest : public LoaderTest {
protected:
    void SetUp() override
    {
        s_made.clear();
        Runner_SetTextureCreator(RecordTexture);
    }
};

int16_t PageTexture(const HeapImage& image, uint32_t entry)
{
    int16_t texture;
    std::memcpy(&texture, image.Data() + entry + 20, 2);
    return texture;
}

// Pages naming images 1, 0 and 5 (missing); three images whose data lie in the chunk in the
// order 2, 0, 1, and one entry without data.
struct TextureImage {
    std::vector<uint8_t> bytes;
    uint32_t pages[3];
    uint32_t data[3];
};

TextureImage MakeTextureImage()
{
    TextureImage t{};
    ImageBuilder b;
    WriteGeneral(b, GeneralDesc{});
    b.Strings();

    b.Begin("TPAG");
    b.U32(3);
    const uint32_t pageSlots = b.Here();
    b.Zeros(12);
    const int16_t names[3] = {1, 0, 5};
    for (uint32_t i = 0; i < 3; ++i) {
        t.pages[i] = b.Here();
        b.Patch32(pageSlots + 4 * i, t.pages[i]);
        b.Zeros(20);
        b.U16(static_cast<uint16_t>(names[i]));
    }
    b.End();

    b.Begin("TXTR");
    b.U32(4);
    const uint32_t slots = b.Here();
    b.Zeros(16);
    uint32_t entries[4];
    for (uint32_t i = 0; i < 4; ++i) {
        entries[i] = b.Here();
        b.Patch32(slots + 4 * i, entries[i]);
        b.U32(i == 1 ? 1u : 0u);
        b.U32(0);
    }
    const size_t lengths[3] = {7, 3, 11};
    for (uint32_t i : {2u, 0u, 1u}) {
        t.data[i] = b.Here();
        b.Patch32(entries[i] + 4, t.data[i]);
        b.Zeros(lengths[i]);
    }
    b.End();
    t.bytes = b.Finish();
    return t;
}

TEST_F(TextureLoadTest, EachImageRunsToTheNextAndPagesGetTheirTextureIds)
{
    const TextureImage t = MakeTextureImage();
    ASSERT_TRUE(Load(t.bytes)) << m_output;
    ASSERT_EQ(s_made.size(), 4u);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(s_made[i].data, m_image->Data() + t.data[i]);

    // Creation follows the entry order; each image ends where the next one (in the file) starts.
    EXPECT_EQ(s_made[0].size, 7u);
    EXPECT_EQ(s_made[1].size, 3u);
    EXPECT_EQ(s_made[1].flags, 1u);
    EXPECT_EQ(s_made[2].size, 11u);  // the first in the file: up to image 0
    EXPECT_EQ(s_made[3].size, 0u);   // no data: a null image
    EXPECT_EQ(s_made[3].data, nullptr);

    EXPECT_EQ(PageTexture(*m_image, t.pages[0]), 41);
    EXPECT_EQ(PageTexture(*m_image, t.pages[1]), 40);
    EXPECT_EQ(PageTexture(*m_image, t.pages[2]), 5);  // no image 5: unchanged
    EXPECT_TRUE(Printed("what!!!!\n")) << m_output;
    EXPECT_EQ(Runner_GetTextureId(2), 42);
    EXPECT_EQ(Runner_GetTextureId(4), -1);
}

}  // namespace
