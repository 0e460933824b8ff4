// Legacy dialog builtins that this platform does not have: each writes its fixed console line
// (the texts are kept as games and their logs know them, misspellings included) and answers its
// fixed result. Those that would have shown a window clear the input afterwards.
#include "Base/Base_Console.h"
#include "Function/Function_Dialog.h"
#include "Object/Instance_World.h"

namespace {

// Prints through "%s", so a percent sign in a note is never read as a format. Nothing is appended:
// each text carries its own newline, and one without it would run into the next console line.
void LegacyNote(const char* text)
{
    DebugConsole.Output("%s", text);
}

// A window that was never shown: the note, then the input cleared.
void LegacyWindow(const char* text)
{
    LegacyNote(text);
    IO_Clear();
}

}  // namespace

// Answers 1 whatever the arguments are, none of which is read. The input is cleared here directly,
// since the result is set between the note and the clearing.
void F_ShowMessageExt(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    LegacyNote("show_message_ext(str,but1,but2,but3) not impleneted\n");
    Function_SetReal(result, 1);
    IO_Clear();
}

// Like the message_* setters below, it leaves the result as the caller prepared it and stores
// nothing, so no later dialog is affected. The input stays untouched too, because a setter would
// have opened no window.
void F_MessageBackground(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    LegacyNote("message_background(back) not impleneted\n");
}

void F_MessageButton(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    LegacyNote("message_button(spr) not impleneted\n");
}

void F_MessageTextFont(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    LegacyNote("message_text_font(name,size,color,style) not impleneted\n");
}

void F_MessageButtonFont(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    LegacyNote("message_button_font(name,size,color,style) not impleneted\n");
}

void F_MessageInputFont(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    LegacyNote("message_input_font(name,size,color,style) not impleneted\n");
}

void F_MessageAlpha(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    LegacyNote("message_alpha(alpha) not impleneted\n");
}

void F_MessageMouseColor(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    LegacyNote("message_mouse_color(col) not impleneted\n");
}

void F_MessageInputColor(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    LegacyNote("message_input_color(col) not impleneted\n");
}

void F_MessagePosition(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    LegacyNote("message_position(x,y) not impleneted\n");
}

void F_MessageSize(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    // The missing space before "not" belongs to the kept text.
    LegacyNote("message_size(w,h)not impleneted\n");
}

void F_MessageCaption(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    LegacyNote("message_caption(show,str) not impleneted\n");
}

// Writes no result: the default passed by the script is not handed back, so the caller sees
// whatever the result held before the call. The same holds for show_menu_pos and get_color.
void F_ShowMenu(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    LegacyWindow("show_menu(str,default) not implemented.\n");
}

void F_ShowMenuPos(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    LegacyWindow("show_menu_pos(X,Y,str,default) not implemented.\n");
}

void F_GetColor(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    LegacyWindow("get_color(def) is not implemented\n");
}

// Unlike the menu builtins, this one sets its result, an empty string, so a script that expects a
// path gets text and not a leftover value. get_directory_alt does the same.
void F_GetDirectory(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetText(result, "");
    LegacyWindow("get_directory(dname) not implemented.\n");
}

void F_GetDirectoryAlt(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetText(result, "");
    LegacyWindow("get_directory_alt(capt,root) not implemented.\n");
}
