// Frame time of 10,000 sprites drawn per frame through CSprite::Draw, culled against a view the
// size of the screen, flushed and finished by the device (Mesa's llvmpipe when run headless).
// Pages: four frames on one texture page, as packed games have them (one batch). RunTimeFrames:
// a sprite made at run time, whose frames have a texture each, drawn cycling its frames (a batch
// per sprite: the worst case). Shown at levels 0 and 4: pages, each frame presented, after a display
// reset to one or four samples a pixel (four: drawn multisampled and resolved as it is presented).
#include "BenchDevice.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics_API/Graphics_Display.h"
#include "Sprite/Sprite_Class.h"
#include "Sprite/Sprite_Draw.h"

namespace {

constexpr int32_t kDrawSurfaceSize = 640;
constexpr int32_t kSprites = 10000;

void BM_Sprite_Draw(benchmark::State& state, bool onePage, int32_t samples, bool shown)
{
    const CBenchDevice device(state, kDrawSurfaceSize);
    if (!device.Ready())
        return;
    if (samples > 0 && (Graphics::GetSupportedAntialiasing() & samples) == 0) {
        state.SkipWithError("the device cannot draw with that many samples");
        return;
    }
    if (shown) {
        Display_SetAntialiasing(samples);
        GR_ResetDisplay();
    }
    const std::vector<uint32_t> strip = Bench_PatternPixels(64 * 16);
    {
        CSprite sprite;
        sprite.LoadFromPixels(strip.data(), 64, 16, 4, false, false, false, 8, 8, true);
        const int32_t page = GR_Texture_CreateFromPixels(64, 16, strip.data(), strip.size() * 4);
        std::vector<TexturePageEntry> entries;
        for (int16_t i = 0; i < 4; ++i)
            entries.push_back(TexturePageEntry{{static_cast<int16_t>(16 * i), 0, 16, 16, 0, 0, 16, 16, 16, 16},
                                               static_cast<int16_t>(page)});
        if (onePage) {
            sprite.Clear();
            sprite.width = sprite.height = 16;
            sprite.xOrigin = sprite.yOrigin = 8;
            sprite.frameCount = 4;
            sprite.ComputeBoundingRadius();
            for (TexturePageEntry& entry : entries)
                sprite.pageEntries.push_back(&entry);
        }
        Sprite_SetCullRect(0, 0, kDrawSurfaceSize - 1, kDrawSurfaceSize - 1);
        for (auto _ : state) {
            CBenchDevice::Frame([&] {
                for (int32_t i = 0; i < kSprites; ++i) {
                    const auto x = static_cast<float>((i * 37) % kDrawSurfaceSize);
                    const auto y = static_cast<float>((i * 91) % kDrawSurfaceSize);
                    sprite.Draw(i & 3, x, y);
                }
            }, shown);
        }
        state.counters["sprites"] = kSprites;
        Sprite_ResetCullRect();
    }
    GR_Texture_FreeAll();
}
BENCHMARK_CAPTURE(BM_Sprite_Draw, Pages, true, 0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sprite_Draw, RunTimeFrames, false, 0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sprite_Draw, PagesShownLevel0, true, 0, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sprite_Draw, PagesShownLevel4, true, 4, true)->Unit(benchmark::kMillisecond);

}  // namespace
