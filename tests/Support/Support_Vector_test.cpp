/*
 * Checks vector and matrix arithmetic against values worked out by hand. Points are row vectors
 * multiplied from the left, so a translation sits in row 3 and a product applies its left factor
 * first; the helpers below fix that convention and most matrix tests go through them. Rotations
 * take degrees, while the field of view is in radians. Projections map depth to the range from 0
 * at the near plane to 1 at the far plane.
 */
#include "Support/Support_Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// p x M for the row vector (p, 1), divided by w.
Vec3 TransformPoint(const Vec3& p, const Matrix4& m)
{
    // out[3] is w. It stays 1 for rotations and translations, but a perspective matrix puts the
    // depth there, and the division then makes far points smaller.
    float out[4];
    for (int c = 0; c < 4; ++c)
        out[c] = p.x * m.At(0, c) + p.y * m.At(1, c) + p.z * m.At(2, c) + m.At(3, c);
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

Matrix4 Translation(float x, float y, float z)
{
    Matrix4 t = Matrix4::Identity();
    t.At(3, 0) = x;
    t.At(3, 1) = y;
    t.At(3, 2) = z;
    return t;
}

// Exact comparison, fit only for results without rounding, such as products of small whole numbers
// with the identity.
bool Equal(const Matrix4& a, const Matrix4& b)
{
    for (int i = 0; i < 16; ++i) {
        if (a.m[i] != b.m[i])
            return false;
    }
    return true;
}

TEST(VectorMaths, VectorOperations)
{
    const Vec3 x{1, 0, 0}, y{0, 1, 0};
    ExpectNear(Vec3::Cross(x, y), {0, 0, 1}, "x cross y");
    ExpectNear(Vec3::Cross(y, x), {0, 0, -1}, "y cross x");
    EXPECT_FLOAT_EQ(Vec3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
    ExpectNear(Vec3::Subtract({5, 5, 5}, {1, 2, 3}), {4, 3, 2}, "subtract");
    ExpectNear(Vec3::Normalise({3, 4, 0}), {0.6f, 0.8f, 0}, "3-4-5");
    ExpectNear(Vec3::Normalise({0, 0, -7}), {0, 0, -1}, "negative z");
    // 3e30 squared is 9e60, beyond the largest float of about 3.4e38, so a length summed in plain
    // floats would be infinite.
    ExpectNear(Vec3::Normalise({3e30f, 4e30f, 0}), {0.6f, 0.8f, 0}, "squares overflow");
}

// Degenerate input gives the zero vector instead of NaN.
TEST(VectorMaths, NormaliseOfDegenerateVectorsIsZero)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The loop asks only that no NaN comes out. The last vector is not degenerate: 1e-30 squared
    // underflows to 0 in a float, yet its direction is expected further down.
    const Vec3 cases[] = {{0, 0, 0}, {-0.0f, 0, 0}, {inf, 0, 0}, {nan, 1, 1}, {1e-30f, 0, 0}};
    for (const Vec3& v : cases) {
        const Vec3 n = Vec3::Normalise(v);
        EXPECT_FALSE(std::isnan(n.x) || std::isnan(n.y) || std::isnan(n.z)) << v.x;
    }
    ExpectNear(Vec3::Normalise({0, 0, 0}), {0, 0, 0}, "zero");
    ExpectNear(Vec3::Normalise({1e-30f, 0, 0}), {1, 0, 0}, "tiny but not zero");
}

TEST(MatrixMaths, IdentityTransposeAndMultiplicationOrder)
{
    Matrix4 a;
    for (int i = 0; i < 16; ++i)
        a.m[i] = static_cast<float>(i * 3 - 7);
    EXPECT_TRUE(Equal(Matrix4::Multiply(a, Matrix4::Identity()), a));
    EXPECT_TRUE(Equal(Matrix4::Multiply(Matrix4::Identity(), a), a));
    EXPECT_TRUE(Equal(Matrix4::Transpose(Matrix4::Transpose(a)), a));
    EXPECT_EQ(Matrix4::Transpose(a).At(1, 3), a.At(3, 1));

    // cRC = sum over k of aRk * bkC, checked on a hand-worked pair.
    Matrix4 p = Matrix4::Identity(), q = Matrix4::Identity();
    // Row 0 of p is (1, 2, 0, 0) and column 0 of q is (1, 3, 0, 0), so the product has 1 * 1 + 2 *
    // 3 = 7 at (0, 0). With the factors swapped the 7 would turn up at (1, 1).
    p.At(0, 1) = 2;
    q.At(1, 0) = 3;
    const Matrix4 pq = Matrix4::Multiply(p, q);
    EXPECT_EQ(pq.At(0, 0), 7.0f);
    EXPECT_EQ(pq.At(0, 1), 2.0f);
    EXPECT_EQ(pq.At(1, 0), 3.0f);
    EXPECT_EQ(pq.At(1, 1), 1.0f);

    // Transforming by a x b is transforming by a, then by b.
    const Matrix4 rotate = Matrix4::RotationZ(90), move = Translation(5, 0, 0);
    // Rotating first takes (1, 0, 0) to (0, -1, 0), then x grows by 5. Moving first gives (6, 0,
    // 0), which the rotation takes to (0, -6, 0).
    ExpectNear(TransformPoint({1, 0, 0}, Matrix4::Multiply(rotate, move)), {5, -1, 0}, "rotate, then move");
    ExpectNear(TransformPoint({1, 0, 0}, Matrix4::Multiply(move, rotate)), {0, -6, 0}, "move, then rotate");
}

TEST(MatrixMaths, RotationsTurnTheBasisVectors)
{
    // RotationX and RotationZ turn the opposite way from RotationAxis about the same axis, so
    // replacing one by the other needs the angle negated. The length of the axis does not matter,
    // and a zero axis leaves points where they are.
    struct Case {
        const char* name;
        Matrix4 m;
        Vec3 in;
        Vec3 out;
    } const cases[] = {
        {"Z 90", Matrix4::RotationZ(90), {1, 0, 0}, {0, -1, 0}},
        {"axis z 90", Matrix4::RotationAxis({0, 0, 1}, 90), {1, 0, 0}, {0, 1, 0}},
        {"axis 2z 90", Matrix4::RotationAxis({0, 0, 2}, 90), {1, 0, 0}, {0, 1, 0}},
        {"X 90", Matrix4::RotationX(90), {0, 1, 0}, {0, 0, -1}},
        {"axis x 90", Matrix4::RotationAxis({1, 0, 0}, 90), {0, 1, 0}, {0, 0, 1}},
        {"Y 90", Matrix4::RotationY(90), {1, 0, 0}, {0, 0, 1}},
        {"Z 180", Matrix4::RotationZ(180), {1, 2, 3}, {-1, -2, 3}},
        {"Z -90", Matrix4::RotationZ(-90), {1, 0, 0}, {0, 1, 0}},
        {"axis zero", Matrix4::RotationAxis({0, 0, 0}, 90), {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases)
        ExpectNear(TransformPoint(c.in, c.m), c.out, c.name);

    // Fixes where the sines go: row 0 is (cos, -sin) and row 1 is (sin, cos), with cos 30 = 0.866
    // and sin 30 = 0.5.
    const Matrix4 z30 = Matrix4::RotationZ(30);
    EXPECT_NEAR(z30.At(0, 0), 0.8660254f, 1e-6f);
    EXPECT_NEAR(z30.At(0, 1), -0.5f, 1e-6f);
    EXPECT_NEAR(z30.At(1, 0), 0.5f, 1e-6f);
    EXPECT_EQ(z30.At(3, 3), 1.0f);
    EXPECT_EQ(z30.At(2, 2), 1.0f);
}

TEST(MatrixMaths, LookAtBuildsAViewMatrix)
{
    const Matrix4 front = Matrix4::LookAt({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
    // The eye already looks along +z with y up, so the view matrix only moves the world by +10.
    Matrix4 expected = Translation(0, 0, 10);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(front.m[i], expected.m[i], 1e-6f) << i;

    // From +x looking at the origin: the eye goes to the origin, the target 10 ahead on +z.
    const Matrix4 side = Matrix4::LookAt({10, 0, 0}, {0, 0, 0}, {0, 1, 0});
    ExpectNear(TransformPoint({10, 0, 0}, side), {0, 0, 0}, "eye");
    ExpectNear(TransformPoint({0, 0, 0}, side), {0, 0, 10}, "target");
    ExpectNear(TransformPoint({10, 3, 0}, side), {0, 3, 0}, "up stays up");
    ExpectNear(TransformPoint({10, 0, 1}, side), {1, 0, 0}, "left-handed: +z is to the right");

    // Eye and target coincide, which leaves no viewing direction to normalise.
    const Matrix4 degenerate = Matrix4::LookAt({1, 1, 1}, {1, 1, 1}, {0, 1, 0});
    for (float v : degenerate.m)
        EXPECT_FALSE(std::isnan(v));
}

TEST(MatrixMaths, ProjectionsMapDepthToZeroOne)
{
    const Matrix4 ortho = Matrix4::Orthographic(640, 480, 0, 1);
    // The scale is 2 / 640 across and 2 / 480 down, with the origin in the middle, so x = 320
    // lands on 1 and y = -240 on -1.
    EXPECT_FLOAT_EQ(ortho.At(0, 0), 1.0f / 320);
    EXPECT_FLOAT_EQ(ortho.At(1, 1), 1.0f / 240);
    EXPECT_FLOAT_EQ(ortho.At(2, 2), 1.0f);
    EXPECT_FLOAT_EQ(ortho.At(3, 2), 0.0f);
    EXPECT_FLOAT_EQ(ortho.At(3, 3), 1.0f);
    ExpectNear(TransformPoint({320, -240, 1}, ortho), {1, -1, 1}, "ortho corner");

    const float quarter = 3.14159265f / 2;
    const Matrix4 fov = Matrix4::PerspectiveFov(quarter, 4.0f / 3.0f, 1, 101);
    // Half the angle is 45 degrees, whose cotangent is 1; the aspect ratio divides the x scale to
    // 0.75. The depth scale is 101 / (101 - 1) = 1.01.
    EXPECT_NEAR(fov.At(0, 0), 0.75f, 1e-6f);
    EXPECT_NEAR(fov.At(1, 1), 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(fov.At(2, 2), 1.01f);
    // Copies z into w, for the division by depth.
    EXPECT_FLOAT_EQ(fov.At(2, 3), 1.0f);
    EXPECT_FLOAT_EQ(fov.At(3, 2), -1.01f);
    EXPECT_EQ(fov.At(3, 3), 0.0f);
    ExpectNear(TransformPoint({0, 0, 1}, fov), {0, 0, 0}, "near plane");
    ExpectNear(TransformPoint({0, 0, 101}, fov), {0, 0, 1}, "far plane");
    // w is 4, so x = 4 * 0.75 / 4, y = 3 / 4 and depth = (4 * 1.01 - 1.01) / 4 = 0.7575.
    ExpectNear(TransformPoint({4, 3, 4}, fov), {0.75f, 0.75f, 0.7575f}, "off axis");

    const Matrix4 frustum = Matrix4::Perspective(2, 4, 1, 10);
    // Width and height are measured at the near plane: 2 * 1 / 2 = 1 and 2 * 1 / 4 = 0.5.
    EXPECT_FLOAT_EQ(frustum.At(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(frustum.At(1, 1), 0.5f);
    EXPECT_FLOAT_EQ(frustum.At(2, 2), 10.0f / 9);
    EXPECT_FLOAT_EQ(frustum.At(3, 2), -10.0f / 9);
    ExpectNear(TransformPoint({1, 2, 1}, frustum), {1, 1, 0}, "near corner");
}

}  // namespace
