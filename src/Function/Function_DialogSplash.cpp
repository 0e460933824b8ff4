// The splash_* setters and the splash and show_* builtins over the splash settings of the run.
// This runner shows no splash: the show calls accept their arguments, and every builtin that
// shows ends with the input cleared, as after any window the player may have clicked.
#include <cmath>
#include <cstdint>

#include "Function/Function_Dialog.h"
#include "Object/Instance_World.h"
#include "Run/Run_Splash.h"

namespace {

// A flag argument is on when it rounds (halves to even) to a positive integer; NaN is off.
uint8_t SplashFlag(ScriptValue* args, int32_t i)
{
    return std::nearbyint(Function_Real(args, i)) > 0 ? 1 : 0;
}

const char* SplashFile(ScriptValue* args)
{
    const char* file = Function_TextOf(&args[0]);
    return file != nullptr ? file : "";
}

// show_image, show_video and show_text: full screen, or in the main window.
void SplashPlace(ScriptValue* args)
{
    g_SplashSettings.fullscreen = SplashFlag(args, 1);
    g_SplashSettings.mainWindow = g_SplashSettings.fullscreen ? 0 : 1;
}

void SplashImage(ScriptValue* args, int32_t delayArg)
{
    Splash_ShowImage(SplashFile(args), Function_RoundInt32(Function_Real(args, delayArg)),
                     static_cast<uint32_t>(g_SplashSettings.colour));
    IO_Clear();
}

void SplashVideo(ScriptValue* args, int32_t loopArg)
{
    Splash_ShowVideo(SplashFile(args), SplashFlag(args, loopArg) != 0);
    IO_Clear();
}

void SplashText(ScriptValue* args, int32_t delayArg)
{
    Splash_ShowText(SplashFile(args), Function_RoundInt32(Function_Real(args, delayArg)),
                    static_cast<uint32_t>(g_SplashSettings.colour), "");
    IO_Clear();
}

}  // namespace

// A value that is no string clears the caption.
void F_SplashSetCaption(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    const char* text = Function_TextOf(&args[0]);
    g_SplashSettings.hasCaption = text != nullptr;
    g_SplashSettings.caption = text != nullptr ? text : "";
}

void F_SplashSetFullscreen(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    g_SplashSettings.fullscreen = SplashFlag(args, 0);
}

void F_SplashSetBorder(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    g_SplashSettings.border = SplashFlag(args, 0);
}

void F_SplashSetSize(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    g_SplashSettings.width = Function_RoundInt32(Function_Real(args, 0));
    g_SplashSettings.height = Function_RoundInt32(Function_Real(args, 1));
}

void F_SplashSetAdapt(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    g_SplashSettings.adapt = SplashFlag(args, 0);
}

void F_SplashSetTop(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    g_SplashSettings.top = SplashFlag(args, 0);
}

void F_SplashSetColor(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    g_SplashSettings.colour = Function_RoundInt32(Function_Real(args, 0));
}

void F_SplashSetMain(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    g_SplashSettings.mainWindow = SplashFlag(args, 0);
}

void F_SplashSetScale(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    g_SplashSettings.scale = Function_Real(args, 0);
}

void F_SplashSetCursor(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    g_SplashSettings.cursor = SplashFlag(args, 0);
}

void F_SplashSetInterrupt(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    g_SplashSettings.interrupt = SplashFlag(args, 0);
}

void F_SplashSetStopKey(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    g_SplashSettings.stopKey = SplashFlag(args, 0);
}

void F_SplashSetStopMouse(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    g_SplashSettings.stopMouse = SplashFlag(args, 0);
}

void F_SplashShowVideo(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    SplashVideo(args, 1);
}

void F_SplashShowImage(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    SplashImage(args, 1);
}

void F_SplashShowText(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    SplashText(args, 1);
}

void F_ShowImage(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    SplashPlace(args);
    SplashImage(args, 2);
}

void F_ShowVideo(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    SplashPlace(args);
    SplashVideo(args, 2);
}

void F_ShowText(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    SplashPlace(args);
    g_SplashSettings.colour = Function_RoundInt32(Function_Real(args, 2));
    SplashText(args, 3);
}
