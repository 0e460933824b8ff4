// Finding and counting instances by target.
#include "Function/Function_Game.h"
#include "Function/Function_Misc.h"
#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Instance_Targets.h"
#include "Run/Run_Commands.h"
#include "Run/Run_CommandsTarget.h"

namespace {

// Reads (x, y, target) of the point queries; false leaves the result at its real 0.
bool PointQueryArgs(int32_t argc, const ScriptValue* args, float* x, float* y, int32_t* target)
{
    if (!Function_ArgCountIs(argc, 3) || !Function_IsNumber(&args[0]) || !Function_IsNumber(&args[1])) {
        if (argc == 3)
            Function_Real(args, Function_IsNumber(&args[0]) ? 1 : 0);  // the type report
        return false;
    }
    *x = Function_Float(args, 0);
    *y = Function_Float(args, 1);
    return Function_TruncArg(args, 2, target);
}

}  // namespace

// instance_number, instance_find and instance_exists answer for the instances that `with (target)`
// would visit now (Object/Instance_Targets.h), in its order; the count and the test for one read
// the counts kept of them.
bool Game_InstanceExists(CGameInstance* self, CGameInstance* other, int32_t target)
{
    if (target == TARGET_OTHER)
        return Function_IsLive(other);
    if (target == TARGET_SELF)
        return Function_IsLive(self);
    if (target != TARGET_ALL && target < 0)
        return false;
    return Instance_TargetCount(target) > 0;
}

// The n-th (from 0) live instance of all, an object (children included) or an instance id (only
// n = 0); self and other find nothing.
void F_InstanceFind(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    int32_t target = 0, n = 0;
    if (!Function_ArgCountIs(argc, 2) || !Function_TruncArg(args, 0, &target) || !Function_TruncArg(args, 1, &n))
        return;
    CGameInstance* found = nullptr;
    if ((target == TARGET_ALL || target >= 0) && n >= 0) {
        int32_t seen = 0;
        found = Instance_FindInTarget(target, WORLD_LISTS_WITH, [&](CGameInstance*) { return seen++ == n; });
    }
    Function_SetReal(result, Function_IdOrNoone(found));
}

void F_InstanceExists(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args)
{
    int32_t target = 0;
    if (!Function_ArgCountIs(argc, 1) || !Function_TruncArg(args, 0, &target))
        return;
    Function_SetReal(result, Game_InstanceExists(self, other, target) ? 1.0 : 0.0);
}

void F_InstanceNumber(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args)
{
    int32_t target = 0;
    if (Function_ArgCountIs(argc, 1) && Function_IntArg(args, 0, &target))
        Function_SetReal(result, Game_InstanceNumber(self, other, target));
}

int32_t Game_InstanceNumber(CGameInstance* self, CGameInstance* other, int32_t object)
{
    if (object == TARGET_SELF || object == TARGET_OTHER)
        return Function_IsLive(object == TARGET_SELF ? self : other) ? 1 : 0;
    return Run_InstanceNumber(object);
}

void F_InstancePosition(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    float x = 0, y = 0;
    int32_t target = 0;
    if (!PointQueryArgs(argc, args, &x, &y, &target))
        return;
    Function_SetReal(result, target < TARGET_ALL || target == TARGET_SELF || target == TARGET_OTHER
                                 ? TARGET_NOONE
                                 : Function_IdOrNoone(Run_InstancePosition(x, y, target)));
}

// Nearest and furthest accept all and objects only: an instance id finds nothing.
void F_InstanceNearest(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    float x = 0, y = 0;
    int32_t target = 0;
    if (!PointQueryArgs(argc, args, &x, &y, &target))
        return;
    const bool accepted = target == TARGET_ALL || (target >= 0 && target < FIRST_INSTANCE_ID);
    Function_SetReal(result, accepted ? Function_IdOrNoone(Run_InstanceNearest(x, y, target)) : TARGET_NOONE);
}

void F_InstanceFurthest(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    float x = 0, y = 0;
    int32_t target = 0;
    if (!PointQueryArgs(argc, args, &x, &y, &target))
        return;
    const bool accepted = target == TARGET_ALL || (target >= 0 && target < FIRST_INSTANCE_ID);
    Function_SetReal(result, accepted ? Function_IdOrNoone(Run_InstanceFurthest(x, y, target)) : TARGET_NOONE);
}

void F_InstancePlace(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    float x = 0, y = 0;
    int32_t target = 0;
    if (!PointQueryArgs(argc, args, &x, &y, &target))
        return;
    const bool accepted = target == TARGET_ALL || target >= 0;
    Function_SetReal(result,
                     accepted && self != nullptr ? Function_IdOrNoone(Run_InstancePlace(self, x, y, target)) : TARGET_NOONE);
}
