// The device-side cache: the Direct3D value last sent for every render state and sampler state,
// so that calls that would change nothing never reach the device, and the translation of the
// engine's render-state numbers and values into Direct3D's.
#include "Graphics_API/Graphics_Device.h"

#include "Graphics_API/GL/GL_Device.h"

#include <cstring>

namespace {

constexpr int32_t kDeviceStates = 210;

uint32_t s_renderStates[kDeviceStates] = {};
uint32_t s_samplerStates[8][16] = {};

uint32_t InRange(uint32_t value, uint32_t low, uint32_t high, uint32_t otherwise)
{
    return value >= low && value <= high ? value : otherwise;
}

// Direct3D state and value of an engine state; false for numbers that name no state.
bool Translate(int32_t state, uint32_t value, int32_t* d3dState, uint32_t* d3dValue)
{
    switch (state) {
    case 1:
        *d3dState = 7;
        *d3dValue = value;
        return true;
    case 2:
        *d3dState = 8;
        *d3dValue = value == 1 ? 1 : (value == 2 ? 2 : 3);
        return true;
    case 3:
        *d3dState = 9;
        *d3dValue = value == 1 ? 1 : 2;
        return true;
    case 4:
        *d3dState = 14;
        *d3dValue = value;
        return true;
    case 5:
        *d3dState = 15;
        *d3dValue = value;
        return true;
    case 6:
        *d3dState = 19;
        *d3dValue = InRange(value, 2, 17, 1);
        return true;
    case 7:
        *d3dState = 20;
        *d3dValue = InRange(value, 2, 17, 1);
        return true;
    case 8:
        *d3dState = 22;
        *d3dValue = value == 1 ? 2 : (value == 2 ? 3 : 1);
        return true;
    case 9:
        *d3dState = 23;
        *d3dValue = InRange(value, 1, 7, 8);
        return true;
    case 10:
        *d3dState = 24;
        *d3dValue = value;
        return true;
    case 11:
        *d3dState = 25;
        *d3dValue = InRange(value, 1, 7, 8);
        return true;
    case 12:
        *d3dState = 27;
        *d3dValue = value;
        return true;
    case 13:
        *d3dState = 28;
        *d3dValue = value;
        return true;
    case 15:
        *d3dState = 34;
        *d3dValue = value;
        return true;
    case 16:
        *d3dState = 35;
        *d3dValue = InRange(value, 0, 2, 3);
        return true;
    case 17:
        *d3dState = 36;
        *d3dValue = value;
        return true;
    case 18:
        *d3dState = 37;
        *d3dValue = value;
        return true;
    case 20:
        *d3dState = 48;
        *d3dValue = value;
        return true;
    case 21:
        *d3dState = 137;
        *d3dValue = value;
        return true;
    case 23:
        *d3dState = 140;
        *d3dValue = InRange(value, 0, 2, 3);
        return true;
    case 24:
        *d3dState = 168;
        *d3dValue = value & 15;
        return true;
    case 25:
        *d3dState = 52;
        *d3dValue = value;
        return true;
    case 26:
        *d3dState = 53;
        *d3dValue = InRange(value, 2, 8, 1);
        return true;
    case 27:
        *d3dState = 54;
        *d3dValue = InRange(value, 2, 8, 1);
        return true;
    case 28:
        *d3dState = 55;
        *d3dValue = InRange(value, 2, 8, 1);
        return true;
    case 29:
        *d3dState = 56;
        *d3dValue = InRange(value, 1, 7, 8);
        return true;
    case 30:
        *d3dState = 57;
        *d3dValue = value;
        return true;
    case 31:
        *d3dState = 58;
        *d3dValue = value;
        return true;
    case 32:
        *d3dState = 59;
        *d3dValue = value;
        return true;
    default:
        return false;
    }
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
    if (stage < 0 || stage > 7)
        return;
    switch (kind) {
    case 0:
        SetSamplerState(stage, 5, value == 0 ? 2 : 1);
        break;
    case 1:
        SetSamplerState(stage, 6, value == 0 ? 2 : 1);
        break;
    case 2:
        SetSamplerState(stage, 1, value == 0 ? 1 : 3);
        break;
    case 3:
        SetSamplerState(stage, 2, value == 0 ? 1 : 3);
        break;
    default:
        break;
    }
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
