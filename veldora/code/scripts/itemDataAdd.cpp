// itemDataAdd(id, name, kind, max hp, max mana, ranged, melee, magic, sprite, second sprite,
// quality, legendary line): argument k + 1 added to row k of the id's column of the item grid;
// the id appended to the drop list of its quality.
#include "Veldora_Binding.h"
#include "Veldora_Code.h"
#include "Veldora_Tables.h"

ScriptValue* cvl_Script_itemDataAdd(CGameInstance* self, CGameInstance* other, ScriptValue* result, int32_t argc,
                                    ScriptValue** args)
{
    const CValue id(Arg(argc, args, 0));
    for (int32_t row = 0; row < kItemRows; ++row) {
        Call(VFunc::ds_grid_add, self, other,
             {CValue(Global(VGlobal::itemIndex)), id, CValue(static_cast<double>(row)), CValue(Arg(argc, args, row + 1))});
    }
    VGlobal::Id list;
    if (DropListOf(ArgReal(argc, args, VItemRow::Quality + 1), &list))
        Call(VFunc::ds_list_add, self, other, {CValue(Global(list)), id});
    return result;
}
