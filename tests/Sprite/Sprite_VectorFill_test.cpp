// Vector frames on the back buffer: gradient and bitmap fills through their textures and fill
// matrices, and clip instances masking the instances below their clip depth through the stencil.
#include "Graphics/TextureTestSupport.h"
#include "Sprite/Sprite_Class.h"
#include "Sprite/Sprite_Vector.h"
#include "Graphics/PixelColours.h"

#include <zlib.h>

#include <memory>
#include <vector>

namespace {

// A shape item of one rectangle (pixels) filled with `fill`.
VectorItem RectItem(float left, float top, float right, float bottom, const VectorFillStyle& fill)
{
    VectorItem item;
    item.kind = kItemShape;
    VectorSubShape shape;
    shape.fills.push_back(fill);
    VectorMesh mesh;
    mesh.fillStyle = 0;
    mesh.vertices = {left, top, right, top, right, bottom, left, bottom};
    mesh.triangles = {0, 1, 2, 2, 3, 0};
    shape.meshes.push_back(mesh);
    item.subShapes.push_back(shape);
    return item;
}

VectorFillStyle Solid(uint32_t argb)
{
    VectorFillStyle fill;
    fill.type = kFillSolid;
    fill.colour = argb;
    return fill;
}

// A gradient whose square spans the 64 x 64 screen: u and v run 0..1 over 0..64 pixels.
VectorFillStyle Gradient(uint32_t kind, uint32_t from, uint32_t to)
{
    VectorFillStyle fill;
    fill.type = kFillGradient;
    fill.gradientKind = kind;
    fill.stops = {{0, from}, {255, to}};
    const float a = 32768.0f / (64 * 20);  // per twentieth of a pixel
    const float matrix[6] = {a, 0, -16384, 0, a, -16384};
    std::copy(matrix, matrix + 6, fill.matrix);
    return fill;
}

VectorInstance Instance(int32_t item, int32_t depth, int32_t clipDepth = 0)
{
    VectorInstance instance;
    instance.item = item;
    instance.depth = depth;
    instance.clipDepth = clipDepth;
    std::fill_n(instance.colourMultiply, 4, 512.0f);  // full channels stay full: (255 * 255) >> 8 is 254
    return instance;
}

// A one-frame vector sprite of the given items and instances, its textures made.
struct VectorSpriteFixture {
    CSprite sprite;

