// Frame time of 10,000 live particles stepped and drawn per frame, flushed and finished by the
// device (Mesa's llvmpipe when run headless): small disks and flares, a quarter of them additive,
// moving with gravity and an emitter stream that replaces the particles that die.
#include "BenchDevice.h"
#include "Base/Base_EmbeddedImages.h"
#include "Graphics/Graphics_Texture.h"
#include "Particle/Particle_Main.h"
#include "Graphics/Graphics_Interface.h"
#include "Support/Support_Random.h"

namespace {

constexpr int32_t kParticleSurfaceSize = 640;
constexpr int32_t kParticles = 10000;
constexpr int32_t kLife = 100;

// The device with the particle shapes, a seeded generator, and everything freed when it goes.
class CParticleBench {
public:
    explicit CParticleBench(benchmark::State& state) : m_device(state, kParticleSurfaceSize)
    {
        if (!m_device.Ready())
            return;
        Random_Seed(1);
        const EmbeddedImageTable images = EmbeddedImages_RunnerTable();
        EmbeddedImages_SetTable(images.data, images.size);
        Particle_CreateTextures();
    }
    ~CParticleBench()
    {
        Particle_Shutdown();
        if (m_device.Ready())
            GR_Texture_FreeAll();
    }
    CParticleBench(const CParticleBench&) = delete;
    CParticleBench& operator=(const CParticleBench&) = delete;

    bool Ready() const { return m_device.Ready(); }

private:
    CBenchDevice m_device;
};

void BM_Particle_StepAndDraw(benchmark::State& state)
{
    const CParticleBench bench(state);
    if (!bench.Ready())
        return;
    const int32_t ps = ParticleSystem_Create();
    const int32_t types[4] = {ParticleType_Create(), ParticleType_Create(), ParticleType_Create(),
                              ParticleType_Create()};
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t t = types[i];
        ParticleType_SetShape(t, i % 2 == 0 ? 1 : 8);
        ParticleType_SetSize(t, 0.1f, 0.3f, 0, 0.05f);
        ParticleType_SetSpeed(t, 1, 3, 0, 0);
        ParticleType_SetDirection(t, 0, 360, 0, 0);
        ParticleType_SetGravity(t, 0.05f, 270);
        ParticleType_SetColour2(t, 0x40C0FF, 0xFF4020);
        ParticleType_SetAlpha2(t, 1, 0);
        ParticleType_SetLife(t, kLife, kLife);
        ParticleType_SetBlend(t, i == 3);
    }
    // Every step each type bursts a quarter of 10,000 / life: after one life the count holds.
    const int32_t emitter = ParticleEmitter_Create(ps);
    ParticleEmitter_SetRegion(ps, emitter, 0, kParticleSurfaceSize, 0, kParticleSurfaceSize, 0, 0);
    for (int32_t frame = 0; frame < kLife; ++frame) {
        ParticleSystem_Update(ps);
        for (int32_t t : types)
            ParticleEmitter_Burst(ps, emitter, t, kParticles / 4 / kLife);
    }
    for (auto _ : state) {
        CBenchDevice::Frame([&] {
            ParticleSystem_Update(ps);
            for (int32_t t : types)
                ParticleEmitter_Burst(ps, emitter, t, kParticles / 4 / kLife);
            ParticleSystem_Draw(ps);
        });
    }
    state.counters["particles"] = ParticleSystem_ParticleCount(ps);
}
BENCHMARK(BM_Particle_StepAndDraw)->Unit(benchmark::kMillisecond);

// The cost of one particle in a frame, stepped and drawn: a system of n particles of the default
// type (a 64 x 64 quad of the pixel shape), resting and long-lived, spread over the window; and the
// same particles a tenth of the size (6 x 6 pixels, where the engine's own work outweighs the
// filling of pixels), moving with gravity. What bounds the particles of all systems together is
// chosen from it.
void StepAndDrawMany(benchmark::State& state, bool small)
{
    const CParticleBench bench(state);
    if (!bench.Ready())
        return;
    const int32_t ps = ParticleSystem_Create();
    const int32_t type = ParticleType_Create();
    ParticleType_SetLife(type, 1000000, 1000000);
    if (small) {
        ParticleType_SetSize(type, 0.1f, 0.1f, 0, 0);
        ParticleType_SetSpeed(type, 0, 1, 0, 0);
        ParticleType_SetDirection(type, 0, 360, 0, 0);
        ParticleType_SetGravity(type, 0.01f, 270);
    }
    const int32_t emitter = ParticleEmitter_Create(ps);
    ParticleEmitter_SetRegion(ps, emitter, 0, kParticleSurfaceSize, 0, kParticleSurfaceSize, 0, 0);
    const int32_t n = static_cast<int32_t>(state.range(0));
    ParticleEmitter_Burst(ps, emitter, type, n);
    for (auto _ : state) {
        CBenchDevice::Frame([&] {
            ParticleSystem_Update(ps);
            ParticleSystem_Draw(ps);
        });
    }
    state.SetItemsProcessed(state.iterations() * ParticleSystem_ParticleCount(ps));
}

void BM_Particle_StepAndDrawDefault(benchmark::State& state)
{
    StepAndDrawMany(state, false);
}
BENCHMARK(BM_Particle_StepAndDrawDefault)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Particle_StepAndDrawSmallMoving(benchmark::State& state)
{
    StepAndDrawMany(state, true);
}
BENCHMARK(BM_Particle_StepAndDrawSmallMoving)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
