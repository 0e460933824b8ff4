// Fixtures of the particle tests: every test leaves the particle module empty (its start state),
// and the drawing tests get the shape textures on the offscreen device, a 64 x 64 back buffer
// cleared to black.
#pragma once

#include "Base/Base_EmbeddedImages.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics_API/GraphicsDeviceFixture.h"
#include "Particle/Particle_Main.h"
#include "Particle/Particle_Records.h"
#include "Graphics/Graphics_Interface.h"
#include "Sprite/Sprite_Draw.h"
#include "Support/Support_Random.h"

#include <gtest/gtest.h>

#include <string>

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override { Random_Seed(12345); }
    void TearDown() override { Particle_Shutdown(); }

    // The live particles of a system.
    static CParticleList& Particles(int32_t system) { return ParticleSystem_Get(system)->particles; }
};

class ParticleDrawTest : public GraphicsDeviceTest {
protected:
    void SetUp() override
    {
        GraphicsDeviceTest::SetUp();
        if (IsSkipped())
            return;
        Random_Seed(12345);
        const EmbeddedImageTable images = EmbeddedImages_RunnerTable();
        EmbeddedImages_SetTable(images.data, images.size);
        Sprite_ResetCullRect();
        Particle_CreateTextures();
    }
    void TearDown() override
    {
        GraphicsDeviceTest::TearDown();
        Particle_Shutdown();
        GR_Texture_FreeAll();
    }

    // Back to a black screen with the default render states.
    static void RestartScene()
    {
        EndScene();
        BeginScene();
    }
    // Draws the system now and reads the back buffer.
    static std::vector<uint32_t> DrawAndRead(int32_t system)
    {
        ParticleSystem_Draw(system);
        FlushAll();
        return ReadScreen();
    }
    static uint32_t At(const std::vector<uint32_t>& screen, int32_t x, int32_t y) { return screen[y * kSize + x]; }
    // The red channel of a pixel in 0..1 (the shapes are white over black).
    static double Level(const std::vector<uint32_t>& screen, int32_t x, int32_t y)
    {
        return ((At(screen, x, y) >> 16) & 0xFF) / 255.0;
    }
};

// A system and a white type of one shape at size 1, with one particle at (x, y).
struct OneParticle {
    int32_t system;
    int32_t type;
};
inline OneParticle MakeOneParticle(int32_t shape, float x = 32, float y = 32)
{
    OneParticle one{ParticleSystem_Create(), ParticleType_Create()};
    ParticleType_SetShape(one.type, shape);
    ParticleSystem_CreateParticles(one.system, x, y, one.type, 1);
    return one;
}

// What the console said while `work` ran.
template <typename Work> std::string ConsoleOf(Work work)
{
    testing::internal::CaptureStdout();
    work();
    return testing::internal::GetCapturedStdout();
}
