// Sprites made at run time: strips cut into frames, frame textures and own page entries, adding
// from files (images and the atlas pages of skeletons) and pixels, duplicating with frames of its
// own.
#include "Sprite/Sprite_Table.h"

#include "Graphics/Graphics_Bitmap32.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics/TextureTestSupport.h"
#include "Graphics_API/Image_Pixels.h"
#include "LoadSave/LoadSaveTestAreas.h"
#include "Sprite/Skeleton/SkeletonFixture.h"
#include "Sprite/Skeleton/Skeleton_Sprite.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Base/Base_Bitmap.h"
#include "Base/Base_BitmapLoader.h"
#include "Code/Code_Error.h"
#include "Base/Base_CommandLineOptions.h"

namespace {

class SpriteRunTime : public TextureDrawTest {
protected:
    void TearDown() override
    {
        Sprite_FreeTable();
        TextureDrawTest::TearDown();
    }
};

std::vector<uint32_t> Opaque(int32_t w, int32_t h)
{
    return std::vector<uint32_t>(static_cast<size_t>(w) * h, 0xFF336699);
}

}  // namespace

TEST_F(SpriteRunTime, StripsAreCutIntoEqualFramesDroppingTheRest)
{
    struct Case {
        int32_t frames, count, width;
    };
    const std::vector<uint32_t> strip = Opaque(96, 32);
    for (const Case& c : {Case{3, 3, 32}, Case{5, 5, 19}, Case{0, 1, 96}, Case{1, 1, 96}}) {
        CSprite sprite;
        ASSERT_TRUE(sprite.LoadFromPixels(strip.data(), 96, 32, c.frames, true, true, false, 1, 2, true)) << c.frames;
        EXPECT_EQ(sprite.frameCount, c.count);
        EXPECT_EQ(sprite.width, c.width);
        EXPECT_EQ(sprite.height, 32);
        EXPECT_EQ(sprite.xOrigin, 1);
        ASSERT_EQ(sprite.textureSlots.size(), static_cast<size_t>(c.count));
        EXPECT_TRUE(GR_Texture_Exists(sprite.textureSlots[0]));
        // Own entries draw the whole frame bitmap from the frame's slot.
        const TexturePageEntry e = GR_Texture_ReadEntry(sprite.GetPageEntry(c.count - 1));
        EXPECT_EQ(e.placement[6], c.width);
        EXPECT_EQ(e.texture, sprite.textureSlots.back());
        EXPECT_EQ(sprite.GetTexture(-1), sprite.textureSlots.back());
        EXPECT_EQ(sprite.MaskCount(), c.count);
    }
    // More frames than pixels would make frames of no width: refused, nothing kept.
    CSprite sprite;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(sprite.LoadFromPixels(strip.data(), 96, 32, 200, true, false, false, 0, 0, true));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(sprite.frameCount, 0);
    EXPECT_TRUE(sprite.textureSlots.empty());
}

TEST_F(SpriteRunTime, ClearingFreesFrameSlotsAndEntryHandles)
{
    const std::vector<uint32_t> strip = Opaque(8, 8);
    CSprite sprite;
    ASSERT_TRUE(sprite.LoadFromPixels(strip.data(), 8, 8, 1, false, false, false, 0, 0, true));
    const int32_t slot = sprite.textureSlots[0];
    const int64_t handle = GR_Texture_EntryHandle(sprite.GetPageEntry(0));
    ASSERT_NE(handle, -1);
    sprite.Clear();
    EXPECT_FALSE(GR_Texture_Exists(slot));
    EXPECT_FALSE(GR_Texture_Resolve(handle, nullptr));
}

