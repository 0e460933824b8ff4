// Device textures: sizes, "RAW " blocks, render targets with their lazy resolve, the target
// stack, copies and freeing a texture that an open batch uses.
#include "Graphics_API/GraphicsDeviceFixture.h"

#include "Graphics_API/ImageTestSupport.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// A "RAW " block: magic, width, height, pixel format, then the pixel bytes.
std::vector<uint8_t> RawBlock(uint32_t width, uint32_t height, uint32_t format, const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> block;
    for (uint32_t word : {0x20574152u, width, height, format}) {
        for (int i = 0; i < 4; ++i)
            block.push_back(static_cast<uint8_t>(word >> (8 * i)));
    }
    block.insert(block.end(), pixels.begin(), pixels.end());
    return block;
}

// 2 x 2 pixels, bytes red, green, blue, alpha: red, green / blue, white.
const std::vector<uint8_t> kQuadrants = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

// A new square target, made the drawing target over a saved level and viewed whole; nullptr
// (and nothing saved) when any step fails.
D3DTexture* DrawIntoNewTarget(int32_t side)
{
    D3DTexture* target = Graphics::CreateTexture(side, side, 1, 1, 6);
    if (target == nullptr)
        return nullptr;
    if (!Graphics::PushRenderTargets()) {
        Graphics::FreeTexture(target);
        return nullptr;
    }
    if (!Graphics::SetRenderTarget(0, target)) {
        Graphics::PopRenderTargets();
        Graphics::FreeTexture(target);
        return nullptr;
    }
    GR_SetViewProjection(0, 0, static_cast<float>(side), static_cast<float>(side), 0);
    return target;
}

// Clears a target to one opaque colour (0x00BBGGRR) over a saved level; false when it could not.
bool ClearTarget(D3DTexture* target, uint32_t colour)
{
    if (!Graphics::PushRenderTargets())
        return false;
    const bool set = Graphics::SetRenderTarget(0, target);
    if (set)
        GR_DrawClearAlpha(colour, 1.0);
    return Graphics::PopRenderTargets() && set;
}

}  // namespace

using GraphicsTexture = GraphicsDeviceTest;

TEST_F(GraphicsTexture, OrdinarySidesRoundUpToPowersOfTwoUpTo4096AndTargetsKeepTheirSize)
{
    struct Case {
        int32_t width, height;
        uint32_t flags;
        int32_t expectWidth, expectHeight;
    };
    const Case cases[] = {{5000, 3, 0, 4096, 4}, {1, 1, 0, 1, 1}, {33, 64, 0, 64, 64}, {33, 20, 1, 33, 20}};
    for (const Case& c : cases) {
        D3DTexture* texture = Graphics::CreateTexture(c.width, c.height, 1, c.flags, 6);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Width(), c.expectWidth);
        EXPECT_EQ(texture->Height(), c.expectHeight);
        Graphics::FreeTexture(texture);
    }
    EXPECT_EQ(Graphics::CreateTexture(9000, 4, 1, 1, 6), nullptr);  // a target past the largest side
    EXPECT_EQ(Graphics::CreateTexture(4, 4, 1, 0, 0), nullptr);     // "keep the image's format" needs an image
}

