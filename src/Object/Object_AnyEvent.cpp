/*
 * Asks the objects in index order for the event, skipping empty indexes, until one has it.
 */
#include "Object/Object_Main.h"

bool Object_AnyHasEvent(int32_t type, int32_t subtype)
{
    for (int32_t index = 0; index < Object_Count(); ++index) {
        const CObjectType* object = Object_FindByIndex(index);
        if (object != nullptr && object->HasEvent(type, subtype))
            return true;
    }
    return false;
}
