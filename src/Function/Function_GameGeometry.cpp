// How a point or a rectangle lies relative to a rectangle, a triangle or a circle. Every argument
// is narrowed to single precision and every intermediate value stays single precision.
// Rectangles are taken as given: the first corner is expected to be the top-left one.
#include <algorithm>
#include <cmath>

#include "Function/Function_Game.h"

namespace {

struct Corner {
    float x, y;
};

// The four corners of the source rectangle, in the order of the corner bits 1, 2, 4, 8.
void Corners(const float* a, Corner out[4])
{
    out[0] = {a[0], a[1]};
    out[1] = {a[2], a[1]};
    out[2] = {a[2], a[3]};
    out[3] = {a[0], a[3]};
}

// 1 when every corner passes, 2 when some do, 0 when none does.
template <typename Test> double CornerAnswer(const float* source, Test inside)
{
    Corner corners[4];
    Corners(source, corners);
    int32_t bits = 0;
    for (int32_t k = 0; k < 4; ++k) {
        if (inside(corners[k]))
            bits |= 1 << k;
    }
    return bits == 15 ? 1.0 : (bits != 0 ? 2.0 : 0.0);
}

// Reads `count` numbers as floats.
bool FloatArgs(int32_t argc, const ScriptValue* args, int32_t count, float* out)
{
    double a[10];
    if (!Function_NumberArgs(argc, args, count, a))
        return false;
    for (int32_t i = 0; i < count; ++i)
        out[i] = Game_Float(a[i]);
    return true;
}

float SquaredDistance(float x1, float y1, float x2, float y2)
{
    const float dx = x1 - x2;
    const float dy = y1 - y2;
    return dx * dx + dy * dy;
}

}  // namespace

bool Game_PointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3)
{
    const float abx = x2 - x1, aby = y2 - y1;
    const float acx = x3 - x1, acy = y3 - y1;
    const float apx = px - x1, apy = py - y1;
    const float aa = abx * abx + aby * aby;
    const float ac = abx * acx + aby * acy;
    const float ap = abx * apx + aby * apy;
    const float cc = acx * acx + acy * acy;
    const float cp = acx * apx + acy * apy;
    // A degenerate triangle divides by zero: the weights are infinite or not numbers and every
    // comparison below fails.
    const float inv = 1.0f / (aa * cc - ac * ac);
    const float w = (aa * cp - ap * ac) * inv;
    if (!(w >= 0))
        return false;
    const float u = (ap * cc - cp * ac) * inv;
    return u >= 0 && u + w < 1;
}

bool Game_PointInCircle(float px, float py, float cx, float cy, float radius)
{
    return radius >= std::sqrt(SquaredDistance(px, py, cx, cy));
}

void F_PointInRectangle(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    float a[6];
    if (FloatArgs(argc, args, 6, a))
        Function_SetReal(result, a[2] <= a[0] && a[0] <= a[4] && a[3] <= a[1] && a[1] <= a[5] ? 1.0 : 0.0);
}

void F_PointInTriangle(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    float a[8];
    if (FloatArgs(argc, args, 8, a))
        Function_SetReal(result, Game_PointInTriangle(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]) ? 1.0 : 0.0);
}

void F_PointInCircle(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    float a[5];
    if (FloatArgs(argc, args, 5, a))
        Function_SetReal(result, Game_PointInCircle(a[0], a[1], a[2], a[3], a[4]) ? 1.0 : 0.0);
}

void F_RectangleInRectangle(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    float a[8];
    if (!FloatArgs(argc, args, 8, a))
        return;
    Function_SetReal(
        result, CornerAnswer(a, [&](Corner c) { return a[4] <= c.x && c.x <= a[6] && a[5] <= c.y && c.y <= a[7]; }));
}

void F_RectangleInTriangle(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    float a[10];
    if (!FloatArgs(argc, args, 10, a))
        return;
    Function_SetReal(result, CornerAnswer(a, [&](Corner c) {
                         return Game_PointInTriangle(c.x, c.y, a[4], a[5], a[6], a[7], a[8], a[9]);
                     }));
}

void F_RectangleInCircle(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    float a[7];
    if (!FloatArgs(argc, args, 7, a))
        return;
    const float cx = a[4], cy = a[5], r2 = a[6] * a[6];
    const float nx = std::min(std::max(a[0], cx), a[2]);
    const float ny = std::min(std::max(a[1], cy), a[3]);
    if (r2 < SquaredDistance(nx, ny, cx, cy)) {
        Function_SetReal(result, 0);  // apart
        return;
    }
    Corner corners[4];
    Corners(a, corners);
    const bool whole =
        std::all_of(corners, corners + 4, [&](Corner c) { return r2 >= SquaredDistance(c.x, c.y, cx, cy); });
    Function_SetReal(result, whole ? 1.0 : 2.0);
}

void Game_CircleInRectangle(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    float a[7];
    if (!FloatArgs(argc, args, 7, a))
        return;
    const float cx = a[4], cy = a[5], r = a[6];
    const float nx = std::min(std::max(a[0], cx), a[2]);
    const float ny = std::min(std::max(a[1], cy), a[3]);
    if (r * r < SquaredDistance(nx, ny, cx, cy)) {
        Function_SetReal(result, 0);  // apart
        return;
    }
    const bool inside =
        r < std::fabs(cx - a[0]) && r < std::fabs(cx - a[2]) && r < std::fabs(cy - a[1]) && r < std::fabs(cy - a[3]);
    Function_SetReal(result, inside ? 1.0 : 2.0);
}
