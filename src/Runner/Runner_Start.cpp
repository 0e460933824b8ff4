/*
 * Brings the runner up, holds the game file in memory and takes everything down again. StartRunner
 * first has RunnerLoadGame settle on a path, and Runner_ReadGameFile then fills g_GameData, the
 * image that the rest of the run shares. That image is released in one place, Runner_FreeGameData,
 * which both the next read and ShutdownRunner go through. A missing game ends the process by way
 * of Runner_Exit, whereas a graphics failure comes back to the caller as false.
 */
#include "Runner/Runner_Start.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Base/Base_Console.h"
#include "Base/Base_EmbeddedImages.h"
#include "Base/Base_MessageBox.h"
#include "Base/Base_Utils.h"
#include "Buffer/Buffer_Table.h"
#include "Corvantix/Corvantix_Options.h"
#include "Corvantix/Corvantix_Pump.h"
#include "Corvantix/Corvantix_Window.h"
#include "IO/IO_Shadow.h"
#include "IO/LoadSave_Http.h"
#include "Platform/MemoryManager.h"
#include "Run/Run_State.h"
#include "Runner/Runner_GameInfo.h"
#include "Services/Audio.h"
#include "Services/DataWorld.h"
#include "Services/Debug.h"
#include "Services/Graphics.h"
#include "Services/Media.h"
#include "Variable/Variable_Main.h"
#include "Support/Support_CRC32.h"
#include "Support/Support_TempFolder.h"
#include "Support/Support_Timing.h"

// The pointer lies inside its allocation, so it must not be passed to MEM_FREE directly;
// Runner_FreeGameData steps back first. A null pointer means that no image is held.
GameDataImage g_GameData;

namespace {

// The allocation, the size limit and the release all count on this same value.
constexpr size_t kImagePadding = 16;
// A file that starts with the bytes 46 4F 52 4D gives this value when a little-endian machine
// copies them into a word.
constexpr uint32_t kFormWord = 0x4D524F46;         // "FORM" read little-endian
constexpr uint32_t kFormWordSwapped = 0x464F524D;  // the same letters in the other byte order

bool s_soundDriverStarted = false;

// Only the device start decides the result. The texture calls report nothing back and are reached
// only once the device is there.
bool Runner_InitGraphics()
{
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
    DebugConsole.Output("This runner cannot read game data files yet\n");
    return false;
}

bool LoadAndStartGame()
{
    // A fixed seed makes rand() give the same sequence at each start, until something seeds it
    // again.
    srand(2101988);
    if (!LoadGameData()) {
        DebugConsole.Output("Failed to load the game\n");
        return false;
    }
    return false;
}

}  // namespace

bool InitRunner()
{
    const EmbeddedImageTable images = EmbeddedImages_RunnerTable();
    EmbeddedImages_SetTable(images.data, images.size);
    Timing_Init();
    CRC32_InitTable();
    Support_CreateTempFolder();
    GR_InitPrimitives();
    GR_Window_ResetViewMappings();
    Particle_Init();
    // A fresh value keeps a restarted cycle from seeing the state that the previous one left.
    g_Run = RunState{};
    SoundDriver_Startup();
    Win32_ProcessMessages();
    return true;
}

const char* Runner_ChooseGameFile()
{
    // There is no portable file dialog: report that nothing was chosen.
    DebugConsole.Output("No file dialog on this platform: no game file chosen\n");
    return nullptr;
}

