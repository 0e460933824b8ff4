// Path builtins of the "Resource..": queries, point editing and transformations. Getters answer
// -1 and the other operations do nothing for an index that names no path.
#include <algorithm>

#include "Code/Code_Error.h"
#include "Function/Function_Resource.h"
#include "Function/Function_ResourceArgs.h"
#include "Path/Path_Class.h"
#include "Path/Path_Main.h"

namespace {

// The argument position defaults to 0, where the path builtins take their path. F_PathAppend also
// uses position 1, for its source path.
CPathData* PathArg(const ScriptValue* args, int32_t i = 0)
{
    return Path_Get(Resource_Int(args, i));
}

// A field of control point args[1]; 0 when the point is out of range.
template <typename Field> void GetPointField(ScriptValue* result, const ScriptValue* args, Field field)
{
    const CPathData* path = PathArg(args);
    // An unknown path answers -1 but a bad point number answers 0. Either can also be a real
    // coordinate, so a script that must be sure has to check path_exists and path_get_number
    // first.
    if (path == nullptr) {
        Function_SetReal(result, -1);
        return;
    }
    const int32_t n = Resource_Int(args, 1);
    // The range test guards GetPoint, which is called only for a valid n. With 3 points, 0 to 2
    // are read, while -1 and 3 give 0. The cast widens the field to the double that
    // Function_SetReal is given for both outcomes.
    Function_SetReal(result, n >= 0 && n < path->GetNumber() ? static_cast<double>(field(path->GetPoint(n))) : 0.0);
}

}  // namespace

