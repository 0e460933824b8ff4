/*
 * Builds the table of sound assets and makes each one playable. Audio_LoadChunk fills s_assets
 * from the sound entries, Audio_WAVsChunk then binds each asset to its bytes by table index, and
 * Audio_Prepare checks those bytes and turns them into an OpenAL buffer or keeps them for
 * streaming, so the three must run in that order. Streamed assets are checked later, when
 * Audio_ResolveStreamPath first looks for their file. A failed check sets the asset's refused
 * flag. Lookups and length queries read the same table.
 */
#include "Sound/Audio_Asset.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "Base/Base_Console.h"
#include "LoadSave/LoadSave.h"
#include "Runner/Runner_ImageReader.h"
#include "Sound/Audio_State.h"
#include "Sound/Audio_Stream.h"
#include "Sound/Audio_Voice.h"
#include "Sound/OpenAL/Sound_DeviceOpenAL.h"
#include "Sound/Sound_Check.h"
#include "Sound/Sound_Chunk.h"
#include "Support/Support_ShownText.h"

namespace {

// The position in this table is the asset's id. A null slot stands for an entry without a sound,
// so the ids after it do not shift.
std::vector<std::unique_ptr<AudioAsset>> s_assets;

// The bytes of a streamed file our reader sees: its first pages and headers.
constexpr size_t kStreamHeadBytes = size_t{256} << 10;

void ReportUnloadable(const AudioAsset& asset, const char* why)
{
    DebugConsole.Output("Audio: sound %s could not be loaded (%s)\n", Support_ShownText(asset.name).c_str(), why);
}

// Besides reporting, this sets the flag that makes Audio_ResolveStreamPath give up at once, so a
// refused file is not opened and reported again on every later try.
void RefuseAsset(AudioAsset& asset, const SoundCheck& check)
{
    char why[160];
    Audio_RefusalText(check, why, sizeof why);
    ReportUnloadable(asset, why);
    asset.refused = true;
}

// The head of a streamed file through our reader; a file that cannot be read is left to the
// decoder, which reports it.
SoundCheck CheckStreamFile(const char* path)
{
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return SoundCheck{};
    std::vector<uint8_t> head(kStreamHeadBytes);
    const size_t read = std::fread(head.data(), 1, head.size(), file);
    // When the seek or the tell fails, the count of bytes read stands in for the file size. For a
    // file of 1 MiB, read is 262144 and total is 1048576.
    const long total = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    std::fclose(file);
    return SoundCheck_Ogg(head.data(), read, total > 0 ? static_cast<uint64_t>(total) : read);
}

}  // namespace

AudioAsset::~AudioAsset()
{
    // Assets that never got a decoded buffer keep the name 0, so the name is tested before it is
    // deleted.
    if (SoundAL_IsBuffer(buffer))
        SoundAL_DeleteBuffer(buffer);
}

void AudioAsset::LoadFromChunk(const SoundEntry& entry)
{
    // A std::string must not be built from a null pointer, so a missing file name becomes an empty
    // one.
    name = entry.fileName != nullptr ? entry.fileName : "";
    gain = entry.volume;
    pitch = 1.0f;
    audoIndex = entry.audoIndex;
    const int32_t kind = entry.kind;
    // Kinds 1 to 99 count as streamed, just like 100. Kind 50 sets streamed and compressed, 102
    // sets only compressed, 103 sets only decodeAtLoad, and 101, 0 or a negative kind sets none
    // and takes the WAV path in Prepare.
    streamed = kind == AUDIO_KIND_STREAMED || (kind < AUDIO_KIND_STREAMED && kind > 0);
    compressed = kind == AUDIO_KIND_COMPRESSED || kind == AUDIO_KIND_STREAMED || (kind < AUDIO_KIND_STREAMED && kind > 0);
    decodeAtLoad = kind == AUDIO_KIND_DECODE;
}

