// The matrix builtins (matrices as arrays of 16 reals, row by row, row-vector convention), the
// point transform and the view frustum's six planes. Their argument faults are fatal.
#include "Code/Code_Error.h"
#include "Function/Function_D3D.h"
#include "Function/Function_GraphicsArgs.h"
#include "Function/Function_GraphicsMedia.h"
#include "Graphics/Graphics_3D.h"
#include "Support/Support_Vector.h"

#include <algorithm>
#include <cmath>

namespace {

// Left, right, top, bottom, near, far: {a, b, c, d}, all zero before the first build.
float s_frustum[6][4] = {};

// Reports a fatal error and answers false, so that a check can end with "return Fail(...)" and its
// caller only has to return. The result is not touched here.
bool Fail(const char* message)
{
    Error_ShowAction(message, true);
    return false;
}

// A matrix type argument, truncated to 0..2.
bool MatrixType(const ScriptValue* arg, int32_t* type)
{
    // Testing the kind first keeps a wrong argument on this function's own message instead of the
    // getter's type error.
    if (!Function_IsNumber(arg))
        return Fail("Illegal argument type");
    *type = Function_TruncInt32(Arg_GetReal(arg, 1));
    // Function_TruncInt32 turns NaN and huge values into INT32_MIN, which fails the lower bound.
    // Fractions are cut first: 2.9 passes as 2 and -0.5 as 0.
    return *type >= 0 && *type <= 2 ? true : Fail("Illegal matrix type");
}

// An array argument whose first row holds exactly 16 numbers.
bool MatrixArgument(const ScriptValue* arg, Matrix4* out)
{
    // The kind decides whether the array pointer may be read at all, so this test has to come
    // first.
    if (arg->Kind() != VALUE_ARRAY)
        return Fail("Illegal argument type");
    const ScriptArray* array = arg->array;
    // The order of the tests guards each later read: the row count and row pointer are checked
    // before row 0 is touched. Further rows are ignored.
    if (array == nullptr || array->rowCount < 1 || array->rows == nullptr || array->rows[0].length != 16 ||
        array->rows[0].values == nullptr)
        return Fail("Illegal matrix");
    for (int32_t i = 0; i < 16; ++i) {
        const ScriptValue* value = &array->rows[0].values[i];
        // An element that is not a number becomes 0 and is no error, unlike a wrong row length.
        out->m[i] = Function_IsNumber(value) ? Arg_GetFloat(value, 2) : 0.0f;
    }
    return true;
}

void ReturnMatrix(ScriptValue* result, const float* m)
{
    // Script reals are doubles, so each float is widened. The precision stays single: 0.1 comes
    // back as about 0.100000001.
    double values[16];
    for (int32_t i = 0; i < 16; ++i)
        values[i] = m[i];
    Graphic_ReturnRealArray(result, values, 16);
}

bool AllNumbers(int32_t argc, const ScriptValue* args, int32_t count)
{
    // The count is settled before any element of args is read.
    if (argc != count)
        return Fail("Illegal argument count or type");
    for (int32_t i = 0; i < count; ++i) {
        if (!Function_IsNumber(&args[i]))
            return Fail("Illegal argument type");
    }
    return true;
}

}  // namespace

void D3D_ResetFrustum()
{
    // Each row of the array decays to a pointer to its four floats, so the fill writes to
    // s_frustum itself.
    for (float* plane : s_frustum)
        std::fill_n(plane, 4, 0.0f);
}

FUNCTION_BUILTIN(F_D3dTransformVertex)
{
    if (!AllNumbers(argc, args, 3))
        return;
    float x = Graphic_Float(args, 0);
    float y = Graphic_Float(args, 1);
    float z = Graphic_Float(args, 2);
    // The coordinates go in by address, and what they hold after the call is the answer.
    GR_3D_TransformVertex(&x, &y, &z);
    const double point[3] = {x, y, z};
    Graphic_ReturnRealArray(result, point, 3);
}

FUNCTION_BUILTIN(F_MatrixGet)
{
    if (argc != 1) {
        Fail("Illegal argument count");
        return;
    }
    int32_t type = 0;
    if (!MatrixType(&args[0], &type))
        return;
    float m[16];
    Graphics::GetMatrix(type, m);
    ReturnMatrix(result, m);
}

FUNCTION_BUILTIN(F_MatrixSet)
{
    if (argc != 2) {
        Fail("Illegal argument count");
        return;
    }
    int32_t type = 0;
    Matrix4 m;
    // Both arguments are checked before anything is set, so a bad array leaves the current matrix
    // alone. A bad type stops the test early, and only one error is reported.
    if (!MatrixType(&args[0], &type) || !MatrixArgument(&args[1], &m))
        return;
    Graphics::SetMatrix(type, m.m);
}

