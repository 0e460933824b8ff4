/*
 * Serialises the game's state into a debugger packet as bare values in a fixed order, with no
 * names or tags, so the receiver relies on position alone. For that reason a null instance still
 * writes its fields, as zeros. Lists whose length is known only after walking them reserve a count
 * word first and patch it afterwards. VM_DebugWriteState joins the other writers: the running
 * code's part first, when there is one, then the parts that do not depend on it.
 */
#include "Debug/Debug_VMState.h"

#include "Base/Base_DebugOutput.h"
#include "Buffer/Buffer_Interface.h"
#include "Code/Code_Arguments.h"
#include "Debug/Debug_FormRows.h"
#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Script/Script_Object.h"
#include "VM/VM_DebugWrite.h"
#include "VM/VM_Exec.h"
#include "VM/VM_Frame.h"
#include "Value/Code_Value.h"
#include "Variable/Variable_Main.h"

namespace {

// The wire form of a value. Both forms take four bytes, so the kind tells the receiver how to read
// a word, not where the next one starts.
enum FieldKind : uint8_t { FIELD_U32, FIELD_F32 };

struct Field {
    const char* name;
    FieldKind kind;
};

using FieldReader = double (*)(const CGameInstance*);

// The instance's own fields, in the order of the reply.
struct OwnField {
    // Readers return double whatever the field's type, because a double holds any 32-bit integer
    // exactly; the kind then picks the wire form in WriteField.
    FieldKind kind;
    FieldReader read;
};

// The lambda captures nothing, so it converts to a plain function pointer and the tables can be
// constexpr. Its parameter is named i, and the expressions in the tables depend on that name.
#define CX_FIELD(kind, expression) {kind, [](const CGameInstance* i) -> double { return (expression); }}
#define CX_ALARM(k) CX_FIELD(FIELD_U32, i->i_timer[k])
// The order of the entries is the wire order, so adding, removing or moving one changes the
// reply's layout for the receiver.
constexpr OwnField kMotionFields[] = {
    CX_FIELD(FIELD_F32, i->i_x), CX_FIELD(FIELD_F32, i->i_y), CX_FIELD(FIELD_F32, i->i_direction),
    CX_FIELD(FIELD_F32, i->i_friction), CX_FIELD(FIELD_F32, i->i_gravity), CX_FIELD(FIELD_F32, i->i_gravitydir),
    CX_FIELD(FIELD_F32, i->i_hspeed), CX_FIELD(FIELD_F32, i->i_vspeed), CX_FIELD(FIELD_F32, i->i_speed),
    CX_FIELD(FIELD_F32, i->i_xprevious), CX_FIELD(FIELD_F32, i->i_yprevious),
    CX_FIELD(FIELD_U32, i->i_spriteindex), CX_FIELD(FIELD_F32, i->i_imagealpha),
    CX_FIELD(FIELD_F32, i->i_imageangle), CX_FIELD(FIELD_U32, i->i_imageblend),
    CX_FIELD(FIELD_F32, i->i_imageindex), CX_FIELD(FIELD_U32, i->GetImageNumber()),
    CX_FIELD(FIELD_F32, i->i_imagespeed), CX_FIELD(FIELD_F32, i->i_imagescalex),
    CX_FIELD(FIELD_F32, i->i_imagescaley),
    CX_ALARM(0), CX_ALARM(1), CX_ALARM(2), CX_ALARM(3), CX_ALARM(4), CX_ALARM(5),
    CX_ALARM(6), CX_ALARM(7), CX_ALARM(8), CX_ALARM(9), CX_ALARM(10), CX_ALARM(11),
    CX_FIELD(FIELD_U32, i->i_pathindex), CX_FIELD(FIELD_F32, i->i_pathposition),
    CX_FIELD(FIELD_F32, i->i_pathpositionprevious), CX_FIELD(FIELD_U32, i->i_pathend),
    CX_FIELD(FIELD_F32, i->i_pathscale), CX_FIELD(FIELD_F32, i->i_pathspeed),
    CX_FIELD(FIELD_F32, i->i_pathorientation),
};
// A table of its own because the physics fields are written between the motion fields and these.
constexpr OwnField kTimelineFields[] = {
    CX_FIELD(FIELD_U32, i->i_timelineindex), CX_FIELD(FIELD_U32, i->i_timelinerunning),
    CX_FIELD(FIELD_F32, i->i_timelinespeed), CX_FIELD(FIELD_F32, i->i_timelineposition),
    CX_FIELD(FIELD_U32, i->i_timelineloop),
};
#undef CX_ALARM
#undef CX_FIELD

// The body's fields, read through the physics variables' getters.
constexpr Field kPhysicsFields[] = {
    {"phy_active", FIELD_U32},            {"phy_fixed_rotation", FIELD_U32},
    {"phy_rotation", FIELD_F32},          {"phy_linear_velocity_x", FIELD_F32},
    {"phy_linear_velocity_y", FIELD_F32}, {"phy_speed_x", FIELD_F32},
    {"phy_speed_y", FIELD_F32},           {"phy_position_x", FIELD_F32},
    {"phy_position_y", FIELD_F32},        {"phy_angular_velocity", FIELD_F32},
    {"phy_bullet", FIELD_U32},            {"phy_com_x", FIELD_F32},
    {"phy_com_y", FIELD_F32},             {"phy_dynamic", FIELD_U32},
    {"phy_kinematic", FIELD_U32},         {"phy_inertia", FIELD_F32},
    {"phy_mass", FIELD_F32},              {"phy_sleeping", FIELD_U32},
};

// Looks a built-in variable up by name and reduces it to a number. The value starts as real 0, so
// one left untouched reads as 0, and it is freed only after the number has been taken out.
double ReadReal(CGameInstance* instance, const Field& field)
{
    ScriptValue value = ScriptValue::Real(0);
    DebugForm_BuiltinValue(instance, field.name, &value);
    const double real = Value_NumberAsReal(&value);
    ScriptValue::Free(&value);
    return real;
}

void WriteField(IBuffer* packet, FieldKind kind, double real)
{
    if (kind == FIELD_F32) {
        VM_DebugWriteF32(packet, static_cast<float>(real));
        return;
    }
    // Held within the s32 range before the word is written (-1 stays 0xFFFFFFFF).
    const double held = real < INT32_MIN ? INT32_MIN : (real > INT32_MAX ? INT32_MAX : real);
    // NaN fails both range comparisons and arrives here unchanged; it is the one value unequal to
    // itself, so it goes out as 0. Clamping comes before the cast because converting an
    // out-of-range double to an integer is undefined: 3e9 is sent as 2147483647, and 2.9 is cut to
    // 2.
    VM_DebugWriteU32(packet, static_cast<uint32_t>(static_cast<int32_t>(held == held ? held : 0)));
}

// The getters are called only when the instance has a body. Otherwise the 18 fields go out as
// zeros and the time-line fields keep their place.
void WritePhysics(IBuffer* packet, CGameInstance* instance)
{
    const bool body = instance != nullptr && instance->physicsObject != nullptr;
    for (const Field& field : kPhysicsFields)
        WriteField(packet, field.kind, body ? ReadReal(instance, field) : 0.0);
}

// Taking the array by reference lets N be deduced, so the loop follows the table when entries are
// added.
template <size_t N> void WriteOwnFields(IBuffer* packet, const CGameInstance* instance, const OwnField (&fields)[N])
{
    for (const OwnField& field : fields)
        WriteField(packet, field.kind, instance != nullptr ? field.read(instance) : 0.0);
}

uint32_t IdOf(const CGameInstance* instance)
{
    return instance != nullptr ? static_cast<uint32_t>(instance->i_id) : 0;
}

void WriteArguments(IBuffer* packet, const ScriptValue* slots, int32_t count)
{
    // The clamped count is the one written, so it always matches the number of values that follow:
    // a count of -1 writes 0 and no values.
    const int32_t shown = count < 0 ? 0 : (count > CODE_ARGUMENT_SLOTS ? CODE_ARGUMENT_SLOTS : count);
    VM_DebugWriteU32(packet, static_cast<uint32_t>(shown));
    for (int32_t i = 0; i < shown; ++i)
        VM_DebugWriteValue(packet, &slots[i]);
}

}  // namespace

