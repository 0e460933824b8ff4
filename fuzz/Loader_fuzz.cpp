// Feeds arbitrary bytes to the data-file loader: as a game data image through the header pass and
// the main pass, then the preparation of the sounds it loaded (on OpenAL's null device, started
// once), and as a debug-information file. Every run starts from a clean state.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Base/Base_CommandLineOptions.h"
#include "Code/Code_Function.h"
#include "Corvantix/Corvantix_Hosts.h"
#include "Option/Option_Main.h"
#include "Runner/Runner_GameInfo.h"
#include "Runner/Runner_Load.h"
#include "Runner/Runner_LoadCode.h"
#include "Sound/Sound_Interface.h"

namespace {

// An exactly sized heap copy, so a read past the end is caught.
std::unique_ptr<uint8_t[]> CopyInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size > 0 ? size : 1]);
    if (size > 0)
        std::memcpy(copy.get(), data, size);
    return copy;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The loader registers the builtins through the program's tables, as the runner does.
    Corvantix_InstallHosts();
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
    const std::unique_ptr<uint8_t[]> debug = CopyInput(data, size);
    Runner_LoadDebugInfo(debug.get(), size);
    Runner_ClearDebugInfo();

    const std::unique_ptr<uint8_t[]> image = CopyInput(data, size);
    Runner_ReadHeader(image.get(), size);
    Runner_ProcessChunks(image.get(), size);
    Sound_Prepare();
    Audio_Prepare();

    Sound_Free();
    Runner_ClearImage();
    Code_Function_Free();
    g_GameInfo = GameInfo{};
    g_GameOptions = GameOptions{};
    return 0;
}
