// The light tables and the device lights they go with.
#include "Graphics/Graphics_3DLights.h"

#include "Graphics/Graphics_RenderStates.h"
#include "Graphics_API/Graphics_Device.h"
#include "Graphics_API/Graphics_ShaderDevice.h"

#include <cmath>

namespace {

// Holds what the device lights were last given; the setters below write both, and
// GR_3D_GetLightTables hands out a reference, so a reader sees later changes.
GR_LightTables s_lights;

void SetLightColour(int32_t index, uint32_t colour)
{
    // Red is the low byte of the colour: 0x0080FF gives r 1.0, g 128/255 (about 0.502) and b 0.
    s_lights.colour[index][0] = static_cast<float>(colour & 0xFF) / 255.0f;
    s_lights.colour[index][1] = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    s_lights.colour[index][2] = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    s_lights.colour[index][3] = 1.0f;
}

void SetVector(float (&out)[4], float x, float y, float z, float w)
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
    out[3] = w;
}

}  // namespace

const GR_LightTables& GR_3D_GetLightTables()
{
    return s_lights;
}

void GR_3D_ResetLightTables()
{
    // Resets the tables alone; no device call is made here.
    s_lights = GR_LightTables{};
}

void GR_3D_LightDefineDirection(int32_t index, float dx, float dy, float dz, uint32_t colour)
{
    if (index < 0 || index >= kLightCount)
        return;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A zero vector skips the division, which would otherwise yield NaN.
    if (length > 0.0f) {
        dx /= length;
        dy /= length;
        dz /= length;
    }
    // The table keeps the reversed direction, pointing towards the light, while the device gets
    // the direction itself. The w of 1 tells this entry from a point light's all-zero direction.
    SetVector(s_lights.direction[index], -dx, -dy, -dz, 1.0f);
    SetVector(s_lights.positionRange[index], 0, 0, 0, 0);
    SetLightColour(index, colour);
    Graphics::DefineDirectionalLight(index, dx, dy, dz, colour | 0xFF000000u);
}

void GR_3D_LightDefinePoint(int32_t index, float x, float y, float z, float range, uint32_t colour)
{
    if (index < 0 || index >= kLightCount)
        return;
    // Clears any direction left by an earlier directional definition, so an index describes one
    // kind of light at a time.
    SetVector(s_lights.direction[index], 0, 0, 0, 0);
    SetVector(s_lights.positionRange[index], x, y, z, range);
    SetLightColour(index, colour);
    Graphics::DefinePointLight(index, x, y, z, range, colour & 0x00FFFFFFu);
}

void GR_3D_LightEnable(int32_t index, bool on)
{
    if (index < 0 || index >= kLightCount)
        return;
    s_lights.enabled[index] = on ? 1.0f : 0.0f;
    Graphics::EnableLight(index, on);
}

void GR_3D_LightDefineAmbient(uint32_t colour)
{
    s_lights.ambient = colour;
    Graphics::SetAmbientLight(colour);
}

void GR_3D_SetLighting(bool on)
{
    s_lights.lighting = on;
    GR_SetLighting(on);
    // Comes last, when the table and the render state already hold the new value.
    Shader_LightsChanged();
}