bool Runner_ReadGameFile(const char* path)
{
    // The old image goes before the new path is even checked, so after a failed read g_GameData is
    // empty and does not still hold the previous game.
    Runner_FreeGameData();
    struct stat st;
    // The order matters: the null test guards stat, and stat must succeed before its fields are
    // read. Sizes of zero or less are refused before the cast, which would turn a negative size
    // into a huge one. The largest file accepted is 2147483647 - 16 = 2147483631 bytes, so the
    // padded block, and the size printed as an int, stay within 31 bits.
    if (path == nullptr || stat(path, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        static_cast<uint64_t>(st.st_size) > 0x7FFFFFFFu - kImagePadding)
        return false;
    FILE* file = fopen(path, "rb");
    if (file == nullptr)
        return false;
    const size_t size = static_cast<size_t>(st.st_size);
    // A file of 100 bytes takes a block of 116, with its first byte at offset 16.
    auto* block = static_cast<uint8_t*>(MEM_ALLOC_CLEAR(size + kImagePadding));
    // The size comes from stat, so a file that has shrunk since then reads short and counts as a
    // failure. The file is closed before the result is looked at, which covers both outcomes.
    const bool complete = fread(block + kImagePadding, 1, size, file) == size;
    fclose(file);
    if (!complete) {
        MEM_FREE(block);
        return false;
    }
    g_GameData.data = block + kImagePadding;
    g_GameData.size = size;
    return true;
}

void Runner_FreeGameData()
{
    // Without the null test, an empty image would hand MEM_FREE an address 16 bytes below null.
    // Resetting the image afterwards makes a second call do nothing.
    if (g_GameData.data != nullptr)
        MEM_FREE(g_GameData.data - kImagePadding);
    g_GameData = GameDataImage{};
}

// Returning from here means that an image is loaded, since each failure ends in Runner_Exit, which
// does not return.
void RunnerLoadGame()
{
    DebugConsole.Output("RunnerLoadGame: %s\n", g_GameFilePath != nullptr ? g_GameFilePath : "");
    if (g_GameFilePath != nullptr && g_GameFilePath[0] != '\0') {
        DebugConsole.Output("RunnerLoadGame() - %s\n", g_GameFilePath);
    } else {
        const char* chosen = Runner_ChooseGameFile();
        if (chosen == nullptr) {
            VCL_ShowMessage("Unable to find game!!");
            Runner_Exit(1);
        }
        DebugConsole.Output("RunnerLoadGame() - %s\n", chosen);
        // The read below goes by g_GameFilePath and not by the local choice, so the choice has to
        // be registered first.
        Runner_SetGameFilePath(chosen);
    }

    DebugConsole.Output("Reading File %s\n", g_GameFilePath);
    if (Runner_ReadGameFile(g_GameFilePath)) {
        DebugConsole.Output("Loaded File %s(%d)\n", g_GameFilePath, static_cast<int>(g_GameData.size));
    } else {
        DebugConsole.Output("FAILED to load File %s\n", g_GameFilePath);
        VCL_ShowMessage("Unable to find game!!");
        Runner_Exit(1);
    }

    // The size test keeps the copy inside files shorter than four bytes, and memcpy avoids reading
    // a word through a byte pointer. The outcome only affects the log: a file without the word is
    // not turned away here.
    if (g_GameData.size >= 4) {
        uint32_t word;
        memcpy(&word, g_GameData.data, 4);
        if (word == kFormWord || word == kFormWordSwapped)
            DebugConsole.Output("IFF wad found\n");
    }
}

bool StartRunner()
{
    RunnerLoadGame();
    DebugConsole.Output("Get Resolution\n");
    DebugConsole.Output("Create Window\n");
    // The window has to come before the graphics, because Runner_InitGraphics passes its handle to
    // the device.
    Window_Create(g_GameInfo.windowWidth, g_GameInfo.windowHeight);
    DebugConsole.Output("Init Graphics\n");
    if (!Runner_InitGraphics())
        return false;
    DebugConsole.Output("IO Init\n");
    IO_ClearShadow();
    DebugConsole.Output("Process Messages\n");
    Win32_ProcessMessages();
    DebugConsole.Output("Start Frame\n");
    GR_D3D_Start_Frame();
    DebugConsole.Output("Part Create Textures\n");
    Particle_CreateTextures();
    DebugConsole.Output("Debug Init Remote Interface\n");
    DebugConsole.Output("VM Init\n");
    DebugConsole.Output("Create Score Form\n");
    DebugConsole.Output("Create Load Form\n");
    DebugConsole.Output("Create Error Form\n");
    DebugConsole.Output("Do The Work\n");
    return LoadAndStartGame();
}

void Runner_EndGameCleanup()
{
    if (s_soundDriverStarted) {
        SoundDriver_Quit();
        s_soundDriverStarted = false;
    }
}

void ShutdownRunner()
{
    Zuka_Shutdown();
    Network_Shutdown();
    Steam_Shutdown();
    LoadSave_HttpShutdown();
    Particle_Shutdown();
    Sprite_ClassShutdown();
    Sprite_Shutdown();
    Support_DeleteTempFolder();
    Display_ReportFrameRates();
    Background_Shutdown();
    GR_Texture_Shutdown();
    Variable_Free();
    Font_Shutdown();
    GR_Text_FreeDefaultFont();
    File_CloseAll();
    Runner_FreeGameData();
    Sound_Free();
    Buffer_DeleteAll();
    VCL_Shutdown();
    Profiler::Free();
    GR_Shutdown();
    // The window goes after the graphics layer has shut down, and the flag is set only when a
    // window was really destroyed here.
    if (Window_Exists()) {
        Window_Destroy();
        GR_MainWindowDestroyed = 1;
    }
}

// ShutdownRunner is not run on this path. exit still runs atexit handlers and static destructors,
// but no destructors of the callers' local objects.
void Runner_Exit(int code)
{
    Support_DeleteTempFolder();
    Window_Destroy();
    fflush(stdout);
    exit(code);
}
