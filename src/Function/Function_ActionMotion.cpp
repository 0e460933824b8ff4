// The motion actions that set the speeds, direction, gravity and friction of self or move it to a
// point, each with its relative form.
#include <cstring>

#include "Code/Code_Error.h"
#include "Function/Function_Action.h"
#include "Function/Function_ActionMotion.h"
#include "Object/Instance_Main.h"
#include "Run/Run_Commands.h"
#include "Support/Support_Random.h"

namespace {

// Also the exact length that the arrows text must have, one character for each cell of the grid.
constexpr int32_t kArrowCount = 9;
// The middle of the indexes 0 to 8. Its entry in the table below is only a filler, since Move
// returns before looking it up.
constexpr int32_t kArrowStop = 4;
// The direction of each arrow of the 3 x 3 grid, read from the bottom row up; the middle stops.
constexpr float kArrowDirections[kArrowCount] = {225, 270, 315, 180, 0, 0, 135, 90, 45};

// Picks one of the arrows marked '1' at random and sends self that way. For example, "000101000"
// marks indexes 3 and 5, so the direction becomes 180 or 0.
void Move(CGameInstance* self, const char* arrows, float speed)
{
    // The length check keeps every arrows[arrow] below inside the text.
    if (arrows == nullptr || std::strlen(arrows) != kArrowCount) {
        Error_ShowAction("Wrong argument to action_move().", false);
        return;
    }
    // With no arrow marked, self keeps its motion. The draw below relies on this return, as it
    // would otherwise never find a '1'.
    if (std::strchr(arrows, '1') == nullptr)
        return;
    // Relative counts from the current speed, so 4 with an argument of 2 gives 6. The stop arrow
    // below replaces this with 0, relative or not.
    self->SetSpeed(Action_FromCurrent(self->i_speed, speed));
    int32_t arrow = Random_Int(kArrowCount);
    // Unmarked arrows are drawn again, which leaves the marked ones equally likely.
    while (arrows[arrow] != '1')
        arrow = Random_Int(kArrowCount);
    if (arrow == kArrowStop) {
        self->SetDirection(0);
        self->SetSpeed(0);
        return;
    }
    self->SetDirection(kArrowDirections[arrow]);
}

}  // namespace

void F_ActionMove(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 2))
        return;
    // The first argument is a text, so Action_WithNumbers cannot read this pair. The type is
    // checked before self, so a wrong value is reported even when there is no self.
    if (!Function_IsNumber(&args[1])) {
        Function_Real(args, 1);  // the type report
        return;
    }
    if (self != nullptr)
        Move(self, Function_TextOf(&args[0]), Function_Float(args, 1));
}

void F_ActionSetMotion(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Action_WithNumbers<2>(self, argc, args, [](CGameInstance* i, const double* a) {
        // Relative adds a whole motion to the current one, instead of summing the two numbers
        // separately as Action_FromCurrent would.
        if (Action_IsRelative())
            i->AddMotion(Game_Float(a[0]), Game_Float(a[1]));
        else
            Game_MotionSet(i, Game_Float(a[0]), Game_Float(a[1]));
    });
}

void F_ActionSetHspeed(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Action_WithNumbers<1>(self, argc, args, [](CGameInstance* i, const double* a) {
        // With a horizontal speed of 3, an argument of -5 gives -2 when relative and -5 otherwise.
        i->SetHSpeed(Action_FromCurrent(i->i_hspeed, Game_Float(a[0])));
    });
}

void F_ActionSetVspeed(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Action_WithNumbers<1>(self, argc, args, [](CGameInstance* i, const double* a) {
        i->SetVSpeed(Action_FromCurrent(i->i_vspeed, Game_Float(a[0])));
    });
}

void Fast_ActionSetGravity(CGameInstance* instance, float direction, float amount)
{
    // Compiled scripts call this directly, without the self check that Action_WithNumbers makes
    // for the handler.
    if (instance == nullptr)
        return;
    // The relative flag applies to the direction as well as the amount. The sum is not wrapped
    // here: 270 with 90 is stored as 360.
    instance->i_gravitydir = Action_FromCurrent(instance->i_gravitydir, direction);
    instance->i_gravity = Action_FromCurrent(instance->i_gravity, amount);
}

void F_ActionSetGravity(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Action_WithNumbers<2>(self, argc, args, [](CGameInstance* i, const double* a) {
        Fast_ActionSetGravity(i, Game_Float(a[0]), Game_Float(a[1]));
    });
}

void F_ActionSetFriction(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Action_WithNumbers<1>(self, argc, args, [](CGameInstance* i, const double* a) {
        i->i_friction = Action_FromCurrent(i->i_friction, Game_Float(a[0]));
    });
}

void Fast_ActionMovePoint(CGameInstance* instance, float x, float y, float speed)
{
    if (instance == nullptr)
        return;
    // Only the point can be relative; the speed is used as given.
    const ActionPoint to = Action_Point(instance, x, y);
    Run_MoveTowardsPoint(instance, to.x, to.y, speed);
}

void F_ActionMovePoint(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Action_WithNumbers<3>(self, argc, args, [](CGameInstance* i, const double* a) {
        Fast_ActionMovePoint(i, Game_Float(a[0]), Game_Float(a[1]), Game_Float(a[2]));
    });
}

void F_ActionMoveTo(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Action_WithNumbers<2>(self, argc, args, [](CGameInstance* i, const double* a) {
        // When relative, the arguments are an offset: (0, -16) moves self by 16 in y and leaves x
        // alone.
        const ActionPoint to = Action_Point(i, Game_Float(a[0]), Game_Float(a[1]));
        i->SetPosition(to.x, to.y);
    });
}

void F_ActionMoveStart(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    // A count of 0 still goes through the helper for its argument count and self checks. The
    // relative flag plays no part in the return to the start position.
    Action_WithNumbers<0>(self, argc, args,
                          [](CGameInstance* i, const double*) { i->SetPosition(i->i_xstart, i->i_ystart); });
}

void Fast_ActionReverseXdir(CGameInstance* instance)
{
    // Only the horizontal part changes sign: speeds of (3, 4) become (-3, 4).
    if (instance != nullptr)
        instance->SetHSpeed(-instance->i_hspeed);
}

void Fast_ActionReverseYdir(CGameInstance* instance)
{
    if (instance != nullptr)
        instance->SetVSpeed(-instance->i_vspeed);
}

void F_ActionReverseXdir(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue*)
{
    if (Function_ArgCountIs(argc, 0))
        Fast_ActionReverseXdir(self);
}

void F_ActionReverseYdir(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue*)
{
    // A missing self needs no check here, as the function called does nothing for null.
    if (Function_ArgCountIs(argc, 0))
        Fast_ActionReverseYdir(self);
}