FUNCTION_BUILTIN(F_MatrixBuild)
{
    if (!AllNumbers(argc, args, 9))
        return;
    float sine[3];
    float cosine[3];
    for (int32_t i = 0; i < 3; ++i) {
        // Arguments 3 to 5 are angles in degrees, turned to radians and negated. An angle of 90
        // gives r of about -1.5708, so sine -1 and cosine about 0.
        const float r = -(Graphic_Float(args, 3 + i) * 0.017453292f);
        sine[i] = std::sin(r);
        cosine[i] = std::cos(r);
    }
    const float sx = sine[0], cx = cosine[0], sy = sine[1], cy = cosine[1], sz = sine[2], cz = cosine[2];
    const float scaleX = Graphic_Float(args, 6), scaleY = Graphic_Float(args, 7), scaleZ = Graphic_Float(args, 8);
    // With row vectors this turns about Y, then X, then Z, then scales each resulting axis and
    // last adds the position from arguments 0 to 2. Each scale multiplies a whole column, so it
    // acts after the rotation. With only a Z angle of 90 and scales of 1, row 0 is about (0, -1,
    // 0): the x axis goes to -y.
    const float m[16] = {(cz * cy - sy * sx * sz) * scaleX,
                         (sx * sy * cz + sz * cy) * scaleY,
                         -sy * cx * scaleZ,
                         0.0f,
                         -sz * cx * scaleX,
                         cz * cx * scaleY,
                         sx * scaleZ,
                         0.0f,
                         (sx * sz * cy + cz * sy) * scaleX,
                         (sz * sy - sx * cz * cy) * scaleY,
                         cy * cx * scaleZ,
                         0.0f,
                         Graphic_Float(args, 0),
                         Graphic_Float(args, 1),
                         Graphic_Float(args, 2),
                         1.0f};
    ReturnMatrix(result, m);
}

FUNCTION_BUILTIN(F_MatrixMultiply)
{
    if (argc != 2) {
        Fail("Illegal argument count");
        return;
    }
    Matrix4 a;
    Matrix4 b;
    if (!MatrixArgument(&args[0], &a) || !MatrixArgument(&args[1], &b))
        return;
    // The order matters: with row vectors the first argument's transform is applied before the
    // second's.
    ReturnMatrix(result, Matrix4::Multiply(a, b).m);
}

// The planes of view x projection, each scaled so that a x + b y + c z + d is a signed distance;
// a plane of no direction (a degenerate matrix) stays as it is.
FUNCTION_BUILTIN(F_FrustumBuild)
{
    if (argc != 0) {
        Fail("Illegal argument count or type");
        return;
    }
    Matrix4 view;
    Matrix4 projection;
    Graphics::GetMatrix(0, view.m);
    Graphics::GetMatrix(1, projection.m);
    const Matrix4 m = Matrix4::Multiply(view, projection);
    // Column j, row k of the row-by-row matrix: column(3, 2) is m[11]. For a plane, k picks the
    // coefficient of x, y, z or the constant.
    auto column = [&](int32_t j, int32_t k) { return m.m[j + 4 * k]; };
    // Each plane is column kFirst plus or minus column kSecond. The near plane has -1, meaning no
    // first column, because clip depth starts at 0 and not at -w. For an identity matrix the left
    // plane is {1, 0, 0, 1}, near {0, 0, 1, 0} and far {0, 0, -1, 1}.
    static constexpr int32_t kFirst[6] = {3, 3, 3, 3, -1, 3};
    static constexpr int32_t kSecond[6] = {0, 0, 1, 1, 2, 2};
    static constexpr float kSign[6] = {1, -1, -1, 1, 1, -1};
    for (int32_t p = 0; p < 6; ++p) {
        float* plane = s_frustum[p];
        for (int32_t k = 0; k < 4; ++k)
            plane[k] = (kFirst[p] >= 0 ? column(kFirst[p], k) : 0.0f) + kSign[p] * column(kSecond[p], k);
        // The length comes from the direction alone, but d is divided by it too, or it would not
        // be a distance: {3, 0, 4, 10} has length 5 and becomes {0.6, 0, 0.8, 2}.
        const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        if (length > 0.0f) {
            for (int32_t k = 0; k < 4; ++k)
                plane[k] /= length;
        }
    }
}

FUNCTION_BUILTIN(F_FrustumTestSphere)
{
    if (argc != 4) {
        Fail("Illegal argument count");
        return;
    }
    if (!Function_IsNumber(&args[0])) {
        Fail("Illegal argument type");
        return;
    }
    const float x = Graphic_Float(args, 0), y = Graphic_Float(args, 1), z = Graphic_Float(args, 2);
    const float r = Graphic_Float(args, 3);
    for (const float* plane : s_frustum) {
        // Planes face inward, so the sphere is outside once its centre lies more than r behind one
        // of them. With the plane {1, 0, 0, 1} and x = -3, r = 1 gives -1 and the answer 0, while
        // r = 2 gives 0, which still counts as touching. A sphere near a corner can pass all six
        // tests without meeting the frustum.
        if (plane[0] * x + plane[1] * y + plane[2] * z + plane[3] + r < 0.0f) {
            Function_SetReal(result, 0);
            return;
        }
    }
    Function_SetReal(result, 1);
}
