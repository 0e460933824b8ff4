// The ds_list builtins.
#include "Function/Function_Data_Structures.h"
#include "Function/Function_Data_Structures_Call.h"
#include "Function/Function_Data_Structures_Common.h"
#include "Function/Function_Data_Structures_Typed.h"
#include "Function/Function_Data_Structures_Owners.h"
#include "Function/Function_Data_Structures_Pools.h"
#include "Support/Support_DSList.h"
#include "Support/Support_DSOwnership.h"

namespace {

// Takes any number of values after the id, which is why its row in Ds_RegisterList gives -1 as the
// count and the check is made here.
void F_DsListAdd(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    // At least the id and one value.
    if (!call.ExpectAtLeast(2))
        return;
    CDS_List* list = call.Find(Ds_ListTable(), 0);
    // Values are added in argument order: with (id, 5, 6) argc is 3 and i runs over 1 and 2. The
    // null test sits in the loop condition, so an unknown list adds nothing.
    for (int32_t i = 1; list != nullptr && i < argc; ++i)
        list->Add(call.Value(i));
}

// The list and the rounded position of a (id, pos, ...) call of `count` arguments.
CDS_List* ListAndPosition(CDsCall& call, int32_t count, int32_t* pos)
{
    CDS_List* list = call.Target(Ds_ListTable(), count);
    // The position is rounded but not compared with the list's size, so negative or too large
    // positions reach the list's own methods.
    return list != nullptr && call.Rounded(1, pos) ? list : nullptr;
}

void F_DsListInsert(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    int32_t pos = 0;
    // Three arguments: id, position and, at index 2, the value. Replace and the set family share
    // this layout.
    if (CDS_List* list = ListAndPosition(call, 3, &pos))
        list->Insert(pos, call.Value(2));
}

void F_DsListReplace(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    int32_t pos = 0;
    if (CDS_List* list = ListAndPosition(call, 3, &pos))
        list->Replace(pos, call.Value(2));
}

// Unlike the pre and post forms below, this one ignores what Set returns and gives the script no
// value.
void F_DsListSet(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    int32_t pos = 0;
    if (CDS_List* list = ListAndPosition(call, 3, &pos))
        list->Set(pos, call.Value(2));
}

// ds_list_set_pre: as ds_list_set, answering the value written.
void F_DsListSetPre(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    int32_t pos = 0;
    if (CDS_List* list = ListAndPosition(call, 3, &pos)) {
        list->Set(pos, call.Value(2));
        // Copied from the argument rather than read back from the list, so the answer does not
        // depend on what Set did with the position.
        call.SetCopy(call.Value(2));
    }
}

// ds_list_set_post: as ds_list_set, answering the value replaced (the real 0 for a slot the list
// grew by).
void F_DsListSetPost(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    int32_t pos = 0;
    if (CDS_List* list = ListAndPosition(call, 3, &pos)) {
        // Given a third argument, Set hands the old value to the result slot itself. It returns
        // false when there was none to hand over, and only then is the 0 stored here.
        if (!list->Set(pos, call.Value(2), call.Result()))
            call.SetReal(0.0);
    }
}

void F_DsListDelete(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    int32_t pos = 0;
    if (CDS_List* list = ListAndPosition(call, 2, &pos))
        list->Delete(pos);
}

// ds_list_find_index(id, value): the id truncated; -1 when no value compares equal.
void F_DsListFindIndex(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (!call.Expect(2))
        return;
    // Expect and Find are called separately so that the extra flag can ask for the truncated id;
    // the position-based builtins go through Target instead.
    if (const CDS_List* list = call.Find(Ds_ListTable(), 0, true))
        call.SetReal(list->FindIndex(call.Value(1)));
}

void F_DsListFindValue(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    int32_t pos = 0;
    // The script gets a copy; the list keeps its own value.
    if (const CDS_List* list = ListAndPosition(call, 2, &pos))
        call.SetCopy(list->Get(pos));
}

// ds_list_mark_as_list / ds_list_mark_as_map (id, pos): the list takes ownership of the list or
// map that the value at pos names, and answers the value. A position outside the list answers 0
// and marks nothing; a value that names no such container, or one that the ownership rules refuse
// (already owned, the list itself or one of its owners), is reported and left unmarked.
void MarkAs(ScriptValue* result, int32_t argc, ScriptValue* args, bool map)
{
    CDsCall call(result, argc, args);
    int32_t id = 0;
    int32_t pos = 0;
    if (!call.Expect(2))
        return;
    // Find also gives back the id as a number, needed below to name this list as the prospective
    // owner.
    CDS_List* list = call.Find(Ds_ListTable(), 0, false, &id);
    if (list == nullptr || !call.Rounded(1, &pos))
        return;
    const ScriptValue* value = list->Get(pos);
    if (value == nullptr)
        return;
    DsContainerRef held{};
    // A value already marked with the wanted kind skips the check and the marking. Without this,
    // marking the same slot twice would be refused, since the container is already owned, by this
    // very list. A value marked as the other kind goes through the check like an unmarked one.
    if (!Ds_TaggedRef(value, &held) || held.map != map) {
        ScriptValue plain = ScriptValue::Undefined();
        DS_CopyUnowned(&plain, value);  // the value as a script would pass it
        DsContainerRef child{};
        // The false in the owner's reference says that the owner is a list; the map flag says
        // which kind of container the value has to name.
        const char* refusal = Ds_CheckNewOwnership(DsContainerRef{false, id}, &plain, map, &child);
        // Freed before the refusal is tested, so both ways out release the copy. The refusal text
        // is still used afterwards and so must not point into it.
        ScriptValue::Free(&plain);
        if (refusal != nullptr) {
            Ds_Report(refusal);
            return;
        }
        // Reached only when the check raised no objection. The tag records which kind of container
        // the number stands for, as a list and a map can have the same id.
        list->MarkOwner(pos, map ? VALUE_TAG_MAP : VALUE_TAG_LIST);
    }
    // Read again from the list, because MarkOwner may have changed the slot; the path that found
    // the mark already in place ends here too.
    call.SetCopy(list->Get(pos));
}

void F_DsListMarkAsList(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    MarkAs(result, argc, args, false);
}

void F_DsListMarkAsMap(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    MarkAs(result, argc, args, true);
}

void F_DsListSort(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    CDS_List* list = call.Target(Ds_ListTable(), 2);
    // Only a placeholder: Sort runs solely when Flag has read argument 1, so an unreadable flag
    // leaves the order as it was.
    bool ascending = false;
    if (list != nullptr && call.Flag(1, &ascending))
        list->Sort(ascending);
}

void F_DsListShuffle(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (CDS_List* list = call.Target(Ds_ListTable(), 1))
        list->Shuffle();
}

}  // namespace

