// The path actions: following a path, its position and speed, and the planners' steps toward a
// goal (relative goals counted from self).
#include <cmath>

#include "Function/Function_Action.h"
#include "Function/Function_ActionMotion.h"
#include "Motion/Motion_Planner.h"
#include "Object/Instance_Main.h"
#include "Run/Run_Commands.h"

namespace {

using PlannerStep = bool (*)(CGameInstance*, float, float, float, int32_t, bool);

// One step toward the goal, avoiding every instance (or only the solid ones without check all);
// the planner's answer is not passed on.
void PlannerStepTo(CGameInstance* instance, PlannerStep step, float x, float y, float stepSize, bool checkAll)
{
    if (instance == nullptr)
        return;
    const ActionPoint goal = Action_Point(instance, x, y);
    step(instance, goal.x, goal.y, stepSize, TARGET_ALL, checkAll);
}

void PlannerStepCall(CGameInstance* self, int32_t argc, const ScriptValue* args, PlannerStep step)
{
    Action_WithNumbers<4>(self, argc, args, [step](CGameInstance* i, const double* a) {
        PlannerStepTo(i, step, Game_Float(a[0]), Game_Float(a[1]), Game_Float(a[2]), Game_Flag(a[3]));
    });
}

}  // namespace

void Fast_ActionPath(CGameInstance* instance, int32_t path, float speed, int32_t endAction, bool absolute)
{
    Game_PathStart(instance, path, speed, endAction, absolute);
}

void F_ActionPath(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Action_WithNumbers<4>(self, argc, args, [](CGameInstance* i, const double* a) {
        Fast_ActionPath(i, Game_Round(a[0]), Game_Float(a[1]), Game_Round(a[2]), Game_Flag(a[3]));
    });
}

void F_ActionPathEnd(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue*)
{
    if (Function_ArgCountIs(argc, 0))
        Game_PathEnd(self);
}

void F_ActionPathPosition(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Action_WithNumbers<1>(self, argc, args, [](CGameInstance* i, const double* a) {
        // A position that is not a number counts as the path's start, as path_position takes it.
        const float position = Action_FromCurrent(i->i_pathposition, Game_Float(a[0]));
        i->SetPathPosition(std::isnan(position) ? 0.0f : position);
    });
}

void F_ActionPathSpeed(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Action_WithNumbers<1>(self, argc, args, [](CGameInstance* i, const double* a) {
        i->i_pathspeed = Action_FromCurrent(i->i_pathspeed, Game_Float(a[0]));
    });
}

void Fast_ActionLinearStep(CGameInstance* instance, float x, float y, float stepSize, bool checkAll)
{
    PlannerStepTo(instance, Motion_LinearStep, x, y, stepSize, checkAll);
}

void F_ActionLinearStep(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    PlannerStepCall(self, argc, args, Motion_LinearStep);
}

void F_ActionPotentialStep(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    PlannerStepCall(self, argc, args, Motion_PotentialStep);
}
