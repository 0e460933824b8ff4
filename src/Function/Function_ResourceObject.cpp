// Object builtins of the "Resource..": object fields, parents and events. Getters answer -1 and
// setters do nothing for an index that names no object; every parent walk is bounded by the
// object count, so a cycle cannot hang it.
#include "Base/Base_Console.h"
#include "Code/Code_Error.h"
#include "Function/Function_Resource.h"
#include "Function/Function_ResourceArgs.h"
#include "Object/Object_Main.h"
#include "Object/Instance_World.h"

namespace {

// Null when the index names no object. Most callers pass the pointer straight to Resource_SetField
// or Resource_Modify, which must test it before running their lambda.
CObjectType* ObjectArg(const ScriptValue* args)
{
    return Object_FindByIndex(Resource_Int(args, 0));
}

}  // namespace

FUNCTION_BUILTIN(F_ObjectExists)
{
    Function_SetReal(result, Object_Exists(Resource_Int(args, 0)) ? 1 : 0);
}
FUNCTION_BUILTIN(F_ObjectName)
{
    Resource_SetName(result, Object_GetName(Resource_Int(args, 0)));
}
FUNCTION_BUILTIN(F_ObjectGetSprite)
{
    Resource_SetField(result, ObjectArg(args), [](const CObjectType& o) { return o.spriteIndex; });
}
FUNCTION_BUILTIN(F_ObjectGetSolid)
{
    Resource_SetField(result, ObjectArg(args), [](const CObjectType& o) { return o.IsSolid() ? 1 : 0; });
}
FUNCTION_BUILTIN(F_ObjectGetVisible)
{
    Resource_SetField(result, ObjectArg(args), [](const CObjectType& o) { return o.IsVisible() ? 1 : 0; });
}
FUNCTION_BUILTIN(F_ObjectGetDepth)
{
    Resource_SetField(result, ObjectArg(args), [](const CObjectType& o) { return o.depth; });
}
FUNCTION_BUILTIN(F_ObjectGetPersistent)
{
    Resource_SetField(result, ObjectArg(args), [](const CObjectType& o) { return o.IsPersistent() ? 1 : 0; });
}
FUNCTION_BUILTIN(F_ObjectGetMask)
{
    Resource_SetField(result, ObjectArg(args), [](const CObjectType& o) { return o.maskIndex; });
}
FUNCTION_BUILTIN(F_ObjectGetParent)
{
    // An answer of -1 has two meanings: the object does not exist, or it has no parent, since
    // F_ObjectSetParent stores -1 for that. Only object_exists tells them apart.
    Resource_SetField(result, ObjectArg(args), [](const CObjectType& o) { return o.parentIndex; });
}
FUNCTION_BUILTIN(F_ObjectGetPhysics)
{
    Resource_SetField(result, ObjectArg(args), [](const CObjectType& o) { return o.usesPhysics; });
}
FUNCTION_BUILTIN(F_ObjectIsAncestor)
{
    // Read before the lambda and captured by value. The answer is 1 or 0 for an existing object,
    // so -1 still marks an unknown one.
    const int32_t parent = Resource_Int(args, 1);
    Resource_SetField(result, ObjectArg(args), [parent](const CObjectType& o) { return o.HasAncestor(parent) ? 1 : 0; });
}
FUNCTION_BUILTIN(F_ObjectSetSprite)
{
    // The sprite index is stored without checking that such a sprite exists; the mask index below
    // is treated the same way.
    const int32_t sprite = Resource_Int(args, 1);
    Resource_Modify(ObjectArg(args), [sprite](CObjectType& o) { o.spriteIndex = sprite; });
}
FUNCTION_BUILTIN(F_ObjectSetMask)
{
    const int32_t mask = Resource_Int(args, 1);
    Resource_Modify(ObjectArg(args), [mask](CObjectType& o) { o.maskIndex = mask; });
}
FUNCTION_BUILTIN(F_ObjectSetDepth)
{
    const int32_t depth = Resource_Trunc(args, 1);
    Resource_Modify(ObjectArg(args), [depth](CObjectType& o) { o.depth = depth; });
}
FUNCTION_BUILTIN(F_ObjectSetSolid)
{
    const bool on = Resource_Flag(args, 1);
    Resource_Modify(ObjectArg(args), [on](CObjectType& o) { o.SetSolid(on); });
}
FUNCTION_BUILTIN(F_ObjectSetVisible)
{
    const bool on = Resource_Flag(args, 1);
    Resource_Modify(ObjectArg(args), [on](CObjectType& o) { o.SetVisible(on); });
}
FUNCTION_BUILTIN(F_ObjectSetPersistent)
{
    const bool on = Resource_Flag(args, 1);
    Resource_Modify(ObjectArg(args), [on](CObjectType& o) { o.SetPersistent(on); });
}

// object_set_parent(o, parent): a negative parent removes it; the parent must exist and must not
// be o itself or have o among its ancestors.
FUNCTION_BUILTIN(F_ObjectSetParent)
{
    const int32_t index = Resource_Trunc(args, 0);
    const int32_t parent = Resource_Trunc(args, 1);
    CObjectType* object = Object_FindByIndex(index);
    // This comes before the parent checks, so an unknown object is ignored without a message even
    // when the parent is bad too.
    if (object == nullptr)
        return;
    // A negative parent means none, so there is nothing to look up and neither check applies.
    if (parent >= 0) {
        if (!Object_Exists(parent)) {
            Error_ShowAction("Setting a non-existing parent.", false);
            return;
        }
        // Follows the existence test, so the walk starts from a real object. If 3 has parent 2 and
        // 2 has parent 1, giving 1 the parent 3 would close the ring 1, 3, 2, 1 and is refused.
        if (Object_ParentWouldLoop(index, parent)) {
            Error_ShowAction("Creating a cycle in the parent relation.", false);
            return;
        }
    }
    // Every negative value is stored as -1: a parent of -4 reads back as -1 from
    // object_get_parent.
    object->parentIndex = parent >= 0 ? parent : -1;
    // The lists are rebuilt after the new link is stored, so that they are built from it. The
    // refused cases have already returned and leave both the link and the lists alone.
    Object_BuildEventLists();
}
FUNCTION_BUILTIN(F_ObjectAdd)
{
    Function_SetReal(result, Object_Add());
}
FUNCTION_BUILTIN(F_ObjectDelete)
{
    // A failed delete shows the message and leaves result unwritten; 1 is stored only on success.
    if (!Object_Delete(Resource_Int(args, 0))) {
        Error_ShowAction("Trying to delete non-existing object.", false);
        return;
    }
    Function_SetReal(result, 1);
}
FUNCTION_BUILTIN(F_ObjectEventClear)
{
    const CObjectType* object = ObjectArg(args);
    if (object != nullptr && object->FindEvent(Resource_Int(args, 1), Resource_Int(args, 2)) != nullptr)
        Object_BuildEventLists();
}
FUNCTION_BUILTIN(F_ObjectEventAdd)
{
    // Only prints the notice: no argument is read, no event is added and result is not written.
    DebugConsole.Output("object_event_add :: deprecated function\n");
}
