// Drawing builtins driven from scripts: a small game world with the "Graphic.." family registered,
// one instance to run source text as, and a device on an offscreen window whose back buffer the
// tests read (64 x 64, cleared to opaque black, a scene open for each test).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "Graphics_API/GraphicsDeviceFixture.h"
#include "Object/WorldTestSupport.h"
#include "Function/Function_MediaInterface.h"

// Compares two 0xAARRGGBB words channel by channel, allowing `tolerance` in each colour channel;
// the alpha channel (exactly) only when `alpha` is set.
inline ::testing::AssertionResult NearPixel(uint32_t got, uint32_t want, int32_t tolerance, bool alpha)
{
    for (int32_t shift = 0; shift < (alpha ? 32 : 24); shift += 8) {
        const int32_t a = static_cast<int32_t>((got >> shift) & 0xFF);
        const int32_t b = static_cast<int32_t>((want >> shift) & 0xFF);
        if (std::abs(a - b) > (shift == 24 ? 0 : tolerance)) {
            std::ostringstream text;
            text << std::hex << "got 0x" << got << ", want 0x" << want;
            return ::testing::AssertionFailure() << text.str();
        }
    }
    return ::testing::AssertionSuccess();
}

// A back-buffer pixel a drawing must leave: where, and its colour as 0x00RRGGBB.
struct ScreenProbe {
    int32_t x, y;
    uint32_t rgb;
};

// Source text that draws, and what the back buffer shows then.
struct ScreenCase {
    const char* source;
    std::vector<ScreenProbe> probes;
};

class GraphicsScriptTest : public WorldTest {
public:
    static constexpr int32_t kSize = GraphicsDeviceTest::kSize;

    static void SetUpTestSuite() { GraphicsDeviceTest::SetUpTestSuite(); }
    static void TearDownTestSuite() { GraphicsDeviceTest::TearDownTestSuite(); }

protected:
    void SetUp() override
    {
        if (GraphicsDeviceTest::s_window == nullptr)
            GTEST_SKIP() << "no OpenGL device";
        int32_t id = -1;
        if (!Code_Function_Find("draw_set_colour", &id))
            InitGraphicFunctions();
        Begin(true);
        g_WatchEvaluating = true;
        g_WatchError = false;
        m_object = MakeObject("obj_drawer", -1);
        Prepare();
        m_self = Create(m_object);
        GraphicsDeviceTest::BeginScene();
        m_started = true;
    }
    void TearDown() override
    {
        if (!m_started)
            return;
        GraphicsDeviceTest::EndScene();
        g_WatchEvaluating = false;
        g_WatchError = false;
        End();
    }

    // Runs source text as the test's instance and draws what it queued; a compile error fails the test.
    void Draw(const char* source)
    {
        std::string error;
        EXPECT_TRUE(Run(source, m_self, &error)) << error;
        GraphicsDeviceTest::FlushAll();
    }

    // Stores a copy of a value as the instance variable `name`.
    void SetVariable(const char* name, const ScriptValue& value)
    {
        m_self->GetVariables()->SetVar(Code_Variable_FindOrAdd(name), -1, &value);
    }

    // Back to the state each test starts with: default render states, white opaque draw colour,
    // a black screen.
    static void RestartScene()
    {
        GraphicsDeviceTest::EndScene();
        GraphicsDeviceTest::BeginScene();
    }

    // The back buffer as 0xAARRGGBB words, row by row, and one pixel of it.
    static std::vector<uint32_t> Screen() { return GraphicsDeviceTest::ReadScreen(); }
    static uint32_t Pixel(int32_t x, int32_t y) { return GraphicsDeviceTest::Pixel(x, y); }
    // Each probe's colour within `tolerance` per channel.
    static void ExpectProbes(const std::vector<ScreenProbe>& probes, int32_t tolerance)
    {
        for (const ScreenProbe& probe : probes)
            EXPECT_TRUE(NearPixel(Pixel(probe.x, probe.y), probe.rgb, tolerance, false)) << probe.x << "," << probe.y;
    }

    // The report of the last run-time error ("" when none), "FATAL: " before it when a fatal one
    // was raised; both are cleared by reading them.
    static std::string TakeError() { return WorldTakeError(); }

    int32_t m_object = -1;
    CGameInstance* m_self = nullptr;
    bool m_started = false;
};
