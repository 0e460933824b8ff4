// The device-side cache: the Direct3D value last sent for every render state and sampler state,
// so that calls that would change nothing never reach the device, and the translation of the
// engine's render-state numbers and values into Direct3D's.
#include "Graphics_API/Graphics_Device.h"

#include "Graphics_API/GL/Graphics_DeviceGL.h"

#include <cstring>
#include <iterator>

namespace {

constexpr int32_t kDeviceStates = 210;

uint32_t s_renderStates[kDeviceStates] = {};
uint32_t s_samplerStates[8][16] = {};

// How an engine state reaches the device: its Direct3D state (0 names no state) and the values
// passed through as they are (low..high), every other value becoming `otherwise`.
struct Translation {
    int32_t d3dState;
    uint32_t low;
    uint32_t high;
    uint32_t otherwise;
};
constexpr uint32_t kAny = 0xFFFFFFFF;
constexpr int32_t kCullState = 8;
constexpr int32_t kColourWriteState = 24;

// Indexed by the engine's state number 0..32.
constexpr Translation kTranslations[] = {
    {0, 0, 0, 0},       // 0: no state
    {7, 0, kAny, 0},    // 1 depth test
    {8, 1, 2, 3},       // 2 fill mode: point, wireframe, else solid
    {9, 1, 1, 2},       // 3 shading: flat, else Gouraud
    {14, 0, kAny, 0},   // 4 depth write
    {15, 0, kAny, 0},   // 5 alpha test
    {19, 2, 17, 1},     // 6 source blend
    {20, 2, 17, 1},     // 7 destination blend
    {22, 0, 0, 0},      // 8 culling
    {23, 1, 7, 8},      // 9 depth function
    {24, 0, kAny, 0},   // 10 alpha reference
    {25, 1, 7, 8},      // 11 alpha function
    {27, 0, kAny, 0},   // 12 alpha blend
    {28, 0, kAny, 0},   // 13 fog
    {0, 0, 0, 0},       // 14: no state
    {34, 0, kAny, 0},   // 15 fog colour
    {35, 0, 2, 3},      // 16 fog table mode
    {36, 0, kAny, 0},   // 17 fog start
    {37, 0, kAny, 0},   // 18 fog end
    {0, 0, 0, 0},       // 19: no state
    {48, 0, kAny, 0},   // 20 range fog
    {137, 0, kAny, 0},  // 21 lighting
    {0, 0, 0, 0},       // 22: no state
    {140, 0, 2, 3},     // 23 fog vertex mode
    {168, 0, 0, 0},     // 24 colour write mask (low four bits)
    {52, 0, kAny, 0},   // 25 stencil
    {53, 2, 8, 1},      // 26 stencil fail
    {54, 2, 8, 1},      // 27 stencil depth fail
    {55, 2, 8, 1},      // 28 stencil pass
    {56, 1, 7, 8},      // 29 stencil function
    {57, 0, kAny, 0},   // 30 stencil reference
    {58, 0, kAny, 0},   // 31 stencil mask
    {59, 0, kAny, 0},   // 32 stencil write mask
};

// Direct3D state and value of an engine state; false for numbers that name no state.
bool Translate(int32_t state, uint32_t value, int32_t* d3dState, uint32_t* d3dValue)
{
    if (state < 0 || state >= static_cast<int32_t>(std::size(kTranslations)) || kTranslations[state].d3dState == 0)
        return false;
    const Translation& t = kTranslations[state];
    *d3dState = t.d3dState;
    if (state == kCullState)
        *d3dValue = value == 1 ? 2 : (value == 2 ? 3 : 1);  // clockwise, anticlockwise, else none
    else if (state == kColourWriteState)
        *d3dValue = value & 15;
    else
        *d3dValue = value >= t.low && value <= t.high ? value : t.otherwise;
    return true;
}

void SendRenderState(int32_t d3dState, uint32_t value)
{
    if (d3dState < 0 || d3dState >= kDeviceStates || s_renderStates[d3dState] == value)
        return;
    s_renderStates[d3dState] = value;
    GLDevice_SetRenderState(d3dState, value);
}

}  // namespace

namespace Graphics {

int32_t BaseTextureStage = 0;

void ResetDeviceStateCache()
{
    std::memset(s_renderStates, 0, sizeof s_renderStates);
    std::memset(s_samplerStates, 0, sizeof s_samplerStates);
}

void SetRenderState(int32_t state, uint32_t value)
{
    int32_t d3dState = 0;
    uint32_t d3dValue = 0;
    if (!Translate(state, value, &d3dState, &d3dValue) || !IsOpen())
        return;
    SendRenderState(d3dState, d3dValue);
}

void SetRenderStateF(int32_t d3dState, float value)
{
    if (d3dState < 0 || d3dState >= kDeviceStates || !IsOpen())
        return;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    SendRenderState(d3dState, bits);
}

void SetRenderStateDirect(int32_t d3dState, uint32_t value)
{
    if (IsOpen())
        SendRenderState(d3dState, value);
}

void SetSamplerState(int32_t stage, int32_t state, uint32_t value)
{
    if (stage < 0 || stage > 7 || state < 0 || state > 15 || !IsOpen())
        return;
    if (s_samplerStates[stage][state] == value)
        return;
    s_samplerStates[stage][state] = value;
    GLDevice_SetSamplerState(stage, state, value);
}

void SetTextureSampling(int32_t stage, int32_t kind, uint32_t value)
{
    // Magnification, minification, address u, address v.
    static const int32_t kSamplerStates[4] = {5, 6, 1, 2};
    if (stage < 0 || stage > 7 || kind < 0 || kind > 3)
        return;
    if (kind < 2)
        SetSamplerState(stage, kSamplerStates[kind], value == 0 ? 2 : 1);  // linear, else point
    else
        SetSamplerState(stage, kSamplerStates[kind], value == 0 ? 1 : 3);  // wrap, else clamp
}

uint32_t GetDeviceRenderState(int32_t d3dState)
{
    return d3dState >= 0 && d3dState < kDeviceStates ? s_renderStates[d3dState] : 0;
}

uint32_t GetDeviceSamplerState(int32_t stage, int32_t state)
{
    if (stage < 0 || stage > 7 || state < 0 || state > 15)
        return 0;
    return s_samplerStates[stage][state];
}

void SetDefaultRenderStates()
{
    for (uint32_t& value : s_renderStates)
        value = 0xFFFFFFFF;
    static const struct {
        int32_t state;
        uint32_t value;
    } kDefaults[] = {
        {137, 1}, {7, 1},  {8, 3},           {9, 2},  {14, 1}, {15, 0},   {16, 1},  {19, 2},  {20, 1},
        {22, 1},  {23, 4}, {24, 128},        {25, 8}, {26, 1}, {27, 0},   {28, 0},  {29, 0},  {34, 0},
        {35, 0},  {36, 0}, {37, 0x3F800000}, {52, 0}, {54, 1}, {168, 15}, {171, 1}, {143, 1},
    };
    for (const auto& entry : kDefaults)
        SendRenderState(entry.state, entry.value);
}

void SetTextureBlending(bool on)
{
    if (IsOpen())
        GLDevice_SetTextureModulate(on);
}

}  // namespace Graphics
