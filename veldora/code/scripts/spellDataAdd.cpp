// spellDataAdd(id, name, object, kind, quality): rows 0 to 3 of the id's column of the spell grid;
// a spell of quality 1 to 4 goes into that drop list as its id plus 1000.
#include "Veldora_Binding.h"
#include "Veldora_Code.h"
#include "Veldora_Tables.h"

ScriptValue* cvl_Script_spellDataAdd(CGameInstance* self, CGameInstance* other, ScriptValue* result, int32_t argc,
                                     ScriptValue** args)
{
    const int32_t grid = Game_Trunc(V_Real(Global(VGlobal::spellIndex)));
    const int32_t column = Game_Trunc(ArgReal(argc, args, 0));
    for (int32_t row = VSpellRow::Name; row <= VSpellRow::Quality; ++row)
        Ds_GridSet(grid, column, row, &Arg(argc, args, row + 1));
    VGlobal::Id list;
    if (DropListOf(ArgReal(argc, args, VSpellRow::Quality + 1), &list))
        Call(VFunc::ds_list_add, self, other,
             {CValue(Global(list)), CValue(ArgReal(argc, args, 0) + kSpellEntry)});
    return result;
}
