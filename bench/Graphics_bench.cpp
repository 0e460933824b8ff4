// Frame time of 10,000 textured quads queued through the batcher, flushed and finished by the
// device (Mesa's llvmpipe when run headless).
#include "BenchDevice.h"

namespace {

constexpr int32_t kSurfaceSize = 640;
constexpr int32_t kQuads = 10000;

void BM_Graphics_TexturedQuads(benchmark::State& state)
{
    const CBenchDevice device(state, kSurfaceSize);
    if (!device.Ready())
        return;
    std::vector<uint32_t> pixels = Bench_PatternPixels(32 * 32);
    D3DTexture* texture = Graphics::UploadTexture(pixels.data(), 32, 32, nullptr);

    for (auto _ : state) {
        CBenchDevice::Frame([&] {
            for (int32_t i = 0; i < kQuads; ++i) {
                // The modulus of 624 keeps each 16-pixel quad inside the surface: the largest x,
                // 623, ends at 639. Quad 20 lands at (116, 572). Positions repeat after 624 quads,
                // so later quads overlap earlier ones.
                const float x = static_cast<float>((i * 37) % (kSurfaceSize - 16));
                const float y = static_cast<float>((i * 91) % (kSurfaceSize - 16));
                auto* v = static_cast<Vertex2DTextured*>(Graphics::AllocVerts(4, texture, 24, 6));
                v[0] = {x, y, 0, 0xFFFFFFFF, 0, 0};
                v[1] = {x + 16, y, 0, 0xFFFFFFFF, 1, 0};
                v[2] = {x + 16, y + 16, 0, 0xFFFFFFFF, 1, 1};
                // The quad is two triangles sharing the diagonal from v[0] to v[2], so both of its
                // ends are repeated to fill the six vertices requested.
                v[3] = v[2];
                v[4] = {x, y + 16, 0, 0xFFFFFFFF, 0, 1};
                v[5] = v[0];
            }
        });
    }
    state.counters["quads"] = kQuads;
    // Freed while `device` still lives; it is destroyed when the function returns.
    Graphics::FreeTexture(texture);
}
BENCHMARK(BM_Graphics_TexturedQuads)->Unit(benchmark::kMillisecond);

}  // namespace
