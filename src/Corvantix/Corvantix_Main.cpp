#include "Corvantix/Corvantix_Main.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Base/Base_DebugLog.h"
#include "Code/Code_Compiled.h"
#include "Code/Code_Error.h"
#include "Code/Code_Stop.h"
#include "Corvantix/Corvantix_AtFiles.h"
#include "Corvantix/Corvantix_CommandLine.h"
#include "Corvantix/Corvantix_CrashDump.h"
#include "Corvantix/Corvantix_Helpers.h"
#include "Corvantix/Corvantix_Hosts.h"
#include "Runner/Runner_Folders.h"
#include "Base/Base_CommandLineOptions.h"
#include "Corvantix/Corvantix_Pump.h"
#include "Corvantix/Corvantix_Signals.h"
#include "Run/Run_State.h"
#include "Corvantix/Runner_Start.h"
#include "Support/Support_MessagePump.h"
#include "Support/Support_Phase.h"
#include "Support/Support_ProcessArguments.h"

namespace {

// "data.win" beside the program becomes the game file when it can be opened; a program with its
// game inside takes none.
void TakeDefaultGameFile()
{
    const CompiledProgram* program = Code_GetCompiledProgram();
    if (program != nullptr && program->embeddedData != nullptr)
        return;
    const std::string path = Win32_GetProgramDirectory() + "data.win";
    if (FILE* file = fopen(path.c_str(), "rb")) {
        fclose(file);
        Runner_SetGameFilePath(path.c_str());
    }
}

// The stop handlers go in before the program's static constructors run, which in a sanitized
// build take a good part of its start: a signal then is met by the ordinary shutdown, not by the
// default action. The loader runs this entry before main, in a program that links this file. The
// helpers (Corvantix_Helpers.h) keep the default action: asked to end, they end.
void InstallEarlyStopHandlers(int argc, char** argv, char**)
{
    if (Corvantix_FindHelper(argc, argv) == nullptr)
        Corvantix_InstallStopHandlers();
}
[[gnu::section(".preinit_array"), gnu::used]] void (*s_earlyStopHandlers)(int, char**, char**) =
    InstallEarlyStopHandlers;

}  // namespace

int Corvantix_Main(int argc, char** argv)
{
    // The program started again as a helper (a message box, the shader translator) is only that.
    Corvantix_RunHelperIfCalled(argc, argv);
    Win32_InstallCrashHandler();
    Corvantix_InstallStopHandlers();
    Corvantix_StartStopWatchdog();
    Corvantix_InstallHosts();
    Support_SetMessagePump(Win32_ProcessMessages);
    Support_SetQuitPoster(Win32_PostQuit);
    Support_SetProcessArguments(argc, argv);
    CommandLine_SetFromArgs(argc, argv);
    std::atexit([] { DebugLog_FlushWaiting(); });
    Win32_MoveAtFiles(Win32_GetProgramDirectory());

    int exitCode = 0;
    do {
        Support_SetPhase("start");
        Corvantix_SetInShutdown(false);
        Runner_ClearRestartFlag();
        TakeDefaultGameFile();
        ParseCommandLine(CommandLine_Buffer());
        CommandLine_ReportIgnored();
        if (g_Options.verbose)
            DebugLog_SetVerbose();
        if (g_GameFilePath != nullptr && g_GameFilePath[0] != '\0')
            Runner_SetGameFilePath(Folder_FullPath(g_GameFilePath).c_str());

        if (!InitRunner())
            return 0;
        // A start that a signal ended (the start sequence asks between its steps) is no failure.
        exitCode = StartRunner() || Code_StopSignalled() ? 0 : 1;

        while (g_Run.runFlag == 1) {
            Run_Frame();
            Support_SetPhase("window messages");
            Win32_ProcessMessages();
        }
        // A request to end the runner is answered from here on: its grace no longer runs out, the
        // shutdown's bound does (a Game End event that never returns).
        Corvantix_SetInShutdown(true);
        Support_SetPhase("shutdown");
        const bool endedByGame = g_Run.pendingRoom == ROOM_END_GAME && !Error_IsQuitting();
        // The game's last events run whatever stopped the code of its frames.
        Code_ClearStop();
        if (g_Run.runFlag == 0)
            Run_EndGame();
        Runner_EndGameCleanup();
        Win32_PostQuit();
        ShutdownRunner();
        Runner_RequestReturnGame(endedByGame);
        Runner_BuildRestartCommandLine();
        Run_FreeGlobals();
    } while (Runner_RestartRequested() && !Error_IsQuitting() && !Code_StopSignalTaken());
    // An error that ended the game ends the runner with a failure.
    return Error_IsQuitting() ? 1 : exitCode;
}
