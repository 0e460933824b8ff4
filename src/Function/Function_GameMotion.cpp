// Moving the calling instance: random placement, snapping, moves to and out of contact, bounces,
// wrapping, motion vectors, distances and following paths.
#include <algorithm>
#include <cmath>

#include "Function/Function_Game.h"
#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Object_Main.h"
#include "Room/Room_Main.h"
#include "Run/Run_Commands.h"
#include "Run/Run_State.h"
#include "Support/Support_Random.h"

namespace {

// Each F_ handler checks and converts its script arguments, then hands plain values to a Run_
// command, to a method of the instance or to a Game_ function that takes ready C++ values. The
// small helpers above the handlers hold the arithmetic they share: random draws, wrapping and the
// gap between two boxes. Positions change through SetPosition or inside the Run_ commands, and
// bounding boxes are read as left, top, right, bottom. kFar is the starting value for
// nearest-distance searches, so it is also the answer when nothing qualifies.
constexpr float kFar = 1000000.0f;
// Bounds the search of move_random: in a crowded room it gives up after this many places instead
// of looping on.
constexpr int32_t kRandomTries = 100;

// A draw from [low, high): the low end when the range is empty.
float Draw(int32_t low, int32_t high, int32_t snap)
{
    // Taken in 64 bits because high - low can exceed int32_t: -2000000000 to 2000000000 spans
    // 4000000000, which is then capped at INT32_MAX for Random_Int.
    const int64_t span = int64_t{high} - low;
    float value =
        static_cast<float>(low + (span > 0 ? Random_Int(static_cast<int32_t>(std::min<int64_t>(span, INT32_MAX))) : 0));
    // Snaps down to a multiple of snap: with 32, a draw of 70 becomes 64 and -5 becomes -32. A
    // snap of zero or less leaves the value alone and avoids dividing by zero.
    if (snap > 0)
        value = static_cast<float>(snap) * std::floor(value / static_cast<float>(snap));
    return value;
}

// Reads (direction, max distance) and hands them to the move.
template <typename Move> void DirectionMove(CGameInstance* self, int32_t argc, ScriptValue* args, Move move)
{
    double a[2];
    // The arguments are tested first, so a[] is read only after Function_NumberArgs has accepted
    // them.
    if (Function_NumberArgs(argc, args, 2, a) && self != nullptr)
        move(self, Game_Float(a[0]), Game_Float(a[1]));
}

void Bounce(CGameInstance* self, int32_t argc, ScriptValue* args, bool againstAll)
{
    double a[1];
    if (Function_NumberArgs(argc, args, 1, a) && self != nullptr)
        Run_Bounce(self, Game_Flag(a[0]), againstAll);
}

// One axis of move_wrap; the tests are strict.
float WrapAxis(float position, float size, float margin)
{
    // With size 640 and margin 16, -20 becomes 652 and 660 becomes -12, while exactly -16 or 656
    // stays. The shift happens once, not in a loop. A value moved by this test ends no higher than
    // size + margin, so the next test does not move it back.
    if (position < -margin)
        position = size + position + 2 * margin;
    if (position > size + margin)
        position = position - size - 2 * margin;
    return position;
}

int32_t Gap(int32_t lowA, int32_t highA, int32_t lowB, int32_t highB)
{
    // Spans 0..31 and 40..71 give 9 whichever is passed first; spans that overlap or share an edge
    // fall through to 0.
    if (highA < lowB)
        return lowB - highA;
    if (highB < lowA)
        return lowA - highB;
    return 0;
}

}  // namespace