TEST_F(GraphicsTexture, RawBlockDrawsAsATexturedQuad)
{
    const std::vector<uint8_t> block = RawBlock(2, 2, 0, kQuadrants);
    TextureInfo info;
    D3DTexture* texture = Graphics::CreateTextureFromMemory(block.data(), block.size(), &info, 0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(info.width, 2);
    EXPECT_EQ(info.bitsPerPixel, 32);
    EXPECT_EQ(info.format, 6);
    Quad(texture, 0, 0, 16, 16);
    FlushAll();
    EXPECT_EQ(Pixel(3, 3), 0xFFFF0000u);
    EXPECT_EQ(Pixel(12, 3), 0xFF00FF00u);
    EXPECT_EQ(Pixel(3, 12), 0xFF0000FFu);
    EXPECT_EQ(Pixel(12, 12), 0xFFFFFFFFu);
    Graphics::FreeTexture(texture);
}

TEST_F(GraphicsTexture, RawBlockIsReadWithoutBeingChanged)
{
    const std::vector<uint8_t> block = RawBlock(2, 2, 0, kQuadrants);
    const std::vector<uint8_t> copy = block;
    for (int round = 0; round < 2; ++round) {
        D3DTexture* texture = Graphics::CreateTextureFromMemory(block.data(), block.size(), nullptr, 0);
        ASSERT_NE(texture, nullptr);
        uint32_t* pixels = Graphics::ReadTextureRect(texture, 0, 0, 1, 1);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels[0], 0xFFFF0000u) << "load " << round;
        MEM_FREE(pixels);
        Graphics::FreeTexture(texture);
    }
    EXPECT_EQ(block, copy);
}

TEST_F(GraphicsTexture, BadRawBlocksGiveNoTexture)
{
    std::vector<uint8_t> format2 = RawBlock(2, 2, 2, kQuadrants);
    EXPECT_EQ(Graphics::CreateTextureFromMemory(format2.data(), format2.size(), nullptr, 0), nullptr);
    std::vector<uint8_t> shortBlock = RawBlock(4, 4, 0, kQuadrants);  // 16 pixels promised, 4 given
    EXPECT_EQ(Graphics::CreateTextureFromMemory(shortBlock.data(), shortBlock.size(), nullptr, 0), nullptr);
    std::vector<uint8_t> huge = RawBlock(0xFFFFFFFF, 0xFFFFFFFF, 0, kQuadrants);
    EXPECT_EQ(Graphics::CreateTextureFromMemory(huge.data(), huge.size(), nullptr, 0), nullptr);
    EXPECT_EQ(Graphics::CreateTextureFromMemory(huge.data(), 8, nullptr, 0), nullptr);
}

TEST_F(GraphicsTexture, SixteenBitRawRowsKeepTheirPlaceInAWiderTexture)
{
    // 3 x 2 pixels in a 4 x 2 texture: the second row must start at the texture's second row.
    // Words with alpha in bits 0-3, red 4-7, green 8-11, blue 12-15.
    const uint16_t red = 0x00FF, blue = 0xF00F;
    std::vector<uint8_t> pixels;
    for (uint16_t word : {red, red, red, blue, blue, blue}) {
        pixels.push_back(static_cast<uint8_t>(word & 0xFF));
        pixels.push_back(static_cast<uint8_t>(word >> 8));
    }
    const std::vector<uint8_t> block = RawBlock(3, 2, 1, pixels);
    TextureInfo info;
    D3DTexture* texture = Graphics::CreateTextureFromMemory(block.data(), block.size(), &info, 0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(info.bitsPerPixel, 16);
    EXPECT_EQ(texture->Width(), 4);
    uint32_t* read = Graphics::ReadTextureRect(texture, 0, 0, 3, 2);
    ASSERT_NE(read, nullptr);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(read[x], 0xFFFF0000u) << x;
        EXPECT_EQ(read[3 + x], 0xFF0000FFu) << x;
    }
    MEM_FREE(read);
    Graphics::FreeTexture(texture);
}

// The 16-bit format asked for by its Direct3D number holds 2-byte pixels as code 11 does: filling
// reads the rows of the pixels given, not twice as much.
TEST_F(GraphicsTexture, SixteenBitFormatTakesTwoBytesPerPixelByEitherCode)
{
    // Words with alpha in bits 12-15, red 8-11, green 4-7, blue 0-3.
    const std::vector<uint16_t> pixels = {0xFF00, 0xF0F0, 0xF00F, 0xFFFF};
    for (int32_t code : {11, 26}) {
        SCOPED_TRACE(code);
        D3DTexture* texture = Graphics::CreateTexture(2, 2, 1, 0, code);
        ASSERT_NE(texture, nullptr);
        ASSERT_TRUE(Graphics::FillTexture(texture, 0, 2, 2, pixels.data()));
        uint32_t* read = Graphics::ReadTextureRect(texture, 0, 0, 2, 2);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(std::vector<uint32_t>(read, read + 4),
                  (std::vector<uint32_t>{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}));
        MEM_FREE(read);
        Graphics::FreeTexture(texture);
    }
}