// The instance may be null, as when the running code has no self; ids, fields and physics are then
// zeros and the variable writer is handed a null list.
void VM_DebugWriteInstance(IBuffer* packet, CGameInstance* instance)
{
    VM_DebugWriteU32(packet, IdOf(instance));
    VM_DebugWriteU32(packet, instance != nullptr ? static_cast<uint32_t>(instance->i_objindex) : 0);
    WriteOwnFields(packet, instance, kMotionFields);
    WritePhysics(packet, instance);
    WriteOwnFields(packet, instance, kTimelineFields);
    VM_DebugWriteVariables(packet, instance != nullptr ? Instance_VariablesOf(instance) : nullptr);
}

void VM_DebugWriteInstanceList(IBuffer* packet, bool withInstances)
{
    // The active instances form a linked list, so their number is known only after the walk. When
    // no room is read, the word is patched with 0.
    const int32_t countAt = VM_DebugReserveU32(packet);
    uint32_t count = 0;
    const CRoomInstances* room = withInstances ? Instance_CurrentRoom() : nullptr;
    if (room != nullptr) {
        for (const CGameInstance* at = room->active.first; at != nullptr; at = at->next) {
            VM_DebugWriteU32(packet, static_cast<uint32_t>(at->i_id));
            VM_DebugWriteU32(packet, static_cast<uint32_t>(at->i_objindex));
            ++count;
        }
    }
    VM_DebugPatchU32(packet, countAt, count);
}