float Game_InstanceDistance(CGameInstance* target, CGameInstance* self)
{
    // These cases answer kFar instead of failing, so a caller taking the minimum can pass null,
    // dead instances or self without filtering them first.
    if (target == nullptr || self == nullptr || target == self || !Function_IsLive(target))
        return kFar;
    const int32_t* theirs = target->BoundingBox();
    const int32_t* mine = self->BoundingBox();
    // Kept as double so that squaring a large gap cannot overflow an integer. Gaps of 3 and 4 give
    // a distance of 5; boxes that overlap on one axis are measured along the other alone.
    const double dx = Gap(mine[0], mine[2], theirs[0], theirs[2]);
    const double dy = Gap(mine[1], mine[3], theirs[1], theirs[3]);
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

// Tries random places until one is free and moves there. If every try fails, or tries is zero or
// less, the instance stays where it was.
void Game_MoveRandom(CGameInstance* instance, int32_t hsnap, int32_t vsnap, int32_t tries)
{
    const CGameRoom* room = Run_CurrentRoom();
    if (instance == nullptr || room == nullptr)
        return;
    int32_t xlow = 0, xhigh = room->width, ylow = 0, yhigh = room->height;
    if (Function_HasShape(instance)) {
        const int32_t* box = instance->BoundingBox();
        // The limits are for the instance's position, not its box, so the offsets between them are
        // added. At x 100 with a box of 84..115 in a room 640 wide, xlow is 16 and xhigh is 625;
        // Draw excludes the high end, so the largest x is 624 and the box then ends at 639.
        xlow = Game_Round(static_cast<double>(instance->i_x) - box[0]);
        xhigh = Game_Round(static_cast<double>(room->width) + instance->i_x - box[2]);
        ylow = Game_Round(static_cast<double>(instance->i_y) - box[1]);
        yhigh = Game_Round(static_cast<double>(room->height) + instance->i_y - box[3]);
    }
    for (int32_t k = 0; k < tries; ++k) {
        const float x = Draw(xlow, xhigh, hsnap);
        const float y = Draw(ylow, yhigh, vsnap);
        // The place is tested before the instance moves, so a refused draw leaves no trace.
        if (Run_PlaceFree(instance, x, y)) {
            instance->SetPosition(x, y);
            return;
        }
    }
}

void F_MoveRandom(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[2];
    if (Function_NumberArgs(argc, args, 2, a))
        Game_MoveRandom(self, Game_Round(a[0]), Game_Round(a[1]), kRandomTries);
}

void Game_MoveSnap(CGameInstance* instance, float hsnap, float vsnap)
{
    Run_SnapInstance(instance, hsnap, vsnap);
}

void F_MoveSnap(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[2];
    if (Function_NumberArgs(argc, args, 2, a))
        Game_MoveSnap(self, Game_Float(a[0]), Game_Float(a[1]));
}

void F_MoveTowardsPoint(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[3];
    if (Function_NumberArgs(argc, args, 3, a))
        Run_MoveTowardsPoint(self, Game_Float(a[0]), Game_Float(a[1]), Game_Float(a[2]));
}

void F_MoveContact(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[1];
    if (!Function_NumberArgs(argc, args, 1, a) || self == nullptr)
        return;
    const float direction = Game_Float(a[0]);
    // A free start moves up to contact, a blocked one moves out. The -1 takes the place of the
    // maximum distance that the two-argument forms read from the script.
    if (Run_PlaceFree(self, self->i_x, self->i_y))
        Run_MoveContact(self, direction, -1, false);
    else
        Run_MoveOutside(self, direction, -1, false);
}

void F_MoveContactSolid(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    // The lambda fixes the last flag. The solid forms pass false and the all forms pass true, with
    // the rest shared through DirectionMove.
    DirectionMove(self, argc, args, [](CGameInstance* i, float d, float m) { Run_MoveContact(i, d, m, false); });
}

void F_MoveContactAll(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    DirectionMove(self, argc, args, [](CGameInstance* i, float d, float m) { Run_MoveContact(i, d, m, true); });
}

void F_MoveOutsideSolid(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    DirectionMove(self, argc, args, [](CGameInstance* i, float d, float m) { Run_MoveOutside(i, d, m, false); });
}

void F_MoveOutsideAll(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    DirectionMove(self, argc, args, [](CGameInstance* i, float d, float m) { Run_MoveOutside(i, d, m, true); });
}

void F_MoveBounce(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Bounce(self, argc, args, false);
}

void F_MoveBounceAll(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    Bounce(self, argc, args, true);
}

void F_MoveWrap(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[3];
    const CGameRoom* room = Run_CurrentRoom();
    if (!Function_NumberArgs(argc, args, 3, a) || self == nullptr || room == nullptr)
        return;
    const float margin = Game_Float(a[2]);
    if (Game_Flag(a[0])) {
        const float x = WrapAxis(self->i_x, static_cast<float>(room->width), margin);
        // SetPosition is called only when wrapping changed the value.
        if (x != self->i_x)
            self->SetPosition(x, self->i_y);
    }
    if (Game_Flag(a[1])) {
        const float y = WrapAxis(self->i_y, static_cast<float>(room->height), margin);
        // Reads i_x again after the horizontal step, so an instance leaving through a corner keeps
        // its wrapped x.
        if (y != self->i_y)
            self->SetPosition(self->i_x, y);
    }
}

void Game_MotionSet(CGameInstance* instance, float direction, float speed)
{
    if (instance == nullptr)
        return;
    instance->SetDirection(direction);
    instance->SetSpeed(speed);
}

void F_MotionSet(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[2];
    if (Function_NumberArgs(argc, args, 2, a))
        Game_MotionSet(self, Game_Float(a[0]), Game_Float(a[1]));
}

void F_MotionAdd(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[2];
    if (Function_NumberArgs(argc, args, 2, a) && self != nullptr)
        self->AddMotion(Game_Float(a[0]), Game_Float(a[1]));
}

void F_DistanceToPoint(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[2];
    if (!Function_NumberArgs(argc, args, 2, a) || self == nullptr)
        return;
    const int32_t* box = self->BoundingBox();
    const double x = Game_Float(a[0]), y = Game_Float(a[1]);
    const double left = box[0], top = box[1], right = box[2], bottom = box[3];
    // Distance past the nearer edge, or 0 between the edges: for a box of 10..41, x 50 gives 9 and
    // x 4 gives -6. The sign vanishes in the squaring.
    const double dx = x < left ? x - left : (x > right ? x - right : 0);
    const double dy = y < top ? y - top : (y > bottom ? y - bottom : 0);
    Function_SetReal(result, std::sqrt(dx * dx + dy * dy));
}

void F_DistanceToObject(ScriptValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args)
{
    double a[1];
    if (!Function_NumberArgs(argc, args, 1, a) || self == nullptr)
        return;
    const int32_t target = Game_Trunc(a[0]);
    float best = kFar;
    const auto consider = [&](CGameInstance* instance) {
        best = std::min(best, Game_InstanceDistance(instance, self));
    };
    // The special targets are tested before the number is taken as an instance id or, below
    // FIRST_INSTANCE_ID, as an object index. A target that matches nothing leaves best at kFar.
    if (target == TARGET_OTHER) {
        consider(other);
    } else if (target == TARGET_ALL) {
        if (CRoomInstances* room = Instance_CurrentRoom()) {
            for (CGameInstance* at = room->active.first; at != nullptr; at = at->next)
                consider(at);
        }
    } else if (target >= FIRST_INSTANCE_ID) {
        // An id that is not found needs no test here, since Game_InstanceDistance takes null.
        consider(Instance_FindById(target));
    } else if (const CObjectType* object = Object_FindByIndex(target)) {
        for (auto* node = object->AllInstances().Head(); node != nullptr; node = node->next)
            consider(node->data);
    }
    Function_SetReal(result, best);
}

void Game_PathStart(CGameInstance* instance, int32_t path, float speed, int32_t endAction, bool absolute)
{
    // StartPath takes the opposite of absolute, hence the negation.
    if (instance != nullptr)
        instance->StartPath(path, speed, 1.0f, 0.0f, !absolute, endAction);
}

void Game_PathEnd(CGameInstance* instance)
{
    // Ending a path is a start with path -1 and speed 0.
    if (instance != nullptr)
        instance->StartPath(-1, 0.0f, 1.0f, 0.0f, false, 0);
}

void F_PathStart(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[4];
    if (Function_NumberArgs(argc, args, 4, a))
        Game_PathStart(self, Game_Round(a[0]), Game_Float(a[1]), Game_Round(a[2]), Game_Flag(a[3]));
}

void F_PathEnd(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue*)
{
    if (Function_ArgCountIs(argc, 0))
        Game_PathEnd(self);
}
