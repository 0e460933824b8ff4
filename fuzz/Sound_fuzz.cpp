// Feeds arbitrary bytes to the engine's preparation of a game's sounds, as the file image of one
// sound. The first byte modulo 5 picks how the image reaches it: 0 a plain WAV of the new engine,
// 1 an Ogg decoded at load, 2 a compressed Ogg (measured, then a stream manager decodes a few
// buffers of it), 3 a WAV sample of the legacy engine, 4 a streamed Ogg file beside the game
// (resolved, measured and streamed). The image is an exactly sized heap copy behind its size word,
// so a read past its end is caught. The sound driver starts once, on OpenAL's null device.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Base/Base_CommandLineOptions.h"
#include "Corvantix/Corvantix_Hosts.h"
#include "Option/Option_Main.h"
#include "Sound/Audio_Asset.h"
#include "Sound/Audio_OggStream.h"
#include "Sound/Audio_Stream.h"
#include "Sound/Audio_Voice.h"
#include "Sound/Sound_Chunk.h"
#include "Sound/Sound_Interface.h"
#include "Sound/Sound_List.h"

namespace {

constexpr int32_t kKinds[] = {0, AUDIO_KIND_DECODE, AUDIO_KIND_COMPRESSED, 0, AUDIO_KIND_STREAMED};
constexpr int kLegacy = 3;
constexpr int kPasses = 3;

std::unique_ptr<OggStreamThread> s_manager;
std::string s_streamPath;

// One sound entry of kind `kind`, named as packgame names it.
SoundEntry Entry(int32_t kind)
{
    SoundEntry entry;
    entry.name = "snd_fuzz";
    entry.kind = kind;
    entry.extension = kind == 0 ? ".wav" : ".ogg";
    entry.fileName = kind == 0 ? "snd_fuzz.wav" : "snd_fuzz.ogg";
    entry.audoIndex = 0;
    return entry;
}

// The image as an AUDO entry holds it: its size word, then its bytes, in a block of exactly that size.
std::unique_ptr<uint8_t[]> Blob(const uint8_t* data, size_t size)
{
    std::unique_ptr<uint8_t[]> blob(new uint8_t[4 + size]);
    const uint32_t bytes = static_cast<uint32_t>(size);
    std::memcpy(blob.get(), &bytes, 4);
    if (size > 0)
        std::memcpy(blob.get() + 4, data, size);
    return blob;
}

// A stream manager of the engine, driven pass by pass on this thread, plays the asset a little.
void Stream(AudioAsset& asset)
{
    s_manager->SetStart(0, &asset, true);
    for (int i = 0; i < kPasses; ++i)
        s_manager->RunPass();
    s_manager->SetStop(0);
    s_manager->RunPass();
    s_manager->FlushLog();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Streamed files are found in the game folder through the program's tables.
    Corvantix_InstallHosts();
    g_Options.audioOff = 0;
    g_GameOptions.newAudio = 1;
    SoundDriver_Init();
    s_manager = std::make_unique<OggStreamThread>();
    s_manager->Create(0, 4, 1, Audio_SourceCount(), false);
    // The device closes at the end of the run, its buffers gone first.
    std::atexit([] {
        s_manager.reset();
        SoundDriver_Quit();
    });
    // Streamed files lie beside the game's data file, here in a folder of this run.
    char folder[] = "/tmp/cx_sound_fuzz_XXXXXX";
    if (mkdtemp(folder) != nullptr) {
        Runner_SetGameFilePath((std::string(folder) + "/game.win").c_str());
        s_streamPath = std::string(folder) + "/snd_fuzz.ogg";
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int pick = data[0] % 5;
    const std::unique_ptr<uint8_t[]> blob = Blob(data + 1, size - 1);

    if (pick == kLegacy) {
        CSound sound;
        sound.LoadFromChunk(Entry(0));
        sound.blob = blob.get();
        sound.Prepare();
        return 0;
    }
    AudioAsset asset;
    asset.LoadFromChunk(Entry(kKinds[pick]));
    asset.blob = blob.get();
    asset.Prepare();
    if (asset.streamed) {
        FILE* file = s_streamPath.empty() ? nullptr : std::fopen(s_streamPath.c_str(), "wb");
        if (file == nullptr)
            return 0;
        std::fwrite(data + 1, 1, size - 1, file);
        std::fclose(file);
        if (!Audio_ResolveStreamPath(&asset))
            return 0;
    }
    if (asset.Streams() && !asset.refused) {
        Audio_GetOggLength(&asset);
        Stream(asset);
    }
    return 0;
}
