// The window builtins and the draw-event switch. Visibility, border, icons, stay-on-top and
// sizing are the window's own and cannot be set by the game: their setters do nothing and their
// getters answer what the window is.
#include "Code/Code_Error.h"
#include "Dialog/Dialog_InputQuery.h"
#include "Function/Function_Graphics.h"
#include "Function/Function_GraphicsArgs.h"
#include "Function/Function_GraphicsTyped.h"
#include "Graphics/Graphics_Window.h"
#include "Option/Option_Main.h"
#include "Run/Run_State.h"
#include "Graphics/Graphics_Interface.h"

// Unlike the window builtins below, this one checks its argument count and type. On either error
// it returns early, and the draw switch keeps its previous setting.
void F_DrawEnableDrawevent(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (argc != 1) {
        Error_ShowAction("Illegal argument count", false);
        return;
    }
    // Comes after the count check because args[0] may be read only once an argument is known to be
    // there.
    if (!Function_IsNumber(&args[0])) {
        Error_ShowAction("Illegal argument type", false);
        return;
    }
    // Stored in the shared run state as exactly 1 or 0, so it stays in force until something
    // writes it again.
    g_Run.drawEnable = Graphic_Flag(args, 0) ? 1 : 0;
}

void F_WindowSetVisible(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*) {}

void F_WindowGetVisible(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    // A constant: it stays true even after window_set_visible(false).
    Function_SetFlag(result, true);
}

void F_WindowSetFullscreen(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Passed on at once; no copy of the wish is kept in this layer.
    GR_Window_SetFullscreen(Graphic_Flag(args, 0));
}

void F_WindowGetFullscreen(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    // Asks the window itself, so the answer is what the window reports and not the last value a
    // script set.
    Function_SetFlag(result, GR_Window_GetFullscreen());
}

// Border, icons, stay-on-top and sizing share these two: no effect, and "not set".
void F_WindowSetShowborder(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*) {}
void F_WindowGetShowborder(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetFlag(result, false);
}
void F_WindowSetShowicons(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*) {}
void F_WindowGetShowicons(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetFlag(result, false);
}
void F_WindowSetStayontop(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*) {}
void F_WindowGetStayontop(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetFlag(result, false);
}
void F_WindowSetSizeable(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*) {}
void F_WindowGetSizeable(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetFlag(result, false);
}

// A value that is not a string titles the window with an empty text. The text also becomes the
// caption of the dialogs.
void F_WindowSetCaption(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Null when the value is not a string. Both uses below turn null into an empty text on their
    // own: Graphic_WindowSetCaption inside its body, and the dialog call right here.
    const char* text = Function_TextOf(&args[0]);
    Graphic_WindowSetCaption(text);
    Dialog_SetCaption(text != nullptr ? text : "");
}

// Sets the window's title only; the caption of the dialogs is set by F_WindowSetCaption. Compiled
// code can call this directly with a null text, so the null test has to be in here and not just in
// the builtin.
void Graphic_WindowSetCaption(const char* text)
{
    GR_Window_SetCaption(text != nullptr ? text : "", false);
}

void F_WindowGetCaption(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    // Read back from the window, so a title set through either caption function is what a script
    // sees.
    Function_SetText(result, GR_Window_GetCaption());
}

void F_WindowSetCursor(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Read once and used twice, so the window and the option below are driven by the same value.
    const int32_t cursor = Graphic_Int(args, 0);
    GR_Window_SetCursor(cursor);
    // -1 is the one value that turns the cursor option off. Any other, 0 and other negative
    // numbers included, turns it on: after -1 then 0 the option is 1 again.
    g_GameOptions.showCursor = cursor != -1 ? 1 : 0;
}

void F_WindowGetCursor(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, GR_Window_GetCursor());
}

void F_WindowSetColor(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Goes through Graphic_Colour and not Graphic_Int, as the window's colour setter takes a
    // colour value.
    GR_Window_SetColour(Graphic_Colour(args, 0));
}

void F_WindowGetColor(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    // Keeps the low 24 bits, so whatever the window holds in the top byte does not reach the
    // script. 0xFF112233 is returned as 0x112233, which is 1122867. The mask is unsigned, so the
    // real is never negative.
    Function_SetReal(result, GR_Window_GetColour() & 0xFFFFFFu);
}

void F_WindowSetPosition(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Whole coordinates; the arguments are passed on without a range check here.
    GR_Window_SetPosition(Graphic_Int(args, 0), Graphic_Int(args, 1));
}

void F_WindowSetSize(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Width first, then height. Zero and negative sizes are not filtered at this level.
    GR_Window_SetSize(Graphic_Int(args, 0), Graphic_Int(args, 1));
}

void F_WindowSetRectangle(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Position and size go to the window in a single call, rather than as a move followed by a
    // resize.
    GR_Window_SetRectangle(Graphic_Int(args, 0), Graphic_Int(args, 1), Graphic_Int(args, 2), Graphic_Int(args, 3));
}

void F_WindowCenter(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    GR_Window_Center();
}

// Accepts the call and changes nothing: position and size stay as they are.
void F_WindowDefault(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*) {}

void F_WindowGetX(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    // The position and size getters query the window on each call and keep no value between calls,
    // so a script sees the window's present state.
    Function_SetReal(result, GR_Window_GetX());
}

void F_WindowGetY(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, GR_Window_GetY());
}

void F_WindowGetWidth(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, GR_Window_GetWidth());
}

void F_WindowGetHeight(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, GR_Window_GetHeight());
}

void F_WindowMouseGetX(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    // Takes no view argument; the variants for a single view are F_WindowViewMouseGetX and its Y
    // counterpart.
    Function_SetReal(result, GR_Window_MouseGetX());
}

void F_WindowMouseGetY(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, GR_Window_MouseGetY());
}

void F_WindowMouseSet(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Floats here, while the position and size setters above read whole numbers.
    GR_Window_MouseSet(Graphic_Float(args, 0), Graphic_Float(args, 1));
}

void F_WindowViewMouseGetX(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // args[0] chooses the view. It is passed on as read, so a view number out of range is for the
    // window layer to handle.
    Function_SetReal(result, GR_Window_ViewMouseGetX(Graphic_Int(args, 0)));
}

void F_WindowViewMouseGetY(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // The counterpart of F_WindowViewMouseGetX: both must be given the same view for the two
    // values to form one point.
    Function_SetReal(result, GR_Window_ViewMouseGetY(Graphic_Int(args, 0)));
}

// No effect: the mouse can be placed through F_WindowMouseSet, but not in a view's coordinates.
void F_WindowViewMouseSet(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*) {}

void F_WindowViewsMouseGetX(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    // A script names no view for this pair. Both getters pass the same fixed 0, so X and Y are
    // taken on the same terms.
    Function_SetReal(result, GR_Window_ViewsMouseGetX(0));
}

void F_WindowViewsMouseGetY(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, GR_Window_ViewsMouseGetY(0));
}

// No effect, like the setter for a single view.
void F_WindowViewsMouseSet(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*) {}
