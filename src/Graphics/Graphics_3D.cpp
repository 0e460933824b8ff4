// 3-D mode, the depth-buffer clear and the four projection set-ups.
#include "Graphics/Graphics_3D.h"

#include "Graphics/Graphics_RenderStates.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics_API/Graphics_Device.h"
#include "Support/Support_Vector.h"

#include <cmath>

uint8_t GR_3DMode = 0;
uint8_t GR_HiddenSurface = 0;

namespace {

float s_zNear = 1.0f;
float s_zFar = 32000.0f;
uint8_t s_orthographic = 1;

void SetView(const Vec3& from, const Vec3& to, const Vec3& up)
{
    const Matrix4 view = Matrix4::LookAt(from, to, up);
    Graphics::SetMatrix(0, view.m);
}

void SetProjectionMatrix(const Matrix4& projection, float zNear, float zFar, bool orthographic)
{
    s_zNear = zNear;
    s_zFar = zFar;
    s_orthographic = orthographic ? 1 : 0;
    Graphics::SetMatrix(1, projection.m);
}

}  // namespace

bool GR_3D_SetMode(bool on)
{
    const uint8_t mode = on ? 1 : 0;
    if (GR_3DMode == mode)
        return true;
    Graphics::Flush();
    GR_3DMode = mode;
    GR_3D_SetPerspective(on);
    GR_HiddenSurface = mode;
    GR_SetHidden(on);
    return true;
}

void GR_3D_ClearDepth()
{
    if (GR_3DMode != 0)
        Graphics::Clear(0, 0.0f, 0, 2 | 4);
}

float GR_3D_GetZNear()
{
    return s_zNear;
}

float GR_3D_GetZFar()
{
    return s_zFar;
}

bool GR_3D_IsOrthographic()
{
    return s_orthographic != 0;
}

void GR_3D_SetProjection(float xfrom, float yfrom, float zfrom, float xto, float yto, float zto, float xup, float yup,
                         float zup)
{
    SetView(Vec3{xfrom, yfrom, zfrom}, Vec3{xto, yto, zto}, Vec3{xup, yup, zup});
}

void GR_3D_SetProjectionExt(float xfrom, float yfrom, float zfrom, float xto, float yto, float zto, float xup,
                            float yup, float zup, float angle, float aspect, float znear, float zfar)
{
    SetView(Vec3{xfrom, yfrom, zfrom}, Vec3{xto, yto, zto}, Vec3{xup, yup, zup});
    SetProjectionMatrix(Matrix4::PerspectiveFov(angle * 0.017453292f, aspect, znear, zfar), znear, zfar, false);
    GR_ViewCullingOff = 0;
}

void GR_3D_SetProjectionOrtho(float x, float y, float w, float h, float angle)
{
    const float cx = x + w / 2.0f;
    const float cy = y + h / 2.0f;
    const float a = -angle * 3.1415927f / 180.0f;
    SetView(Vec3{cx, cy, -16000.0f}, Vec3{cx, cy, 0.0f}, Vec3{std::sin(a), std::cos(a), 0.0f});
    // The negative height turns room y downwards.
    SetProjectionMatrix(Matrix4::Orthographic(w, -h, 1.0f, 32000.0f), 1.0f, 32000.0f, true);
    GR_ViewCullingOff = 1;
}

void GR_3D_SetProjectionPerspective(float x, float y, float w, float h, float angle)
{
    const float cx = x + w / 2.0f;
    const float cy = y + h / 2.0f;
    const float a = -angle * 0.017453292f;
    SetView(Vec3{cx, cy, -w}, Vec3{cx, cy, 0.0f}, Vec3{std::sin(a), std::cos(a), 0.0f});
    // A view one unit wide at distance 1: the rectangle fills the view at the eye's distance w.
    const float ratio = w != 0.0f ? h / w : 1.0f;
    SetProjectionMatrix(Matrix4::Perspective(1.0f, ratio, 1.0f, 32000.0f), 1.0f, 32000.0f, false);
    GR_ViewCullingOff = 0;
}
