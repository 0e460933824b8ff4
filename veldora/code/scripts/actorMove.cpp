// actorMove(): a monster's step. It picks an aim point (the player while knocked back, its target
// while chasing, its walk point while wandering, its own place while idle), speeds up or slows
// down, takes one potential-field step around the walls toward a goal `prefdist` short of the aim
// point, dodges away from a target that comes too close when it shoots (a tumble) and attacks a
// target within reach.
#include "Veldora_Binding.h"
#include "Veldora_Actor.h"
#include "Veldora_Code.h"

namespace {

constexpr double kTumbleLength = 32;
constexpr double kIdleBrake = 0.5;
constexpr double kAttackAnimation = 0.5;

double X(CGameInstance* self)
{
    return BuiltinReal(self, VName::x);
}
double Y(CGameInstance* self)
{
    return BuiltinReal(self, VName::y);
}
void SetSprite(CGameInstance* self, VSlot::Id sprite)
{
    BuiltinSet(self, VName::sprite_index, -1, CValue(Slot(self, sprite)));
}
void SetAim(CGameInstance* self, const CValue& x, const CValue& y)
{
    SetSlot(self, VSlot::xtar, x);
    SetSlot(self, VSlot::ytar, y);
}

// SPEED += step while below top, then held at top.
void Accelerate(CGameInstance* self, double top, double step)
{
    ScriptValue& speed = Slot(self, VSlot::SPEED);
    if (V_Less(speed, ScriptValue::Real(top)))
        V_AddAssign(speed, step);
    if (V_Less(ScriptValue::Real(top), speed))
        V_Set(speed, top);
}

// The tumble point: 32 pixels beyond the actor on the line from the aim point through it, or
// the farthest free point nearer along that line, or the actor's own place when none is free.
void StartTumble(CGameInstance* self, CGameInstance* other)
{
    SetSlot(self, VSlot::tumble, 1.0);
    SetSprite(self, VSlot::sprite_move);
    const double x = X(self);
    const double y = Y(self);
    const auto away = Math_PointDirection(static_cast<float>(SlotReal(self, VSlot::xtar)),
                                          static_cast<float>(SlotReal(self, VSlot::ytar)), static_cast<float>(x),
                                          static_cast<float>(y));
    const auto pointAt = [&](double length) {
        const auto l = static_cast<float>(length);
        SetAim(self, CValue(RoundBuiltin(self, other, x + Math_LengthdirX(l, away))),
               CValue(RoundBuiltin(self, other, y + Math_LengthdirY(l, away))));
    };
    pointAt(kTumbleLength);
    for (double length = kTumbleLength;;) {
        if (Game_PlaceFree(self, static_cast<float>(SlotReal(self, VSlot::xtar)),
                           static_cast<float>(SlotReal(self, VSlot::ytar))))
            break;
        pointAt(length);
        length -= 1;
        if (length == 0) {
            SetAim(self, CValue(x), CValue(y));
            break;
        }
    }
    SetSlot(self, VSlot::SPEED, Slot(self, VSlot::moveSpeed));
}

// Chasing: aims at the target (unless tumbling); answers whether the target is within reach, and
// false with `stop` set when the target has died (the chase ends and the step is skipped).
bool Chase(CGameInstance* self, CGameInstance* other, bool* stop)
{
    const auto target = static_cast<int32_t>(SlotReal(self, VSlot::target));
    // A target that no longer exists reads as a living one at (0, 0).
    if (V_Equal(SlotGetOn(target, VSlot::death).Real(), 1)) {
        SetSlot(self, VSlot::chase, 0.0);
        *stop = true;
        return false;
    }
    if (!SlotSet(self, VSlot::tumble))
        SetAim(self, BuiltinGetOn(target, VName::x), BuiltinGetOn(target, VName::y));
    const double distance =
        Call(VFunc::point_distance, self, other,
             {CValue(X(self)), CValue(Y(self)), CValue(Slot(self, VSlot::xtar)), CValue(Slot(self, VSlot::ytar))})
            .Real();
    const double prefdist = SlotReal(self, VSlot::prefdist);
    bool inReach = false;
    if (V_Compare(VM_OP_SLE, ScriptValue::Real(distance), ScriptValue::Real(prefdist + 1))) {
        inReach = true;
        if (!SlotSet(self, VSlot::tumble))
            SetSlot(self, VSlot::SPEED, 0.0);
        if (SlotSet(self, VSlot::ranged) &&
            V_Compare(VM_OP_SLE, ScriptValue::Real(distance), ScriptValue::Real(prefdist * 0.5)) &&
            !SlotSet(self, VSlot::tumble) && Math_Irandom(19) == 0)
            StartTumble(self, other);
    }
    if (!V_Less(distance, prefdist) || SlotNonZero(self, VSlot::tumble))
        Accelerate(self, SlotReal(self, VSlot::moveSpeed), SlotReal(self, VSlot::moveAcc));
    return inReach;
}

void Wander(CGameInstance* self)
{
    Accelerate(self, SlotReal(self, VSlot::moveSpeed) * 0.5, SlotReal(self, VSlot::moveAcc) * 0.5);
    SetAim(self, CValue(Slot(self, VSlot::walkx)), CValue(Slot(self, VSlot::walky)));
    if (V_Equal(X(self), SlotReal(self, VSlot::xtar)) && V_Equal(Y(self), SlotReal(self, VSlot::ytar)))
        SetSlot(self, VSlot::walk, 0.0);
}

void Idle(CGameInstance* self)
{
    ScriptValue& speed = Slot(self, VSlot::SPEED);
    V_SubAssign(speed, kIdleBrake);
    if (V_Less(speed, ScriptValue::Real(0)))
        V_Set(speed, 0.0);
    SetAim(self, CValue(X(self)), CValue(Y(self)));
}

// One potential step toward the goal `prefdist` short of the aim point (at the aim point itself
// while walking or tumbling); only a chasing actor keeps the turn of its step.
void Step(CGameInstance* self, CGameInstance* other)
{
    const double xtar = SlotReal(self, VSlot::xtar);
    const double ytar = SlotReal(self, VSlot::ytar);
    const float away = Math_PointDirection(static_cast<float>(xtar), static_cast<float>(ytar),
                                           static_cast<float>(X(self)), static_cast<float>(Y(self)));
    const bool direct = SlotSet(self, VSlot::walk) || SlotSet(self, VSlot::tumble);
    const auto offset = static_cast<float>(direct ? 0.0 : SlotReal(self, VSlot::prefdist));
    const CValue direction = BuiltinGet(self, VName::direction);
    const double goalX = RoundBuiltin(self, other, xtar + Math_LengthdirX(offset, away));
    const double goalY = RoundBuiltin(self, other, ytar + Math_LengthdirY(offset, away));
    Call(VFunc::mp_potential_step_object, self, other,
         {CValue(goalX), CValue(goalY), CValue(Slot(self, VSlot::SPEED)), CValue(static_cast<double>(VObject::WALL))});
    if (SlotSet(self, VSlot::tumble) &&
        V_Equal(RoundBuiltin(self, other, X(self)), RoundBuiltin(self, other, SlotReal(self, VSlot::xtar))) &&
        V_Equal(RoundBuiltin(self, other, Y(self)), RoundBuiltin(self, other, SlotReal(self, VSlot::ytar)))) {
        SetSlot(self, VSlot::SPEED, 0.0);
        SetSlot(self, VSlot::tumble, 0.0);
    }
    if (!SlotSet(self, VSlot::chase))
        BuiltinSet(self, VName::direction, -1, direction);
}

// The attack: the attack object `myspell` made at the actor, told who made it and how hard it
// hits, then carried out by its user event 0.
void Attack(CGameInstance* self, CGameInstance* other)
{
    if (V_Equal(BuiltinGet(self, VName::sprite_index).Value(), Slot(self, VSlot::sprite_move)) &&
        !SlotSet(self, VSlot::tumble))
        SetSprite(self, VSlot::sprite_idle);
    if (!SlotSet(self, VSlot::canAttack))
        return;
    SetSlot(self, VSlot::canAttack, 0.0);
    SetSprite(self, VSlot::sprite_attack);
    BuiltinSetReal(self, VName::image_index, 0);
    BuiltinSetReal(self, VName::image_speed, kAttackAnimation);
    SetSlot(self, VSlot::attacking, 1.0);
    BuiltinSet(self, VName::alarm, 2, CValue(Slot(self, VSlot::attackCooldown)));
    const int32_t made = Game_InstanceCreate(static_cast<float>(X(self)), static_cast<float>(Y(self)),
                                             static_cast<int32_t>(SlotReal(self, VSlot::myspell)));
    for (With w(self, other, made); w.Next();) {
        SetSlot(self, VSlot::papi, BuiltinGet(other, VName::id));
        SetSlot(self, VSlot::dmg, Slot(other, VSlot::dmg));
        Call(VFunc::event_perform, self, other, {CValue(kOtherEvent), CValue(kUserEvent0)});
    }
}

}  // namespace

ScriptValue* cvl_Script_actorMove(CGameInstance* self, CGameInstance* other, ScriptValue* result, int32_t /*argc*/,
                                  ScriptValue** /*args*/)
{
    if (IsPlayer(self))
        return result;
    bool inReach = false;
    if (SlotSet(self, VSlot::knockback)) {
        SetAim(self, BuiltinGetOn(VObject::obj_player, VName::x), BuiltinGetOn(VObject::obj_player, VName::y));
    } else if (SlotSet(self, VSlot::chase)) {
        bool stop = false;
        inReach = Chase(self, other, &stop);
        if (stop)
            return result;
    } else if (SlotSet(self, VSlot::walk)) {
        Wander(self);
    } else {
        Idle(self);
    }
    Step(self, other);
    if (inReach && SlotNonZero(self, VSlot::chase))
        Attack(self, other);
    if (V_Equal(SlotReal(self, VSlot::SPEED), 0) && !SlotSet(self, VSlot::knockback) &&
        !SlotSet(self, VSlot::attacking) && !SlotSet(self, VSlot::tumble)) {
        SetSprite(self, VSlot::sprite_idle);
        BuiltinSetReal(self, VName::image_speed, kIdleAnimation);
    }
    return result;
}
