// Tests of a value's kind. The whole kind word is compared, so a real tagged as owning a ds_map
// or ds_list is not a plain real here.
#include "Function/Function_Type.h"

namespace {

// No value has a vector or matrix kind.
constexpr uint32_t kNoKind = 0xFFFFFFFF;

template <uint32_t Kind> void KindTest(ScriptValue* result, int32_t argc, const ScriptValue* args)
{
    if (Function_ArgCountIs(argc, 1))
        Function_SetReal(result, Kind != kNoKind && args[0].kind == Kind ? 1.0 : 0.0);
}

}  // namespace

void F_IsReal(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    KindTest<VALUE_REAL>(result, argc, args);
}

void F_IsString(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    KindTest<VALUE_STRING>(result, argc, args);
}

void F_IsArray(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    KindTest<VALUE_ARRAY>(result, argc, args);
}

void F_IsInt64(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    KindTest<VALUE_INT64>(result, argc, args);
}

void F_IsInt32(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    KindTest<VALUE_INT32>(result, argc, args);
}

void F_IsUndefined(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    KindTest<VALUE_UNDEFINED>(result, argc, args);
}

void F_IsPtr(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    KindTest<VALUE_PTR>(result, argc, args);
}

void F_IsVec3(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    KindTest<kNoKind>(result, argc, args);
}

void F_IsVec4(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    KindTest<kNoKind>(result, argc, args);
}

void F_IsMatrix(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    KindTest<kNoKind>(result, argc, args);
}