TEST_F(GraphicsTexture, RawImageWiderThanTheLargestTextureIsCutToIt)
{
    std::vector<uint8_t> pixels(5000 * 4, 0xFF);
    const std::vector<uint8_t> block = RawBlock(5000, 1, 0, pixels);
    TextureInfo info;
    D3DTexture* texture = Graphics::CreateTextureFromMemory(block.data(), block.size(), &info, 0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(info.width, 5000);
    EXPECT_EQ(texture->Width(), 4096);
    uint32_t* read = Graphics::ReadTextureRect(texture, 4095, 0, 1, 1);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read[0], 0xFFFFFFFFu);
    MEM_FREE(read);
    Graphics::FreeTexture(texture);
}

TEST_F(GraphicsTexture, PngBecomesATextureOfTheImageSize)
{
    PngImage image;
    image.width = 3;
    image.height = 1;
    image.colourType = 2;  // RGB
    image.rows = {Bytes{255, 0, 0, 0, 255, 0, 0, 0, 255}};
    const Bytes png = MakePng(image);
    TextureInfo info;
    D3DTexture* texture = Graphics::CreateTextureFromMemory(png.data(), png.size(), &info, 0);
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->texture, nullptr);
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.height, 1);
    EXPECT_EQ(info.fileFormat, 3);
    EXPECT_EQ(texture->Width(), 3);
    uint32_t* read = Graphics::ReadTextureRect(texture, 0, 0, 3, 1);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read[0], 0xFFFF0000u);
    EXPECT_EQ(read[1], 0xFF00FF00u);
    EXPECT_EQ(read[2], 0xFF0000FFu);
    MEM_FREE(read);
    Graphics::FreeTexture(texture);
}

TEST_F(GraphicsTexture, EncodedImageTheDecoderRefusesStillGivesARecord)
{
    const uint8_t notAnImage[] = {'n', 'o', 'p', 'e', 1, 2, 3, 4};
    TextureInfo info;
    D3DTexture* texture = Graphics::CreateTextureFromMemory(notAnImage, sizeof notAnImage, &info, 6);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->texture, nullptr);
    // Drawing with it draws untextured.
    Quad(texture, 0, 0, 4, 4, 0xFF00FF00);
    FlushAll();
    EXPECT_EQ(Pixel(1, 1), 0xFF00FF00u);
    Graphics::FreeTexture(texture);
}

TEST_F(GraphicsTexture, TargetIsResolvedOnceWhenSampledAfterDrawing)
{
    D3DTexture* target = Graphics::CreateTexture(16, 16, 1, 1, 6);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(Graphics::PushRenderTargets());
    ASSERT_TRUE(Graphics::SetRenderTarget(0, target));
    GR_SetViewProjection(0, 0, 16, 16, 0);
    GR_DrawClearAlpha(0xFF0000, 1.0);  // blue
    GR_SetColour(0x00FF00);
    GR_DrawRectangle(0, 0, 7, 15, false);  // left half green
    ASSERT_TRUE(Graphics::PopRenderTargets());
    GR_SetViewProjection(0, 0, kSize, kSize, 0);

    const int32_t resolves = Graphics::GetResolveCount();
    Quad(target, 0, 0, 32, 32);
    Quad(target, 32, 32, 64, 64);
    FlushAll();
    EXPECT_EQ(Graphics::GetResolveCount(), resolves + 1);
    EXPECT_EQ(Pixel(4, 4) & 0x00FFFFFF, 0x00FF00u);
    EXPECT_EQ(Pixel(28, 4) & 0x00FFFFFF, 0x0000FFu);
    EXPECT_EQ(Pixel(60, 40) & 0x00FFFFFF, 0x0000FFu);
    // Bound again without drawing into it: no further copy.
    Quad(target, 0, 0, 8, 8);
    FlushAll();
    EXPECT_EQ(Graphics::GetResolveCount(), resolves + 1);
    Graphics::FreeTexture(target);
}

