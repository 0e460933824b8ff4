// The ds_map builtins. Values handed back (found values and keys) never carry ownership marks.
#include "Function/Function_Data_Structures.h"
#include "Function/Function_Data_Structures_Call.h"
#include "Function/Function_Data_Structures_Common.h"
#include "Function/Function_Data_Structures_MapSecure.h"
#include "Function/Function_Data_Structures_Owners.h"
#include "Function/Function_Data_Structures_Pools.h"
#include "Function/Function_Data_Structures_Typed.h"
#include "Support/Support_DSMap.h"

int32_t Ds_MapCreate(int32_t buckets)
{
    return DS_MapRegister(new CDS_Map(buckets));
}

int32_t Ds_MapCreate()
{
    return Ds_MapCreate(CDS_Map::kDefaultBuckets);
}

namespace {

// ds_map_create([buckets]): registered without arguments; one argument gives the bucket count
// (truncated, rounded up to a power of two within the table's limits).
void F_DsMapCreate(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    int32_t buckets = CDS_Map::kDefaultBuckets;
    if (argc != 1 && !call.Expect(0))
        return;
    if (argc == 1 && !call.Truncated(0, &buckets))
        return;
    call.SetReal(Ds_MapCreate(buckets));
}

// ds_map_add(id, key, value): 1 when the pair was added, 0 when the key exists (kept as it is).
void F_DsMapAdd(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (CDS_Map* map = call.Target(Ds_MapTable(), 3))
        call.SetReal(map->Add(call.Value(1), call.Value(2)) ? 1.0 : 0.0);
}

void F_DsMapSet(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (CDS_Map* map = call.Target(Ds_MapTable(), 3))
        map->Set(call.Value(1), call.Value(2));
}

// ds_map_set_pre: the result is the value, also when the id then proves invalid.
void F_DsMapSetPre(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (!call.Expect(3))
        return;
    call.SetCopy(call.Value(2));
    if (CDS_Map* map = call.Find(Ds_MapTable(), 0))
        map->Set(call.Value(1), call.Value(2));
}

// ds_map_set_post: the value replaced, or the new value when the key was new.
void F_DsMapSetPost(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (CDS_Map* map = call.Target(Ds_MapTable(), 3))
        map->Set(call.Value(1), call.Value(2), call.Result());
}

// ds_map_add_list, ds_map_add_map, ds_map_replace_list, ds_map_replace_map (id, key, container):
// the map stores the container's id marked as owned. The value must be a real naming a live list
// (map), and the map may not take a container that is owned already, nor itself or one of its
// owners. 1 when the pair was added (add) or an existing value replaced (replace).
void AddOwned(ScriptValue* result, int32_t argc, ScriptValue* args, bool childIsMap, bool replace)
{
    CDsCall call(result, argc, args);
    int32_t id = 0;
    if (!call.Expect(3))
        return;
    CDS_Map* map = call.Find(Ds_MapTable(), 0, false, &id);
    if (map == nullptr)
        return;
    DsContainerRef child{};
    if (!Ds_NamedContainer(call.Value(2), childIsMap, &child)) {
        Ds_Report(Ds_InvalidValueText(childIsMap));
        return;
    }
    const CDS_MapEntry* entry = map->Find(call.Value(1));
    if (entry != nullptr && !replace)
        return;  // the key exists: nothing changes
    DsContainerRef held{};
    const bool ownedHereAlready = entry != nullptr && Ds_TaggedRef(&entry->value, &held) && held == child;
    if (!ownedHereAlready) {
        if (const char* refusal = Ds_OwnershipRefusal(DsContainerRef{true, id}, child)) {
            Ds_Report(refusal);
            return;
        }
    }
    ScriptValue marked = *call.Value(2);
    marked.kind = VALUE_REAL | (childIsMap ? VALUE_TAG_MAP : VALUE_TAG_LIST);
    const bool done = replace ? map->Replace(call.Value(1), &marked) : map->Add(call.Value(1), &marked);
    call.SetReal(done ? 1.0 : 0.0);
}

void F_DsMapAddList(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    AddOwned(result, argc, args, false, false);
}

void F_DsMapAddMap(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    AddOwned(result, argc, args, true, false);
}

// ds_map_replace(id, key, value): 1 when an existing value was replaced, 0 when the pair was added.
void F_DsMapReplace(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (CDS_Map* map = call.Target(Ds_MapTable(), 3))
        call.SetReal(map->Replace(call.Value(1), call.Value(2)) ? 1.0 : 0.0);
}

void F_DsMapReplaceList(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    AddOwned(result, argc, args, false, true);
}

void F_DsMapReplaceMap(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    AddOwned(result, argc, args, true, true);
}

void F_DsMapDelete(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (CDS_Map* map = call.Target(Ds_MapTable(), 2))
        map->Delete(call.Value(1));
}

void F_DsMapExists(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (const CDS_Map* map = call.Target(Ds_MapTable(), 2))
        call.SetReal(map->Exists(call.Value(1)) ? 1.0 : 0.0);
}

void F_DsMapFindValue(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (const CDS_Map* map = call.Target(Ds_MapTable(), 2)) {
        if (const CDS_MapEntry* entry = map->Find(call.Value(1)))
            call.SetCopy(&entry->value);
    }
}

void F_DsMapFindFirst(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (const CDS_Map* map = call.Target(Ds_MapTable(), 1))
        call.SetCopy(map->FindFirst());
}

void F_DsMapFindLast(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (const CDS_Map* map = call.Target(Ds_MapTable(), 1))
        call.SetCopy(map->FindLast());
}

void F_DsMapFindNext(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (const CDS_Map* map = call.Target(Ds_MapTable(), 2))
        call.SetCopy(map->FindNext(call.Value(1)));
}

void F_DsMapFindPrevious(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (const CDS_Map* map = call.Target(Ds_MapTable(), 2))
        call.SetCopy(map->FindPrevious(call.Value(1)));
}

// The quick forms of the map builtins that only read their arguments (BuiltinQuick): the common
// case, an id that names a map passed as a whole real with the argument count the builtin takes,
// does what the handler does; anything else is the handler's.
CDS_Map* QuickMap(const ScriptValue* args, int32_t count, int32_t expected)
{
    int32_t id = 0;
    return count == expected && Ds_WholeId(args[0], &id) ? Ds_MapTable().Get(id) : nullptr;
}

// ds_map_add and ds_map_replace: 1 when the map's call says so, else 0.
template <bool (CDS_Map::*Store)(const ScriptValue*, const ScriptValue*)>
bool Q_DsMapStore(const ScriptValue* args, int32_t count, double* out)
{
    CDS_Map* map = QuickMap(args, count, 3);
    if (map == nullptr)
        return false;
    *out = (map->*Store)(&args[1], &args[2]) ? 1.0 : 0.0;
    return true;
}

bool Q_DsMapSet(const ScriptValue* args, int32_t count, double* out)
{
    CDS_Map* map = QuickMap(args, count, 3);
    if (map == nullptr)
        return false;
    map->Set(&args[1], &args[2]);
    *out = 0.0;
    return true;
}

bool Q_DsMapExists(const ScriptValue* args, int32_t count, double* out)
{
    const CDS_Map* map = QuickMap(args, count, 2);
    if (map == nullptr)
        return false;
    *out = map->Exists(&args[1]) ? 1.0 : 0.0;
    return true;
}

// A value found that is a real (an owned container's id too: its mark is not handed out).
bool Q_DsMapFindValue(const ScriptValue* args, int32_t count, double* out)
{
    const CDS_Map* map = QuickMap(args, count, 2);
    const CDS_MapEntry* entry = map != nullptr ? map->Find(&args[1]) : nullptr;
    if (entry == nullptr || entry->value.Kind() != VALUE_REAL)
        return false;
    *out = entry->value.real;
    return true;
}

}  // namespace

