// Backgrounds: the BGND chunk, the table, run-time creation from files and pixels, and drawing
// (tiled over an area, a part, stretched) checked on the back buffer.
#include "Background/Background_Table.h"

#include "Graphics/Graphics_Bitmap32.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics/TextureTestSupport.h"
#include "Graphics_API/Image_Pixels.h"
#include "LoadSave/LoadSaveTestAreas.h"
#include "Runner/ChunkBytes.h"
#include "Runner/Runner_ImageReader.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kBlack = 0xFF000000;

class BackgroundTest : public TextureDrawTest {
protected:
    void TearDown() override
    {
        Background_Init();
        TextureDrawTest::TearDown();
    }

    // A background of w x h opaque pixels of one colour (0xAARRGGBB).
    static int32_t Solid(int32_t w, int32_t h, uint32_t argb)
    {
        const std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, argb);
        const int32_t id = Background_AddEmpty();
        EXPECT_TRUE(Background_Get(id)->CreateFromPixels(pixels.data(), w, h, false, false, true, true));
        return id;
    }
};

}  // namespace

TEST(BackgroundChunk, EntriesNamesAndEmptyIndices)
{
    // Image: a page entry, two names, then the chunk: count 3, offsets {entry 0, 0, entry 2}.
    CChunkBytes b;
    b.Word(0);
    const size_t page = b.Here();
    b.Word(0x00000000u);  // x, y
    b.Word(0x00060005u);  // w 5, h 6
    b.Word(0x00000000u);  // offsets
    b.Word(0x00060005u);  // target
    b.Word(0x00090007u);  // frame 7 x 9
    b.Word(0x00000000u);  // texture (and padding)
    const size_t name0 = b.Text("bg_sky");
    const size_t name2 = b.Text("bg_sea");
    const size_t first = b.Here();
    b.Word(3);
    const size_t slot0 = b.Word(0);
    b.Word(0);
    const size_t slot2 = b.Word(0);
    const size_t entry0 = b.Here();
    for (uint32_t w : {static_cast<uint32_t>(name0), 1u, 0u, 1u, static_cast<uint32_t>(page)})
        b.Word(w);
    const size_t entry2 = b.Here();
    for (uint32_t w : {static_cast<uint32_t>(name2), 0u, 1u, 0u, 0u})
        b.Word(w);
    b.Set(slot0, static_cast<uint32_t>(entry0));
    b.Set(slot2, static_cast<uint32_t>(entry2));
    const size_t end = b.Here();

    CImageReader reader(b.bytes.data(), b.bytes.size());
    ASSERT_TRUE(Background_LoadChunk(reader, b.bytes.data() + first, end - first));
    ASSERT_EQ(Background_Count(), 3);
    EXPECT_EQ(Background_Find("bg_sky"), 0);
    EXPECT_EQ(Background_Find("BG_SKY"), -1);
    EXPECT_FALSE(Background_Exists(1));
    EXPECT_EQ(std::string(Background_GetName(1)), "<undefined>");
    const CBackgroundImage* sky = Background_Get(0);
    EXPECT_EQ(sky->GetWidth(), 7);
    EXPECT_EQ(sky->GetHeight(), 9);
    EXPECT_TRUE(sky->GetTransparent());
    EXPECT_TRUE(sky->GetPreload());
    EXPECT_EQ(Background_Get(2)->GetWidth(), 0);
    EXPECT_TRUE(Background_Get(2)->GetSmooth());

    // A page entry past the end of the image refuses the chunk; the table stays as it was.
    b.Set(entry2 + 16, static_cast<uint32_t>(b.bytes.size() - 4));
    testing::internal::CaptureStdout();
    CImageReader again(b.bytes.data(), b.bytes.size());
    EXPECT_FALSE(Background_LoadChunk(again, b.bytes.data() + first, end - first));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Background_Find("bg_sky"), 0);
    Background_Init();
}

TEST_F(BackgroundTest, TiledOverAnAreaAndDrawnInPart)
{
    const int32_t id = Solid(8, 8, 0xFFFF0000);
    CBackgroundImage* bg = Background_Get(id);
    bg->DrawTiled(3, 5, 1, 1, true, true, 0, 0, 64, 64, 0xFFFFFF, 1);
    FlushAll();
    EXPECT_EQ(LitArea().count, 64 * 64);

    Graphics::Clear(kBlack, 1);
    bg->DrawTiled(3, 5, 1, 1, true, false, 0, 0, 64, 64, 0xFFFFFF, 1);  // one row
    FlushAll();
    Lit lit = LitArea();
    EXPECT_EQ(lit.count, 64 * 8);
    EXPECT_EQ(lit.top, 5);

    Graphics::Clear(kBlack, 1);
    bg->DrawPart(2, 2, 4, 3, 20, 30, 2, 2, 0xFFFFFF, 1);
    FlushAll();
    lit = LitArea();
    EXPECT_EQ(lit.left, 20);
    EXPECT_EQ(lit.top, 30);
    EXPECT_EQ(lit.right, 27);
    EXPECT_EQ(lit.bottom, 35);

    Graphics::Clear(kBlack, 1);
    bg->DrawStretched(0, 0, 0, 10, 0xFFFFFF, 1);
    FlushAll();
    EXPECT_EQ(LitArea().count, 0);
}

