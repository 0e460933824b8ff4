// Running events of objects on demand.
#include <climits>

#include "Function/Function_Misc.h"
#include "Object/Event_Main.h"

bool Function_IntArg(const ScriptValue* args, int32_t i, int32_t* out)
{
    // On failure *out keeps its old value, so callers must test the answer before using it.
    if (!Function_IsNumber(&args[i])) {
        Function_Real(args, i);  // the type report
        return false;
    }
    *out = Function_RoundInt32(Function_Real(args, i));
    return true;
}

void F_EventPerform(ScriptValue*, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args)
{
    int32_t type = 0, subtype = 0;
    // The order matters: the count is checked before any argument is read, and the first argument
    // that is not a number ends the chain, so only that one is reported.
    if (!Function_ArgCountIs(argc, 2) || !Function_IntArg(args, 0, &type) || !Function_IntArg(args, 1, &subtype))
        return;
    Event_Perform(self, other, type, subtype);
}

// User event n is subtype n + 10 of the other events; numbers past 15 reach the other subtypes.
void F_EventUser(ScriptValue*, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args)
{
    constexpr int32_t kFirstUserSubtype = 10;
    int32_t number = 0;
    // The last test keeps the addition below from overflowing: 2147483637 is the largest number
    // let through and gives subtype 2147483647. There is no lower limit, so -10 reaches subtype 0.
    if (!Function_ArgCountIs(argc, 1) || !Function_IntArg(args, 0, &number) || number > INT32_MAX - kFirstUserSubtype)
        return;
    Event_Perform(self, other, EVENT_OTHER, number + kFirstUserSubtype);
}

void F_EventPerformObject(ScriptValue*, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue* args)
{
    int32_t object = 0, type = 0, subtype = 0;
    // self is tested last, so wrong arguments are still reported when there is no calling
    // instance.
    if (!Function_ArgCountIs(argc, 3) || !Function_IntArg(args, 0, &object) || !Function_IntArg(args, 1, &type) ||
        !Function_IntArg(args, 2, &subtype) || self == nullptr)
        return;
    // Only the object whose event runs is chosen by the script; self and other stay the caller's
    // instances.
    PerformEvent(self, other, object, type, subtype);
}

void F_EventInherited(ScriptValue*, CGameInstance* self, CGameInstance* other, int32_t argc, ScriptValue*)
{
    if (!Function_ArgCountIs(argc, 0) || self == nullptr)
        return;
    Event_PerformInherited(self, other);
}