    VectorSpriteFixture(std::vector<VectorItem> items, std::vector<VectorInstance> instances)
    {
        auto data = std::make_unique<CVectorSprite>();
        data->items = std::move(items);
        VectorFrame frame;
        frame.instances = std::move(instances);
        data->frames.push_back(frame);
        data->frameCount = 1;
        VectorSprite_CreateTextures(data.get());
        sprite.kind = CSprite::kKindVector;
        sprite.frameCount = 1;
        sprite.width = sprite.height = 64;
        sprite.vectorData = std::move(data);
    }
    void Draw() { sprite.DrawVector(0, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1); }
};

uint32_t Grey(uint32_t argb)
{
    return argb & 0xFF;
}

bool IsGrey(uint32_t argb)
{
    return ((argb >> 16) & 0xFF) == ((argb >> 8) & 0xFF) && ((argb >> 8) & 0xFF) == (argb & 0xFF);
}

class SpriteVectorFill : public TextureDrawTest {};

TEST_F(SpriteVectorFill, LinearGradientRisesAcrossTheShape)
{
    VectorSpriteFixture v({RectItem(0, 0, 64, 16, Gradient(0, kBlack, kWhite))}, {Instance(0, 1)});
    ASSERT_GE(v.sprite.vectorData->items[0].subShapes[0].fills[0].texture, 0);
    GR_SetTextureRepeat(true);
    FlushAll();
    v.Draw();
    FlushAll();
    uint32_t last = 0;
    for (int32_t x : {1, 10, 20, 32, 44, 54, 62}) {
        const uint32_t pixel = Pixel(x, 8);
        EXPECT_TRUE(IsGrey(pixel)) << std::hex << pixel;
        if (x > 1) {
            EXPECT_GT(Grey(pixel), last) << "x " << x;
        }
        last = Grey(pixel);
    }
    EXPECT_LT(Grey(Pixel(1, 8)), 0x10u);
    EXPECT_GT(Grey(Pixel(62, 8)), 0xEFu);
    EXPECT_EQ(Pixel(10, 20), kBlack) << "outside the shape";
    EXPECT_EQ(RenderStateCache::GetWantedSampler(0, 2), 0u) << "repeat wanted again afterwards";
    EXPECT_EQ(RenderStateCache::GetWantedSampler(0, 3), 0u);

    // The draw colour tints the gradient: half-red white gives no green or blue at the right.
    Graphics::Clear(kBlack, 1);
    v.sprite.DrawVector(0, 0, 0, 0, 0, 1, 1, 0, 0x0000FF, 1);
    FlushAll();
    EXPECT_EQ(Pixel(62, 8) & 0x00FFFF, 0u);
    EXPECT_GT((Pixel(62, 8) >> 16) & 0xFF, 0xEFu);
}

TEST_F(SpriteVectorFill, RadialGradientFollowsItsStopsFromTheCentre)
{
    struct Case {
        uint32_t centreStop, edgeStop;
        bool brighterAtCentre;
    } cases[] = {{kWhite, kBlack, true}, {kBlack, kWhite, false}};
    for (const Case& c : cases) {
        Graphics::Clear(kBlack, 1);
        VectorSpriteFixture v({RectItem(0, 0, 64, 64, Gradient(1, c.centreStop, c.edgeStop))}, {Instance(0, 1)});
        v.Draw();
        FlushAll();
        const uint32_t centre = Grey(Pixel(32, 32));
        const uint32_t middle = Grey(Pixel(48, 32));
        const uint32_t corner = Grey(Pixel(2, 2));
        if (c.brighterAtCentre) {
            EXPECT_GT(centre, 0xE0u);
            EXPECT_LT(middle, centre);
            EXPECT_LT(corner, middle);
            EXPECT_EQ(corner, 0u) << "past the last stop in the corner";
        } else {
            EXPECT_LT(centre, 0x20u);
            EXPECT_GT(middle, centre);
            EXPECT_GT(corner, middle);
        }
    }
}

// A raw bitmap (2 x 2 unless told) as item 0, and a square 0..32 filled with it, each bitmap pixel
// 8 screen pixels wide.
std::vector<VectorItem> BitmapItems(const uint8_t* rgba, uint32_t flags, int32_t bitmapItem = 0, uint32_t width = 2,
                                    uint32_t height = 2)
{
    VectorItem bitmap;
    bitmap.kind = kItemBitmap;
    bitmap.bitmap.format = 6;
    bitmap.bitmap.width = width;
    bitmap.bitmap.height = height;
    bitmap.bitmap.blocks[0] = rgba;
    bitmap.bitmap.lengths[0] = width * height * 4;
    VectorFillStyle fill;
    fill.type = kFillBitmap;
    fill.bitmapFlags = flags;
    fill.bitmapItem = bitmapItem;
    const float scale = 1.0f / (8 * 20);  // twentieths of a pixel to bitmap pixels
    const float matrix[6] = {scale, 0, 0, 0, scale, 0};
    std::copy(matrix, matrix + 6, fill.matrix);
    return {bitmap, RectItem(0, 0, 32, 32, fill)};
}

constexpr uint8_t kQuadrants[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

TEST_F(SpriteVectorFill, BitmapFillsClampOrRepeatByTheirFlags)
{
    struct Case {
        uint32_t flags;
        uint32_t beyondRight, beyondCorner;  // at (20, 4) and (20, 20): past the bitmap's 16 pixels
    } cases[] = {{0, kRed, kRed}, {2, kRed, kRed}, {1, kGreen, kWhite}, {3, kGreen, kWhite}};
    for (const Case& c : cases) {
        Graphics::Clear(kBlack, 1);
        VectorSpriteFixture v(BitmapItems(kQuadrants, c.flags), {Instance(1, 1)});
        const int32_t slot = v.sprite.vectorData->items[0].bitmap.texture;
        ASSERT_NE(GR_Texture_GetSlot(slot), nullptr);
        v.Draw();
        FlushAll();
        EXPECT_EQ(Pixel(4, 4), kRed) << "flags " << c.flags;
        EXPECT_EQ(Pixel(12, 4), kGreen) << "flags " << c.flags;
        EXPECT_EQ(Pixel(4, 12), kBlue) << "flags " << c.flags;
        EXPECT_EQ(Pixel(12, 12), kWhite) << "flags " << c.flags;
        EXPECT_EQ(Pixel(20, 4), c.beyondRight) << "flags " << c.flags;
        EXPECT_EQ(Pixel(20, 20), c.beyondCorner) << "flags " << c.flags;
        EXPECT_EQ(Pixel(40, 4), kBlack) << "outside the shape";
        v.sprite.vectorData.reset();
        EXPECT_EQ(GR_Texture_GetSlot(slot), nullptr) << "the texture goes with the sprite";
    }

    // A fill naming no bitmap, or a bitmap that did not decode, fills nothing.
    for (int32_t item : {-1, 5}) {
        Graphics::Clear(kBlack, 1);
        VectorSpriteFixture v(BitmapItems(kQuadrants, 0, item), {Instance(1, 1)});
        v.Draw();
        FlushAll();
        EXPECT_EQ(Pixel(4, 4), kBlack) << item;
    }
    std::vector<VectorItem> undecodable = BitmapItems(kQuadrants, 0);
    undecodable[0].bitmap.lengths[0] = 12;
    VectorSpriteFixture v(undecodable, {Instance(1, 1)});
    EXPECT_EQ(v.sprite.vectorData->items[0].bitmap.texture, -1);
    v.Draw();
    FlushAll();
    EXPECT_EQ(Pixel(4, 4), kBlack);
}

TEST_F(SpriteVectorFill, BitmapsOfOtherSizesRepeatAndClampAtTheirOwnEdges)
{
    // 3 x 1: red, green, blue. Past 24 pixels a repeat starts again with red and a clamp holds blue
    // (not the padding a power-of-two texture would add).
    constexpr uint8_t kStripe[12] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
    for (uint32_t flags : {0u, 1u}) {
        Graphics::Clear(kBlack, 1);
        VectorSpriteFixture v(BitmapItems(kStripe, flags, 0, 3, 1), {Instance(1, 1)});
        v.Draw();
        FlushAll();
        EXPECT_EQ(Pixel(4, 4), kRed) << flags;
        EXPECT_EQ(Pixel(12, 4), kGreen) << flags;
        EXPECT_EQ(Pixel(20, 4), kBlue) << flags;
        EXPECT_EQ(Pixel(28, 4), flags == 0 ? kRed : kBlue) << flags;
        EXPECT_EQ(Pixel(4, 12), kRed) << "one row, repeated or held";
    }
}

TEST_F(SpriteVectorFill, EncodedBitmapsDecodeWithTheirAlpha)
{
    CVectorSprite sprite;
    const Bytes png = SolidPng(3, 2);
    VectorBitmap bitmap;
    bitmap.format = 3;
    bitmap.blocks[0] = png.data();
    bitmap.lengths[0] = static_cast<uint32_t>(png.size());
    std::vector<uint32_t> pixels;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(VectorBitmap_Decode(sprite, bitmap, &pixels, &w, &h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(pixels[5], kGreen);

    // Format 2: a JPEG whose alpha comes from a zlib block of one byte per pixel.
    const Bytes jpeg = MakeJpeg(2, 1, 1, Bytes{255, 255});
    const uint8_t alpha[2] = {0x40, 0xC0};
    Bytes packed(64);
    uLongf packedLength = packed.size();
    ASSERT_EQ(compress(packed.data(), &packedLength, alpha, 2), Z_OK);
    bitmap.format = 2;
    bitmap.blocks[0] = jpeg.data();
    bitmap.lengths[0] = static_cast<uint32_t>(jpeg.size());
    bitmap.blocks[1] = packed.data();
    bitmap.lengths[1] = static_cast<uint32_t>(packedLength);
    ASSERT_TRUE(VectorBitmap_Decode(sprite, bitmap, &pixels, &w, &h));
    ASSERT_EQ(pixels.size(), 2u);
    EXPECT_EQ(pixels[0] >> 24, 0x40u);
    EXPECT_EQ(pixels[1] >> 24, 0xC0u);
    bitmap.lengths[1] = static_cast<uint32_t>(packedLength) - 2;  // cut short
    EXPECT_FALSE(VectorBitmap_Decode(sprite, bitmap, &pixels, &w, &h));

    // Format 0: the shared tables (everything up to the start of scan) in front of the image.
    size_t split = 2;
    while (split + 1 < jpeg.size() && !(jpeg[split] == 0xFF && jpeg[split + 1] == 0xDA))
        ++split;
    ASSERT_LT(split + 1, jpeg.size());
    Bytes tables(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(split));
    tables.insert(tables.end(), {0xFF, 0xD9});
    Bytes image{0xFF, 0xD8};
    image.insert(image.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(split), jpeg.end());
    sprite.jpegTables = tables.data();
    sprite.jpegTablesLength = static_cast<uint32_t>(tables.size());
    bitmap.format = 0;
    bitmap.blocks[0] = image.data();
    bitmap.lengths[0] = static_cast<uint32_t>(image.size());
    ASSERT_TRUE(VectorBitmap_Decode(sprite, bitmap, &pixels, &w, &h));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(pixels[0] >> 24, 0xFFu);

    bitmap.format = 10;
    EXPECT_FALSE(VectorBitmap_Decode(sprite, bitmap, &pixels, &w, &h));
}

TEST_F(SpriteVectorFill, ClipInstancesMaskTheInstancesUpToTheirDepth)
{
    // Clip columns 16..48 at depth 1 with clip depth 5; bands of rows at depths 2, 4 and 6.
    std::vector<VectorItem> items = {RectItem(16, 0, 48, 64, Solid(kWhite)), RectItem(0, 0, 64, 20, Solid(kRed)),
                                     RectItem(0, 20, 64, 40, Solid(kGreen)), RectItem(0, 40, 64, 64, Solid(kBlue))};
    VectorSpriteFixture v(items, {Instance(0, 1, 5), Instance(1, 2), Instance(2, 4), Instance(3, 6)});
    static constexpr int32_t kStates[] = {4, 24, 25, 28, 29, 30};
    uint32_t before[6];
    for (size_t i = 0; i < 6; ++i)
        before[i] = RenderStateCache::GetWanted(kStates[i]);
    v.Draw();
    FlushAll();
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(RenderStateCache::GetWanted(kStates[i]), before[i]) << "state " << kStates[i];

    struct Probe {
        int32_t x, y;
        uint32_t colour;
    } probes[] = {{20, 10, kRed},  {8, 10, kBlack},  {56, 10, kBlack}, {40, 30, kGreen},
                  {4, 30, kBlack}, {60, 30, kBlack}, {4, 50, kBlue},   {30, 50, kBlue},
                  {60, 60, kBlue}, {47, 5, kRed},    {48, 5, kBlack},  {16, 25, kGreen}};
    const std::vector<uint32_t> screen = ReadScreen();
    for (const Probe& p : probes)
        EXPECT_EQ(screen[static_cast<size_t>(p.y) * kSize + p.x], p.colour) << p.x << ", " << p.y;

    // The stencil holds 0 everywhere again: a quad drawn where it is not 0 shows nowhere.
    RenderStateCache::Set(25, 1);
    RenderStateCache::Set(29, 6);  // not equal
    RenderStateCache::Set(30, 0);
    GR_DrawRectangle(0, 0, 64, 64, false);
    FlushAll();
    EXPECT_EQ(ReadScreen(), screen);
    for (size_t i = 0; i < 3; ++i)
        RenderStateCache::Set(kStates[i + 2], before[i + 2]);
    RenderStateCache::Set(30, before[5]);
}

TEST_F(SpriteVectorFill, NestedClipsShowTheirOverlapAndExpireByDepth)
{
    // Clips: columns 0..32 up to depth 10, rows 0..32 up to depth 5. A full square at depth 3 shows
    // only in the top-left quarter, the lower half at depth 7 only on the left, and a corner square
    // at depth 11 shows whole.
    std::vector<VectorItem> items = {RectItem(0, 0, 32, 64, Solid(kWhite)), RectItem(0, 0, 64, 32, Solid(kWhite)),
                                     RectItem(0, 0, 64, 64, Solid(kRed)), RectItem(0, 32, 64, 64, Solid(kGreen)),
                                     RectItem(48, 48, 64, 64, Solid(kBlue))};
    VectorSpriteFixture v(items,
                          {Instance(0, 1, 10), Instance(1, 2, 5), Instance(2, 3), Instance(3, 7), Instance(4, 11)});
    v.Draw();
    FlushAll();
    EXPECT_EQ(Pixel(10, 10), kRed);
    EXPECT_EQ(Pixel(40, 10), kBlack);
    EXPECT_EQ(Pixel(10, 40), kGreen);
    EXPECT_EQ(Pixel(40, 40), kBlack);
    EXPECT_EQ(Pixel(56, 56), kBlue);
}

}  // namespace