TEST_F(BackgroundTest, AddAndReplaceFromFiles)
{
    CLoadSaveTestAreas areas;
    const Bytes png = SolidPng(6, 4);
    CLoadSaveTestAreas::Put(areas.Game() + "/bg.png", std::string(png.begin(), png.end()));
    CLoadSaveTestAreas::Put(areas.Game() + "/bg.jpg", "\xFF\xD8\xFF not really");

    EXPECT_EQ(Background_Add("missing.png", false, false, true), -1);
    EXPECT_EQ(Background_Add("bg.jpg", false, false, true), -1);  // only PNG files are read
    EXPECT_EQ(Background_Count(), 0);

    const int32_t id = Background_Add("bg.png", false, false, true);
    ASSERT_EQ(id, 0);
    EXPECT_EQ(std::string(Background_GetName(id)), "__newbackground0");
    EXPECT_EQ(Background_Get(id)->GetWidth(), 6);
    EXPECT_TRUE(GR_Texture_Exists(static_cast<int32_t>(Background_Get(id)->GetTexture())));
    // A failed replace answers false and leaves the background as it was.
    EXPECT_FALSE(Background_Replace(id, "bg.jpg", false, false, true));
    EXPECT_FALSE(Background_Replace(id, "missing.png", false, false, true));
    EXPECT_FALSE(Background_Replace(7, "bg.png", false, false, true));
    EXPECT_EQ(Background_Get(id)->GetWidth(), 6);
    EXPECT_TRUE(Background_Replace(id, "bg.png", true, false, true));
    EXPECT_EQ(Background_AddAlpha("bg.png", true), 1);

    // Deleted ids are not reused and their names are no longer found.
    EXPECT_TRUE(Background_Delete(id));
    EXPECT_FALSE(Background_Delete(id));
    EXPECT_EQ(Background_Find("__newbackground0"), -1);
    EXPECT_EQ(Background_AddEmpty(), 2);
    EXPECT_EQ(Background_Duplicate(id), -1);
    EXPECT_EQ(Background_Duplicate(1), 3);
}

// A file whose header declares a side beyond the largest becomes the red background of the clamped
// size at once, with the same line as a decoded oversized image, and none of its pixels is decoded;
// so does one beyond what the decoders hold at all (65000 x 1100 is more than 256 MiB of pixels).
TEST_F(BackgroundTest, ImagesDeclaringSidesTooLargeBecomeRedBeforeDecoding)
{
    CLoadSaveTestAreas areas;
    struct Case {
        int32_t width, height;
    };
    for (const Case& c : {Case{5000, 3}, Case{65000, 1100}}) {
        for (const DeclaredImage& image : ImagesDeclaring(c.width, c.height)) {
            SCOPED_TRACE(std::string(image.format) + " " + std::to_string(c.width) + " x " + std::to_string(c.height));
            ASSERT_FALSE(image.bytes.empty());
            CLoadSaveTestAreas::Put(areas.Save() + "/" + image.name,
                                    std::string(image.bytes.begin(), image.bytes.end()));
            const int64_t decoded = Image_DecodedPixels();
            testing::internal::CaptureStdout();
            const int32_t id = Background_Add(image.name.c_str(), false, false, true);
            const std::string out = testing::internal::GetCapturedStdout();
            EXPECT_EQ(Image_DecodedPixels(), decoded) << "no pixel is decoded";
            EXPECT_NE(out.find("exceeds maximum texture size of 4096"), std::string::npos) << out;
            ASSERT_GE(id, 0);
            const CBackgroundImage* bg = Background_Get(id);
            EXPECT_EQ(bg->GetWidth(), 4096);
            EXPECT_EQ(bg->GetHeight(), c.height);
            EXPECT_EQ(bg->GetBitmap()->GetData()[0], 0xFFFF0000u);
        }
    }
}

TEST_F(BackgroundTest, OversizedImagesBecomeRedAndAlphaNeedsTwoBitmaps)
{
    const std::vector<uint32_t> wide(5000 * 3, 0xFF00FF00);
    const int32_t id = Background_AddEmpty();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Background_Get(id)->CreateFromPixels(wide.data(), 5000, 3, false, false, true, true));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("exceeds maximum texture size of 4096"), std::string::npos);
    const CBackgroundImage* bg = Background_Get(id);
    EXPECT_EQ(bg->GetWidth(), 4096);
    EXPECT_EQ(bg->GetHeight(), 3);
    EXPECT_EQ(bg->GetBitmap()->GetData()[0], 0xFFFF0000u);

    CBackgroundImage empty;
    testing::internal::CaptureStdout();
    empty.SetAlphaFromBackground(*bg);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Both bitmaps need to be duplicated first\n");
}
