// The eight lights as scripts define them, kept beside the device lights for the shaders' light
// uniforms: per light a direction {x, y, z, w}, a position and range {x, y, z, range} and a colour
// {r, g, b, a} in 0..1, whether it is on, the ambient colour and whether lighting is on.
#pragma once

#include <cstdint>

inline constexpr int32_t kLightCount = 8;

struct GR_LightTables {
    float direction[kLightCount][4] = {};
    float positionRange[kLightCount][4] = {};
    float colour[kLightCount][4] = {};
    float enabled[kLightCount] = {};
    uint32_t ambient = 0;  // 0xBBGGRR
    bool lighting = false;
};

const GR_LightTables& GR_3D_GetLightTables();
// Forgets every light (the program's start, and tests).
void GR_3D_ResetLightTables();

// Index 0..7 (the callers check it). A zero direction stays zero: it names no direction.
void GR_3D_LightDefineDirection(int32_t index, float dx, float dy, float dz, uint32_t colour);
void GR_3D_LightDefinePoint(int32_t index, float x, float y, float z, float range, uint32_t colour);
void GR_3D_LightEnable(int32_t index, bool on);
void GR_3D_LightDefineAmbient(uint32_t colour);
// Lighting on or off for the device and the shaders.
void GR_3D_SetLighting(bool on);
