// floatNumCreate(colour, value): a floating number over the caller, showing value in colour.
#include "Veldora_Binding.h"
#include "Veldora_Code.h"

// Takes the position from the caller, creates the number there, then steps into the new instance
// to hand it both arguments through its col and val slots.
ScriptValue* cvl_Script_floatNumCreate(CGameInstance* self, CGameInstance* other, ScriptValue* result, int32_t argc,
                                       ScriptValue** args)
{
    const float x = static_cast<float>(BuiltinGet(self, VName::x).Real());
    const float y = static_cast<float>(BuiltinGet(self, VName::y).Real());
    const int32_t number = Game_InstanceCreate(x, y, VObject::floatNum);
    const CValue colour(Arg(argc, args, 0));
    const CValue value(Arg(argc, args, 1));
    // With repoints self at the new number, so the caller's x and y must be read before this loop.
    for (With w(self, other, number); w.Next();) {
        SetSlot(self, VSlot::col, colour);
        SetSlot(self, VSlot::val, value);
    }
    return result;
}
