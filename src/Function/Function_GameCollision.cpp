// Whether places are free and which instances meet a point or a shape.
#include <cmath>

#include "Function/Function_Game.h"
#include "Object/Instance_Main.h"
#include "Run/Run_Commands.h"

namespace {

// Answers placement and collision queries: the arguments are read as numbers, narrowed to
// single-precision coordinates, a target and flags, and passed to the Run_ searches; only the snap
// test is computed here. A failed argument check returns before the result is written. Targets
// that cannot be searched skip the search and give false or noone. The two meeting tests first
// turn self and other into instance ids, whereas the collision handlers do not, so there -1 and -2
// find nothing.
double Boolean(bool value)
{
    return value ? 1.0 : 0.0;
}

// -1 and -2 stand for self's and other's ids (nothing when absent).
int32_t SelfOrOtherId(int32_t target, const CGameInstance* self, const CGameInstance* other)
{
    if (target != TARGET_SELF && target != TARGET_OTHER)
        return target;
    const CGameInstance* chosen = target == TARGET_SELF ? self : other;
    // An absent instance gives -4, which Searchable refuses, so the caller answers false without a
    // search.
    return chosen != nullptr ? chosen->i_id : TARGET_NOONE;
}

// Targets a query accepts: all, an object or an instance id.
bool Searchable(int32_t target)
{
    // Of the negative targets only all passes; 0 is a valid object index.
    return target == TARGET_ALL || target >= 0;
}

using ShapeQuery = CGameInstance* (*)(CGameInstance*, float, float, float, float, int32_t, bool, bool);

// (x1, y1, x2, y2, object, precise, not me) handed to a shape query.
void ShapeCall(ScriptValue* result, CGameInstance* self, int32_t argc, ScriptValue* args, ShapeQuery query)
{
    double a[7];
    if (!Function_NumberArgs(argc, args, 7, a))
        return;
    // Ties round to even, so 2.5 names object 2 and 3.5 names object 4.
    const int32_t target = Game_Round(a[4]);
    // The four coordinates go to the query in the order given; corners are not sorted here.
    const CGameInstance* found = Searchable(target) ? query(self, Game_Float(a[0]), Game_Float(a[1]), Game_Float(a[2]),
                                                            Game_Float(a[3]), target, Game_Flag(a[5]), Game_Flag(a[6]))
                                                    : nullptr;
    // Null, from a refused target or from a search without a hit, becomes -4.
    Function_SetReal(result, Function_IdOrNoone(found));
}

}  // namespace

bool Game_PlaceFree(CGameInstance* instance, float x, float y)
{
    return Run_PlaceFree(instance, x, y);
}

void F_PlaceFree(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[2];
    if (Function_NumberArgs(argc, args, 2, a))
        Function_SetReal(result, Boolean(Game_PlaceFree(self, Game_Float(a[0]), Game_Float(a[1]))));
}

void F_PlaceEmpty(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[2];
    if (Function_NumberArgs(argc, args, 2, a))
        Function_SetReal(result, Boolean(Run_PlaceEmpty(self, Game_Float(a[0]), Game_Float(a[1]))));
}

void F_PlaceMeeting(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args)
{
    double a[3];
    // Without a self there is nothing to place, so the result is left as it is instead of being
    // set to 0.
    if (!Function_NumberArgs(argc, args, 3, a) || self == nullptr)
        return;
    const int32_t target = SelfOrOtherId(Game_Round(a[2]), self, other);
    Function_SetReal(result,
                     Boolean(Searchable(target) && Run_PlaceMeeting(self, target, Game_Float(a[0]), Game_Float(a[1]))));
}

void F_PlaceSnapped(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[2];
    // Self is tested because its position is read below.
    if (!Function_NumberArgs(argc, args, 2, a) || self == nullptr)
        return;
    const auto off = [](float position, float snap) {
        // An axis is off the grid when it lies 0.001 or more from the nearest multiple of the
        // snap. With snap 16, position 33 gives 2.0625, rounds to 2 and is 1 away from 32, so it
        // is off; 32.0005 is within the tolerance. A snap of 0 or less switches the test off for
        // that axis and also keeps the division from having a zero divisor.
        return snap > 0 && std::fabs(position - std::nearbyint(position / snap) * snap) >= 0.001f;
    };
    // Both axes must pass; with snaps 16 and 0 only x is tested.
    Function_SetReal(result, Boolean(!off(self->i_x, Game_Float(a[0])) && !off(self->i_y, Game_Float(a[1]))));
}

void F_CollisionPoint(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[5];
    if (!Function_NumberArgs(argc, args, 5, a))
        return;
    const int32_t target = Game_Round(a[2]);
    const CGameInstance* found = Searchable(target) ? Run_CollisionPoint(self, Game_Float(a[0]), Game_Float(a[1]),
                                                                         target, Game_Flag(a[3]), Game_Flag(a[4]))
                                                    : nullptr;
    Function_SetReal(result, Function_IdOrNoone(found));
}

void F_CollisionRectangle(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    ShapeCall(result, self, argc, args, Run_CollisionRectangle);
}

void F_CollisionCircle(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[6];
    if (!Function_NumberArgs(argc, args, 6, a))
        return;
    // A circle is searched as the ellipse that fills its bounding square: centre (50, 40) with
    // radius 10 becomes the box from (40, 30) to (60, 50).
    const float x = Game_Float(a[0]), y = Game_Float(a[1]), r = Game_Float(a[2]);
    const int32_t target = Game_Round(a[3]);
    const CGameInstance* found = Searchable(target) ? Run_CollisionEllipse(self, x - r, y - r, x + r, y + r, target,
                                                                           Game_Flag(a[4]), Game_Flag(a[5]))
                                                    : nullptr;
    Function_SetReal(result, Function_IdOrNoone(found));
}

void F_CollisionEllipse(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    ShapeCall(result, self, argc, args, Run_CollisionEllipse);
}

void F_CollisionLine(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    ShapeCall(result, self, argc, args, Run_CollisionLine);
}

void F_PositionEmpty(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[2];
    // The answer is the inverse of a search over all instances, so one hit at the point gives 0.
    if (Function_NumberArgs(argc, args, 2, a))
        Function_SetReal(result, Boolean(!Run_PositionMeeting(Game_Float(a[0]), Game_Float(a[1]), TARGET_ALL)));
}

void F_PositionMeeting(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args)
{
    double a[3];
    if (!Function_NumberArgs(argc, args, 3, a))
        return;
    // The target is truncated here but rounded in place_meeting: 2.7 names object 2 here and
    // object 3 there, and -1.6 means self here but other there.
    const int32_t target = SelfOrOtherId(Game_Trunc(a[2]), self, other);
    Function_SetReal(result,
                     Boolean(Searchable(target) && Run_PositionMeeting(Game_Float(a[0]), Game_Float(a[1]), target)));
}

double Function_IdOrNoone(const CGameInstance* instance)
{
    return instance != nullptr ? instance->i_id : TARGET_NOONE;
}