void Ds_RegisterMap()
{
    // Those marked true only read their key and value (BuiltinEntry::onlyReads).
    static constexpr DsBuiltin kRows[] = {
        {"ds_map_create", F_DsMapCreate, 0},
        {"ds_map_destroy", F_DsDestroyIfPresent<CDS_Map, Ds_MapTable>, 1},
        {"ds_map_clear", F_DsClear<CDS_Map, Ds_MapTable>, 1},
        {"ds_map_copy", F_DsCopy<CDS_Map, Ds_MapTable>, 2},
        {"ds_map_size", F_DsSize<CDS_Map, Ds_MapTable>, 1},
        {"ds_map_empty", F_DsEmpty<CDS_Map, Ds_MapTable>, 1},
        {"ds_map_add", F_DsMapAdd, 3, true, Q_DsMapStore<&CDS_Map::Add>},
        {"ds_map_set", F_DsMapSet, 3, true, Q_DsMapSet},
        {"ds_map_set_pre", F_DsMapSetPre, 3},
        {"ds_map_set_post", F_DsMapSetPost, 3},
        {"ds_map_add_list", F_DsMapAddList, 3},
        {"ds_map_add_map", F_DsMapAddMap, 3},
        {"ds_map_replace", F_DsMapReplace, 3, true, Q_DsMapStore<&CDS_Map::Replace>},
        {"ds_map_replace_list", F_DsMapReplaceList, 3},
        {"ds_map_replace_map", F_DsMapReplaceMap, 3},
        {"ds_map_delete", F_DsMapDelete, 2, true},
        {"ds_map_exists", F_DsMapExists, 2, true, Q_DsMapExists},
        {"ds_map_find_value", F_DsMapFindValue, 2, true, Q_DsMapFindValue},
        {"ds_map_find_first", F_DsMapFindFirst, 1},
        {"ds_map_find_last", F_DsMapFindLast, 1},
        {"ds_map_find_next", F_DsMapFindNext, 2},
        {"ds_map_find_previous", F_DsMapFindPrevious, 2},
        {"ds_map_write", F_DsWrite<CDS_Map, Ds_MapTable>, 1},
        {"ds_map_read", F_DsRead<CDS_Map, Ds_MapTable>, 2},
        {"ds_map_secure_save", F_DsMapSecureSave, 2},
        {"ds_map_secure_load", F_DsMapSecureLoad, 1},
    };
    Ds_Register(kRows);
}
