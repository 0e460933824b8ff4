// The debug message and the frame-rate overlay switch.
#include "Base/Base_CommandLineOptions.h"
#include "Base/Base_Console.h"
#include "Function/Function_Misc.h"
#include "Platform/MemoryManager.h"
#include "Run/Run_Profiler.h"

uint32_t RunFlags = 0;

void F_ShowDebugMessage(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    if (!Function_ArgCountIs(argc, 1))
        return;
    // Text prints directly, with no buffer to build. It is passed as an argument of "%s", so
    // percent signs in a script's message print as they are.
    if (const char* text = Function_TextOf(&args[0])) {
        OutputConsole.OutputGameText("%s\n", text);
        return;
    }
    char* buffer = nullptr;
    char* cursor = nullptr;
    size_t capacity = 0;
    // Starts with no buffer and lets AppendText provide one through the pointers. This function
    // then owns it and must release it after printing; a buffer still null prints as an empty
    // line.
    ScriptValue::AppendText(&cursor, &buffer, &capacity, &args[0]);
    OutputConsole.OutputGameText("%s\n", buffer != nullptr ? buffer : "");
    MEM_FREE(buffer);
}

void F_ShowDebugOverlay(ScriptValue*, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    // The count is tested first, so args[0] is not touched when there is no argument.
    if (argc != 1 || !Function_IsNumber(&args[0]))
        return;
    // The overlay draws its frame-rate strip from the debug display flags.
    if (Function_Real(args, 0) > 0.5) {
        // Both words change together here and in the other branch, so the run flag and the
        // overlay's own flag agree after each call.
        RunFlags |= RUN_FLAG_DISPLAY_FPS;
        g_Options.debugDisplayFlags |= kOverlayFrameRate;
    } else {
        RunFlags &= ~RUN_FLAG_DISPLAY_FPS;
        g_Options.debugDisplayFlags &= ~kOverlayFrameRate;
    }
}
