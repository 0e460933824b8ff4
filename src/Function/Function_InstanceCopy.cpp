// instance_copy: a new instance of self's object at self's place that takes every value of self
// but its own id (and, as CopyFrom keeps them apart, its physics body and room links: the copy
// gets a body of its own, made from its object where it stands).
#include "Function/Function_Game.h"
#include "Object/Event_Main.h"
#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Run/Run_State.h"

void F_InstanceCopy(ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t argc, ScriptValue* args)
{
    double a[1];
    CRoomInstances* room = Instance_CurrentRoom();
    if (!Function_NumberArgs(argc, args, 1, a) || self == nullptr || room == nullptr)
        return;
    CGameInstance* copy = room->AddInstance(self->i_x, self->i_y, self->i_objindex);
    const int32_t id = copy->i_id;
    copy->CopyFrom(*self, true);
    copy->i_id = id;
    copy->CreatePhysicsBody(Run_CurrentPhysicsWorld());
    // Sorted in by its object's depth; self's depth may differ.
    if (copy->i_depth != copy->sortDepth)
        Instance_AddDepthChange(copy);
    if (Game_Flag(a[0])) {
        Event_Perform(copy, copy, EVENT_CREATE, 0);
        copy->created = 1;
    }
    Function_SetReal(result, id);
}
