/*
 * Computes vectors and 4x4 matrices by value: inputs stay unchanged, and no state is shared. The
 * matrix builders start from the identity or from all zeros and fill in the cells that differ.
 * Rotations take degrees through one sine and cosine helper, while the field of view is in
 * radians. The camera and the free-axis rotation count on normalising to answer an exact zero
 * vector for a degenerate direction.
 */
#include "Support/Support_Vector.h"

#include <cmath>

namespace {

// Degrees to radians with the engine's single-precision constant, rounded to float.
float Radians(float degrees)
{
    constexpr double kDegreesToRadians = 0.017453292f;
    return static_cast<float>(degrees * kDegreesToRadians);
}

struct SineCosine {
    float s;
    float c;
};

SineCosine SinCos(float degrees)
{
    // The angle is already rounded to float, so the cosine of 90 degrees comes out as a tiny value
    // and not as 0.
    const double radians = Radians(degrees);
    return {static_cast<float>(std::sin(radians)), static_cast<float>(std::cos(radians))};
}

Matrix4 Zero()
{
    return Matrix4{};
}

}  // namespace

Vec3 Vec3::Subtract(const Vec3& a, const Vec3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

float Vec3::Dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 Vec3::Normalise(const Vec3& v)
{
    float length = std::sqrt(Dot(v, v));
    Vec3 u = v;
    // For (3e30, 4e30, 0) the squares overflow; dividing by 4e30 gives (0.75, 1, 0) with length
    // 1.25, and the result is (0.6, 0.8, 0).
    if (std::isinf(length) || length == 0.0f) {
        // The squares overflow or underflow: scale by the largest component first.
        const float largest = std::fmax(std::fabs(v.x), std::fmax(std::fabs(v.y), std::fabs(v.z)));
        // An infinite component has no usable scale, and a true zero vector has no direction.
        if (!std::isfinite(largest) || largest == 0.0f)
            return {0.0f, 0.0f, 0.0f};
        u = {v.x / largest, v.y / largest, v.z / largest};
        length = std::sqrt(Dot(u, u));
    }
    // Written as a negated test because comparisons with NaN are false; "length <= 0" would let
    // NaN through.
    if (!(length > 0.0f))  // zero, or NaN components
        return {0.0f, 0.0f, 0.0f};
    const float scale = 1.0f / length;
    return {u.x * scale, u.y * scale, u.z * scale};
}

Vec3 Vec3::Cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Matrix4 Matrix4::Identity()
{
    Matrix4 r = Zero();
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

Matrix4 Matrix4::Multiply(const Matrix4& a, const Matrix4& b)
{
    // Left unset because the loops write all sixteen cells.
    Matrix4 c;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.At(row, k) * b.At(k, column);
            c.At(row, column) = sum;
        }
    }
    return c;
}

Matrix4 Matrix4::Transpose(const Matrix4& a)
{
    Matrix4 t;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            t.At(row, column) = a.At(column, row);
    }
    return t;
}

// A row vector (0, 1, 0) picks out row 1, which is (0, c, -s), so a positive angle turns +y
// towards -z.
Matrix4 Matrix4::RotationX(float degrees)
{
    const SineCosine a = SinCos(degrees);
    Matrix4 r = Identity();
    r.At(1, 1) = a.c;
    r.At(1, 2) = -a.s;
    r.At(2, 1) = a.s;
    r.At(2, 2) = a.c;
    return r;
}

// Row 0 is (c, 0, s), so a positive angle turns +x towards +z.
Matrix4 Matrix4::RotationY(float degrees)
{
    const SineCosine a = SinCos(degrees);
    Matrix4 r = Identity();
    r.At(0, 0) = a.c;
    r.At(0, 2) = a.s;
    r.At(2, 0) = -a.s;
    r.At(2, 2) = a.c;
    return r;
}

Matrix4 Matrix4::RotationZ(float degrees)
{
    const SineCosine a = SinCos(degrees);
    Matrix4 r = Identity();
    r.At(0, 0) = a.c;
    r.At(0, 1) = -a.s;
    r.At(1, 0) = a.s;
    r.At(1, 1) = a.c;
    return r;
}

