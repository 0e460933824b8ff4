// The matrix store (view, projection, world and the two products) and the lights.
#include "Graphics_API/Graphics_Device.h"

#include "Graphics/Graphics_RenderStates.h"
#include "Graphics_API/GL/Graphics_DeviceGL.h"
#include "Graphics_API/Graphics_ShaderDevice.h"
#include "Support/Support_Vector.h"

#include <cstring>

namespace {

// Stores the view, projection and world matrices with their two products, and passes matrices and
// lights on to the GL device. SetMatrix is the one writer of the store: it draws the pending
// batch, updates the products, sends the transform and then tells the shader side. The light
// functions end with a similar notice, so shaders learn of changes made through the fixed-function
// calls.
Matrix4 s_matrices[5] = {Matrix4::Identity(), Matrix4::Identity(), Matrix4::Identity(), Matrix4::Identity(),
                         Matrix4::Identity()};

int32_t LightIndex(int32_t index)
{
    // The remainder of a negative number is negative in C++, hence the added 8: -1 gives 7, and 9
    // gives 1.
    return ((index % 8) + 8) % 8;
}

void SetColour(float out[4], uint32_t bgr)
{
    // Red is the low byte, so 0x0000FF becomes 1, 0, 0.
    out[0] = static_cast<float>(bgr & 0xFF) / 255.0f;
    out[1] = static_cast<float>((bgr >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>((bgr >> 16) & 0xFF) / 255.0f;
    out[3] = 0.0f;
}

}  // namespace

namespace Graphics {

// OpenGL samples pixel centres already: Direct3D's half-pixel offset is not applied, and these
// stay 1.0.
float PixelOffset[2] = {1.0f, 1.0f};

void GetMatrix(int32_t which, float out[16])
{
    if (out == nullptr)
        return;
    // Any other number, 3 and 4 included, yields the identity; the products are read through
    // GetStoredMatrix.
    const Matrix4& m = which >= 0 && which <= 2 ? s_matrices[which] : Matrix4::Identity();
    std::memcpy(out, m.m, sizeof m.m);
}

const float* GetStoredMatrix(int32_t index)
{
    return index >= 0 && index < 5 ? s_matrices[index].m : nullptr;
}

void SetMatrix(int32_t which, const float matrix[16])
{
    if (!IsOpen() || matrix == nullptr || which < 0 || which > 2)
        return;
    Flush();
    std::memcpy(s_matrices[which].m, matrix, sizeof s_matrices[which].m);
    // World times view must come first, as the next line multiplies it by the projection. Both are
    // rebuilt whichever matrix changed.
    s_matrices[3] = Matrix4::Multiply(s_matrices[2], s_matrices[0]);
    s_matrices[4] = Matrix4::Multiply(s_matrices[3], s_matrices[1]);
    // Direct3D's transform numbers for view, projection and world, in the order of which.
    static const int32_t kTransforms[] = {2, 3, 256};
    GLDevice_SetTransform(kTransforms[which], s_matrices[which].m);
    Shader_MatricesChanged();
    if (which == 1)
        GR_ApplyFogRange();
}

void SetAmbientLight(uint32_t colour)
{
    if (!IsOpen())
        return;
    const uint32_t argb = (colour & 0xFF00FF00u) | ((colour & 0xFF) << 16) | ((colour >> 16) & 0xFF);
    SetRenderStateDirect(139, argb);
    Shader_LightsChanged();
}

void DefineDirectionalLight(int32_t index, float dx, float dy, float dz, uint32_t colour)
{
    GLLight light;
    light.type = 3;
    light.direction[0] = dx;
    light.direction[1] = dy;
    light.direction[2] = dz;
    SetColour(light.diffuse, colour);
    GLDevice_SetLight(LightIndex(index), light);
    Shader_LightsChanged();
}

void DefinePointLight(int32_t index, float x, float y, float z, float range, uint32_t colour)
{
    GLLight light;
    light.type = 1;
    light.position[0] = x;
    light.position[1] = y;
    light.position[2] = z;
    light.range = range;
    light.attenuation[0] = 1.0f;
    // A range of 200 gives a linear term of 0.005; a range of zero or less gives 0, which avoids
    // dividing by zero.
    light.attenuation[1] = range > 0.0f ? 1.0f / range : 0.0f;
    SetColour(light.diffuse, colour);
    GLDevice_SetLight(LightIndex(index), light);
    Shader_LightsChanged();
}

void EnableLight(int32_t index, bool on)
{
    GLDevice_EnableLight(LightIndex(index), on);
    Shader_LightsChanged();
}

}  // namespace Graphics