void VM_DebugWriteCallStack(IBuffer* packet, const VMContext* context)
{
    // The arguments in use now live in globals and go out ahead of the frames; each frame below
    // carries its own saved set.
    WriteArguments(packet, g_ArgumentSlots, g_ArgumentCount);
    const int32_t framesAt = VM_DebugReserveU32(packet);
    uint32_t frames = 0;
    if (context != nullptr) {
        CVMFrameWalk walk(context);
        for (const VMCallFrame* frame = walk.Next(); frame != nullptr; frame = walk.Next()) {
            // The address is widened to 64 bits so that the field has the same size on 32-bit and
            // 64-bit platforms.
            VM_DebugWriteU64(packet, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(frame->unit->code)));
            VM_DebugWriteU32(packet, frame->pc);
            VM_DebugWriteU32(packet, IdOf(frame->self));
            VM_DebugWriteU32(packet, IdOf(frame->other));
            WriteArguments(packet, frame->arguments.slots, frame->arguments.count);
            VM_DebugWriteVariables(packet, frame->locals);
            ++frames;
        }
    }
    VM_DebugPatchU32(packet, framesAt, frames);
}

void VM_DebugWriteState(IBuffer* packet, bool withInstances)
{
    const VMContext* context = VM_CurrentContext();
    // A context without code counts as being outside code, the same as no context at all.
    if (context != nullptr && context->code != nullptr) {
        VM_DebugWriteU64(packet, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(context->code)));
        VM_DebugWriteU32(packet, context->pc);
        VM_DebugWriteU32(packet, IdOf(context->self));
        VM_DebugWriteU32(packet, IdOf(context->other));
        VM_DebugWriteVariables(packet, context->locals);
        VM_DebugWriteInstance(packet, context->self);
        VM_DebugWriteCallStack(packet, context);
    } else {
        // This marker stands where the code address would be, and none of the running code's other
        // fields follow it. The receiver has to test for it before reading on to the globals.
        VM_DebugWriteU64(packet, ~0ull);
    }
    VM_DebugWriteVariables(packet, Variable_Globals());
    Debug_WriteOutput(packet);
    VM_DebugWriteDsCounts(packet);
    VM_DebugWriteInstanceList(packet, withInstances);
    Debug_WriteLastError(packet);
}