// Turns opposite to RotationX, RotationY and RotationZ for the same axis and angle, so replacing
// one with the other needs the angle negated.
Matrix4 Matrix4::RotationAxis(const Vec3& axis, float degrees)
{
    const Vec3 u = Vec3::Normalise(axis);
    // An exact comparison is enough, because Normalise returns literal zeros when there is no
    // direction.
    if (u.x == 0.0f && u.y == 0.0f && u.z == 0.0f)
        return Identity();
    const SineCosine a = SinCos(degrees);
    const float s = a.s, c = a.c, t = 1.0f - c;
    Matrix4 r = Identity();
    // The t products are the same on both sides of the diagonal, while the s terms change sign;
    // flipping those signs reverses the turn.
    r.At(0, 0) = c + t * u.x * u.x;
    r.At(0, 1) = t * u.x * u.y + s * u.z;
    r.At(0, 2) = t * u.x * u.z - s * u.y;
    r.At(1, 0) = t * u.x * u.y - s * u.z;
    r.At(1, 1) = c + t * u.y * u.y;
    r.At(1, 2) = t * u.y * u.z + s * u.x;
    r.At(2, 0) = t * u.x * u.z + s * u.y;
    r.At(2, 1) = t * u.y * u.z - s * u.x;
    r.At(2, 2) = c + t * u.z * u.z;
    return r;
}

Matrix4 Matrix4::LookAt(const Vec3& eye, const Vec3& target, const Vec3& up)
{
    const Vec3 z = Vec3::Normalise(Vec3::Subtract(target, eye));
    const Vec3 u = Vec3::Normalise(up);
    // The operand order sets the handedness: up (0, 1, 0) and z (0, 0, 1) give x = (1, 0, 0).
    const Vec3 x = Vec3::Normalise(Vec3::Cross(u, z));
    // Made again from z and x, so `up` need not be at a right angle to the view direction.
    const Vec3 y = Vec3::Normalise(Vec3::Cross(z, x));
    Matrix4 r = Identity();
    const Vec3 axes[3] = {x, y, z};
    // Axes fill columns, so multiplying a point by one gives its coordinate along that axis. Row 3
    // brings the eye to the origin: with the eye at (0, 0, -5) looking at the origin, z gets +5,
    // the origin's depth.
    for (int column = 0; column < 3; ++column) {
        r.At(0, column) = axes[column].x;
        r.At(1, column) = axes[column].y;
        r.At(2, column) = axes[column].z;
        r.At(3, column) = -Vec3::Dot(axes[column], eye);
    }
    return r;
}

Matrix4 Matrix4::PerspectiveFov(float fovRadians, float aspect, float n, float f)
{
    // Scales height by the cotangent of half the angle: a field of pi/2 gives about 1.
    const float ys = 1.0f / std::tan(fovRadians / 2.0f);
    Matrix4 r = Zero();
    r.At(0, 0) = ys / aspect;
    r.At(1, 1) = ys;
    // n and f must differ. With n = 1 and f = 3 the terms are 1.5 and -1.5: depth 1 gives 0, and
    // depth 3 gives 3, which the divide by w = 3 turns into 1.
    r.At(2, 2) = f / (f - n);
    // Copies view depth into w, which makes distant points shrink in the divide.
    r.At(2, 3) = 1.0f;
    r.At(3, 2) = -n * f / (f - n);
    return r;
}

Matrix4 Matrix4::Perspective(float width, float height, float n, float f)
{
    Matrix4 r = Zero();
    // Width and height are measured at the near plane: x = width / 2 at depth n gives n, and
    // dividing by w = n gives 1.
    r.At(0, 0) = 2.0f * n / width;
    r.At(1, 1) = 2.0f * n / height;
    r.At(2, 2) = f / (f - n);
    r.At(2, 3) = 1.0f;
    r.At(3, 2) = -n * f / (f - n);
    return r;
}

Matrix4 Matrix4::Orthographic(float width, float height, float n, float f)
{
    Matrix4 r = Zero();
    r.At(0, 0) = 2.0f / width;
    r.At(1, 1) = 2.0f / height;
    // Depth is linear here: n = 1 and f = 5 give 0.25 and -0.25, so depth 1 maps to 0 and depth 5
    // to 1.
    r.At(2, 2) = 1.0f / (f - n);
    r.At(3, 2) = n / (n - f);
    // Keeps w at 1, so size does not change with distance.
    r.At(3, 3) = 1.0f;
    return r;
}
