// Sprite and background drawing builtins driven from scripts: every form on the back buffer, the
// frame and index rules, missing resources, the forms that refuse vector and skeleton sprites,
// draw_self and the entries for compiled code.
#include "Function/Function_Graphics.h"
#include "Function/Function_GraphicsSprite.h"
#include "Function/Function_GraphicsTyped.h"
#include "Function/GraphicsScriptTestSupport.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Background/Background_Table.h"
#include "Graphics/LitBoxTestSupport.h"
#include "Room/Room_Main.h"
#include "Sprite/SpriteShapes.h"
#include "Sprite/Sprite_Draw.h"
#include "Sprite/Sprite_Table.h"
#include "Sprite/VectorSquareSupport.h"
#include "Graphics/PixelColours.h"

namespace {

using ::testing::HasSubstr;

// Back-buffer words 0xAARRGGBB.
constexpr uint32_t kYellow = 0xFFFFFF00;
constexpr uint32_t kCyan = 0xFF00FFFF;
constexpr uint32_t kVectorRed = 0xFFFE0000;  // the vector fill times white, out of 256

// The sprites and backgrounds the tests draw, by index.
constexpr int32_t kStrip = 0;     // three 8 x 8 frames: red, green, blue
constexpr int32_t kSplit = 1;     // 8 x 8: left half yellow, right half white
constexpr int32_t kCyanOne = 2;   // 8 x 8 cyan
constexpr int32_t kVector = 3;    // an 8 x 8 red vector square
constexpr int32_t kSkeleton = 4;  // a skeleton sprite (draws nothing yet)
// Backgrounds 0 red, 1 green, 2 split as kSplit, each 8 x 8.

std::vector<uint32_t> Solid(uint32_t argb)
{
    return std::vector<uint32_t>(64, argb);
}

std::vector<uint32_t> Split()
{
    std::vector<uint32_t> pixels(64);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = i % 8 < 4 ? kYellow : kWhite;
    return pixels;
}

// A bitmap sprite cut from a strip of 8 x 8 frames, origin at the top left.
void InstallBitmap(int32_t index, const std::vector<uint32_t>& strip, int32_t frames = 1)
{
    auto sprite = std::make_unique<CSprite>();
    ASSERT_TRUE(sprite->LoadFromPixels(strip.data(), 8 * frames, 8, frames, false, false, false, 0, 0, true));
    Sprite_Install(index, std::move(sprite));
}

void InstallBackground(const std::vector<uint32_t>& pixels)
{
    const int32_t id = Background_AddEmpty();
    ASSERT_TRUE(Background_Get(id)->CreateFromPixels(pixels.data(), 8, 8, false, false, true, true));
}

struct Probe {
    int32_t x, y;
    uint32_t colour;
};

struct DrawCase {
    const char* source;
    std::vector<Probe> probes;
};

class GraphicsSprite : public GraphicsScriptTest {
protected:
    void SetUp() override
    {
        GraphicsScriptTest::SetUp();
        if (IsSkipped())
            return;
        Sprite_ResetCullRect();
        Sprite_FreeTable();
        Background_FreeAll();
        std::vector<uint32_t> strip(24 * 8);
        for (size_t i = 0; i < strip.size(); ++i)
            strip[i] = i % 24 < 8 ? kRed : (i % 24 < 16 ? kGreen : kBlue);
        InstallBitmap(kStrip, strip, 3);
        InstallBitmap(kSplit, Split());
        InstallBitmap(kCyanOne, Solid(kCyan));

        auto vector = ShapeSprite(DotPicture(0, 0));
        vector->kind = CSprite::kKindVector;
        vector->vectorData = SquareVector(kRed, 256, 0);
        Sprite_Install(kVector, std::move(vector));
        auto skeleton = ShapeSprite(DotPicture(0, 0));
        skeleton->kind = CSprite::kKindSkeleton;
        skeleton->frameCount = CSprite::kSkeletonFrames;
        Sprite_Install(kSkeleton, std::move(skeleton));

        InstallBackground(Solid(kRed));
        InstallBackground(Solid(kGreen));
        InstallBackground(Split());
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            Run_FreeRoomStates();
            Sprite_FreeTable();
            Background_FreeAll();
        }
        GraphicsScriptTest::TearDown();
    }

    static int32_t LitCount() { return Lit(Screen()).count; }

