// Virtual keys: entries of the input layer's virtual-button table that act as a key while touched
// or clicked. A handle is the entry's index + 1.
#include <cmath>

#include "Code/Code_Error.h"
#include "Function/Zuka_Functions.h"
#include "IO/IO_VirtualButtons.h"

namespace {

// The entry a handle names; nullptr after the report of a bad count, kind or handle.
VirtualButton* EntryArg(int32_t argc, const ScriptValue* args)
{
    if (argc != 1) {
        Error_ShowAction("Illegal argument count", false);
        return nullptr;
    }
    if (args[0].Kind() != VALUE_REAL) {
        Error_ShowAction("Illegal argument", false);
        return nullptr;
    }
    const int32_t handle = Function_TruncInt32(args[0].real);
    if (handle < 1 || handle > IO_VIRTUAL_BUTTON_COUNT || handle > IO_GetVirtualButtonCount()) {
        Error_ShowAction("Illegal virtual key handle", false);
        return nullptr;
    }
    return &IO_GetVirtualButtons()[handle - 1];
}

}  // namespace

// virtual_key_add(x, y, width, height, key): the new handle, 0 when every entry is in use.
FUNCTION_BUILTIN(F_Zuka_AddVirtualKey)
{
    Function_SetReal(result, 0);
    if (argc != 5) {
        Error_ShowAction("Illegal argument count", false);
        return;
    }
    for (int32_t i = 0; i < 5; ++i) {
        if (args[i].Kind() != VALUE_REAL) {
            Error_ShowAction("Illegal argument type", false);
            return;
        }
    }
    VirtualButton* entry = IO_FindFreeVirtualButton();
    if (entry == nullptr)
        return;
    entry->x = Function_TruncInt32(args[0].real);
    entry->y = Function_TruncInt32(args[1].real);
    entry->width = Function_TruncInt32(args[2].real);
    entry->height = Function_TruncInt32(args[3].real);
    entry->key = Function_TruncInt32(args[4].real);
    entry->right = static_cast<int32_t>(static_cast<int64_t>(entry->x) + entry->width);
    entry->bottom = static_cast<int32_t>(static_cast<int64_t>(entry->y) + entry->height);
    entry->u = 0;
    entry->v = 0;
    entry->mouseButton = 0;
    entry->flags = 1;
    Function_SetReal(result, entry->index + 1);
}
FUNCTION_BUILTIN(F_Zuka_DeleteVirtualKey)
{
    Function_SetReal(result, 0);
    if (const VirtualButton* entry = EntryArg(argc, args))
        IO_DeleteVirtualButton(entry->index);
}
FUNCTION_BUILTIN(F_Zuka_ShowVirtualKey)
{
    Function_SetReal(result, 0);
    if (VirtualButton* entry = EntryArg(argc, args))
        entry->flags = static_cast<int16_t>(entry->flags | 2);
}
FUNCTION_BUILTIN(F_Zuka_HideVirtualKey)
{
    Function_SetReal(result, 0);
    if (VirtualButton* entry = EntryArg(argc, args))
        entry->flags = static_cast<int16_t>(entry->flags & ~2);
}
