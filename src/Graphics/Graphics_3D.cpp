// 3-D mode, the depth-buffer clear, the projection set-ups and the room-rectangle projection the
// 2-D view shares.
#include "Graphics/Graphics_3D.h"

#include "Graphics/Graphics_RenderStates.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics_API/Graphics_Device.h"
#include "Support/Support_Vector.h"

#include <cmath>

uint8_t GR_3DMode = 0;
uint8_t GR_HiddenSurface = 0;

namespace {

void SetView(const Vec3& from, const Vec3& to, const Vec3& up)
{
    const Matrix4 view = Matrix4::LookAt(from, to, up);
    Graphics::SetMatrix(0, view.m);
}

// The device state keeps the depth range and kind: fog reads them too.
void SetProjectionMatrix(const Matrix4& projection, float zNear, float zFar, bool orthographic)
{
    GraphicsDeviceState& d = g_GraphicsDevice;
    d.projectionNear = zNear;
    d.projectionFar = zFar;
    d.orthographic = orthographic ? 1 : 0;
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
    // Outside 3-D mode every 2-D vertex lies at z 0: a depth set in 3-D mode does not outlive it.
    if (!on)
        GR_3D_SetDepth(0.0f);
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
    return g_GraphicsDevice.projectionNear;
}

float GR_3D_GetZFar()
{
    return g_GraphicsDevice.projectionFar;
}

bool GR_3D_IsOrthographic()
{
    return g_GraphicsDevice.orthographic != 0;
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

void GR_3D_SetRectProjection(float x, float y, float w, float h, float angle, bool perspective)
{
    const float cx = x + w / 2.0f;
    const float cy = y + h / 2.0f;
    const float a = -angle * 0.017453292f;
    const Vec3 up{std::sin(a), std::cos(a), 0.0f};
    if (perspective) {
        SetView(Vec3{cx, cy, -w}, Vec3{cx, cy, 0.0f}, up);
        // A view one unit wide at distance 1: the rectangle fills the view at the eye's distance w.
        const float ratio = w != 0.0f ? h / w : 1.0f;
        SetProjectionMatrix(Matrix4::Perspective(1.0f, ratio, 1.0f, 32000.0f), 1.0f, 32000.0f, false);
        return;
    }
    SetView(Vec3{cx, cy, -16000.0f}, Vec3{cx, cy, 0.0f}, up);
    // The negative height turns room y downwards.
    SetProjectionMatrix(Matrix4::Orthographic(w, -h, 1.0f, 32000.0f), 1.0f, 32000.0f, true);
}

void GR_3D_SetProjectionOrtho(float x, float y, float w, float h, float angle)
{
    GR_3D_SetRectProjection(x, y, w, h, angle, false);
    GR_ViewCullingOff = 1;
}

void GR_3D_SetProjectionPerspective(float x, float y, float w, float h, float angle)
{
    GR_3D_SetRectProjection(x, y, w, h, angle, true);
    GR_ViewCullingOff = 0;
}