void AudioAsset::Prepare()
{
    if (AudioDisabled || blob == nullptr)
        return;
    if (streamed) {
        filePath.clear();
        return;
    }
    const uint8_t* bytes = SoundBlob_Bytes(blob);
    const uint32_t size = SoundBlob_Size(blob);
    const bool ogg = decodeAtLoad || compressed;
    // Dropping the top bit keeps the signed size from turning negative: 0x80000010 becomes 16.
    const int32_t oggBytes = static_cast<int32_t>(size & 0x7FFFFFFF);
    // Our reader sees every image before freealut or the decoder does.
    const SoundCheck check = ogg ? SoundCheck_Ogg(bytes, static_cast<size_t>(oggBytes), static_cast<uint64_t>(oggBytes))
                                 : SoundCheck_Wav(bytes, size);
    if (!check.Passed()) {
        RefuseAsset(*this, check);
        return;
    }
    if (ogg) {
        // This points into the blob and copies nothing, so the data image must outlive the asset.
        // It is also set before DecompressOgg, which reads its input from these two fields.
        oggData = bytes;
        oggSize = oggBytes;
        if (decodeAtLoad)
            buffer = DecompressOgg(this);
        return;
    }
    const uint32_t made = SoundAL_BufferFromFileImage(bytes, size);
    const int32_t alutError = SoundAL_TakeAlutError();
    const int32_t alError = SoundAL_TakeError();
    // A buffer name can come back together with a pending error. It is kept only when both error
    // codes are clear; otherwise it is deleted and the asset's own buffer field is left alone.
    if (made != 0 && alutError == 0 && alError == 0) {
        buffer = made;
    } else {
        ReportUnloadable(*this, alutError != 0 ? SoundAL_AlutErrorText(alutError) : SoundAL_ErrorText(alError));
        SoundAL_DeleteBuffer(made);
    }
}

bool Audio_LoadChunk(CImageReader& reader, uint8_t* payload, size_t size)
{
    DebugConsole.Output("Audio_Load()\n");
    std::vector<std::optional<SoundEntry>> entries;
    const bool read = SoundChunk_ReadEntries(reader, payload, size, entries);
    // The old table is replaced even when the read reports damage, so the entries that were
    // delivered still become assets.
    s_assets.clear();
    s_assets.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i])
            continue;
        s_assets[i] = std::make_unique<AudioAsset>();
        s_assets[i]->LoadFromChunk(*entries[i]);
    }
    return read;
}

bool Audio_WAVsChunk(CImageReader& reader, uint8_t* payload, size_t size)
{
    DebugConsole.Output("Audio_WAVs()\n");
    // A streamed asset plays from its own file: whatever slot its entry names, it takes no image.
    std::vector<int32_t> indices(s_assets.size(), -1);
    // Empty slots and streamed assets keep -1. The list runs parallel to s_assets, and the blobs
    // below are taken back by the same position.
    for (size_t i = 0; i < s_assets.size(); ++i) {
        if (s_assets[i] && !s_assets[i]->streamed)
            indices[i] = s_assets[i]->audoIndex;
    }
    std::vector<uint8_t*> blobs;
    const bool read = SoundChunk_ReadBlobs(reader, payload, size, indices, blobs);
    for (size_t i = 0; i < s_assets.size(); ++i) {
        if (s_assets[i])
            s_assets[i]->blob = blobs[i];
    }
    return read;
}

bool Audio_Load(uint8_t* payload, size_t size, uint8_t*)
{
    return SoundChunk_ReadFromImage(Audio_LoadChunk, payload, size);
}

bool Audio_WAVs(uint8_t* payload, size_t size, uint8_t*)
{
    return SoundChunk_ReadFromImage(Audio_WAVsChunk, payload, size);
}

bool Audio_Prepare()
{
    // With the new engine off there is nothing to prepare, which counts as success.
    if (!Audio_NewEngineOn())
        return true;
    for (auto& asset : s_assets) {
        if (asset)
            asset->Prepare();
    }
    return true;
}

AudioAsset* Audio_GetAsset(int32_t index)
{
    // An index in range can still give nullptr, because its slot may be empty.
    if (index < 0 || static_cast<size_t>(index) >= s_assets.size())
        return nullptr;
    return s_assets[static_cast<size_t>(index)].get();
}