    // Draws each case on a black screen and checks its probes; no case may raise an error.
    void Check(const std::vector<DrawCase>& cases)
    {
        for (const DrawCase& c : cases) {
            RestartScene();
            Draw(c.source);
            EXPECT_EQ(TakeError(), "") << c.source;
            for (const Probe& p : c.probes)
                EXPECT_EQ(Pixel(p.x, p.y), p.colour) << c.source << " at (" << p.x << ", " << p.y << ")";
        }
    }

    // Makes a w x h room the current room; the test's instance stays in the id table and runs as before.
    void EnterRoom(int32_t w, int32_t h)
    {
        std::vector<std::unique_ptr<CGameRoom>> states;
        states.push_back(std::make_unique<CGameRoom>());
        states[0]->width = w;
        states[0]->height = h;
        Run_ReplaceRoomStates(std::move(states), 0);
        InstanceHash_Insert(m_self->i_id, m_self);
    }
};

}  // namespace

TEST_F(GraphicsSprite, EverySpriteFormDrawsItsShape)
{
    Check({
        {"draw_sprite(0, 1, 10, 10);", {{10, 10, kGreen}, {17, 17, kGreen}, {18, 18, kBlack}, {9, 9, kBlack}}},
        {"draw_sprite_ext(0, 2, 20, 20, 2, 2, 0, 16777215, 1);", {{20, 20, kBlue}, {35, 35, kBlue}, {36, 36, kBlack}}},
        // Yellow and white under a red blend are red; a quarter turn counter-clockwise puts the
        // frame's left half (x 0..3) on the rows just above the origin.
        {"draw_sprite_ext(1, 0, 4, 4, 1, 1, 0, 255, 1);", {{4, 4, kRed}, {11, 11, kRed}, {12, 12, kBlack}}},
        {"draw_sprite_ext(1, 0, 32, 32, 1, 1, 90, 16777215, 1);",
         {{35, 30, kYellow}, {35, 25, kWhite}, {35, 33, kBlack}, {31, 30, kBlack}}},
        {"draw_sprite_stretched(0, 0, 4, 4, 16, 8);", {{4, 4, kRed}, {19, 11, kRed}, {20, 4, kBlack}, {4, 12, kBlack}}},
        {"draw_sprite_stretched_ext(1, 0, 0, 0, 4, 4, 65280, 1);", {{0, 0, kGreen}, {3, 3, kGreen}, {4, 4, kBlack}}},
        {"draw_sprite_part(1, 0, 2, 0, 4, 8, 30, 30);",
         {{30, 30, kYellow}, {31, 37, kYellow}, {32, 30, kWhite}, {33, 30, kWhite}, {34, 30, kBlack}}},
        {"draw_sprite_part_ext(1, 0, 0, 0, 4, 4, 10, 10, 2, 3, 255, 1);",
         {{10, 10, kRed}, {17, 21, kRed}, {18, 10, kBlack}, {10, 22, kBlack}}},
        {"draw_sprite_general(1, 0, 0, 0, 8, 8, 40, 40, 1, 1, 0, 65280, 65280, 65280, 65280, 1);",
         {{40, 40, kGreen}, {47, 47, kGreen}, {48, 48, kBlack}}},
        {"draw_sprite_pos(0, 1, 10, 10, 30, 10, 30, 30, 10, 30, 1);",
         {{10, 10, kGreen}, {29, 29, kGreen}, {30, 30, kBlack}, {9, 9, kBlack}}},
        // Tiled both ways over the whole screen on the grid through (4, 0).
        {"draw_sprite_tiled(1, 0, 4, 0);", {{0, 0, kWhite}, {4, 0, kYellow}, {8, 63, kWhite}, {60, 63, kYellow}}},
        {"draw_sprite_tiled_ext(1, 0, 0, 0, 2, 2, 255, 1);", {{7, 0, kRed}, {8, 40, kRed}, {63, 63, kRed}}},
        {"draw_sprite_tiled_ext(1, 0, 0, 0, 2, 2, 16777215, 1);",
         {{7, 0, kYellow}, {8, 0, kWhite}, {16, 40, kYellow}, {63, 63, kWhite}}},
        // A vector sprite draws through the forms that take every kind.
        {"draw_sprite(3, 0, 20, 20);", {{20, 20, kVectorRed}, {27, 27, kVectorRed}, {28, 28, kBlack}}},
        {"draw_sprite_stretched_ext(3, 0, 0, 0, 16, 16, 16777215, 1);", {{15, 15, kVectorRed}, {16, 16, kBlack}}},
        {"draw_sprite_tiled(3, 0, 0, 0);", {{0, 0, kVectorRed}, {63, 63, kVectorRed}}},
    });
}