// A target drawn onto itself samples what it held before that draw, not pixels the draw is
// writing: every column moved one to the right.
TEST_F(GraphicsTexture, TargetDrawnOntoItselfSamplesItsContentFromBeforeTheDraw)
{
    constexpr int32_t kSide = 16;
    D3DTexture* target = DrawIntoNewTarget(kSide);
    ASSERT_NE(target, nullptr);
    const auto columnColour = [](int32_t x) { return static_cast<uint32_t>(0x800000 | (255 - x * 16) << 8 | x * 16); };
    for (int32_t x = 0; x < kSide; ++x) {
        GR_SetColour(columnColour(x));
        GR_DrawRectangle(static_cast<float>(x), 0, static_cast<float>(x), kSide - 1, false);
    }
    for (int32_t pass = 0; pass < 2; ++pass) {
        Quad(target, 1 + pass, 0, kSide + 1 + pass, kSide);
        FlushAll();
    }
    ASSERT_TRUE(Graphics::PopRenderTargets());
    GR_SetViewProjection(0, 0, kSize, kSize, 0);

    uint32_t* row = Graphics::ReadTextureRect(target, 0, 5, kSide, 1);
    ASSERT_NE(row, nullptr);
    // After the first pass column x holds column x - 1; the second pass shifts that by two.
    const int32_t firstPass[kSide] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    for (int32_t x = 0; x < kSide; ++x) {
        const int32_t source = x < 2 ? firstPass[x] : firstPass[x - 2];
        const uint32_t bgr = columnColour(source);
        const uint32_t argb = (bgr & 0xFF) << 16 | (bgr & 0xFF00) | bgr >> 16;
        EXPECT_EQ(row[x] & 0x00FFFFFF, argb) << "column " << x;
    }
    MEM_FREE(row);
    Graphics::FreeTexture(target);
}

// A target freed while it is still bound keeps its image until the device lets go of it: the
// drawing meant for it lands there and can be read back, and a texture made after it is left
// alone.
TEST_F(GraphicsTexture, FreedTargetStillBoundKeepsTakingItsDrawing)
{
    D3DTexture* freed = DrawIntoNewTarget(8);
    ASSERT_NE(freed, nullptr);
    Graphics::FreeTexture(freed);
    D3DTexture* later = Graphics::CreateTexture(8, 8, 1, 1, 6);
    ASSERT_NE(later, nullptr);
    const uint32_t green = 0xFF00FF00u;
    ASSERT_TRUE(Graphics::FillTexture(later, 0, 1, 1, &green));
    // Saving and restoring the targets attaches the freed one again.
    ASSERT_TRUE(Graphics::PushRenderTargets());
    ASSERT_TRUE(Graphics::PopRenderTargets());
    GR_DrawClearAlpha(0xFF0000, 1.0);  // blue
    FlushAll();
    uint32_t drawn = 0;
    EXPECT_TRUE(GLDevice_ReadSurface(GLDevice_GetRenderTarget(0), 0, 0, 1, 1, &drawn, 4));
    EXPECT_EQ(drawn, 0xFF0000FFu);
    ASSERT_TRUE(Graphics::PopRenderTargets());
    GR_SetViewProjection(0, 0, kSize, kSize, 0);

    uint32_t* pixel = Graphics::ReadTextureRect(later, 0, 0, 1, 1);
    ASSERT_NE(pixel, nullptr);
    EXPECT_EQ(*pixel, green);
    MEM_FREE(pixel);
    Graphics::FreeTexture(later);
}

