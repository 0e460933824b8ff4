// Deactivating and activating instances. The deactivated flag changes at once; the room moves the
// instance between its active and deactivated lists (and in or out of its object's lists) after
// the pass.
#include "Function/Function_Game.h"
#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Object_Main.h"
#include "Run/Run_Commands.h"

namespace {

// The region of the region builtins.
struct Region {
    bool inside;
    float left, top, right, bottom;
};

void Collect(bool deactivated, std::vector<CGameInstance*>* out)
{
    CRoomInstances* room = Instance_CurrentRoom();
    if (room == nullptr)
        return;
    for (const InstanceList* list : {&room->active, &room->deactivated}) {
        for (CGameInstance* at = list->first; at != nullptr; at = at->next) {
            if (!at->i_marked && (at->i_deactivated != 0) == deactivated)
                out->push_back(at);
        }
    }
}

void ChangeActivation(CGameInstance* instance, bool deactivated)
{
    instance->SetDeactivated(deactivated ? 1 : 0);
    Instance_AddActivationChange(instance);
}

void Deactivate(CGameInstance* instance)
{
    if (Function_IsLive(instance))
        ChangeActivation(instance, true);
}

void Activate(CGameInstance* instance)
{
    if (instance != nullptr && !instance->i_marked && instance->i_deactivated)
        ChangeActivation(instance, false);
}

bool OfObject(const CGameInstance* instance, int32_t object)
{
    if (instance->i_objindex == object)
        return true;
    const CObjectType* type = Object_FindByIndex(instance->i_objindex);
    return type != nullptr && type->HasAncestor(object);
}

// Whether the instance lies outside the region: its bounding box when it has a sprite or a mask,
// else its position. Touching the edge counts as inside.
bool Outside(CGameInstance* instance, const Region& r)
{
    if (Function_HasShape(instance)) {
        const int32_t* b = instance->BoundingBox();
        return r.left > static_cast<float>(b[2]) || static_cast<float>(b[0]) > r.right ||
               r.top > static_cast<float>(b[3]) || static_cast<float>(b[1]) > r.bottom;
    }
    return r.left > instance->i_x || instance->i_x > r.right || r.top > instance->i_y || instance->i_y > r.bottom;
}

bool RegionArgs(int32_t argc, const ScriptValue* args, int32_t count, Region* region, double* a)
{
    if (!Function_NumberArgs(argc, args, count, a))
        return false;
    region->inside = Game_Flag(a[4]);
    region->left = Game_Float(a[0]);
    region->top = Game_Float(a[1]);
    region->right = region->left + Game_Float(a[2]);
    region->bottom = region->top + Game_Float(a[3]);
    return true;
}

// The target of the _object forms: self, other, all, an instance id, or an object with its
// children's instances, taken from the active instances (or, to activate, the deactivated ones).
void ObjectCall(CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args, bool fromDeactivated,
                void (*act)(CGameInstance*))
{
    double a[1];
    if (!Function_NumberArgs(argc, args, 1, a))
        return;
    const int32_t target = Game_Round(a[0]);
    if (target == TARGET_SELF || target == TARGET_OTHER) {
        act(target == TARGET_SELF ? self : other);
    } else if (target >= FIRST_INSTANCE_ID) {
        act(Instance_FindById(target));
    } else if (target == TARGET_ALL || (target >= 0 && (fromDeactivated || Object_Exists(target)))) {
        // Activation does not ask whether the object exists: an instance whose parent is gone
        // still counts as its child.
        std::vector<CGameInstance*> candidates;
        Collect(fromDeactivated, &candidates);
        for (CGameInstance* instance : candidates) {
            if (target == TARGET_ALL || OfObject(instance, target))
                act(instance);
        }
    }
}

}  // namespace

std::vector<CGameInstance*> Game_ForEachActiveInstance()
{
    std::vector<CGameInstance*> out;
    Collect(false, &out);
    return out;
}

std::vector<CGameInstance*> Game_ForEachDeactivatedInstance()
{
    std::vector<CGameInstance*> out;
    Collect(true, &out);
    return out;
}

void F_InstanceDeactivateAll(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[1];
    if (!Function_NumberArgs(argc, args, 1, a))
        return;
    for (CGameInstance* instance : Game_ForEachActiveInstance())
        Deactivate(instance);
    if (Game_Flag(a[0]))
        Activate(self);  // "not me": self stays active
}

void F_InstanceDeactivateObject(ScriptValue*, CGameInstance* self, CGameInstance* other, int32_t argc,
                                ScriptValue* args)
{
    ObjectCall(self, other, argc, args, false, Deactivate);
}

void F_InstanceDeactivateRegion(ScriptValue*, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[6];
    Region region{};
    if (!RegionArgs(argc, args, 6, &region, a))
        return;
    for (CGameInstance* instance : Game_ForEachActiveInstance()) {
        if (Outside(instance, region) != region.inside)
            Deactivate(instance);
    }
    if (Game_Flag(a[5]))
        Activate(self);  // "not me": self stays active
}

void F_InstanceActivateAll(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue*)
{
    if (!Function_ArgCountIs(argc, 0))
        return;
    for (CGameInstance* instance : Game_ForEachDeactivatedInstance())
        Activate(instance);
}

void F_InstanceActivateObject(ScriptValue*, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args)
{
    ObjectCall(self, other, argc, args, true, Activate);
}

void F_InstanceActivateRegion(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[5];
    Region region{};
    if (!RegionArgs(argc, args, 5, &region, a))
        return;
    for (CGameInstance* instance : Game_ForEachDeactivatedInstance()) {
        if (Outside(instance, region) != region.inside)
            Activate(instance);
    }
}