TEST_F(SpriteRunTime, AddingFromFilesAndPixels)
{
    CLoadSaveTestAreas areas;
    const Bytes png = SolidPng(12, 4);
    CLoadSaveTestAreas::Put(areas.Game() + "/strip.png", std::string(png.begin(), png.end()));
    CLoadSaveTestAreas::Put(areas.Game() + "/not_png.png", "not an image");

    const int32_t before = Sprite_Count();
    EXPECT_EQ(Sprite_Add("missing.png", 1, true, false, false, true, 0, 0), -1);
    EXPECT_EQ(Sprite_Add("not_png.png", 1, true, false, false, true, 0, 0), -1);
    EXPECT_EQ(Sprite_Add(nullptr, 1, true, false, false, true, 0, 0), -1);
    EXPECT_EQ(Sprite_Count(), before);

    const int32_t id = Sprite_Add("strip.png", 3, true, false, false, true, 2, 2);
    ASSERT_EQ(id, before);
    EXPECT_EQ(std::string(Sprite_GetName(id)), "__newsprite" + std::to_string(id));
    EXPECT_EQ(Sprite_Get(id)->frameCount, 3);
    EXPECT_EQ(Sprite_Get(id)->width, 4);

    EXPECT_TRUE(Sprite_Replace(id, "strip.png", 2, true, false, false, true, 0, 0));
    EXPECT_EQ(Sprite_Get(id)->frameCount, 2);
    EXPECT_FALSE(Sprite_Replace(id + 5, "strip.png", 2, true, false, false, true, 0, 0));
    EXPECT_FALSE(Sprite_Replace(id, "missing.png", 2, true, false, false, true, 0, 0));

    const std::vector<uint32_t> pixels = Opaque(6, 6);
    const int32_t fromPixels = Sprite_AddFromPixels(pixels.data(), 6, 6, 2, false, false, 0, 0);
    ASSERT_EQ(fromPixels, id + 1);
    EXPECT_EQ(Sprite_Get(fromPixels)->width, 3);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Sprite_AddFromPixels(pixels.data(), 6, 6, 7, false, false, 0, 0), -1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Sprite_Count(), id + 2);
}

// A file whose header declares frames larger than a sprite takes is refused from its header with
// the frame-size line, before any of its pixels is decoded (Image_DecodedPixels does not move),
// whatever its format, also when the image is beyond what the decoders hold at all. A size whose
// frames fit goes on to be decoded.
TEST_F(SpriteRunTime, ImagesDeclaringFramesTooLargeAreRefusedBeforeDecoding)
{
    struct Case {
        int32_t width, height, frames;
        const char* refusal;  // nullptr: the size is taken and decoding starts
    };
    const Case cases[] = {
        {8192, 8192, 1, "frames of 8192 x 8192 pixels cannot be made (1 to 4096)"},
        {16000, 16000, 1, "frames of 16000 x 16000 pixels cannot be made (1 to 4096)"},
        {8200, 16, 2, "frames of 4100 x 16 pixels cannot be made (1 to 4096)"},
        {16, 4097, 1, "frames of 16 x 4097 pixels cannot be made (1 to 4096)"},
        {8200, 16, 3, nullptr},
    };
    CLoadSaveTestAreas areas;
    for (const Case& c : cases) {
        for (const DeclaredImage& image : ImagesDeclaring(c.width, c.height)) {
            SCOPED_TRACE(std::string(image.format) + " " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                         " in " + std::to_string(c.frames));
            ASSERT_FALSE(image.bytes.empty());
            CLoadSaveTestAreas::Put(areas.Save() + "/" + image.name,
                                    std::string(image.bytes.begin(), image.bytes.end()));
            const int32_t count = Sprite_Count();
            const int64_t decoded = Image_DecodedPixels();
            testing::internal::CaptureStdout();
            const int32_t id = Sprite_Add(image.name.c_str(), c.frames, true, false, false, true, 0, 0);
            std::string out = testing::internal::GetCapturedStdout();
            if (c.refusal == nullptr) {
                EXPECT_EQ(Image_DecodedPixels() - decoded, int64_t{c.width} * c.height);
                continue;
            }
            EXPECT_EQ(id, -1);
            EXPECT_EQ(Sprite_Count(), count);
            EXPECT_EQ(Image_DecodedPixels(), decoded) << "no pixel is decoded";
            EXPECT_NE(out.find(c.refusal), std::string::npos) << out;

            // Replacing a sprite from such a file is refused the same way.
            const std::vector<uint32_t> pixels = Opaque(4, 4);
            const int32_t kept = Sprite_AddFromPixels(pixels.data(), 4, 4, 1, false, false, 0, 0);
            testing::internal::CaptureStdout();
            EXPECT_FALSE(Sprite_Replace(kept, image.name.c_str(), c.frames, true, false, false, true, 0, 0));
            out = testing::internal::GetCapturedStdout();
            EXPECT_EQ(Image_DecodedPixels(), decoded);
            EXPECT_NE(out.find(c.refusal), std::string::npos) << out;
        }
    }
}