TEST_F(GraphicsTexture, TargetStackHoldsEightLevels)
{
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(Graphics::PushRenderTargets()) << i;
    EXPECT_FALSE(Graphics::PushRenderTargets());
    EXPECT_EQ(Graphics::GetRenderTargetStackDepth(), 8);
    Graphics::PopAllRenderTargets();
    EXPECT_EQ(Graphics::GetRenderTargetStackDepth(), 0);
    EXPECT_FALSE(Graphics::PopRenderTargets());
    EXPECT_EQ(GLDevice_GetRenderTarget(0), GLDevice_BackBuffer());
}

// Levels saved while no device is open are dropped by popping them all, which ends.
TEST(GraphicsTargetStack, PopAllWithoutADeviceDropsTheSavedLevels)
{
    if (Graphics::IsOpen())
        GTEST_SKIP() << "a device is open";
    ASSERT_TRUE(Graphics::PushRenderTargets());
    ASSERT_TRUE(Graphics::PushRenderTargets());
    Graphics::PopAllRenderTargets();
    EXPECT_EQ(Graphics::GetRenderTargetStackDepth(), 0);
}

TEST_F(GraphicsTexture, FreedTargetStaysValidWhileAStackLevelHoldsIt)
{
    D3DTexture* target = Graphics::CreateTexture(8, 8, 1, 1, 6);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(Graphics::PushRenderTargets());
    ASSERT_TRUE(Graphics::SetRenderTarget(0, target));
    ASSERT_TRUE(Graphics::PushRenderTargets());
    Graphics::FreeTexture(target);
    EXPECT_TRUE(Graphics::PopRenderTargets());  // rebinds the freed target's surface, still alive
    EXPECT_TRUE(Graphics::PopRenderTargets());
    EXPECT_EQ(GLDevice_GetRenderTarget(0), GLDevice_BackBuffer());
}

TEST_F(GraphicsTexture, ReadTextureRectClipsToTheTexture)
{
    D3DTexture* target = Graphics::CreateTexture(16, 16, 1, 1, 6);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(ClearTarget(target, 0x0000FF));
    uint32_t* pixels = Graphics::ReadTextureRect(target, -5, -5, 10, 10);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    EXPECT_EQ(pixels[99], 0xFFFF0000u);
    MEM_FREE(pixels);
    pixels = Graphics::ReadTextureRect(target, 12, 0, 10, 2);  // 4 columns copied, the rest zero
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[3], 0xFFFF0000u);
    EXPECT_EQ(pixels[4], 0u);
    MEM_FREE(pixels);
    EXPECT_EQ(Graphics::ReadTextureRect(target, 16, 0, 4, 4), nullptr);
    EXPECT_EQ(Graphics::ReadTextureRect(target, 0, 0, 0, 4), nullptr);
    // A block no memory could hold is refused instead of ending the process.
    EXPECT_EQ(Graphics::ReadTextureRect(target, 0, 0, 100000, 100000), nullptr);
    Graphics::FreeTexture(target);
}

TEST_F(GraphicsTexture, CopyClipsADestinationLeftOfTheTarget)
{
    D3DTexture* source = Graphics::CreateTexture(8, 8, 1, 1, 6);
    D3DTexture* destination = Graphics::CreateTexture(8, 8, 1, 1, 6);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(destination, nullptr);
    ASSERT_TRUE(Graphics::PushRenderTargets());
    ASSERT_TRUE(Graphics::SetRenderTarget(0, destination));
    GR_DrawClearAlpha(0, 1.0);
    ASSERT_TRUE(Graphics::SetRenderTarget(0, source));
    GR_DrawClearAlpha(0x0000FF, 1.0);
    GR_SetViewProjection(0, 0, 8, 8, 0);
    GR_SetColour(0x00FF00);
    GR_DrawRectangle(3, 0, 3, 7, false);  // column 3 green
    ASSERT_TRUE(Graphics::PopRenderTargets());
    GR_SetViewProjection(0, 0, kSize, kSize, 0);
    // Copying 8 columns to x = -3 puts source columns 3.. at destination columns 0..
    EXPECT_EQ(Graphics::CopyTextureRect(destination, -3, 0, source, 0, 0, 8, 8), 0);
    uint32_t* pixels = Graphics::ReadTextureRect(destination, 0, 0, 8, 1);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[0], 0xFF00FF00u);
    EXPECT_EQ(pixels[4], 0xFFFF0000u);
    EXPECT_EQ(pixels[5], 0xFF000000u);
    MEM_FREE(pixels);
    Graphics::FreeTexture(source);
    Graphics::FreeTexture(destination);
}