TEST_F(GraphicsSprite, EveryBackgroundFormDrawsItsShape)
{
    Check({
        {"draw_background(0, 10, 10);", {{10, 10, kRed}, {17, 17, kRed}, {18, 18, kBlack}, {9, 9, kBlack}}},
        {"draw_background_ext(1, 10, 10, 2, 1, 0, 16777215, 1);",
         {{10, 10, kGreen}, {25, 17, kGreen}, {26, 10, kBlack}, {10, 18, kBlack}}},
        {"draw_background_ext(2, 32, 32, 1, 1, 90, 255, 1);", {{35, 30, kRed}, {35, 25, kRed}, {35, 33, kBlack}}},
        {"draw_background_stretched(0, 0, 0, 16, 4);", {{15, 3, kRed}, {16, 0, kBlack}, {0, 4, kBlack}}},
        {"draw_background_stretched_ext(2, 0, 0, 16, 16, 255, 1);", {{0, 0, kRed}, {15, 15, kRed}, {16, 16, kBlack}}},
        {"draw_background_part(2, 2, 0, 4, 8, 20, 20);",
         {{20, 20, kYellow}, {21, 27, kYellow}, {22, 20, kWhite}, {23, 20, kWhite}, {24, 20, kBlack}}},
        {"draw_background_part_ext(2, 4, 0, 4, 4, 0, 0, 2, 2, 16777215, 1);",
         {{0, 0, kWhite}, {7, 7, kWhite}, {8, 0, kBlack}, {0, 8, kBlack}}},
        {"draw_background_general(2, 0, 0, 8, 8, 40, 40, 1, 1, 0, 65280, 65280, 65280, 65280, 1);",
         {{40, 40, kGreen}, {47, 47, kGreen}, {48, 48, kBlack}}},
        {"draw_background_tiled(2, 4, 0);", {{0, 0, kWhite}, {4, 0, kYellow}, {63, 63, kYellow}}},
        {"draw_background_tiled_ext(2, 0, 0, 2, 2, 16777215, 1);",
         {{7, 0, kYellow}, {8, 0, kWhite}, {16, 40, kYellow}, {63, 63, kWhite}}},
    });
}

TEST_F(GraphicsSprite, FramesAreFlooredAndIndicesTruncatedOrRounded)
{
    m_self->i_imageindex = 2.7f;
    Check({
        // Sprite frames are floored; a negative one takes the image index, floored.
        {"draw_sprite(0, 1.9, 10, 10);", {{10, 10, kGreen}}},
        {"draw_sprite(0, -1, 10, 10);", {{10, 10, kBlue}}},
        {"draw_sprite(0, -0.5, 10, 10);", {{10, 10, kBlue}}},
        {"draw_sprite(0, 4, 10, 10);", {{10, 10, kGreen}}},  // wraps into the frame count
        {"draw_sprite_ext(0, -1, 10, 10, 1, 1, 0, 16777215, 1);", {{10, 10, kBlue}}},
        {"draw_sprite_part(0, -3, 0, 0, 8, 8, 10, 10);", {{10, 10, kBlue}}},
        // draw_sprite_pos truncates its frame and has no image-index default.
        {"draw_sprite_pos(0, -1, 10, 10, 20, 10, 20, 20, 10, 20, 1);", {{10, 10, kBlue}}},
        {"draw_sprite_pos(0, -0.5, 10, 10, 20, 10, 20, 20, 10, 20, 1);", {{10, 10, kRed}}},
        {"draw_sprite_pos(0, 1.9, 10, 10, 20, 10, 20, 20, 10, 20, 1);", {{10, 10, kGreen}}},
        // The sprite index is truncated, the background index rounded with halves to even.
        {"draw_sprite(1.9, 0, 10, 10);", {{10, 10, kYellow}}},
        {"draw_sprite_pos(1.9, 0, 10, 10, 20, 10, 20, 20, 10, 20, 1);", {{10, 10, kYellow}}},
        {"draw_background(1.5, 10, 10);", {{10, 10, kYellow}}},
        {"draw_background(0.5, 10, 10);", {{10, 10, kRed}}},
        {"draw_background(2.5, 10, 10);", {{10, 10, kYellow}}},
        {"draw_background(1.4, 10, 10);", {{10, 10, kGreen}}},
    });
}

