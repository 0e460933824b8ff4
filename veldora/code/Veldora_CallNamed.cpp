#include "Veldora_CallNamed.h"

#include "Veldora_Binding.h"

CValue CallNamed(const char* name, CGameInstance* self, CGameInstance* other, std::initializer_list<CValue> args)
{
    NameRef ref{name, -1};
    // A script or extension function of the same name is not the builtin.
    if (!Code_Function_Find(name, &ref.id) || ref.id >= FUNCTION_SCRIPT_BASE)
        ref.id = -1;
    return Call(ref, self, other, args);
}
