// The builtin variables of an instance's position and motion, identity, alarms, flags, depth and
// bounding box.
#include "Object/Instance_Room.h"
#include "Variable_World/Variable_BuiltInRows.h"

namespace {

using I = CGameInstance;

// The setters of the position: the writers, which the machine also calls directly, on the number
// the value carries.
void WriteX(I* self, double value)
{
    // SetPosition takes both coordinates, so the current y is passed back unchanged. The value is
    // narrowed to float, the precision in which the position is kept.
    self->SetPosition(static_cast<float>(value), self->i_y);
}

void WriteY(I* self, double value)
{
    self->SetPosition(self->i_x, static_cast<float>(value));
}

// Turns a writer into a setter by adding the null check and the conversion from ScriptValue. The
// writers themselves do not check self, so whoever calls one directly must have an instance.
template <BuiltinWriter Write> bool SetByWriter(I* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    Write(self, BuiltIn_Real(value));
    return true;
}

bool GetAlarm(I* self, int32_t index, ScriptValue* out)
{
    if (self == nullptr)
        return BuiltIn_NoInstance(out);
    // BuiltIn_Slot turns the script's index into a valid alarm slot before it is used, here and in
    // SetAlarm, so both reach the same alarm for the same index.
    return BuiltIn_Result(out, self->GetAlarm(BuiltIn_Slot(index, INSTANCE_ALARMS)));
}

bool SetAlarm(I* self, int32_t index, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    self->SetAlarm(BuiltIn_Slot(index, INSTANCE_ALARMS), BuiltIn_RoundFloat(value));
    return true;
}

// Flag is declared auto because the flag fields differ in type: i_visible is a CInstanceFlag, the
// others are uint8_t. The field receives exactly 1 or 0, whatever number the script wrote.
template <auto Flag> bool SetFlag(I* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    self->*Flag = BuiltIn_NonZero(value) ? 1 : 0;
    return true;
}

bool SetDepth(I* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    const float depth = BuiltIn_Float(value);
    // SetDepth is called for a real change only. The value is narrowed to float before the
    // comparison, so writing 0.1 twice compares equal the second time; as a double it would differ
    // from the stored float.
    if (depth != self->i_depth)
        self->SetDepth(depth);
    return true;
}

// Edge is the position in BoundingBox(): 0 left, 1 top, 2 right, 3 bottom. The rows below list
// right before top, so their numbers run 0, 2, 1, 3.
template <int32_t Edge> bool GetBox(I* self, int32_t, ScriptValue* out)
{
    if (self == nullptr)
        return BuiltIn_NoInstance(out);
    return BuiltIn_Result(out, self->BoundingBox()[Edge]);
}

// The float rows get their field offset from a function that runs while static objects are
// initialised, so this table must not be read from another file's static initialiser.
const BuiltinRow kInstanceRows[] = {
    BuiltIn_FloatFieldRow<&I::i_x>("x", SetByWriter<WriteX>, WriteX),
    BuiltIn_FloatFieldRow<&I::i_y>("y", SetByWriter<WriteY>, WriteY),
    BuiltIn_FloatFieldRow<&I::i_xprevious>("xprevious", BuiltIn_SetFloatField<&I::i_xprevious>),
    BuiltIn_FloatFieldRow<&I::i_yprevious>("yprevious", BuiltIn_SetFloatField<&I::i_yprevious>),
    BuiltIn_FloatFieldRow<&I::i_xstart>("xstart", BuiltIn_SetFloatField<&I::i_xstart>),
    BuiltIn_FloatFieldRow<&I::i_ystart>("ystart", BuiltIn_SetFloatField<&I::i_ystart>),
    BuiltIn_FloatFieldRow<&I::i_hspeed>("hspeed", BuiltIn_CallFloatSetter<&I::SetHSpeed>),
    BuiltIn_FloatFieldRow<&I::i_vspeed>("vspeed", BuiltIn_CallFloatSetter<&I::SetVSpeed>),
    BuiltIn_FloatFieldRow<&I::i_direction>("direction", BuiltIn_CallFloatSetter<&I::SetDirection>),
    BuiltIn_FloatFieldRow<&I::i_speed>("speed", BuiltIn_CallFloatSetter<&I::SetSpeed>),
    BuiltIn_FloatFieldRow<&I::i_friction>("friction", BuiltIn_SetFloatField<&I::i_friction>),
    BuiltIn_FloatFieldRow<&I::i_gravity>("gravity", BuiltIn_SetFloatField<&I::i_gravity>),
    BuiltIn_FloatFieldRow<&I::i_gravitydir>("gravity_direction", BuiltIn_SetFloatField<&I::i_gravitydir>),
    {"object_index", BuiltIn_GetField<int32_t, &I::i_objindex>, nullptr},
    {"id", BuiltIn_GetField<int32_t, &I::i_id>, nullptr},
    {"alarm", GetAlarm, SetAlarm},
    {"solid", BuiltIn_GetField<uint8_t, &I::i_solid>, SetFlag<&I::i_solid>},
    {"visible", BuiltIn_GetField<CInstanceFlag, &I::i_visible>, SetFlag<&I::i_visible>},
    {"persistent", BuiltIn_GetField<uint8_t, &I::i_persistent>, SetFlag<&I::i_persistent>},
    BuiltIn_FloatFieldRow<&I::i_depth>("depth", SetDepth),
    {"bbox_left", GetBox<0>, nullptr},
    {"bbox_right", GetBox<2>, nullptr},
    {"bbox_top", GetBox<1>, nullptr},
    {"bbox_bottom", GetBox<3>, nullptr},
};

}  // namespace

BuiltinRowSpan VariableRows_InstanceMotion()
{
    return BuiltinRows(kInstanceRows);
}