FUNCTION_BUILTIN(F_PathExists)
{
    Function_SetReal(result, Path_Exists(Resource_Int(args, 0)) ? 1 : 0);
}
FUNCTION_BUILTIN(F_PathName)
{
    Resource_SetName(result, Path_GetName(Resource_Int(args, 0)));
}
FUNCTION_BUILTIN(F_PathGetLength)
{
    Resource_SetField(result, PathArg(args), [](const CPathData& p) { return p.GetLength(); });
}
FUNCTION_BUILTIN(F_PathGetKind)
{
    Resource_SetField(result, PathArg(args), [](const CPathData& p) { return p.GetKind(); });
}
FUNCTION_BUILTIN(F_PathGetClosed)
{
    Resource_SetField(result, PathArg(args), [](const CPathData& p) { return p.GetClosed() ? 1 : 0; });
}
FUNCTION_BUILTIN(F_PathGetPrecision)
{
    Resource_SetField(result, PathArg(args), [](const CPathData& p) { return p.GetPrecision(); });
}
FUNCTION_BUILTIN(F_PathGetNumber)
{
    Resource_SetField(result, PathArg(args), [](const CPathData& p) { return p.GetNumber(); });
}
FUNCTION_BUILTIN(F_PathGetPointX)
{
    GetPointField(result, args, [](const PathPoint& p) { return p.x; });
}
FUNCTION_BUILTIN(F_PathGetPointY)
{
    GetPointField(result, args, [](const PathPoint& p) { return p.y; });
}
FUNCTION_BUILTIN(F_PathGetPointSpeed)
{
    GetPointField(result, args, [](const PathPoint& p) { return p.speed; });
}
FUNCTION_BUILTIN(F_PathGetX)
{
    // The position is passed on as the script gave it, with no clamping here; path_get_y and
    // path_get_speed do the same.
    const double t = Function_Real(args, 1);
    Resource_SetField(result, PathArg(args), [t](const CPathData& p) { return p.GetX(t); });
}
FUNCTION_BUILTIN(F_PathGetY)
{
    const double t = Function_Real(args, 1);
    Resource_SetField(result, PathArg(args), [t](const CPathData& p) { return p.GetY(t); });
}
FUNCTION_BUILTIN(F_PathGetSpeed)
{
    const double t = Function_Real(args, 1);
    Resource_SetField(result, PathArg(args), [t](const CPathData& p) { return p.GetSpeed(t); });
}
FUNCTION_BUILTIN(F_PathSetKind)
{
    const int32_t kind = Resource_Int(args, 1);
    // Only two kinds can be stored. Any value other than 1, such as 2 or -1, becomes 0.
    Resource_Modify(PathArg(args), [kind](CPathData& p) { p.SetKind(kind == 1 ? 1 : 0); });
}
FUNCTION_BUILTIN(F_PathSetClosed)
{
    const bool closed = Resource_Flag(args, 1);
    Resource_Modify(PathArg(args), [closed](CPathData& p) { p.SetClosed(closed); });
}
FUNCTION_BUILTIN(F_PathSetPrecision)
{
    // Out-of-range values are pulled to the nearest limit instead of being refused: 12 becomes 8
    // and -3 becomes 0.
    const int32_t precision = std::clamp(Resource_Int(args, 1), 0, 8);
    Resource_Modify(PathArg(args), [precision](CPathData& p) { p.SetPrecision(precision); });
}
FUNCTION_BUILTIN(F_PathAdd)
{
    Function_SetReal(result, Path_Add());
}
FUNCTION_BUILTIN(F_PathDuplicate)
{
    // The source is tested first so that a missing one gets its own message. In that case nothing
    // is created and result stays unwritten.
    if (!Path_Exists(Resource_Int(args, 0))) {
        Error_ShowAction("Trying to duplicate non-existing path.", false);
        return;
    }
    Function_SetReal(result, Path_Duplicate(Resource_Int(args, 0)));
}
FUNCTION_BUILTIN(F_PathAssign)
{
    // One message covers every reason for failure, so it does not say which of the two indices was
    // wrong. Result is not written in either case.
    if (!Path_Assign(Resource_Int(args, 0), Resource_Int(args, 1)))
        Error_ShowAction("Error assigning a path.", false);
}
FUNCTION_BUILTIN(F_PathAppend)
{
    CPathData* path = PathArg(args);
    const CPathData* source = PathArg(args, 1);
    // The target is tested before the source, so if both are missing only the first message
    // appears.
    if (path == nullptr) {
        Error_ShowAction("Appending to non-existing path.", false);
        return;
    }
    if (source == nullptr) {
        Error_ShowAction("Appending a non-existing path.", false);
        return;
    }
    // Nothing above rules out the same index twice. Append then receives its own path as the
    // source, so any change to it must allow for reading the points it is adding to.
    path->Append(*source);
}
FUNCTION_BUILTIN(F_PathDelete)
{
    // Path_Delete reports a missing path itself, so there is no separate existence test. Result
    // becomes 1 only after a successful delete.
    if (!Path_Delete(Resource_Int(args, 0))) {
        Error_ShowAction("Trying to delete non-existing path.", false);
        return;
    }
    Function_SetReal(result, 1);
}
FUNCTION_BUILTIN(F_PathAddPoint)
{
    // The numbers are narrowed to float here, so a coordinate read back may differ slightly from
    // the double the script passed.
    const float x = Function_Float(args, 1), y = Function_Float(args, 2), speed = Function_Float(args, 3);
    Resource_Modify(PathArg(args), [=](CPathData& p) { p.AddPoint(x, y, speed); });
}
FUNCTION_BUILTIN(F_PathInsertPoint)
{
    const int32_t n = Resource_Int(args, 1);
    // The point number occupies args[1], so x, y and speed sit one place later than in
    // path_add_point.
    const float x = Function_Float(args, 2), y = Function_Float(args, 3), speed = Function_Float(args, 4);
    // n goes on unchecked, unlike in GetPointField, so handling a number outside the path is up to
    // InsertPoint. The same holds for ChangePoint and DeletePoint below.
    Resource_Modify(PathArg(args), [=](CPathData& p) { p.InsertPoint(n, x, y, speed); });
}
FUNCTION_BUILTIN(F_PathChangePoint)
{
    const int32_t n = Resource_Int(args, 1);
    const float x = Function_Float(args, 2), y = Function_Float(args, 3), speed = Function_Float(args, 4);
    Resource_Modify(PathArg(args), [=](CPathData& p) { p.ChangePoint(n, x, y, speed); });
}
FUNCTION_BUILTIN(F_PathDeletePoint)
{
    const int32_t n = Resource_Int(args, 1);
    Resource_Modify(PathArg(args), [n](CPathData& p) { p.DeletePoint(n); });
}
FUNCTION_BUILTIN(F_PathClearPoints)
{
    Resource_Modify(PathArg(args), [](CPathData& p) { p.Clear(); });
}
FUNCTION_BUILTIN(F_PathReverse)
{
    Resource_Modify(PathArg(args), [](CPathData& p) { p.Reverse(); });
}
FUNCTION_BUILTIN(F_PathMirror)
{
    Resource_Modify(PathArg(args), [](CPathData& p) { p.Mirror(); });
}
FUNCTION_BUILTIN(F_PathFlip)
{
    Resource_Modify(PathArg(args), [](CPathData& p) { p.Flip(); });
}
FUNCTION_BUILTIN(F_PathRotate)
{
    // Arguments are read before Resource_Modify runs, and the lambda captures them by value, so it
    // needs nothing but the path. The rescale and shift builtins follow the same pattern.
    const float angle = Function_Float(args, 1);
    Resource_Modify(PathArg(args), [angle](CPathData& p) { p.Rotate(angle); });
}
FUNCTION_BUILTIN(F_PathRescale)
{
    const float sx = Function_Float(args, 1), sy = Function_Float(args, 2);
    Resource_Modify(PathArg(args), [=](CPathData& p) { p.Rescale(sx, sy); });
}
FUNCTION_BUILTIN(F_PathShift)
{
    const float dx = Function_Float(args, 1), dy = Function_Float(args, 2);
    Resource_Modify(PathArg(args), [=](CPathData& p) { p.Shift(dx, dy); });
}
