// Stand-ins for the parts of the graphics subsystem not built yet (shaders, skeletons); each
// definition moves to the graphics component when its part is built. Lookups find nothing and
// creators fail.
#include "Services/Graphics.h"

uint8_t GR_DisplayResetRequest = 0;
uint8_t GR_MainWindowDestroyed = 0;
int32_t GR_StartupOptions = 0;

// The shader builtins register nothing.
void InitShaderFunctions() {}

// Shaders: none compile.
namespace Graphics {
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
bool Shader_Load(uint8_t*, size_t, uint8_t*)
{
    return true;
}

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
