// Base reaches the graphics only through the table installed in it: message boxes take the caption
// and leave full screen through it, embedded images become textures through it, and without the
// graphics (the stand-in) a message box has no caption and no texture can be made.
#include "Base/Base_EmbeddedImages.h"
#include "Base/Base_GraphicsHost.h"
#include "Base/Base_MessageBox.h"
#include "Services/SocketTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct GraphicsCalls {
    int captions = 0;
    int fullscreenLeft = 0;
    std::vector<std::string> textures;  // the bytes of each texture asked for
};
GraphicsCalls s_calls;

const char* FakeCaption()
{
    ++s_calls.captions;
    return "Fake Game";
}

void FakeLeaveFullscreen()
{
    ++s_calls.fullscreenLeft;
}

int32_t FakeTexture(const void* data, size_t size, int32_t, bool)
{
    s_calls.textures.emplace_back(static_cast<const char*>(data), size);
    return 40 + static_cast<int32_t>(s_calls.textures.size());
}

constexpr BaseGraphicsHost kFake{FakeCaption, FakeLeaveFullscreen, FakeTexture};

class BaseGraphicsHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        s_calls = GraphicsCalls{};
    }
    void TearDown() override
    {
        EmbeddedImageTable runner = EmbeddedImages_RunnerTable();
        EmbeddedImages_SetTable(runner.data, runner.size);
    }

    static std::string ShowMessage(const char* text)
    {
        testing::internal::CaptureStderr();
        EXPECT_EQ(VCL_ShowMessage(text), kMessageBoxOk);
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(BaseGraphicsHostTest, AMessageBoxLeavesFullscreenAndTakesTheCaptionOfTheInstalledGraphics)
{
    const BaseGraphicsHost* installed = &*g_BaseGraphicsHost;
    {
        CInstalled<BaseGraphicsHost> fake(g_BaseGraphicsHost, &kFake);
        EXPECT_EQ(ShowMessage("Out of lives"), "Fake Game: Out of lives\n");
        EXPECT_EQ(s_calls.fullscreenLeft, 1);
        EXPECT_EQ(s_calls.captions, 1);
    }
    EXPECT_EQ(&*g_BaseGraphicsHost, installed);
}

TEST_F(BaseGraphicsHostTest, EmbeddedImagesBecomeTexturesThroughTheInstalledGraphics)
{
    // Two images, "AB" and "CDE", behind a directory of two entries.
    const std::vector<uint8_t> table = {
        2,   0,   0,   0,                  // two images
        2,   0,   0,   0,   20,  0, 0, 0,  // "AB" at 20
        3,   0,   0,   0,   22,  0, 0, 0,  // "CDE" at 22
        'A', 'B', 'C', 'D', 'E',
    };
    ASSERT_TRUE(EmbeddedImages_SetTable(table.data(), table.size()));
    CInstalled<BaseGraphicsHost> fake(g_BaseGraphicsHost, &kFake);
    EXPECT_EQ(EmbeddedImages_LoadTexture(1), 41);
    EXPECT_EQ(EmbeddedImages_LoadTexture(0), 42);
    EXPECT_EQ(s_calls.textures, (std::vector<std::string>{"CDE", "AB"}));
}

TEST_F(BaseGraphicsHostTest, WithoutGraphicsAMessageHasNoCaptionAndNoTextureIsMade)
{
    CInstalled<BaseGraphicsHost> none(g_BaseGraphicsHost, nullptr);
    EXPECT_EQ(&*g_BaseGraphicsHost, g_BaseGraphicsHost.StandIn());
    EXPECT_EQ(ShowMessage("Alone"), "Alone\n");
    EXPECT_EQ(EmbeddedImages_LoadTexture(0), -1);
}

}  // namespace
