// Single-precision 3-D maths for the world, view and projection transforms, in the Direct3D
// conventions: row vectors multiplied on the left (a point p becomes p x M), a left-handed view
// space looking down +z, and projections that map depth to 0..1.
#pragma once

struct Vec3 {
    float x;
    float y;
    float z;

    static Vec3 Subtract(const Vec3& a, const Vec3& b);
    static float Dot(const Vec3& a, const Vec3& b);
    // v scaled to length 1. The zero vector, and one with an infinite or NaN component, give the
    // zero vector, never NaN.
    static Vec3 Normalise(const Vec3& v);
    static Vec3 Cross(const Vec3& a, const Vec3& b);
};

// Sixteen floats row by row: m[4 * R + C] is row R, column C. The translation of an affine
// matrix sits in row 3.
struct Matrix4 {
    float m[16];

    float& At(int row, int column) { return m[4 * row + column]; }
    float At(int row, int column) const { return m[4 * row + column]; }

    static Matrix4 Identity();
    // a x b: transforming by the result equals transforming by a, then by b.
    static Matrix4 Multiply(const Matrix4& a, const Matrix4& b);
    static Matrix4 Transpose(const Matrix4& a);

    // Rotations by an angle in degrees. RotationZ turns (1, 0, 0) towards (0, -1, 0);
    // RotationAxis about +z turns it the other way, towards (0, 1, 0).
    static Matrix4 RotationX(float degrees);
    static Matrix4 RotationY(float degrees);
    static Matrix4 RotationZ(float degrees);
    // The axis is normalised first; a zero axis gives the identity.
    static Matrix4 RotationAxis(const Vec3& axis, float degrees);

    // View matrix of a camera at `eye` looking at `target`. A degenerate camera (eye on target,
    // or up along the view direction) gives zero rows rather than NaN.
    static Matrix4 LookAt(const Vec3& eye, const Vec3& target, const Vec3& up);

    // Projections (n = near, f = far).
    static Matrix4 PerspectiveFov(float fovRadians, float aspect, float n, float f);
    static Matrix4 Perspective(float width, float height, float n, float f);
    static Matrix4 Orthographic(float width, float height, float n, float f);
};
