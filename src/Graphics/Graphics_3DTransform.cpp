// The world transform: set and add operations, the stack of saved world matrices and the
// transform of one point.
#include "Graphics/Graphics_3D.h"

#include "Support/Support_Vector.h"

namespace {

// Keeps a fixed-size array of saved world matrices beside the current world matrix, which lives in
// Graphics under matrix index 2 and is read and written there on each call. Set operations replace
// that matrix, while add operations read it, multiply and write it back. The stack functions copy
// between it and the array, with s_top indexing the newest saved entry and -1 meaning none.
// Transforming a point only reads the matrix.
Matrix4 s_stack[kTransformStackSize];
int32_t s_top = -1;

Matrix4 World()
{
    Matrix4 world;
    Graphics::GetMatrix(2, world.m);
    return world;
}

void SetWorld(const Matrix4& world)
{
    Graphics::SetMatrix(2, world.m);
}

void AddWorld(const Matrix4& transform)
{
    // Matrix products depend on order: the current world stays the first factor and the new
    // transform the second, for every add operation.
    SetWorld(Matrix4::Multiply(World(), transform));
}

Matrix4 Translation(float x, float y, float z)
{
    Matrix4 m = Matrix4::Identity();
    m.At(3, 0) = x;
    m.At(3, 1) = y;
    m.At(3, 2) = z;
    return m;
}

Matrix4 Scaling(float x, float y, float z)
{
    Matrix4 m = Matrix4::Identity();
    m.At(0, 0) = x;
    m.At(1, 1) = y;
    m.At(2, 2) = z;
    return m;
}

Matrix4 AxisRotation(float x, float y, float z, float angle)
{
    // The angle is negated here, unlike in the X, Y and Z rotations, which pass theirs through.
    // Set and add both come through this helper, so they turn the same way.
    return Matrix4::RotationAxis(Vec3{x, y, z}, -angle);
}

}  // namespace

void GR_3D_TransformSetIdentity()
{
    SetWorld(Matrix4::Identity());
}

void GR_3D_TransformSetTranslation(float x, float y, float z)
{
    SetWorld(Translation(x, y, z));
}

void GR_3D_TransformSetScaling(float x, float y, float z)
{
    SetWorld(Scaling(x, y, z));
}

void GR_3D_TransformSetRotationX(float angle)
{
    SetWorld(Matrix4::RotationX(angle));
}

void GR_3D_TransformSetRotationY(float angle)
{
    SetWorld(Matrix4::RotationY(angle));
}

void GR_3D_TransformSetRotationZ(float angle)
{
    SetWorld(Matrix4::RotationZ(angle));
}

void GR_3D_TransformSetRotationAxis(float x, float y, float z, float angle)
{
    SetWorld(AxisRotation(x, y, z, angle));
}

void GR_3D_TransformAddTranslation(float x, float y, float z)
{
    AddWorld(Translation(x, y, z));
}

void GR_3D_TransformAddScaling(float x, float y, float z)
{
    AddWorld(Scaling(x, y, z));
}

void GR_3D_TransformAddRotationX(float angle)
{
    AddWorld(Matrix4::RotationX(angle));
}

void GR_3D_TransformAddRotationY(float angle)
{
    AddWorld(Matrix4::RotationY(angle));
}

void GR_3D_TransformAddRotationZ(float angle)
{
    AddWorld(Matrix4::RotationZ(angle));
}

void GR_3D_TransformAddRotationAxis(float x, float y, float z, float angle)
{
    AddWorld(AxisRotation(x, y, z, angle));
}

void GR_3D_TransformStackClear()
{
    s_top = -1;
}

bool GR_3D_TransformStackEmpty()
{
    return s_top < 0;
}

bool GR_3D_TransformStackPush()
{
    // A full stack refuses the push and changes nothing; the last usable index is
    // kTransformStackSize - 1.
    if (s_top >= kTransformStackSize - 1)
        return false;
    s_stack[++s_top] = World();
    return true;
}

bool GR_3D_TransformStackPop()
{
    if (s_top < 0)
        return false;
    // Restores the newest entry and drops it, whereas Top restores it but keeps it and Discard
    // drops it with the world untouched.
    SetWorld(s_stack[s_top--]);
    return true;
}

bool GR_3D_TransformStackTop()
{
    if (s_top < 0)
        return false;
    SetWorld(s_stack[s_top]);
    return true;
}

bool GR_3D_TransformStackDiscard()
{
    if (s_top < 0)
        return false;
    --s_top;
    return true;
}

void GR_3D_TransformVertex(float* x, float* y, float* z)
{
    // Points are row vectors, so the translation sits in row 3: after a set translation of (5, 0,
    // 0), the point (1, 2, 3) becomes (6, 2, 3). The fourth column is not used, so no perspective
    // divide takes place. The inputs are copied first because each output overwrites a coordinate
    // the next sums still need.
    const Matrix4 w = World();
    const float px = *x;
    const float py = *y;
    const float pz = *z;
    *x = px * w.At(0, 0) + py * w.At(1, 0) + pz * w.At(2, 0) + w.At(3, 0);
    *y = px * w.At(0, 1) + py * w.At(1, 1) + pz * w.At(2, 1) + w.At(3, 1);
    *z = px * w.At(0, 2) + py * w.At(1, 2) + pz * w.At(2, 2) + w.At(3, 2);
}
