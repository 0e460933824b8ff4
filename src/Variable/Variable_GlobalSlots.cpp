// The global slots of a compiled game: made at load, kept for the run.
#include "Code/Code_Compiled.h"
#include "Variable/Variable_SlotArray.h"
#include "Variable/Variable_Slots.h"

namespace {

CSlotArray s_globalSlots;

}  // namespace

void Variable_CreateGlobalSlots()
{
    if (s_globalSlots.Count() == 0 && Code_GlobalSlotCount() > 0)
        s_globalSlots.Create(Code_GlobalSlotCount());
}

ScriptValue* Variable_GlobalSlots()
{
    return s_globalSlots.Values();
}

int32_t Variable_GlobalSlotCount()
{
    return s_globalSlots.Count();
}

void Variable_FreeGlobalSlots()
{
    s_globalSlots.Free();
}
