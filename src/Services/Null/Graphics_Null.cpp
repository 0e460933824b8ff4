// Stand-ins for the graphics subsystem until it exists; each definition moves to the graphics
// component when that is built. There is no device: frame calls succeed with nothing to draw,
// lookups find nothing and creators fail.
#include "Services/Graphics.h"

#include "Base/Base_Console.h"

#include <initializer_list>
#include <vector>

uint8_t GR_DisplayResetRequest = 0;
uint8_t GR_MainWindowDestroyed = 0;
int32_t GR_StartupOptions = 0;
GR_ApplicationSurfaceState GR_ApplicationSurface;
int32_t GR_SurfaceStackDepth = 0;
uint8_t GR_3DMode = 0;
uint8_t GR_HiddenSurface = 0;

// Device, frame and display.
void Background_Shutdown() {}
void GR_Texture_Shutdown() {}
void Font_Shutdown() {}
void GR_Text_FreeDefaultFont() {}
void GR_Window_ResetViewMappings() {}
void Background_InitTextures() {}
void Font_InitTextures() {}
void InitShaderFunctions() {}
int32_t GR_GetRenderWidth()
{
    return 0;
}
int32_t GR_GetRenderHeight()
{
    return 0;
}

// Mouse views.
int32_t GR_Window_ViewsMouseGetX(int32_t)
{
    return 0;
}
int32_t GR_Window_ViewsMouseGetY(int32_t)
{
    return 0;
}
void GR_Window_GetApplicationSurfaceRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom)
{
    for (int32_t* out : {left, top, right, bottom}) {
        if (out != nullptr)
            *out = 0;
    }
}
void GR_Window_SetViewMapping(int32_t, int32_t, int32_t, int32_t, int32_t, float, float, float, float, float, int32_t)
{
}
void GR_Window_ClearViewMapping(int32_t) {}

// Particles and effects.
void Particle_Init() {}
void Particle_CreateTextures() {}
void Particle_UpdateAll() {}
void Particle_Shutdown() {}
void Effect_Clear() {}
float ParticleSystem_MaxDepth()
{
    return -1000000000.0f;
}
float ParticleSystem_NextDepthBelow(float)
{
    return -1000000000.0f;
}
void ParticleSystem_DrawAtDepth(float) {}

// Textures, surfaces and images.
int32_t GR_Texture_CreateFromPage(const void*, size_t, int32_t, uint32_t)
{
    return -1;
}
bool GR_Texture_Exists(int32_t)
{
    return false;
}
D3DTexture* GR_Texture_GetDeviceTexture(int32_t)
{
    return nullptr;
}
int32_t GR_Surface_Create(int32_t, int32_t, int32_t)
{
    return -1;
}
bool GR_Surface_Exists(int32_t)
{
    return false;
}
void GR_Surface_Resize(int32_t, int32_t, int32_t) {}
int32_t GR_Surface_GetTexture(int32_t)
{
    return -1;
}
bool GR_Surface_SetTargetExt(int32_t, int32_t)
{
    return false;
}
void GR_Surface_ResetTarget() {}
void GR_Surface_DrawStretched(int32_t, float, float, float, float, uint32_t, float) {}

// Drawing state and primitives.
bool GR_3D_SetMode(bool on)
{
    GR_3DMode = on ? 1 : 0;
    GR_HiddenSurface = GR_3DMode;
    return true;
}

namespace Graphics {
int32_t CreateTextureFromMemory(const void*, size_t, int32_t, bool)
{
    return -1;
}
bool CompileShader(CShader*)
{
    return false;
}
void SetShader(CShader*) {}
const char* GetErrorShaderName()
{
    return nullptr;
}
bool IsErrorShaderFragment()
{
    return false;
}
bool CreateVertexDeclaration(VertexFormat*)
{
    return true;
}
}  // namespace Graphics


// Resource chunks: accepted, nothing kept.
bool Background_Load(uint8_t*, size_t, uint8_t*)
{
    return true;
}
bool Font_Load(uint8_t*, size_t, uint8_t*)
{
    return true;
}
bool Shader_Load(uint8_t*, size_t, uint8_t*)
{
    return true;
}
void Background_Init() {}
void Font_Init() {}

// Skeletons: no skeleton data, no bounds, no hits.
CSkeletonInstance::CSkeletonInstance(CSkeletonSprite*) {}
CSkeletonInstance::CSkeletonInstance(const CSkeletonInstance&) {}
CSkeletonInstance::~CSkeletonInstance() {}
void CSkeletonInstance::Free() {}
float CSkeletonInstance::GetAnimationDuration() const
{
    return 0.0f;
}
bool CSkeletonInstance::GetBoundingBox(IntRect*, float, float, float, float, float, float)
{
    return false;
}
bool CSkeletonInstance::CollisionPoint(float, float, float, float, float, float, float, float)
{
    return false;
}
bool CSkeletonInstance::CollisionRectangle(float, float, float, float, float, float, float, float, float, float)
{
    return false;
}
bool CSkeletonInstance::CollisionEllipse(float, float, float, float, float, float, const IntRect*)
{
    return false;
}
bool CSkeletonInstance::CollisionLine(float, float, float, float, float, float, float, float, float, float)
{
    return false;
}
bool CSkeletonInstance::CollisionSkeleton(float, float, float, float, float, float, CSkeletonInstance*, float, float,
                                          float, float, float, float)
{
    return false;
}
bool CSkeletonInstance::CollisionSprite(float, float, float, float, float, float, CSprite*, const IntRect*, int32_t,
                                        float, float, float, float, float)
{
    return false;
}

// Backgrounds and fonts: none exist.
bool Background_Exists(int32_t)
{
    return false;
}
CBackgroundImage* Background_Get(int32_t)
{
    return nullptr;
}
int32_t Background_Find(const char*)
{
    return -1;
}
int32_t Font_Find(const char*)
{
    return -1;
}
int32_t CBackgroundImage::GetWidth() const
{
    return 0;
}
int32_t CBackgroundImage::GetHeight() const
{
    return 0;
}
void CBackgroundImage::DrawTiled(float, float, float, float, bool, bool, float, float, float, float, uint32_t, float) {}
void CBackgroundImage::DrawPart(float, float, float, float, float, float, float, float, uint32_t, float) {}
