#include "Corvantix/Runner_Start.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "Base/Base_Console.h"
#include "Base/Base_DebugLog.h"
#include "Base/Base_EmbeddedImages.h"
#include "Base/Base_MessageBox.h"
#include "Base/Base_Utils.h"
#include "Buffer/Buffer_Table.h"
#include "Code/Code_Arguments.h"
#include "Code/Code_Compiled.h"
#include "Code/Code_Constant.h"
#include "Code/Code_DataFile.h"
#include "Code/Code_Function.h"
#include "Code/Code_Stop.h"
#include "Code/Code_Variable.h"
#include "Extension/Extension_Main.h"
#include "VM/VM_Exec.h"
#include "Base/Base_CommandLineOptions.h"
#include "Corvantix/Corvantix_Pump.h"
#include "Corvantix/Corvantix_Window.h"
#include "Dialog/Dialog_InputQuery.h"
#include "IO/IO_Main.h"
#include "LoadSave/LoadSave_Http.h"
#include "Object/Event_Main.h"
#include "Object/Object_Main.h"
#include "Option/Option_Main.h"
#include "Path/Path_Main.h"
#include "Platform/MemoryManager.h"
#include "Room/Room_Main.h"
#include "Run/Run_Profiler.h"
#include "Run/Run_State.h"
#include "Run/Score_Main.h"
#include "Runner/Runner_CodeBindings.h"
#include "Runner/Runner_Folders.h"
#include "Runner/Runner_GameFile.h"
#include "Runner/Runner_GameInfo.h"
#include "Runner/Runner_ImageReader.h"
#include "Runner/Runner_Load.h"
#include "Runner/Runner_OptionsIni.h"
#include "Script/Script_Main.h"
#include "Sound/Sound_Interface.h"
#include "Function/Function_DataInterface.h"
#include "Services/Debug.h"
#include "Services/Network.h"
#include "Services/Online.h"
#include "Graphics/Graphics_Interface.h"
#include "Graphics/Graphics_Shader.h"
#include "Function/Function_MediaInterface.h"
#include "Support/Support_CRC32.h"
#include "Support/Support_Files.h"
#include "Support/Support_Phase.h"
#include "Support/Support_ShownText.h"
#include "Support/Support_TempFolder.h"
#include "Support/Support_Timing.h"
#include "Timeline/Timeline_Main.h"
#include "Variable/Variable_BuiltIn.h"
#include "Variable/Variable_Main.h"

namespace {

constexpr unsigned kCRandomSeed = 2101988;
// The debug log's file in the save folder.
constexpr const char* kDebugLogName = "debug.log";

bool s_soundDriverStarted = false;

// The server starts only when the general information's debugger byte is 0.
void StartDebugServer()
{
    if (g_GameInfo.debugger != 0)
        return;
    if (!g_Options.debugMode)
        g_OptionsIni.newDebugger = 1;
    else if (!g_OptionsIni.newDebugger)
        return;  // the local debug form serves instead
    if (DebugServer_IsPresent())
        return;
    OutputConsole.Output("Start debug server\n");
    DebugServer::Create();
    if (DebugServer::Open()) {
        Debug_CreatePingSocket();
        g_Run.waitingForDebugger = 1;
    } else {
        OutputConsole.Output("Failed to create debug server\n");
        DebugServer::Destroy();
    }
}

// Preparation steps of resource kinds that are not part of this runner yet: nothing to prepare.
// The debug log's file goes in the save folder, made once the game has loaded: a file that is no
// game makes none, and its waiting lines reach the standard error at the end (with "-verbose"
// the log is on the standard error already and this does nothing).
void OpenDebugLog()
{
    const char* folder = Win32_GetSaveDirectory();
    if (folder == nullptr)
        return;
    std::string made = folder;
    if (!Support_ForceDirectories(made.data()))
        return;
    DebugLog_OpenFile((std::string(folder) + kDebugLogName).c_str());
}

// A game that did not load leaves its save folder as it was (none is made); answers false. Its
// reason reaches the standard error with the waiting lines, or, where a game before it opened the
// log file (player_run), on its own.
bool GameNotLoaded()
{
    DebugConsole.Output("Failed to load the game\n");
    Runner_ShowReadFailure();
    Zuka_KeepAchievementCacheFile();
    return false;
}

bool PrepareExtensions()
{
    return Extension_Prepare();
}
// The game's own constants of its options become constants of the script engine.
bool PrepareConstants()
{
    const int32_t count = Option_ConstantCount();
    std::vector<const char*> names(static_cast<size_t>(count));
    std::vector<const char*> values(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        names[static_cast<size_t>(i)] = Option_ConstantName(i);
        values[static_cast<size_t>(i)] = Option_ConstantValue(i);
    }
    return Code_Constant_Prepare(names.data(), values.data(), count);
}
bool PrepareSounds()
{
    SoundDriver_Init();
    s_soundDriverStarted = true;
    return Sound_Prepare();
}

// True when a signal asked the runner to end: the start sequence asks before each of its steps and
// ends there, so the ordinary shutdown follows at once (the program entry takes such an end for
// no failure).
bool StartSignalled()
{
    if (!Code_StopSignalled())
        return false;
    DebugConsole.Output("The start ends: a signal asked the runner to end\n");
    return true;
}

// The tree interpreter ("-oldexec") runs statement trees compiled from source text: a game whose
// code comes as bytecode, or compiled into the program, has none, and would run no code at all.
// Such a start is refused, on the standard error and in the debug log.
bool TreeInterpreterHasSource()
{
    if (g_Options.useBytecode)
        return true;
    const CompiledProgram* program = Code_GetCompiledProgram();
    const char* what = program != nullptr ? "this program's game code is compiled into it"
                       : Code_HasBytecode()  ? "the game's code is bytecode only (packed without --source)"
                                             : nullptr;
    if (what == nullptr)
        return true;
    std::fprintf(stderr, "-oldexec: the tree interpreter runs code from source text, and %s; run it without -oldexec\n",
                 what);
    std::fflush(stderr);
    DebugConsole.Output("-oldexec: the tree interpreter runs code from source text, and %s\n", what);
    return false;
}

struct PrepareStep {
    const char* text;
    bool (*run)();
    const char* failure;
};

constexpr PrepareStep kPrepareSteps[] = {
    {"Extension_Prepare() \n", PrepareExtensions, "Failed to prepare extension packages."},
    {"Code_Constant_Prepare() \n", PrepareConstants, "Failed to define the constants."},
    {"Script_Prepare() \n", Script_Prepare, "Failed to compile the scripts."},
    {"TimeLine_Prepare() \n", TimeLine_Prepare, "Failed to compile the actions in the time lines."},
    {"Object_Prepare() \n", Object_Prepare, "Failed to compile the actions in the objects."},
    {"Room_Prepare() \n", Room_Prepare, "Failed to compile the actions in the rooms."},
    {"Sound_Prepare() \n", PrepareSounds, "Failed to prepare the sounds."},
};

}  // namespace