int32_t Audio_AssetCount()
{
    return static_cast<int32_t>(s_assets.size());
}

void Audio_FreeAssets()
{
    // Clearing runs the destructors, which delete the OpenAL buffers. Pointers obtained from
    // Audio_GetAsset dangle afterwards.
    s_assets.clear();
    s_assets.shrink_to_fit();
}

int32_t Audio_FindByName(const char* text)
{
    if (text == nullptr)
        return -1;
    // The added dot makes the whole name before the extension match: "boom" finds "boom.ogg" but
    // not "boom2.ogg". With several matches the lowest index wins.
    const std::string wanted = std::string(text) + ".";
    for (size_t i = 0; i < s_assets.size(); ++i) {
        if (s_assets[i] && s_assets[i]->name.compare(0, wanted.size(), wanted) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t Audio_GetSystem()
{
    return Audio_UseNewAudio() ? 1 : 0;
}

int32_t Audio_GetType(int32_t index)
{
    const AudioAsset* asset = AudioDisabled ? nullptr : Audio_GetAsset(index);
    if (asset == nullptr)
        return -1;
    return asset->streamed ? 1 : 0;
}

float Audio_GetAssetGain(int32_t index)
{
    const AudioAsset* asset = AudioDisabled ? nullptr : Audio_GetAsset(index);
    return asset != nullptr ? asset->gain : 1.0f;
}

float Audio_GetAssetPitch(int32_t index)
{
    const AudioAsset* asset = AudioDisabled ? nullptr : Audio_GetAsset(index);
    return asset != nullptr ? asset->pitch : 1.0f;
}

bool Audio_ResolveStreamPath(AudioAsset* asset)
{
    // The path is stored only after the file passed its check, so a filled path means found and
    // accepted, and the file is not read for checking again.
    if (!asset->filePath.empty())
        return true;
    char path[1024];
    if (asset->refused || !LoadSave_GetBundlePath(path, sizeof path, asset->name.c_str()) ||
        !LoadSave_BundleFileExists(asset->name.c_str()))
        return false;
    const SoundCheck check = CheckStreamFile(path);
    if (!check.Passed()) {
        RefuseAsset(*asset, check);
        return false;
    }
    asset->filePath = path;
    return true;
}

float Audio_SoundLength(int32_t id)
{
    if (!Audio_NewEngineOn())
        return -1.0f;
    AudioAsset* asset = nullptr;
    // Ids from the base upwards name voices, lower ones name assets. A voice is measured through
    // its asset, so all voices of one sound share the cached length.
    if (id >= AUDIO_VOICE_ID_BASE) {
        const AudioVoice* voice = Audio_FindVoice(id);
        if (voice == nullptr)
            return -1.0f;
        asset = Audio_GetAsset(voice->assetIndex);
    } else {
        asset = Audio_GetAsset(id);
    }
    if (asset == nullptr)
        return -1.0f;
    // A negative length means not measured yet.
    if (asset->length >= 0.0f)
        return asset->length;
    if (asset->Streams()) {
        asset->length = Audio_GetOggLength(asset);
        return asset->length;
    }
    int32_t bytes = 0, bits = 0, channels = 0, frequency = 0;
    // Fewer than 8 bits would make the divisor bits / 8 zero below, and a channel count or
    // frequency of zero would divide by zero too.
    if (!SoundAL_BufferInfo(asset->buffer, &bytes, &bits, &channels, &frequency) || channels <= 0 || bits < 8 ||
        frequency <= 0)
        return -1.0f;
    // For example, 176400 bytes in 2 channels of 16 bits are 44100 frames, which is one second at
    // 44100 Hz.
    const uint32_t frames = static_cast<uint32_t>(bytes) / static_cast<uint32_t>(channels) /
                            (static_cast<uint32_t>(bits) / 8);
    asset->length = static_cast<float>(frames) / static_cast<float>(frequency);
    return asset->length;
}
