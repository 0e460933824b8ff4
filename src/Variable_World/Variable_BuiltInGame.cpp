// The builtin variables of the game as a whole: folders and identity, score, lives and health
// with the caption settings, input, time and date, the current event and the last error.
#include <ctime>
#include <string>

#include "Base/Base_Console.h"
#include "Code/Code_Error.h"
#include "IO/IO_Main.h"
#include "Runner/Runner_Folders.h"
#include "Object/Event_Main.h"
#include "Platform/MemoryManager.h"
#include "Run/Run_State.h"
#include "Runner/Runner_GameInfo.h"
#include "Object/Instance_World.h"
#include "Graphics/Graphics_Interface.h"
#include "Support/Support_TempFolder.h"
#include "Support/Support_Timing.h"
#include "Variable_World/Variable_BuiltInRows.h"
#include "Variable_World/Variable_RunGlobals.h"
#include "Support/Support_Utf8.h"

namespace {

using G = CGameInstance;

// Game-wide fields read as a real and written rounded / on-off by rounding / as a text copy.
// A field of a global record, named by the record and a member pointer (not by the field's own
// address, which not every compiler takes as a template argument).
template <auto* Record, auto Field> bool GetGlobal(G*, int32_t, ScriptValue* out)
{
    // The cast to double lets one template serve number fields of different types. Record and
    // field are template arguments, so each use is a plain function that fits a table row.
    return BuiltIn_Result(out, static_cast<double>(Record->*Field));
}

// The row names T because the fields differ in type: health is a double, while the show flags are
// uint8_t.
template <typename T, T VariableRunGlobals::*Field> bool GetRun(G*, int32_t, ScriptValue* out)
{
    return BuiltIn_Result(out, static_cast<double>(g_VariableRun.*Field));
}

// The instance parameter is ignored here and in the other setters of this table, because the state
// belongs to the game. They therefore work without an instance and return true.
template <int32_t VariableRunGlobals::*Field> bool SetRunRounded(G*, int32_t, const ScriptValue* value)
{
    g_VariableRun.*Field = BuiltIn_Round(value);
    return true;
}

template <uint8_t VariableRunGlobals::*Field> bool SetRunFlag(G*, int32_t, const ScriptValue* value)
{
    // The field holds just 1 or 0, whatever number the script assigned, so that is also what it
    // reads back.
    g_VariableRun.*Field = BuiltIn_ByRounding(value) ? 1 : 0;
    return true;
}

template <std::string VariableRunGlobals::*Field> bool GetRunText(G*, int32_t, ScriptValue* out)
{
    return BuiltIn_ResultText(out, (g_VariableRun.*Field).c_str());
}

template <std::string VariableRunGlobals::*Field> bool SetRunText(G*, int32_t, const ScriptValue* value)
{
    // The text can be null, and assigning a null pointer to a std::string is undefined, so null is
    // stored as empty text.
    const char* text = BuiltIn_Text(value);
    (g_VariableRun.*Field).assign(text != nullptr ? text : "");
    return true;
}

// --- Game and folders

bool GetDebugMode(G*, int32_t, ScriptValue* out)
{
    // The lowest bit is read inverted: a debugger value of 0 or 2 gives 1, and a value of 1 or 3
    // gives 0. The other bits do not matter.
    return BuiltIn_Result(out, (g_GameInfo.debugger & 1) == 0 ? 1.0 : 0.0);
}

bool GetGameId(G*, int32_t, ScriptValue* out)
{
    return BuiltIn_Result(out, g_GameInfo.gameId);
}

bool GetEmptyText(G*, int32_t, ScriptValue* out)
{
    return BuiltIn_ResultText(out, "");
}

bool GetWorkingDirectory(G*, int32_t, ScriptValue* out)
{
    return BuiltIn_ResultText(out, Variable_GetWorkingDirectory());
}

bool GetTempDirectory(G*, int32_t, ScriptValue* out)
{
    // The folder string is owned here. It has to stay allocated until BuiltIn_ResultText has used
    // it, and is then released with MEM_FREE.
    char* folder = Support_GetTempFolder();
    BuiltIn_ResultText(out, folder);
    MEM_FREE(folder);
    return true;
}

bool GetProgramDirectory(G*, int32_t, ScriptValue* out)
{
    std::string folder = Win32_GetProgramDirectory();
    // Removes every trailing separator of either kind, so "/games/demo//" becomes "/games/demo".
    // The empty test must come first because back() on an empty string is undefined; a folder of
    // just "/" ends up as empty text.
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return BuiltIn_ResultText(out, folder.c_str());
}

bool GetZero(G*, int32_t, ScriptValue* out)
{
    return BuiltIn_Result(out, 0.0);
}

bool GetApplicationSurface(G*, int32_t, ScriptValue* out)
{
    return BuiltIn_Result(out, static_cast<double>(GR_ApplicationSurface_ScriptId()));
}

// --- Score, lives, health and captions

bool SetScore(G*, int32_t, const ScriptValue* value)
{
    // Score is stored directly, while lives and health go through their own functions. A change to
    // how scripts assign score therefore belongs here.
    g_Run.score = BuiltIn_Round(value);
    return true;
}

bool SetLives(G*, int32_t, const ScriptValue* value)
{
    Variable_SetLives(BuiltIn_Round(value));
    return true;
}

bool SetHealth(G*, int32_t, const ScriptValue* value)
{
    // Health is passed on unrounded, unlike lives, and its getter reads a double from
    // g_VariableRun rather than from g_Run.
    Variable_SetHealth(BuiltIn_Real(value));
    return true;
}

bool SetShowScore(G* self, int32_t index, const ScriptValue* value)
{
    // Records that a script has assigned show_score, even when the value is the one already held.
    // The show_lives and show_health rows use the shared flag setter alone and leave no such mark.
    g_VariableRun.scoreDisplayAssigned = 1;
    return SetRunFlag<&VariableRunGlobals::showScore>(self, index, value);
}

// The assigned value is ignored: a script that writes 3 gets the console message and reads back 0.
// The result is still true, so the assignment counts as handled.
bool SetTransitionKind(G*, int32_t, const ScriptValue*)
{
    DebugConsole.Output(
        "BUG: Room transitions don't function well - setting to 0 - look at Variable_BuiltIn SV_TransitionKind() .\n");
    g_Run.transitionKind = 0;
    return true;
}

// transition_steps is kept by the room transitions: never below 1.
bool GetTransitionSteps(G*, int32_t, ScriptValue* out)
{
    return BuiltIn_Result(out, static_cast<double>(GR_Transition_GetSteps()));
}

bool SetTransitionSteps(G*, int32_t, const ScriptValue* value)
{
    // The getter asks the transitions again, so a script reads the number of steps they kept,
    // which need not be the one it assigned.
    GR_Transition_SetSteps(BuiltIn_Round(value));
    return true;
}

bool SetCursorSprite(G*, int32_t, const ScriptValue* value)
{
    g_Run.cursorSprite = BuiltIn_Round(value);
    return true;
}

// --- Input

bool GetMouseX(G*, int32_t, ScriptValue* out)
{
    // The position is asked for at each read, for device 0, and is not cached here.
    return BuiltIn_Result(out, GR_Window_ViewsMouseGetX(0));
}

bool GetMouseY(G*, int32_t, ScriptValue* out)
{
    return BuiltIn_Result(out, GR_Window_ViewsMouseGetY(0));
}

// The live input as scripts see it (device 0).
template <int32_t (*Get)()> bool GetInput(G*, int32_t, ScriptValue* out)
{
    return BuiltIn_Result(out, static_cast<double>(Get()));
}

// Pairs with GetInput. The row names the function to call, so another key variable needs only a
// matching pair of IO functions and no new wrapper.
template <void (*Set)(int32_t)> bool SetInputRounded(G*, int32_t, const ScriptValue* value)
{
    Set(BuiltIn_Round(value));
    return true;
}

// Kept apart from GetInput because the mouse functions also take a device number, fixed here at 0.
template <int32_t (*Get)(int32_t)> bool GetMouseInput(G*, int32_t, ScriptValue* out)
{
    return BuiltIn_Result(out, static_cast<double>(Get(0)));
}

template <void (*Set)(int32_t, int32_t)> bool SetMouseInputRounded(G*, int32_t, const ScriptValue* value)
{
    // The value comes first and the device second. Both are int32_t, so swapping them would still
    // compile.
    Set(BuiltIn_Round(value), 0);
    return true;
}

bool GetLastChar(G*, int32_t, ScriptValue* out)
{
    // The extra byte leaves room for the terminator after the longest encoded character.
    char text[kUtf8MaxPutBytes + 1] = {};
    char* cursor = text;
    // Utf8PutCodepoint moves the cursor past the bytes it writes, so the terminator lands right
    // behind them: code point 233 takes two bytes and the terminator goes to text[2]. With no last
    // character the cursor stays at the start and the result is empty text.
    if (IO_GetLastChar() != 0)
        Utf8PutCodepoint(&cursor, static_cast<uint32_t>(IO_GetLastChar()));
    *cursor = '\0';
    return BuiltIn_ResultText(out, text);
}

// The first character of the text (its first code point) becomes the last character.
bool SetLastChar(G*, int32_t, const ScriptValue* value)
{
    const char* text = BuiltIn_Text(value);
    // A null text leaves the last character as it was. Otherwise only the local pointer moves, not
    // the script's value.
    if (text != nullptr)
        IO_SetLastChar(Utf8NextCodepoint(&text));
    return true;
}

bool GetKeyboardString(G*, int32_t, ScriptValue* out)
{
    return BuiltIn_ResultText(out, IO_GetKeyboardString());
}

bool SetKeyboardString(G*, int32_t, const ScriptValue* value)
{
    IO_SetKeyboardString(BuiltIn_Text(value));
    return true;
}

// --- Time

bool GetCurrentTime(G*, int32_t, ScriptValue* out)
{
    return BuiltIn_Result(out, static_cast<double>(Timing_Time() / 1000));
}

// A field of the local time; `Offset` is added (years count from 1900, months from 0).
template <int tm::*Field, int Offset> bool GetDate(G*, int32_t, ScriptValue* out)
{
    // Every read takes the clock afresh. A script that reads current_minute at 10:59:59 and
    // current_second a moment later can get 59 and 0, which belong to different minutes.
    const time_t now = time(nullptr);
    tm local{};
    // localtime_r fills the local record instead of the shared one that localtime uses. If the
    // conversion fails the variable reads 0, without the offset.
    if (localtime_r(&now, &local) == nullptr)
        return BuiltIn_Result(out, 0.0);
    // A tm_year of 125 plus 1900 gives 2025, and a tm_mon of 0 plus 1 gives 1 for January. The
    // weekday has no offset, so Sunday reads 0.
    return BuiltIn_Result(out, local.*Field + Offset);
}

// --- Events and errors

bool GetErrorOccurred(G*, int32_t, ScriptValue* out)
{
    return BuiltIn_Result(out, Error_Occurred() ? 1.0 : 0.0);
}

bool SetErrorOccurred(G*, int32_t, const ScriptValue* value)
{
    // The limit is 0.5 itself: 0.5 sets the flag, while 0.4 and every negative number clear it.
    // This does not go through BuiltIn_ByRounding as the show flags do.
    Error_SetOccurred(BuiltIn_Real(value) >= 0.5);
    return true;
}

bool GetErrorLast(G*, int32_t, ScriptValue* out)
{
    return BuiltIn_ResultText(out, Error_GetLastShown());
}

bool SetErrorLast(G*, int32_t, const ScriptValue* value)
{
    Error_SetLastShown(BuiltIn_Text(value));
    return true;
}

// --- Game state registered with the instance rows

bool GetNoMap(G*, int32_t, ScriptValue* out)
{
    return BuiltIn_Result(out, -1.0);  // no purchase data in this build
}

bool GetDisplayAa(G*, int32_t, ScriptValue* out)
{
    return BuiltIn_Result(out, Graphics::GetSupportedAntialiasing());
}

bool GetDeltaTime(G*, int32_t, ScriptValue* out)
{
    // Widened to double here; scripts have no setter for it.
    return BuiltIn_Result(out, static_cast<double>(g_Run.deltaTime));
}

bool GetOne(G*, int32_t, ScriptValue* out)
{
    return BuiltIn_Result(out, 1.0);
}

using V = VariableRunGlobals;

// Plain fields use the templates, and a variable gets its own function where reading or writing
// takes more than a conversion. A getter and its setter must name the same field or the same pair
// of IO functions, which the compiler does not check. nullptr means the variable has no setter, as
// with the event and date rows.
const BuiltinRow kGameRows[] = {
    {"debug_mode", GetDebugMode, nullptr},
    {"transition_kind", GetGlobal<&g_Run, &RunState::transitionKind>, SetTransitionKind},
    {"transition_steps", GetTransitionSteps, SetTransitionSteps},
    {"score", GetGlobal<&g_Run, &RunState::score>, SetScore},
    {"lives", GetGlobal<&g_Run, &RunState::lives>, SetLives},
    {"health", GetRun<double, &V::health>, SetHealth},
    {"game_id", GetGameId, nullptr},
    {"game_guid", GetEmptyText, nullptr},
    {"working_directory", GetWorkingDirectory, nullptr},
    {"temp_directory", GetTempDirectory, nullptr},
    {"program_directory", GetProgramDirectory, nullptr},
    {"mouse_x", GetMouseX, nullptr},
    {"mouse_y", GetMouseY, nullptr},
    {"mouse_button", GetMouseInput<IO_GetMouseButton>, SetMouseInputRounded<IO_SetMouseButton>},
    {"mouse_lastbutton", GetMouseInput<IO_GetLastMouseButton>, SetMouseInputRounded<IO_SetLastMouseButton>},
    {"keyboard_key", GetInput<IO_GetCurrentKey>, SetInputRounded<IO_SetCurrentKey>},
    {"keyboard_lastkey", GetInput<IO_GetLastKey>, SetInputRounded<IO_SetLastKey>},
    {"keyboard_lastchar", GetLastChar, SetLastChar},
    {"keyboard_string", GetKeyboardString, SetKeyboardString},
    {"cursor_sprite", GetGlobal<&g_Run, &RunState::cursorSprite>, SetCursorSprite},
    {"show_score", GetRun<uint8_t, &V::showScore>, SetShowScore},
    {"show_lives", GetRun<uint8_t, &V::showLives>, SetRunFlag<&V::showLives>},
    {"show_health", GetRun<uint8_t, &V::showHealth>, SetRunFlag<&V::showHealth>},
    {"caption_score", GetRunText<&V::captionScore>, SetRunText<&V::captionScore>},
    {"caption_lives", GetRunText<&V::captionLives>, SetRunText<&V::captionLives>},
    {"caption_health", GetRunText<&V::captionHealth>, SetRunText<&V::captionHealth>},
    {"fps", GetGlobal<&g_Run, &RunState::fps>, nullptr},
    {"fps_real", GetRun<double, &V::fpsReal>, nullptr},
    {"current_time", GetCurrentTime, nullptr},
    {"current_year", GetDate<&tm::tm_year, 1900>, nullptr},
    {"current_month", GetDate<&tm::tm_mon, 1>, nullptr},
    {"current_day", GetDate<&tm::tm_mday, 0>, nullptr},
    {"current_weekday", GetDate<&tm::tm_wday, 0>, nullptr},
    {"current_hour", GetDate<&tm::tm_hour, 0>, nullptr},
    {"current_minute", GetDate<&tm::tm_min, 0>, nullptr},
    {"current_second", GetDate<&tm::tm_sec, 0>, nullptr},
    {"event_type", GetGlobal<&g_CurrentEvent, &CurrentEventState::type>, nullptr},
    {"event_number", GetGlobal<&g_CurrentEvent, &CurrentEventState::number>, nullptr},
    {"event_object", GetGlobal<&g_CurrentEvent, &CurrentEventState::object>, nullptr},
    {"event_action", GetGlobal<&g_CurrentEvent, &CurrentEventState::action>, nullptr},
    {"secure_mode", GetZero, nullptr},
    {"error_occurred", GetErrorOccurred, SetErrorOccurred},
    {"error_last", GetErrorLast, SetErrorLast},
    {"application_surface", GetApplicationSurface, nullptr},
    {"async_load", GetGlobal<&g_Run, &RunState::asyncLoad>, nullptr},
    {"iap_data", GetNoMap, nullptr},
    {"display_aa", GetDisplayAa, nullptr},
    {"delta_time", GetDeltaTime, nullptr},
    {"webgl_enabled", GetOne, nullptr},
};

}  // namespace

// The table itself is private to this file, so this function is the way to reach its rows.
BuiltinRowSpan VariableRows_Game()
{
    return BuiltinRows(kGameRows);
}