// A skeleton's atlas page file is one texture, held to the largest side of any image a sprite is
// made from: a page whose header declares more is refused from its header with a line naming its
// size, before any of its pixels is decoded, and the skeleton loads with that page bare, as when a
// page does not decode. A page within the bound goes on to be decoded.
TEST_F(SpriteRunTime, SkeletonPagesDeclaringSidesTooLargeAreRefusedBeforeDecoding)
{
    struct Case {
        int32_t width, height;
        const char* refusal;  // nullptr: the size is taken and decoding starts
    };
    const Case cases[] = {
        {8192, 8192, "Skeleton atlas page declared.png of 8192 x 8192 pixels cannot be made (1 to 4096)"},
        {16000, 16000, "Skeleton atlas page declared.png of 16000 x 16000 pixels cannot be made (1 to 4096)"},
        {4097, 16, "Skeleton atlas page declared.png of 4097 x 16 pixels cannot be made (1 to 4096)"},
        {16, 4097, "Skeleton atlas page declared.png of 16 x 4097 pixels cannot be made (1 to 4096)"},
        {4096, 16, nullptr},
    };
    CLoadSaveTestAreas areas;
    std::string atlas = SkeletonFixtureText("arm.atlas");
    const size_t pageLine = atlas.find("arm.png");
    ASSERT_NE(pageLine, std::string::npos);
    atlas.replace(pageLine, 7, "declared.png");
    CLoadSaveTestAreas::Put(areas.Save() + "/arm.json", SkeletonFixtureText("arm.json"));
    CLoadSaveTestAreas::Put(areas.Save() + "/arm.atlas", atlas);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const DeclaredImage png = ImagesDeclaring(c.width, c.height).front();
        ASSERT_EQ(png.format, std::string("png"));
        CLoadSaveTestAreas::Put(areas.Save() + "/declared.png", std::string(png.bytes.begin(), png.bytes.end()));
        const int64_t decoded = Image_DecodedPixels();
        testing::internal::CaptureStdout();
        const int32_t id = Sprite_Add("arm.json", 0, false, false, false, true, 0, 0);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_GE(id, 0) << out;
        const CSprite* sprite = Sprite_Get(id);
        ASSERT_EQ(sprite->kind, CSprite::kKindSkeleton);
        ASSERT_TRUE(sprite->skeleton->IsLoaded()) << out;
        EXPECT_EQ(sprite->skeleton->atlas.pages.at(0).texture, -1);
        EXPECT_NE(out.find("Default skin name: default"), std::string::npos) << out;
        if (c.refusal == nullptr) {
            EXPECT_EQ(Image_DecodedPixels() - decoded, int64_t{c.width} * c.height);
            EXPECT_EQ(out.find("cannot be made"), std::string::npos) << out;
            continue;
        }
        EXPECT_EQ(Image_DecodedPixels(), decoded) << "no pixel is decoded";
        EXPECT_NE(out.find(c.refusal), std::string::npos) << out;
    }
    // A sound page gets its texture.
    CLoadSaveTestAreas::Put(areas.Save() + "/declared.png", SkeletonFixtureText("arm.png"));
    testing::internal::CaptureStdout();
    const int32_t id = Sprite_Add("arm.json", 0, false, false, false, true, 0, 0);
    testing::internal::GetCapturedStdout();
    ASSERT_GE(id, 0);
    EXPECT_TRUE(GR_Texture_Exists(Sprite_Get(id)->skeleton->atlas.pages.at(0).texture));
}

TEST_F(SpriteRunTime, DuplicatesOwnTheirFrames)
{
    // A "data-file" sprite: one frame on a page, trimmed to 4 x 4 at (2, 2) in an 8 x 8 frame.
    const int32_t page = SolidSlot(16, 16, 0xFFFF0000);
    TexturePageEntry entry{{4, 4, 4, 4, 2, 2, 4, 4, 8, 8}, static_cast<int16_t>(page)};
    GR_Texture_SetDataPageEntries(std::vector<TexturePageEntry*>{&entry}.data(), 1);
    auto source = std::make_unique<CSprite>();
    source->width = source->height = 8;
    source->frameCount = 1;
    source->pageEntries = {&entry};
    CSprite* installed = Sprite_Install(0, std::move(source), "spr_page");
    EXPECT_EQ(installed->GetTexture(0), GR_Texture_EntryHandle(&entry));

    const int32_t copy = Sprite_Duplicate(0);
    ASSERT_GE(copy, 1);
    CSprite* duplicate = Sprite_Get(copy);
    ASSERT_EQ(duplicate->frameBitmaps.size(), 1u);
    EXPECT_FALSE(duplicate->UsesDataFileEntries());
    const uint32_t* pixels = duplicate->frameBitmaps[0]->GetData();
    EXPECT_EQ(pixels[0] >> 24, 0u);             // outside the trimmed image: clear
    EXPECT_EQ(pixels[2 * 8 + 2], 0xFFFF0000u);  // inside: read back from the page
    EXPECT_NE(duplicate->GetPageEntry(0), &entry);
    EXPECT_TRUE(GR_Texture_Exists(static_cast<int32_t>(duplicate->GetTexture(0))));

    // A duplicate of the duplicate copies its bitmaps rather than its own entries.
    const int32_t second = Sprite_Duplicate(copy);
    ASSERT_GE(second, 0);
    EXPECT_NE(Sprite_Get(second)->GetPageEntry(0), duplicate->GetPageEntry(0));
    Sprite_Delete(copy);
    Graphics::Clear(0xFF000000u, 1);
    Sprite_Get(second)->Draw(0, 10, 10);
    FlushAll();
    EXPECT_EQ(Pixel(12, 12), 0xFFFF0000u);
    GR_Texture_SetDataPageEntries(nullptr, 0);
}

