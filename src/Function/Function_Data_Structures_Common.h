// The builtins every kind of data structure has in the same shape (create, destroy, clear, copy,
// size, empty, write, read), as handlers instantiated per kind: T the container, Pool its id pool.
#pragma once

#include "Function/Function_Data_Structures_Call.h"
#include "Function/Function_Data_Structures_Pools.h"
#include "Function/Function_StringText.h"
#include "Platform/MemoryManager.h"

class CGameInstance;

template <typename T> using DsPoolOf = CDsIdTable<T>& (*)();

// ds_<kind>_create(): a new empty container, its id.
template <typename T, DsPoolOf<T> Pool> int32_t Ds_Create()
{
    return Ds_PoolAdd(Pool(), new T());
}
template <typename T, DsPoolOf<T> Pool>
void F_DsCreate(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (call.Expect(0))
        call.SetReal(Ds_Create<T, Pool>());
}

// ds_<kind>_destroy(id): an invalid id or an empty entry is the error.
template <typename T, DsPoolOf<T> Pool>
void F_DsDestroy(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    int32_t id = 0;
    if (call.Expect(1) && call.Rounded(0, &id) && !Ds_PoolDestroy(Pool(), id))
        Ds_Report(kDsNoSuchIndex);
}

// ds_list_destroy and ds_map_destroy: only an id outside the pool is the error; an empty entry is
// left alone.
template <typename T, DsPoolOf<T> Pool>
void F_DsDestroyIfPresent(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    int32_t id = 0;
    if (!call.Expect(1) || !call.Rounded(0, &id))
        return;
    if (id < 0 || id >= Pool().Count())
        Ds_Report(kDsNoSuchIndex);
    else
        Ds_PoolDestroy(Pool(), id);
}

template <typename T, DsPoolOf<T> Pool>
void F_DsClear(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (T* container = call.Target(Pool(), 1))
        container->Clear();
}

// ds_<kind>_copy(id, source): both ids valid, the destination tested first. Lists and maps copy
// their values without ownership marks: the copy owns nothing.
template <typename T, DsPoolOf<T> Pool>
void F_DsCopy(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    T* target = call.Target(Pool(), 2);
    const T* source = target != nullptr ? call.Find(Pool(), 1) : nullptr;
    if (source != nullptr)
        target->CopyFrom(source);
}

template <typename T, DsPoolOf<T> Pool>
void F_DsSize(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (const T* container = call.Target(Pool(), 1))
        call.SetReal(container->Size());
}

template <typename T, DsPoolOf<T> Pool>
void F_DsEmpty(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    if (const T* container = call.Target(Pool(), 1))
        call.SetReal(container->Empty() ? 1.0 : 0.0);
}

// ds_<kind>_write(id): the container's text form.
template <typename T, DsPoolOf<T> Pool>
void F_DsWrite(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    const T* container = call.Target(Pool(), 1);
    if (container == nullptr)
        return;
    char* text = container->WriteToText();
    if (text == nullptr) {
        String_ReportTooLong();
        text = MEM_STRDUP("");
    }
    call.SetText(text);
}

// ds_<kind>_read(id, text): replaces the contents from a text form; a text of another form leaves
// the container as its reader leaves it, without a message. The text must be a string.
template <typename T, DsPoolOf<T> Pool>
void F_DsRead(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    CDsCall call(result, argc, args);
    T* container = call.Target(Pool(), 2);
    const char* text = nullptr;
    if (container != nullptr && call.Text(1, &text))
        container->ReadFromText(text);
}