// Corners and sides at and near the ends of the int32 range clip without overflowing: each copy
// here leaves the destination as it was, except the two that reach the source's first pixels
// (a source corner before 0 is taken as 0, sides are cut to what fits).
TEST_F(GraphicsTexture, CopiesClipCornersAndSidesAtTheEndsOfTheIntRange)
{
    constexpr int32_t kMin = INT32_MIN;
    constexpr int32_t kMax = INT32_MAX;
    D3DTexture* source = Graphics::CreateTexture(8, 8, 1, 1, 6);
    D3DTexture* destination = Graphics::CreateTexture(8, 8, 1, 1, 6);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(destination, nullptr);
    ASSERT_TRUE(ClearTarget(source, 0x0000FF));  // red
    struct Case {
        int32_t dx, dy, sx, sy, width, height;
        bool copies;
    };
    const Case cases[] = {
        {kMin, 0, 0, 0, 8, 8, false},          {0, kMin + 1, 0, 0, 8, 8, false},
        {kMin, 0, kMax, 0, 8, 8, false},       {-1, 0, 0, 0, kMin, 8, false},
        {0, -1, 0, 0, 8, kMin + 1, false},     {kMin, 0, 0, 0, kMax, 8, false},
        {-kMax, 0, 0, 0, kMax, 8, false},      {kMax, kMax, 0, 0, kMax, kMax, false},
        {kMax - 1, 0, 0, 0, 8, 8, false},      {0, 0, kMax, 0, kMax, 8, false},
        {0, 0, 0, kMax - 1, 8, kMax, false},   {0, 0, kMin, kMin + 1, kMax, kMax, true},
        {0, 0, kMin, 0, kMax - 1, kMax, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy << ", " << c.sx << ", " << c.sy << ", " << c.width
                                        << ", " << c.height);
        ASSERT_TRUE(ClearTarget(destination, 0));
        EXPECT_EQ(Graphics::CopyTextureRect(destination, c.dx, c.dy, source, c.sx, c.sy, c.width, c.height), 0);
        uint32_t* pixels = Graphics::ReadTextureRect(destination, 0, 0, 8, 8);
        ASSERT_NE(pixels, nullptr);
        const uint32_t expected = c.copies ? 0xFFFF0000u : 0xFF000000u;
        EXPECT_EQ(std::count(pixels, pixels + 64, expected), 64);
        MEM_FREE(pixels);
    }
    // A read whose corner and side overflow together is refused.
    uint32_t pixel = 0;
    EXPECT_FALSE(GLDevice_ReadSurface(destination->surface, kMax, 0, 1, 1, &pixel, 4));
    EXPECT_FALSE(GLDevice_ReadSurface(destination->surface, 0, kMax, 1, 1, &pixel, 4));
    Graphics::FreeTexture(source);
    Graphics::FreeTexture(destination);
}

TEST_F(GraphicsTexture, FreeingTheOpenBatchTextureDrawsItsQuadsFirst)
{
    const std::vector<uint8_t> block = RawBlock(2, 2, 0, kQuadrants);
    D3DTexture* texture = Graphics::CreateTextureFromMemory(block.data(), block.size(), nullptr, 0);
    ASSERT_NE(texture, nullptr);
    Quad(texture, 0, 0, 16, 16);
    Graphics::FreeTexture(texture);
    FlushAll();
    EXPECT_EQ(Pixel(3, 3), 0xFFFF0000u);  // textured, not plain white
}