TEST_F(GraphicsSprite, MissingResourcesAreReportedAndDrawNothing)
{
    ASSERT_TRUE(Sprite_Delete(kCyanOne));
    const std::pair<const char*, const char*> cases[] = {
        {"draw_sprite(7, 0, 0, 0);", "Trying to draw non-existing sprite."},
        {"draw_sprite(-1, 0, 0, 0);", "Trying to draw non-existing sprite."},
        {"draw_sprite(2, 0, 0, 0);", "Trying to draw non-existing sprite."},  // deleted
        {"draw_sprite(100000000000000000000, 0, 0, 0);", "Trying to draw non-existing sprite."},
        {"draw_sprite_ext(9, 0, 0, 0, 1, 1, 0, 16777215, 1);", "Trying to draw non-existing sprite."},
        {"draw_sprite_general(9, 0, 0, 0, 8, 8, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1);", "Trying to draw non-existing sprite."},
        {"draw_sprite_tiled(9, 0, 0, 0);", "Trying to draw non-existing sprite."},
        {"draw_sprite_pos(9, 0, 0, 0, 8, 0, 8, 8, 0, 8, 1);", "Trying to draw non-existing sprite."},
        {"draw_background(3, 0, 0);", "Trying to draw non-existing background."},
        {"draw_background(-1, 0, 0);", "Trying to draw non-existing background."},
        {"draw_background_tiled(100000000000000000000, 0, 0);", "Trying to draw non-existing background."},
        {"draw_background_general(3, 0, 0, 8, 8, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1);",
         "Trying to draw non-existing background."},
    };
    for (const auto& [source, message] : cases) {
        RestartScene();
        Draw(source);
        const std::string error = TakeError();
        EXPECT_THAT(error, HasSubstr(message)) << source;
        EXPECT_THAT(error, ::testing::Not(HasSubstr("FATAL"))) << source;
        EXPECT_EQ(LitCount(), 0) << source;
    }
    // A huge frame of an existing sprite still draws a frame.
    RestartScene();
    Draw("draw_sprite(0, 100000000000000000000, 10, 10);");
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(LitCount(), 64);
}

TEST_F(GraphicsSprite, CuttingFormsRefuseVectorAndSkeletonSprites)
{
    const char* const forms[] = {
        "draw_sprite_part(%d, 0, 0, 0, 4, 4, 10, 10);",
        "draw_sprite_part_ext(%d, 0, 0, 0, 4, 4, 10, 10, 1, 1, 16777215, 1);",
        "draw_sprite_general(%d, 0, 0, 0, 4, 4, 10, 10, 1, 1, 0, 16777215, 16777215, 16777215, 16777215, 1);",
        "draw_sprite_pos(%d, 0, 10, 10, 20, 10, 20, 20, 10, 20, 1);",
    };
    const std::pair<int32_t, const char*> kinds[] = {{kVector, "vector sprites"},
                                                     {kSkeleton, "skeleton based sprites"}};
    for (const char* form : forms) {
        const std::string name(form, std::string(form).find('('));
        for (const auto& [sprite, kind] : kinds) {
            char source[160];
            std::snprintf(source, sizeof source, form, sprite);
            RestartScene();
            Draw(source);
            EXPECT_THAT(TakeError(), HasSubstr(name + ": not supported for " + kind)) << source;
            EXPECT_EQ(LitCount(), 0) << source;
        }
    }
    // The other forms take every kind without a report (a skeleton draws nothing yet).
    for (const char* source : {"draw_sprite(4, 0, 10, 10);", "draw_sprite_ext(4, 0, 10, 10, 1, 1, 0, 16777215, 1);",
                               "draw_sprite_stretched(4, 0, 10, 10, 8, 8);", "draw_sprite_tiled(4, 0, 0, 0);"}) {
        Draw(source);
        EXPECT_EQ(TakeError(), "") << source;
    }
}

TEST_F(GraphicsSprite, StretchedShortFormsUseTheDrawAlphaUntinted)
{
    GR_SetColour(0x0000FF);  // a red draw colour must not tint
    GR_SetAlpha(0.5);
    Draw("draw_sprite_stretched(2, 0, 0, 0, 16, 16); draw_background_stretched(0, 32, 32, 16, 16);");
    for (const auto& [x, y, shift] : {std::tuple{8, 8, 8}, {40, 40, 16}}) {
        const uint32_t pixel = Pixel(x, y);
        EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xFF), 127, 2) << std::hex << pixel;
    }
    EXPECT_NEAR(static_cast<int>(Pixel(8, 8) & 0xFF), 127, 2) << "cyan keeps its blue";
    EXPECT_EQ(Pixel(8, 8) & 0xFF0000, 0u) << "no red tint";
    EXPECT_EQ(Pixel(16, 16), kBlack);
}

