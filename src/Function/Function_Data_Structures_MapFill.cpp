// Filling maps from other components: pairs of text or real keys and values added by ds_map_add.
#include "Function/Function_Data_Structures_Typed.h"

#include "Function/Function_Data_Structures_Pools.h"
#include "Support/Support_DSMap.h"

namespace {

// A value owned here for the length of one call.
class CHeld {
public:
    explicit CHeld(ScriptValue value) : m_value(value) {}
    ~CHeld() { ScriptValue::Free(&m_value); }
    CHeld(const CHeld&) = delete;
    CHeld& operator=(const CHeld&) = delete;
    const ScriptValue* Get() const { return &m_value; }

private:
    ScriptValue m_value;
};

void MapAdd(int32_t id, ScriptValue key, ScriptValue value)
{
    CHeld heldKey(key);
    CHeld heldValue(value);
    if (CDS_Map* map = Ds_MapTable().Get(id))
        map->Add(heldKey.Get(), heldValue.Get());
}

}  // namespace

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