DisplayModeRequest Runner_DisplayModeFromCodes(int32_t resolutionCode, int32_t frequencyCode, int32_t depthCode)
{
    struct Size {
        int32_t width;
        int32_t height;
    };
    constexpr Size kSizes[] = {{320, 240}, {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};
    constexpr int32_t kFrequencies[] = {60, 70, 85, 100, 120};
    constexpr int32_t kDepths[] = {16, 32};

    DisplayModeRequest mode;
    if (resolutionCode >= 1 && resolutionCode <= static_cast<int32_t>(std::size(kSizes))) {
        mode.width = kSizes[resolutionCode - 1].width;
        mode.height = kSizes[resolutionCode - 1].height;
    }
    if (frequencyCode >= 1 && frequencyCode <= static_cast<int32_t>(std::size(kFrequencies)))
        mode.frequency = kFrequencies[frequencyCode - 1];
    if (depthCode >= 1 && depthCode <= static_cast<int32_t>(std::size(kDepths)))
        mode.colourDepth = kDepths[depthCode - 1];
    return mode;
}

bool Runner_InitGraphics()
{
    if (g_GameOptions.setDisplayMode) {
        const DisplayModeRequest mode = Runner_DisplayModeFromCodes(
            g_GameOptions.resolutionCode, g_GameOptions.frequencyCode, g_GameOptions.colourDepthCode);
        Display_SetAll(mode.width, mode.height, mode.frequency, mode.colourDepth);
    }
    DebugConsole.Output("GR_D3D_Init()\n");
    if (!GR_D3D_Init(Window_Handle(), g_GameInfo.windowWidth, g_GameInfo.windowHeight, g_GameInfo.flags))
        return false;
    DebugConsole.Output("Background_InitTextures()\n");
    Background_InitTextures();
    DebugConsole.Output("Sprite_InitTextures()\n");
    Sprite_InitTextures();
    DebugConsole.Output("Font_InitTextures()\n");
    Font_InitTextures();
    return true;
}

bool LoadGameData()
{
    DebugConsole.Output("LoadGameData()\n");
    return Runner_ProcessChunks(g_GameData.data, g_GameData.size);
}

bool PrepareGame()
{
    for (const PrepareStep& step : kPrepareSteps) {
        if (StartSignalled())
            return false;
        DebugConsole.Output("%s", step.text);
        if (!step.run()) {
            VCL_ShowMessage(step.failure);
            return false;
        }
    }
    Audio_Prepare();
    DebugConsole.Output("InitGraphics() \n");
    DebugConsole.Output("Finished PrepareGame() \n");
    return true;
}

bool LoadAndStartGame()
{
    srand(kCRandomSeed);
    if (StartSignalled())
        return false;
    Support_SetPhase("loading");
    if (!LoadGameData())
        return GameNotLoaded();
    OpenDebugLog();
    if (!TreeInterpreterHasSource())
        return false;
    // A program of compiled code runs only a file that binds its code ids as its table does.
    std::string difference;
    if (!Runner_CheckCodeBindings(&difference)) {
        DebugConsole.Output("%s was not made for this program: %s\n", Support_ShownText(g_GameFilePath).c_str(),
                            difference.c_str());
        return false;
    }
    Variable_CreateGlobals();
    DebugConsole.Output("PrepareGame()\n");
    if (!PrepareGame() || StartSignalled())
        return false;
    DebugConsole.Output("Run_Start\n");
    Support_SetPhase("game start");
    Run_Start();
    return true;
}

bool InitRunner()
{
    const EmbeddedImageTable images = EmbeddedImages_RunnerTable();
    EmbeddedImages_SetTable(images.data, images.size);
    Timing_Init();
    CRC32_InitTable();
    Support_CreateTempFolder();
    GR_InitPrimitives();
    Code_Constant_Init();
    GR_Window_ResetViewMappings();
    Particle_Init();
    GR_Transition_Reset();
    g_Run = RunState{};
    SoundDriver_Startup();
    Variable_Init();
    Path_Init();
    Score_Init();
    Win32_ProcessMessages();
    return true;
}

bool StartRunner()
{
    if (StartSignalled())
        return false;
    // The main thread's phase through the start (Support_Phase.h).
    Support_SetPhase("loading");
    RunnerLoadGame();
    DebugConsole.Output("Get Resolution\n");
    // A file that is no data file ends the start before a window is made.
    if (!Runner_ReadHeader(g_GameData.data, g_GameData.size)) {
        Runner_HintPacking(g_GameFilePath);
        return GameNotLoaded();
    }
    if (StartSignalled())
        return false;
    // The shader translator starts now, so that its start and set-up overlap the window's, the
    // device's and the chunks' before the shaders.
    if (g_RunnerImage.shaderCount > 0)
        Shader_StartTranslator();
    DebugConsole.Output("Create Window\n");
    Support_SetPhase("window");
    // The window layer says why it could not make the window; without one nothing can be shown.
    if (!Window_Create(g_GameInfo.windowWidth, g_GameInfo.windowHeight) || StartSignalled())
        return false;
    DebugConsole.Output("Init Graphics\n");
    Support_SetPhase("graphics start");
    if (!Runner_InitGraphics() || StartSignalled())
        return false;
    Overlay_Init();
    DebugConsole.Output("IO Init\n");
    IO_Init();
    // The options file was read before the virtual-button table existed: its buttons go in now.
    IO_ReadVirtualButtons(Runner_OptionsIni());
    DebugConsole.Output("Process Messages\n");
    Win32_ProcessMessages();
    DebugConsole.Output("Start Frame\n");
    GR_D3D_Start_Frame();
    DebugConsole.Output("Part Create Textures\n");
    Particle_CreateTextures();
    DebugConsole.Output("Debug Init Remote Interface\n");
    DebugConsole.Output("VM Init\n");
    VM_Init();
    StartDebugServer();
    if (StartSignalled())
        return false;
    DebugConsole.Output("Create Score Form\n");
    DebugConsole.Output("Create Load Form\n");
    DebugConsole.Output("Create Error Form\n");
    DebugConsole.Output("Do The Work\n");
    // The game's own blocks from here on: the libraries' start-up ones stay in small pages.
    MemoryManager::UseHugePages();
    return LoadAndStartGame();
}

void Runner_EndGameCleanup()
{
    IO_CloseFiles();
    if (s_soundDriverStarted) {
        SoundDriver_Quit();
        s_soundDriverStarted = false;
    }
}

void ShutdownRunner()
{
    Zuka_Shutdown();
    // The debugger goes first: its breakpoints leave the code before the code goes.
    DebugServer::Destroy();
    Network_Shutdown();
    Steam_Shutdown();
    // The dialogs let go of their queued requests before the request list destroys them.
    Dialog_Shutdown();
    LoadSave_HttpShutdown();
    Score_Save();

    Code_Constant_Free();
    Code_Function_Free();
    Code_ClearArguments();
    Code_Variable_Free();

    Particle_Shutdown();
    GR_Transition_Reset();
    Sprite_ClassShutdown();
    Sprite_Shutdown();
    Support_DeleteTempFolder();
    Display_ReportFrameRates();
    Profiler_PrintFps();
    Background_Shutdown();
    GR_Texture_Shutdown();

    Script_Free();
    Run_FreeRoomStates();
    Run_FreePersistentCopies();
    Room_FreeAll();
    Object_FreeAll();
    Path_FreeAll();
    Run_FreeLibraryInitCode();
    Variable_Free();
    Font_Shutdown();
    GR_Text_FreeDefaultFont();
    File_CloseAll();
    TimeLine_FreeAll();
    Buffer_DeleteAll();
    // Voices and streams may play from the game data: every one stops before the data goes.
    Runner_EndGameCleanup();
    Sound_Free();
    Shader_EndTranslator();
    Runner_ClearImage();
    Runner_FreeGameData();
    Option_ClearConstantTables();
    VCL_Shutdown();

    Profiler::Free();
    GR_Shutdown();
    if (Window_Exists()) {
        Window_Destroy();
        GR_MainWindowDestroyed = 1;
    }
    VM_Free();
}

void Runner_Exit(int code)
{
    Support_DeleteTempFolder();
    Window_Destroy();
    fflush(stdout);
    exit(code);
}