TEST_F(SpriteRunTime, DuplicateOfAFrameTooLargeForABitmapKeepsSharingItsEntries)
{
    // A damaged entry: a readable 4 x 4 page image in a frame no bitmap can hold.
    const int32_t page = SolidSlot(16, 16, 0xFFFF0000);
    TexturePageEntry entry{{4, 4, 4, 4, 0, 0, 4, 4, 8, 8}, static_cast<int16_t>(page)};
    GR_Texture_SetDataPageEntries(std::vector<TexturePageEntry*>{&entry}.data(), 1);
    auto source = std::make_unique<CSprite>();
    source->width = source->height = 1 << 20;
    source->frameCount = 1;
    source->pageEntries = {&entry};
    Sprite_Install(0, std::move(source), "spr_huge");

    const int32_t copy = Sprite_Duplicate(0);
    ASSERT_GE(copy, 1);
    EXPECT_TRUE(Sprite_Get(copy)->frameBitmaps.empty());
    EXPECT_EQ(Sprite_Get(copy)->GetPageEntry(0), &entry);
    GR_Texture_SetDataPageEntries(nullptr, 0);
}

TEST_F(SpriteRunTime, MergingAddingFramesAndTakingAlphaNeedFrameBitmaps)
{
    const std::vector<uint32_t> red(8 * 4, 0xFFFF0000);
    const std::vector<uint32_t> grey(6 * 6, 0xFF808080);
    CSprite a;
    CSprite b;
    ASSERT_TRUE(a.LoadFromPixels(red.data(), 8, 4, 2, false, false, false, 0, 0, true));
    ASSERT_TRUE(b.LoadFromPixels(grey.data(), 6, 6, 1, false, false, false, 0, 0, true));

    a.Merge(b);
    ASSERT_EQ(a.frameCount, 3);
    EXPECT_EQ(a.frameBitmaps[2]->GetWidth(), 4);
    EXPECT_EQ(a.frameBitmaps[2]->GetData()[0], 0xFF808080u);
    EXPECT_EQ(a.textureSlots.size(), 3u);

    a.SetAlphaFromSprite(b);
    EXPECT_EQ(a.frameBitmaps[0]->GetData()[0], 0x80FF0000u);

    BitmapLoader loader(grey.data(), 6, 6);
    std::unique_ptr<TBitmap> bitmap(loader.GetImage(0));
    ASSERT_TRUE(a.AddFromBitmap(bitmap.get(), false, false, true));
    EXPECT_EQ(a.frameCount, 4);
    EXPECT_EQ(a.frameBitmaps[3]->GetHeight(), 4);

    // A sprite whose frames are data-file page entries has no bitmaps to edit.
    TexturePageEntry entry = WholeEntry(a.textureSlots[0], 4, 4);
    CSprite page;
    page.frameCount = 1;
    page.pageEntries = {&entry};
    EXPECT_FALSE(page.AddFromBitmap(bitmap.get(), false, false, true));
    const uint8_t showErrors = g_Options.showErrors;
    g_Options.showErrors = 0;
    struct Case {
        std::function<void()> edit;
        const char* message;
    };
    const Case cases[] = {
        {[&] { page.Merge(a); }, "sprite_merge() requires the destination sprite to have been duplicated"},
        {[&] { a.Merge(page); }, "sprite_merge() requires the source sprite to have been duplicated"},
        {[&] { page.SetAlphaFromSprite(a); },
         "sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated"},
        {[&] { a.SetAlphaFromSprite(page); },
         "sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated"},
    };
    for (const Case& c : cases) {
        Error_ResetState();
        testing::internal::CaptureStdout();
        c.edit();
        testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string(Error_GetLastShown()).find(c.message), std::string::npos) << c.message;
    }
    Error_ResetState();
    g_Options.showErrors = showErrors;
    EXPECT_EQ(a.frameCount, 4);
    page.pageEntries.clear();
}
