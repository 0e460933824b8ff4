// The intro's events and the shadowed-text scripts, until their own files replace this one.
#include "Veldora_Code.h"

void cvl_Object_obj_intro_Create_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_obj_intro_Alarm_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_obj_intro_Step_0(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

void cvl_Object_obj_intro_Draw_64(CGameInstance* /*self*/, CGameInstance* /*other*/) {}

ScriptValue* cvl_Script_draw_text_shadow(CGameInstance* /*self*/, CGameInstance* /*other*/, ScriptValue* result,
                                         int32_t /*argc*/, ScriptValue** /*args*/)
{
    return result;
}

ScriptValue* cvl_Script_draw_text_shadow_ext(CGameInstance* /*self*/, CGameInstance* /*other*/, ScriptValue* result,
                                             int32_t /*argc*/, ScriptValue** /*args*/)
{
    return result;
}