TEST_F(GraphicsSprite, DrawSelfUsesTheInstanceImageSettings)
{
    m_self->i_spriteindex = kSplit;
    m_self->i_imageindex = 0.9f;
    m_self->i_x = 8;
    m_self->i_y = 8;
    m_self->i_imagescalex = 2;
    m_self->i_imageblend = 0x00FF00;
    Draw("draw_self();");
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(Pixel(8, 8), kGreen);
    EXPECT_EQ(Pixel(23, 15), kGreen);
    EXPECT_EQ(Pixel(24, 8), kBlack);
    EXPECT_EQ(Pixel(8, 16), kBlack);
    EXPECT_EQ(Sprite_GetDrawingInstance(), nullptr) << "published only while drawing";

    // The frame is floor(image index); a half alpha halves the frame.
    RestartScene();
    m_self->i_spriteindex = kStrip;
    m_self->i_imageindex = 1.99f;
    m_self->i_imagescalex = 1;
    m_self->i_imageblend = 0xFFFFFF;
    m_self->i_imagealpha = 0.5f;
    Draw("draw_self();");
    EXPECT_NEAR(static_cast<int>((Pixel(10, 10) >> 8) & 0xFF), 127, 2);
    EXPECT_EQ(Pixel(10, 10) & 0xFF00FF, 0u);

    // Without a sprite: reported, nothing drawn.
    RestartScene();
    m_self->i_spriteindex = -1;
    Draw("draw_self();");
    EXPECT_THAT(TakeError(), HasSubstr("Trying to draw non-existing sprite."));
    EXPECT_EQ(LitCount(), 0);
}

TEST_F(GraphicsSprite, CompiledCodeEntries)
{
    m_self->i_spriteindex = kStrip;
    m_self->i_imageindex = 2.7f;
    m_self->i_x = 40;
    m_self->i_y = 40;
    Graphic_DrawSelf(m_self);
    // A negative frame takes the image index floored (2.7 gives frame 2).
    Graphic_DrawSpriteExt(m_self, kStrip, -1, 10, 10, 1, 1, 0, 0xFFFFFF, 1);
    Graphic_DrawSpriteExt(nullptr, kSplit, 0, 20, 20, 1, 1, 0, 0x0000FF, 1);
    GraphicsDeviceTest::FlushAll();
    EXPECT_EQ(Pixel(40, 40), kBlue);
    EXPECT_EQ(Pixel(10, 10), kBlue);
    EXPECT_EQ(Pixel(20, 20), kRed);
    EXPECT_EQ(TakeError(), "");

    // A sprite index that names nothing draws nothing and reports as draw_sprite_ext does; so does
    // draw_self without an instance.
    RestartScene();
    for (int32_t missing : {99, -1}) {
        Graphic_DrawSpriteExt(m_self, missing, 0, 10, 10, 1, 1, 0, 0xFFFFFF, 1);
        EXPECT_THAT(TakeError(), HasSubstr("Trying to draw non-existing sprite.")) << missing;
    }
    Graphic_DrawSelf(nullptr);
    EXPECT_THAT(TakeError(), HasSubstr("Trying to draw non-existing sprite."));
    EXPECT_EQ(LitCount(), 0);
}

// The tiles that reach into the room are drawn whole (a vector sprite's one more), so the screen
// stays black only some way past the room's right and bottom edges.
TEST_F(GraphicsSprite, TiledFormsCoverTheCurrentRoom)
{
    EnterRoom(40, 24);
    for (const char* source :
         {"draw_background_tiled(0, 0, 0);", "draw_background_tiled_ext(1, 3, 3, 0.5, 2, 16777215, 1);",
          "draw_sprite_tiled(3, 0, 0, 0);"}) {
        RestartScene();
        Draw(source);
        EXPECT_EQ(TakeError(), "") << source;
        EXPECT_NE(Pixel(0, 0), kBlack) << source;
        EXPECT_NE(Pixel(39, 23), kBlack) << source;
        EXPECT_EQ(Pixel(56, 0), kBlack) << source;
        EXPECT_EQ(Pixel(0, 56), kBlack) << source;
    }
}
