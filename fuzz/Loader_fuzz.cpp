// Feeds arbitrary bytes to the data-file loader: as a game data image through the header pass and
// the main pass, then the preparation of the sounds it loaded (on OpenAL's null device), and as a
// debug-information file and as an answer of the shader translator process (whose answers to the
// data file's shaders it reads too). What does not depend on the input is set up once for the process: the
// hosts, the builtin library and the sound system. Every input then leaves every module as it
// found it: all that its load made is freed, so the next input sees nothing of it (and the fuzzer,
// finding as many frees as allocations, has no cause to look for a leak after each input).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Base/Base_CommandLineOptions.h"
#include "Code/Code_Function.h"
#include "Code/Code_Variable.h"
#include "Corvantix/Corvantix_Helpers.h"
#include "Corvantix/Corvantix_Hosts.h"
#include "Graphics/Graphics_Shader.h"
#include "Graphics_API/Graphics_ShaderWire.h"
#include "Graphics/Graphics_Texture.h"
#include "Option/Option_Main.h"
#include "Room/Room_Main.h"
#include "Run/Run_Host.h"
#include "Runner/Runner_ChunkTable.h"
#include "Runner/Runner_GameInfo.h"
#include "Runner/Runner_Load.h"
#include "Runner/Runner_LoadCode.h"
#include "Sound/Sound_Interface.h"

namespace {

// The program's host, but for the builtin library: registered once at start (the families that
// register builtins also start subsystems, the gamepads among them, which is most of a load's
// time), each load finds it in place.
RunHost s_host;

// An exactly sized heap copy, so a read past the end is caught.
std::unique_ptr<uint8_t[]> CopyInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size > 0 ? size : 1]);
    if (size > 0)
        std::memcpy(copy.get(), data, size);
    return copy;
}

// Frees what a load made and puts the loader's globals back as they were before it: the tables
// of builtins and variable names had `builtins` and `variableNames` entries.
void FreeLoad(int32_t builtins, int32_t variableNames)
{
    Sound_Free();
    Room_FreeAll();
    Shader_FreeAll();
    Runner_ResetResourceTables();
    Runner_ClearImage();
    GR_Texture_FreeAll();
    Code_Function_Truncate(builtins);
    Code_Variable_Truncate(variableNames);
    g_GameInfo = GameInfo{};
    g_GameOptions = GameOptions{};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Started again as a helper (the shader translator of a load), as every program is.
    Corvantix_RunHelperIfCalled(*argc, *argv);
    // The loader finds the builtins through the program's tables, as the runner does.
    Corvantix_InstallHosts();
    g_RunHost->registerBuiltins();
    s_host = *g_RunHost;
    s_host.registerBuiltins = [] {};
    g_RunHost.Install(&s_host);
    // The new engine's driver: its sources exist, and the legacy samples load through it too.
    g_Options.audioOff = 0;
    g_GameOptions.newAudio = 1;
    SoundDriver_Init();
    std::atexit([] { SoundDriver_Quit(); });  // the device closes at the end of the run
    g_GameOptions = GameOptions{};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int32_t builtins = Code_Function_Count();
    const int32_t variableNames = Code_Variable_Count();
    const std::unique_ptr<uint8_t[]> debug = CopyInput(data, size);
    Runner_LoadDebugInfo(debug.get(), size);
    Runner_ClearDebugInfo();

    // The same bytes as an answer of the shader translator, read as the runner reads one.
    const std::unique_ptr<uint8_t[]> answer = CopyInput(data, size);
    ShaderTranslation translation;
    std::string why;
    ShaderWire_ReadTranslation(answer.get(), size, &translation, &why);

    const std::unique_ptr<uint8_t[]> image = CopyInput(data, size);
    Runner_ReadHeader(image.get(), size);
    Runner_ProcessChunks(image.get(), size);
    Sound_Prepare();
    Audio_Prepare();
    FreeLoad(builtins, variableNames);
    return 0;
}
