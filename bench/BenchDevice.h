// What the drawing benchmarks share: the OpenGL device on a hidden offscreen window (shut down and
// closed when it goes), the frame loop's body and a pattern of opaque pixels.
#pragma once

#include "Graphics/Graphics_Frame.h"
#include "Graphics_API/GL/Graphics_DeviceGL.h"
#include "Graphics_API/Graphics_Device.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

class CBenchDevice {
public:
    // A size x size window with the device; the benchmark is skipped with the reason when either
    // cannot be made.
    CBenchDevice(benchmark::State& state, int32_t size)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError("no SDL video");
            return;
        }
        m_video = true;
        m_window = SDL_CreateWindow("bench", 0, 0, size, size, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (m_window == nullptr || !GR_D3D_Init(m_window, size, size, 0)) {
            state.SkipWithError("no OpenGL device");
            return;
        }
        m_ready = true;
    }
    ~CBenchDevice()
    {
        if (m_ready)
            GR_Shutdown();
        if (m_window != nullptr)
            SDL_DestroyWindow(m_window);
        if (m_video)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    CBenchDevice(const CBenchDevice&) = delete;
    CBenchDevice& operator=(const CBenchDevice&) = delete;

    bool Ready() const { return m_ready; }

    // One frame: `draw` queues the work, which is then flushed and finished by the device; with
    // `present`, the frame is then shown in the window.
    template <class Draw> static void Frame(Draw&& draw, bool present = false)
    {
        GR_D3D_Start_Frame();
        draw();
        Graphics::Flush();
        GLDevice_Finish();
        GR_D3D_Finish_Frame(present);
    }

private:
    SDL_Window* m_window = nullptr;
    bool m_video = false;
    bool m_ready = false;
};

// `count` opaque pixels of a fixed scrambled pattern.
inline std::vector<uint32_t> Bench_PatternPixels(size_t count)
{
    std::vector<uint32_t> pixels(count);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    return pixels;
}