// Lets C++ code make a list in the same table that the script builtins use, so the id returned
// works with them.
int32_t Ds_ListCreate()
{
    return Ds_Create<CDS_List, Ds_ListTable>();
}

void Ds_RegisterList()
{
    // Create, destroy, clear, copy, size, empty, write and read are shared templates given the
    // list type and its table; the rest are the handlers above. The counts must match those the
    // handlers check, with -1 leaving the check to F_DsListAdd.
    static constexpr DsBuiltin kRows[] = {
        {"ds_list_create", F_DsCreate<CDS_List, Ds_ListTable>, 0},
        {"ds_list_destroy", F_DsDestroyIfPresent<CDS_List, Ds_ListTable>, 1},
        {"ds_list_clear", F_DsClear<CDS_List, Ds_ListTable>, 1},
        {"ds_list_copy", F_DsCopy<CDS_List, Ds_ListTable>, 2},
        {"ds_list_size", F_DsSize<CDS_List, Ds_ListTable>, 1},
        {"ds_list_empty", F_DsEmpty<CDS_List, Ds_ListTable>, 1},
        {"ds_list_add", F_DsListAdd, -1},
        {"ds_list_insert", F_DsListInsert, 3},
        {"ds_list_replace", F_DsListReplace, 3},
        {"ds_list_set", F_DsListSet, 3},
        {"ds_list_set_pre", F_DsListSetPre, 3},
        {"ds_list_set_post", F_DsListSetPost, 3},
        {"ds_list_delete", F_DsListDelete, 2},
        {"ds_list_find_index", F_DsListFindIndex, 2},
        {"ds_list_find_value", F_DsListFindValue, 2},
        {"ds_list_mark_as_list", F_DsListMarkAsList, 2},
        {"ds_list_mark_as_map", F_DsListMarkAsMap, 2},
        {"ds_list_sort", F_DsListSort, 2},
        {"ds_list_shuffle", F_DsListShuffle, 1},
        {"ds_list_write", F_DsWrite<CDS_List, Ds_ListTable>, 1},
        {"ds_list_read", F_DsRead<CDS_List, Ds_ListTable>, 2},
    };
    Ds_Register(kRows);
}
