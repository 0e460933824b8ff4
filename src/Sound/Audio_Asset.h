// Audio assets of the new engine: one per "SOND" entry, bound to its file image in "AUDO", made
// playable once before the game starts (a WAV becomes an OpenAL buffer, an Ogg is decoded whole or
// kept for streaming), looked up by index or by name and measured in seconds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CImageReader;
struct SoundEntry;

struct AudioAsset {
    AudioAsset() = default;
    ~AudioAsset();
    AudioAsset(const AudioAsset&) = delete;
    AudioAsset& operator=(const AudioAsset&) = delete;

    // Name, gain, AUDO index and the kind's flags from a "SOND" entry.
    void LoadFromChunk(const SoundEntry& entry);
    // Makes the asset playable (see Audio_Prepare) once its image passes our reader; nothing when
    // audio is off or there is no blob.
    void Prepare();
    // Played through the streaming managers.
    bool Streams() const { return streamed || compressed; }

    std::string name;  // the file name with its extension
    float gain = 1.0f;
    float pitch = 1.0f;
    const uint8_t* blob = nullptr;  // the AUDO entry in the data image (size word, bytes)
    int32_t audoIndex = -1;
    uint32_t buffer = 0;
    float fadeStep = 0.0f;
    int32_t fadeFrames = 0;
    bool streamed = false;
    bool compressed = false;
    bool decodeAtLoad = false;
    const uint8_t* oggData = nullptr;
    int32_t oggSize = 0;
    std::string filePath;  // a streamed asset's file, "" until resolved
    float length = -1.0f;
    bool refused = false;  // our reader refused its image (or its streamed file): it never plays
};

// Kind words of "SOND" entries.
constexpr int32_t AUDIO_KIND_STREAMED = 100;
constexpr int32_t AUDIO_KIND_PCM = 101;
constexpr int32_t AUDIO_KIND_COMPRESSED = 102;
constexpr int32_t AUDIO_KIND_DECODE = 103;

// The "SOND" and "AUDO" readers over a checked image (the Services readers call these with the
// current image). True unless the chunk's list is damaged.
bool Audio_LoadChunk(CImageReader& reader, uint8_t* payload, size_t size);
bool Audio_WAVsChunk(CImageReader& reader, uint8_t* payload, size_t size);

AudioAsset* Audio_GetAsset(int32_t index);
int32_t Audio_AssetCount();
// Destroys every asset (their buffers too) and empties the table.
void Audio_FreeAssets();

// 1 when the new engine is selected, else 0.
int32_t Audio_GetSystem();
// -1 for audio off or no asset, 1 streamed, 0 otherwise.
int32_t Audio_GetType(int32_t index);
float Audio_GetAssetGain(int32_t index);
float Audio_GetAssetPitch(int32_t index);
// Seconds of an asset, or of a voice's asset for a voice id; -1 when there is none.
float Audio_SoundLength(int32_t id);
// Resolves a streamed asset's file beside the game once the head of the file passes our reader;
// false when it is not there or was refused.
bool Audio_ResolveStreamPath(AudioAsset* asset);
