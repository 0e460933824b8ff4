// Frame time of 10,000 textured quads queued through the batcher, flushed and finished by the
// device (Mesa's llvmpipe when run headless).
#include "Graphics/Graphics_Frame.h"
#include "Graphics_API/GL/GL_Device.h"
#include "Graphics_API/Graphics_Device.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int32_t kSize = 640;
constexpr int32_t kQuads = 10000;

void BM_Graphics_TexturedQuads(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no SDL video");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kSize, kSize, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr || !GR_D3D_Init(window, kSize, kSize, 0)) {
        state.SkipWithError("no OpenGL device");
        if (window != nullptr)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    std::vector<uint32_t> pixels(32 * 32);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    D3DTexture* texture = Graphics::UploadTexture(pixels.data(), 32, 32, nullptr);

    for (auto _ : state) {
        GR_D3D_Start_Frame();
        for (int32_t i = 0; i < kQuads; ++i) {
            const float x = static_cast<float>((i * 37) % (kSize - 16));
            const float y = static_cast<float>((i * 91) % (kSize - 16));
            auto* v = static_cast<Vertex2DTextured*>(Graphics::AllocVerts(4, texture, 24, 6));
            v[0] = {x, y, 0, 0xFFFFFFFF, 0, 0};
            v[1] = {x + 16, y, 0, 0xFFFFFFFF, 1, 0};
            v[2] = {x + 16, y + 16, 0, 0xFFFFFFFF, 1, 1};
            v[3] = v[2];
            v[4] = {x, y + 16, 0, 0xFFFFFFFF, 0, 1};
            v[5] = v[0];
        }
        Graphics::Flush();
        GLDevice_Finish();
        GR_D3D_Finish_Frame(false);
    }
    state.counters["quads"] = kQuads;
    Graphics::FreeTexture(texture);
    GR_Shutdown();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_Graphics_TexturedQuads)->Unit(benchmark::kMillisecond);

}  // namespace
