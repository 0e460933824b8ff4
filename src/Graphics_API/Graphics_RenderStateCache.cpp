// The drawing layer's cache of the engine's 32 render states and 32 sampler entries: wanted and
// applied values with dirty bits. A setter marks a state dirty only when the wanted value differs
// from the one last sent; the batcher breaks the batch while anything is dirty and sends the
// dirty states right after drawing the old batch.
#include "Graphics_API/Graphics_Device.h"

#include <cstring>

namespace {

constexpr int32_t kStates = 33;
constexpr int32_t kSamplers = 32;

struct CacheState {
    uint32_t dirty = 0;
    uint32_t applied[kStates] = {};
    uint32_t wanted[kStates] = {};
    uint64_t samplerDirty = 0;
    uint32_t appliedSampler[kSamplers] = {};
    uint32_t wantedSampler[kSamplers] = {};
    uint32_t savedWanted[kStates] = {};
    uint32_t savedWantedSampler[kSamplers] = {};
};

// The start values, applied and wanted alike (samplers 0).
CacheState StartCache()
{
    CacheState c;
    static const struct {
        int32_t state;
        uint32_t value;
    } kStart[] = {
        {1, 0},           {2, 3},  {3, 1},  {4, 1},           {5, 0},           {6, 5},  {7, 6},  {8, 0},
        {9, 4},           {10, 1}, {11, 5}, {12, 1},          {13, 0},          {15, 0}, {16, 1}, {17, 0},
        {18, 0x3F800000}, {20, 0}, {21, 0}, {23, 3},          {24, 15},         {25, 0}, {26, 1}, {27, 1},
        {28, 1},          {29, 8}, {30, 0}, {31, 0xFFFFFFFF}, {32, 0xFFFFFFFF},
    };
    for (const auto& entry : kStart) {
        c.applied[entry.state] = entry.value;
        c.wanted[entry.state] = entry.value;
    }
    return c;
}

// Holds the start values from program start: a cache left all zero would send stencil masks of 0
// with the first full apply, and the stencil test would neither write nor compare anything.
CacheState s_cache = StartCache();

uint32_t Bit(int32_t state)
{
    return 1u << (state % 32);
}

void Store(int32_t state, uint32_t value)
{
    CacheState& c = s_cache;
    if (value == c.wanted[state])
        return;
    if (value == c.applied[state])
        c.dirty &= ~Bit(state);
    else
        c.dirty |= Bit(state);
    c.wanted[state] = value;
}

void StoreSampler(int32_t entry, uint32_t value)
{
    CacheState& c = s_cache;
    if (value == c.wantedSampler[entry])
        return;
    if (value == c.appliedSampler[entry])
        c.samplerDirty &= ~(uint64_t{1} << entry);
    else
        c.samplerDirty |= uint64_t{1} << entry;
    c.wantedSampler[entry] = value;
}

}  // namespace

void RenderStateCache::Init()
{
    s_cache = StartCache();
}

void RenderStateCache::Set(int32_t state, uint32_t value)
{
    if (state < 1 || state > 32)
        return;
    Store(state, value);
}

void RenderStateCache::SetSampler(int32_t stage, int32_t kind, uint32_t value)
{
    if (stage < 0 || stage > 7 || kind < 0 || kind > 3)
        return;
    StoreSampler(stage * 4 + kind, value);
}

uint32_t RenderStateCache::GetWanted(int32_t state)
{
    return state >= 0 && state < kStates ? s_cache.wanted[state] : 0;
}

uint32_t RenderStateCache::GetWantedSampler(int32_t stage, int32_t kind)
{
    if (stage < 0 || stage > 7 || kind < 0 || kind > 3)
        return 0;
    return s_cache.wantedSampler[stage * 4 + kind];
}

void RenderStateCache::Save()
{
    std::memcpy(s_cache.savedWanted, s_cache.wanted, sizeof s_cache.wanted);
    std::memcpy(s_cache.savedWantedSampler, s_cache.wantedSampler, sizeof s_cache.wantedSampler);
}

void RenderStateCache::Restore()
{
    for (int32_t state = 1; state < kStates; ++state)
        Store(state, s_cache.savedWanted[state]);
    for (int32_t entry = 0; entry < kSamplers; ++entry)
        StoreSampler(entry, s_cache.savedWantedSampler[entry]);
}

void RenderStateCache::Apply()
{
    CacheState& c = s_cache;
    if (c.dirty != 0) {
        for (int32_t state = 1; state < kStates; ++state) {
            if ((c.dirty & Bit(state)) == 0)
                continue;
            Graphics::SetRenderState(state, c.wanted[state]);
            c.applied[state] = c.wanted[state];
        }
        c.dirty = 0;
    }
    if (c.samplerDirty != 0) {
        for (int32_t entry = 0; entry < kSamplers; ++entry) {
            if ((c.samplerDirty & (uint64_t{1} << entry)) == 0)
                continue;
            Graphics::SetTextureSampling(entry / 4, entry % 4, c.wantedSampler[entry]);
            c.appliedSampler[entry] = c.wantedSampler[entry];
        }
        c.samplerDirty = 0;
    }
}

void RenderStateCache::ApplyAll()
{
    // After device creation or reset every state goes out again: the device starts from its own
    // defaults, so a value the cache believes applied may not be on the device.
    for (int32_t state = 1; state < kStates; ++state) {
        if (state != 14 && state != 19 && state != 22)
            s_cache.dirty |= Bit(state);
    }
    s_cache.samplerDirty = (uint64_t{1} << kSamplers) - 1;
    Apply();
}

bool RenderStateCache::IsDirty()
{
    return s_cache.dirty != 0 || s_cache.samplerDirty != 0;
}

namespace Graphics {
void ResetRenderStateCache()
{
    RenderStateCache::Init();
}
}  // namespace Graphics
