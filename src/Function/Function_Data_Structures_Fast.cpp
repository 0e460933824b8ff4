/*
 * Lets native code use stacks, maps, lists and grids by id. The Fast_ functions find their
 * container through Lookup, which reports an unknown id, except the push, which forwards to the
 * builtin's handler, and the create calls, which add a new container. The Ds_MapAdd functions go
 * through MapAdd and pass over an unknown id silently. Pop and grid reads hand out pointers to
 * storage that later calls can change.
 */
#include "Function/Function_Data_Structures_Fast.h"

#include <vector>

#include "Function/Function_Data_Structures.h"
#include "Function/Function_Data_Structures_Call.h"
#include "Function/Function_Data_Structures_Grid.h"
#include "Function/Function_Data_Structures_Pools.h"
#include "Function/Function_DataInterface.h"
#include "Support/Support_DSGrid.h"
#include "Support/Support_DSList.h"
#include "Support/Support_DSMap.h"
#include "Support/Support_DSStack.h"

namespace {

// A value owned here for the length of one call.
class CHeld {
public:
    // Takes over the value's text without copying it, so the caller must not free it as well.
    explicit CHeld(ScriptValue value) : m_value(value) {}
    ~CHeld() { ScriptValue::Free(&m_value); }
    CHeld(const CHeld&) = delete;
    CHeld& operator=(const CHeld&) = delete;
    const ScriptValue* Get() const { return &m_value; }

private:
    ScriptValue m_value;
};

template <typename T> T* Lookup(CDsIdTable<T>& table, int32_t id)
{
    T* item = table.Get(id);
    if (item == nullptr)
        Ds_Report(kDsNoSuchIndex);
    return item;
}

void MapAdd(int32_t id, ScriptValue key, ScriptValue value)
{
    // Both are held before the lookup, so their strings are released even when the id names no
    // map.
    CHeld heldKey(key);
    CHeld heldValue(value);
    if (CDS_Map* map = Ds_MapTable().Get(id))
        map->Add(heldKey.Get(), heldValue.Get());
}

}  // namespace

void Fast_DsStackPush(int32_t argc, ScriptValue** args)
{
    if (argc < 2 || args == nullptr) {
        Ds_Report("Illegal argument count");
        return;
    }
    // The handler reads the values in place and releases none of them.
    std::vector<ScriptValue> values(static_cast<size_t>(argc));
    // With argc = 3, element 0 is the id and elements 1 and 2 are the values to push.
    for (int32_t i = 0; i < argc; ++i)
        values[static_cast<size_t>(i)] = *args[i];
    ScriptValue result = ScriptValue::Real(0.0);
    F_DsStackPush(&result, nullptr, nullptr, argc, values.data());
}

const ScriptValue* Fast_DsStackPop(int32_t id)
{
    static ScriptValue s_popped = ScriptValue::Real(0.0);
    // Releases the value handed out by the previous call; a caller that needs it longer must copy
    // it first.
    ScriptValue::Free(&s_popped);
    s_popped = ScriptValue::Real(0.0);
    CDS_Stack* stack = Lookup(Ds_StackTable(), id);
    return stack != nullptr && stack->Pop(&s_popped) ? &s_popped : nullptr;
}

int32_t Fast_DsMapCreate()
{
    return DS_MapRegister(new CDS_Map());
}

void Fast_DsMapClear(int32_t id)
{
    if (CDS_Map* map = Lookup(Ds_MapTable(), id))
        map->Clear();
}

void Fast_DsMapAddReal(int32_t id, const char* key, double value)
{
    // This lookup serves only the error message: Ds_MapAddReal finds the map again by id and would
    // stay silent.
    if (Lookup(Ds_MapTable(), id) != nullptr)
        Ds_MapAddReal(id, key, value);
}

void Fast_DsMapAddString(int32_t id, const char* key, const char* value)
{
    if (Lookup(Ds_MapTable(), id) != nullptr)
        Ds_MapAddString(id, key, value);
}

int32_t Fast_DsListCreate()
{
    return Ds_PoolAdd(Ds_ListTable(), new CDS_List());
}

void Fast_DsListAddReal(int32_t id, double value)
{
    const ScriptValue real = ScriptValue::Real(value);
    if (CDS_List* list = Lookup(Ds_ListTable(), id))
        list->Add(&real);
}

void Fast_DsListAddString(int32_t id, const char* value)
{
    // Freed when the function returns, whether or not the list was found.
    CHeld text(ScriptValue::String(value));
    if (CDS_List* list = Lookup(Ds_ListTable(), id))
        list->Add(text.Get());
}

void Fast_DsGridSet(int32_t id, int32_t x, int32_t y, const ScriptValue* value)
{
    CDS_Grid* grid = Lookup(Ds_GridTable(), id);
    // A write outside prints the bounds line whatever GridAccessChecked says, unlike Ds_GridSet; a
    // null value is ignored without a message.
    if (grid != nullptr && value != nullptr && !grid->Set(x, y, value))
        Ds_GridBoundsLine("writing", id, x, y, grid);
}

const ScriptValue* Fast_DsGridGet(int32_t id, int32_t x, int32_t y)
{
    static ScriptValue s_outside = ScriptValue::Real(0.0);
    s_outside = ScriptValue::Real(0.0);
    const CDS_Grid* grid = Lookup(Ds_GridTable(), id);
    if (grid == nullptr)
        return &s_outside;
    // This is the grid's own pointer, not a copy, so it must not be kept across changes to the
    // grid.
    if (const ScriptValue* cell = grid->Get(x, y))
        return cell;
    if (GridAccessChecked())
        Ds_GridBoundsLine("reading", id, x, y, grid);
    return &s_outside;
}

void Ds_MapAddReal(int32_t id, const char* key, double value)
{
    MapAdd(id, ScriptValue::String(key), ScriptValue::Real(value));
}

void Ds_MapAddString(int32_t id, const char* key, const char* value)
{
    MapAdd(id, ScriptValue::String(key), ScriptValue::String(value));
}

void Ds_MapAddRealKeyReal(int32_t id, double key, double value)
{
    MapAdd(id, ScriptValue::Real(key), ScriptValue::Real(value));
}

void Ds_MapAddRealKeyString(int32_t id, double key, const char* value)
{
    MapAdd(id, ScriptValue::Real(key), ScriptValue::String(value));
}
