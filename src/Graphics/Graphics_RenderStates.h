// The drawing layer's render settings and their setters (blend modes, alpha test, culling, depth,
// colour write mask, shading, lighting, fog, texture filtering, addressing and blending). Each
// setter stores its setting and marks the engine state in the render-state cache; after device
// creation and every reset GR_InitRenderStates rebuilds the device state from the settings.
#pragma once

#include <cstdint>

struct GR_RenderSettings {
    uint32_t blendSource = 5;
    uint32_t blendDestination = 6;
    uint8_t interpolation[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    uint8_t gameInterpolation = 0;  // the game's texture filtering (display flags bit 3)
    uint8_t repeat[8] = {};
    uint8_t textureBlending = 1;
    uint8_t perspective = 1;
    uint8_t hidden = 1;
    uint8_t zWrite = 1;
    uint8_t shading = 1;
    uint8_t culling = 0;
    uint8_t lighting = 0;
    uint8_t alphaTest = 0;
    uint32_t alphaReference = 0;
    uint32_t alphaFunction = 5;
    uint32_t colourWriteMask = 15;
    uint8_t fog = 0;
    uint32_t fogColour = 0;  // BGR, as the script gave it
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
};
extern GR_RenderSettings GR_Settings;

// 1 add, 2 max, 3 subtract, anything else normal.
void GR_SetBlendMode(int32_t mode);
// Direct3D blend factor numbers.
void GR_SetBlendModeExt(uint32_t source, uint32_t destination);
void GR_SetAlphaTest(bool on);
bool GR_GetAlphaTest();
void GR_SetAlphaTestRef(uint32_t value);
uint32_t GR_GetAlphaTestRef();
void GR_SetColourWriteEnable(bool red, bool green, bool blue, bool alpha);
void GR_SetCulling(bool on);
void GR_SetHidden(bool on);
void GR_SetZWriteEnable(bool on);
void GR_SetLighting(bool on);
void GR_SetShading(bool on);
void GR_3D_SetPerspective(bool on);
// Fog distances are limited to -32768..32767.
void GR_SetFog(bool enable, uint32_t colour, int32_t start, int32_t end);
void GR_ApplyFogRange();
void GR_SetTextureInterpolation(bool on);
bool GR_GetTextureInterpolation();
void GR_SetTextureRepeat(bool on);
void GR_SetTextureRepeatExt(int32_t stage, bool on);
bool GR_GetTextureRepeat();
void GR_SetTextureBlending(bool on);
// The game's filtering flag: every stage starts with it and a reset returns to it.
void GR_SetGameInterpolation(bool on);
void GR_InitRenderStates();
