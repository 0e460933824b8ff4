// Precise sprite-against-sprite tests over a full 64 x 64 overlap where no pixel is solid in both
// (the walk visits every pixel): unscaled and unrotated (integer offsets), and rotated and scaled.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Graphics/Graphics_Interface.h"

namespace {

constexpr int32_t kMaskSize = 64;

// A 64 x 64 sprite with a checkerboard mask; `phase` 0 or 1 picks which squares are solid.
std::unique_ptr<CSprite> Checkerboard(int32_t phase)
{
    auto sprite = std::make_unique<CSprite>();
    sprite->width = sprite->height = kMaskSize;
    sprite->frameCount = 1;
    std::vector<uint8_t> mask(kMaskSize * kMaskSize);
    for (int32_t y = 0; y < kMaskSize; ++y) {
        for (int32_t x = 0; x < kMaskSize; ++x)
            mask[static_cast<size_t>(y * kMaskSize + x)] = static_cast<uint8_t>((x + y + phase) % 2);
    }
    std::vector<std::vector<uint8_t>> masks;
    masks.push_back(std::move(mask));
    sprite->SetMasks(std::move(masks));
    return sprite;
}

void BM_SpriteCollisionUnscaled(benchmark::State& state)
{
    auto a = Checkerboard(0);
    auto b = Checkerboard(1);
    const IntRect box = {0, 0, kMaskSize - 1, kMaskSize - 1};
    for (auto _ : state)
        benchmark::DoNotOptimize(a->CollisionSprite(0, &box, 0, 0, 1, 1, 0, b.get(), 0, &box, 0, 0, 1, 1, 0));
    state.SetItemsProcessed(state.iterations() * kMaskSize * kMaskSize);
}
BENCHMARK(BM_SpriteCollisionUnscaled);

void BM_SpriteCollisionRotated(benchmark::State& state)
{
    auto a = Checkerboard(0);
    auto b = Checkerboard(1);
    const IntRect box = {0, 0, kMaskSize - 1, kMaskSize - 1};
    // Both turned a half turn about the same point: the boards keep their phase difference.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            a->CollisionSprite(0, &box, kMaskSize, kMaskSize, 1, 1, 180, b.get(), 0, &box, kMaskSize, kMaskSize, 1, 1, 180));
    state.SetItemsProcessed(state.iterations() * kMaskSize * kMaskSize);
}
BENCHMARK(BM_SpriteCollisionRotated);

}  // namespace
