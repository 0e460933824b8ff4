/*
 * Owns the pool of OpenAL sources and the voices that play on them, from allocation to release.
 * The last source serves the music voice, which lives outside the list; the others go to pool
 * voices of the same index. A play call picks a voice, sets up its source and starts it, either by
 * attaching a whole buffer or by posting to the stream worker. A stopped plain voice is released
 * at once, while a streamed one stays active until its channel is idle. Ids from
 * AUDIO_VOICE_ID_BASE up name voices, and lower ones name assets.
 */
#include "Sound/Audio_Voice.h"

#include <algorithm>

#include "Base/Base_Console.h"
#include "Sound/Audio_Asset.h"
#include "Sound/Audio_Emitter.h"
#include "Sound/Audio_State.h"
#include "Sound/Audio_Stream.h"
#include "Sound/Audio_Tick.h"
#include "Sound/OpenAL/Sound_DeviceOpenAL.h"

int32_t GlobalListenerMask = 1;

namespace {

std::vector<uint32_t> s_sources;
int32_t s_voiceLimit = AUDIO_DEFAULT_SOURCES - 1;
// Voices are added one at a time and stay until DeletePool, so a voice's place in the list is its
// sourceIndex. The unique_ptr keeps its address fixed when the vector grows, which the raw
// pointers held by emitters need.
std::vector<std::unique_ptr<AudioVoice>> s_voices;
std::unique_ptr<AudioVoice> s_music;
uint32_t s_nextVoiceId = AUDIO_VOICE_ID_BASE + 1;
AudioPendingMusic s_pendingMusic;

uint32_t SourceOf(const AudioVoice* voice)
{
    return Audio_SourceName(voice->sourceIndex);
}

void LogIfError(const char* text)
{
    if (SoundAL_TakeError() != 0)
        DebugConsole.Output("%s", text);
}

// Every voice of the list that `id` names: the voice of a voice id, or each voice of an asset.
template <class Action> void ForEachVoiceOf(int32_t id, Action action)
{
    if (id >= AUDIO_VOICE_ID_BASE) {
        if (AudioVoice* voice = Audio_FindVoice(id))
            action(voice);
        return;
    }
    // The music voice is not in this list, so stopping or pausing an asset by its index leaves
    // music alone.
    for (auto& voice : s_voices) {
        if (voice->assetIndex == id)
            action(voice.get());
    }
}

// A voice whose source may take a new sound: not held by a stream that is still winding down.
bool SourceFree(const AudioVoice* voice)
{
    return !g_OggAudio.ChannelInUse(voice->sourceIndex);
}

// One pass takes the first voice that is inactive with a free source, plain with its sound ended,
// or a stream already told to stop. Failing that, a new voice is made, and last the least
// important one in use gives way. Returns nullptr when audio is off or nothing ranks below the
// request.
AudioVoice* AllocateVoice(float priority, const AudioAsset* asset)
{
    if (AudioDisabled)
        return nullptr;
    const bool newStreams = asset->Streams();
    AudioVoice* taken = nullptr;
    for (auto& v : s_voices) {
        AudioVoice* voice = v.get();
        if (!voice->active) {
            if (!SourceFree(voice))
                continue;
            return voice;
        }
        if (!voice->streamed) {
            const SoundALState state = SoundAL_SourceState(SourceOf(voice));
            if (state == SoundALState::Stopped || state == SoundALState::Initial) {
                voice->active = false;
                voice->stopping = false;
                taken = voice;
                break;
            }
        } else if (voice->stopping && newStreams) {
            // A stopping stream can be taken over only by another stream: the new start is posted
            // to the same channel, while a plain buffer would clash with the queue the worker
            // still owns.
            taken = voice;
            break;
        }
    }
    if (taken != nullptr) {
        // The old emitter must let go first, or it would go on moving a source that now plays
        // another sound.
        if (taken->emitter != nullptr)
            taken->emitter->RemoveVoice(taken);
        return taken;
    }
    if (static_cast<int32_t>(s_voices.size()) < s_voiceLimit) {
        auto voice = std::make_unique<AudioVoice>();
        voice->sourceIndex = static_cast<int32_t>(s_voices.size());
        voice->listenerMask = GlobalListenerMask;
        s_voices.push_back(std::move(voice));
        return s_voices.back().get();
    }
    AudioVoice* candidate = nullptr;
    float threshold = priority;
    for (auto& v : s_voices) {
        AudioVoice* voice = v.get();
        // Strictly lower, so equals are left playing. For a request of priority 5 and voices of 3,
        // 1 and 4 the threshold falls to 3 and then 1, and the voice of 1 is given up.
        if (voice->priority < threshold && (!voice->streamed || newStreams)) {
            candidate = voice;
            threshold = voice->priority;
        }
    }
    if (candidate == nullptr)
        return nullptr;
    Audio_StopVoice(candidate);
    return candidate;
}

// Takes a voice and fills it for `asset`; nullptr when none can be had.
AudioVoice* FillVoice(int32_t assetIndex, AudioAsset* asset, double priority, int32_t loop)
{
    AudioVoice* voice = AllocateVoice(static_cast<float>(priority), asset);
    if (voice == nullptr)
        return nullptr;
    // A new id for every use, so an id kept from the voice's last sound no longer finds it.
    voice->voiceId = s_nextVoiceId++;
    voice->priority = static_cast<float>(priority);
    voice->assetIndex = assetIndex;
    voice->loop = loop > 0;
    // A reused voice still carries the gain and fade of its last sound; both are reset here.
    voice->gain = 1.0f;
    voice->fadeFrames = 0;
    return voice;
}

// The voice id, or -1 when the start failed (the voice stays inactive for reuse).
int32_t StartedId(AudioAsset* asset, AudioVoice* voice)
{
    return Audio_StartVoice(asset, voice) ? static_cast<int32_t>(voice->voiceId) : -1;
}

AudioAsset* AssetOrReport(int32_t index)
{
    AudioAsset* asset = Audio_GetAsset(index);
    if (asset == nullptr)
        DebugConsole.Output("Error: no sound exists for soundid %d\n", index);
    return asset;
}

// The first steps of the play calls: the engine on, the asset, a filled voice. nullptr with the
// call's answer when one fails: -1 without the engine or a voice, 0 without the asset.
AudioVoice* BeginPlay(int32_t assetIndex, double priority, int32_t loop, AudioAsset** asset, int32_t* answer)
{
    *answer = -1;
    if (!Audio_NewEngineOn())
        return nullptr;
    *asset = AssetOrReport(assetIndex);
    if (*asset == nullptr) {
        *answer = 0;
        return nullptr;
    }
    return FillVoice(assetIndex, *asset, priority, loop);
}

void DeletePool()
{
    // Emitters hold raw pointers to the voices and must drop them before the voices are freed.
    Audio_ClearEmitterVoices();
    for (uint32_t source : s_sources) {
        SoundAL_SourceStop(source);
        // Detaching matters because OpenAL refuses to delete a buffer that is still attached to a
        // source, and Audio_Quit frees the assets next.
        SoundAL_SourceBuffer(source, 0);
        SoundAL_DeleteSource(source);
    }
    s_sources.clear();
    s_music.reset();
    s_voices.clear();
}

void StopEverything()
{
    Audio_StopAll();
    s_pendingMusic = AudioPendingMusic{};
    Audio_StopVoice(s_music.get());
    // Joins the workers, so none still uses a source when DeletePool deletes it.
    g_OggAudio.Shutdown();
}

}  // namespace

int32_t Audio_SourceCount()
{
    return static_cast<int32_t>(s_sources.size());
}

uint32_t Audio_SourceName(int32_t index)
{
    // 0 is no OpenAL source name, so it stands for an index outside the pool, such as the n - 1 =
    // -1 of an empty one.
    if (index < 0 || static_cast<size_t>(index) >= s_sources.size())
        return 0;
    return s_sources[static_cast<size_t>(index)];
}

std::vector<std::unique_ptr<AudioVoice>>& Audio_Voices()
{
    return s_voices;
}

AudioVoice* Audio_MusicVoice()
{
    return s_music.get();
}

AudioPendingMusic& Audio_PendingMusic()
{
    return s_pendingMusic;
}

void Audio_Init()
{
    if (AudioDisabled) {
        g_GameOptions.newAudio = 0;
        return;
    }
    if (!Audio_UseNewAudio())
        return;
    if (Audio_Listener() == nullptr)
        Audio_CreateListener();
    Audio_CreateSources(s_voiceLimit + 1);
    SoundAL_DistanceModel(1);
    AudioListener* listener = Audio_Listener();
    *listener = AudioListener{};
    listener->orientation[2] = 1.0f;
    listener->orientation[4] = 1.0f;
    listener->orientation[5] = 0.0f;
    listener->Apply();
    Audio_LogError("Audio_Init");
}

void Audio_CreateSources(int32_t n)
{
    n = std::clamp(n, 0, SOUND_AL_MAX_SOURCES);
    // Forgets the names without deleting the sources, so an old pool has to go through DeletePool
    // first, as Audio_SetChannelCount does.
    s_sources.clear();
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t source = SoundAL_NewSource();
        if (source == 0) {
            // The device gives fewer: keep a working pool of what it gave.
            DebugConsole.Output("Error creating audio sources %d\n", SoundAL_TakeError());
            break;
        }
        s_sources.push_back(source);
    }
    n = static_cast<int32_t>(s_sources.size());
    // If 32 are asked for and the device gives 24, the limit becomes 23: voices use sources 0 to
    // 22 and music uses 23.
    s_voiceLimit = std::max(n - 1, 0);
    const uint32_t music = Audio_SourceName(n - 1);
    // Relative to the listener at distance zero, music is heard the same wherever the listener
    // goes.
    SoundAL_SourceRelative(music, true);
    SoundAL_SourceVector(music, SoundALParam::Position, 0.0f, 0.0f, 0.0f);
    SoundAL_SourceVector(music, SoundALParam::Velocity, 0.0f, 0.0f, 0.0f);
    SoundAL_SourceFloat(music, SoundALParam::Gain, 1.0f);
    s_music = std::make_unique<AudioVoice>();
    s_music->voiceId = AUDIO_VOICE_ID_BASE;
    s_music->sourceIndex = n - 1;
    s_music->listenerMask = GlobalListenerMask;
    s_pendingMusic = AudioPendingMusic{};
    g_OggAudio.Init(4, n, n - 1);
    Audio_LogError("Audio_CreateSources");
}

void Audio_SetChannelCount(int32_t n)
{
    if (!Audio_NewEngineOn())
        return;
    n = std::clamp(n, 2, SOUND_AL_MAX_SOURCES);
    if (s_music == nullptr) {
        // No pool yet (or any more): the next start makes one of this size.
        s_voiceLimit = n - 1;
        return;
    }
    if (n == Audio_SourceCount())
        return;
    DebugConsole.Output("Audio setting channel count to %d\n", n);
    // Stop first, delete second, create last: workers must be gone before their sources, and the
    // old names before new ones fill the list.
    StopEverything();
    DeletePool();
    Audio_CreateSources(n);
}

void Audio_Quit()
{
    if (s_music != nullptr || !s_voices.empty() || !s_sources.empty())
        StopEverything();
    g_OggAudio.Shutdown();
    DeletePool();
    Audio_FreeAssets();
    Audio_FreeEmitters();
    // Clears a suspension, which would otherwise keep Audio_Tick idle after a later Audio_Init.
    Audio_Resume();
}

int32_t Audio_PlaySimpleSound(int32_t assetIndex, double priority, int32_t loop)
{
    AudioAsset* asset = nullptr;
    int32_t answer = 0;
    AudioVoice* voice = BeginPlay(assetIndex, priority, loop, &asset, &answer);
    if (voice == nullptr)
        return answer;
    // Takes any older error, so that the check after the start reports only what this call caused.
    if (SoundAL_TakeError() != 0)
        DebugConsole.Output("Error before playing sample\n");
    const uint32_t source = SourceOf(voice);
    SoundAL_SourceRelative(source, true);
    SoundAL_SourceFloat(source, SoundALParam::Gain, asset->gain);
    SoundAL_SourceFloat(source, SoundALParam::Pitch, asset->pitch);
    SoundAL_SourceFloat(source, SoundALParam::MaxDistance, 100000.0f);
    SoundAL_SourceVector(source, SoundALParam::Position, 0.0f, 0.0f, 0.0f);
    SoundAL_SourceVector(source, SoundALParam::Velocity, 0.0f, 0.0f, 0.0f);
    // Started last, once the source no longer carries the settings of the sound it played before.
    const int32_t id = StartedId(asset, voice);
    LogIfError("Error playing simple sound\n");
    return id;
}

int32_t Audio_PlaySoundAt(int32_t assetIndex, double x, double y, double z, double falloffRef, double falloffMax,
                          double falloffFactor, int32_t loop, double priority)
{
    AudioAsset* asset = nullptr;
    int32_t answer = 0;
    AudioVoice* voice = BeginPlay(assetIndex, priority, loop, &asset, &answer);
    if (voice == nullptr)
        return answer;
    if (SoundAL_TakeError() != 0)
        DebugConsole.Output("Error prior to playing sample\n");
    const uint32_t source = SourceOf(voice);
    SoundAL_SourceRelative(source, false);
    SoundAL_SourceFloat(source, SoundALParam::Gain, asset->gain);
    SoundAL_SourceFloat(source, SoundALParam::Pitch, asset->pitch);
    LogIfError("Error setting sample buffer\n");
    SoundAL_SourceFloat(source, SoundALParam::MaxDistance, static_cast<float>(falloffMax));
    LogIfError("Error playing sample\n");
    SoundAL_SourceFloat(source, SoundALParam::ReferenceDistance, static_cast<float>(falloffRef));
    SoundAL_SourceFloat(source, SoundALParam::Rolloff, static_cast<float>(falloffFactor));
    SoundAL_SourceVector(source, SoundALParam::Position, static_cast<float>(x), static_cast<float>(y),
                         static_cast<float>(z));
    SoundAL_SourceVector(source, SoundALParam::Velocity, 0.0f, 0.0f, 0.0f);
    LogIfError("Error updating sample position\n");
    return StartedId(asset, voice);
}

int32_t Audio_PlaySound(int32_t emitterId, int32_t assetIndex, int32_t loop, double priority)
{
    if (!Audio_NewEngineOn())
        return -1;
    if (emitterId < 0 || emitterId >= Audio_EmitterCount())
        return -1;
    AudioEmitter* emitter = Audio_GetEmitter(emitterId);
    if (emitter == nullptr || !emitter->active) {
        DebugConsole.Output("Audio_PlaySound Attempting to play sound on inactive emitter %d\n", emitterId);
        return -1;
    }
    AudioAsset* asset = nullptr;
    int32_t answer = 0;
    AudioVoice* voice = BeginPlay(assetIndex, priority, loop, &asset, &answer);
    if (voice == nullptr)
        return answer;
    if (SoundAL_TakeError() != 0) {
        DebugConsole.Output("Error prior to playing sample 2\n");
        DebugConsole.Output("Error prior to playing sample\n");
    }
    // Attached before the start, so a failed start has to detach it again below; otherwise the
    // emitter would keep a voice the pool hands out anew.
    emitter->AddVoice(voice);
    const uint32_t source = SourceOf(voice);
    SoundAL_SourceRelative(source, false);
    SoundAL_SourceFloat(source, SoundALParam::Gain, emitter->gain * asset->gain);
    SoundAL_SourceFloat(source, SoundALParam::Pitch, asset->pitch * emitter->pitch);
    SoundAL_SourceFloat(source, SoundALParam::MaxDistance, emitter->falloffMax);
    SoundAL_SourceFloat(source, SoundALParam::ReferenceDistance, emitter->falloffRef);
    SoundAL_SourceFloat(source, SoundALParam::Rolloff, emitter->falloffFactor);
    SoundAL_SourceVector(source, SoundALParam::Position, emitter->position[0], emitter->position[1],
                         emitter->position[2]);
    SoundAL_SourceVector(source, SoundALParam::Velocity, emitter->velocity[0], emitter->velocity[1],
                         emitter->velocity[2]);
    const int32_t id = StartedId(asset, voice);
    LogIfError("Error playing sample\n");
    if (id < 0)
        emitter->RemoveVoice(voice);
    return id;
}

// Starts the asset on the voice's source, whose settings the caller has already made. Returns
// false with the voice's flags untouched when audio is off, the asset is missing, has no buffer or
// was refused, or the stream start cannot be posted.
bool Audio_StartVoice(AudioAsset* asset, AudioVoice* voice)
{
    if (AudioDisabled || voice == nullptr)
        return false;
    if (asset == nullptr || Audio_GetAsset(voice->assetIndex) == nullptr)
        return false;
    if (!asset->Streams()) {
        if (asset->buffer == 0)
            return false;
        const uint32_t source = SourceOf(voice);
        SoundAL_SourceBuffer(source, asset->buffer);
        LogIfError("Error setting sample buffer\n");
        SoundAL_SourceLooping(source, voice->loop);
        SoundAL_SourcePlay(source);
        voice->stopping = false;
        voice->streamed = false;
        voice->active = true;
        return true;
    }
    if (asset->streamed)
        Audio_ResolveStreamPath(asset);
    if (asset->refused)
        return false;
    if (!g_OggAudio.PlaySound(voice->sourceIndex, asset, voice->loop))
        return false;
    voice->stopping = false;
    // Active means the start is posted, not that sound is heard yet; the worker takes it from
    // there.
    voice->streamed = true;
    voice->active = true;
    return true;
}

void Audio_PlayMusic(int32_t assetIndex, bool loop)
{
    if (AudioDisabled || s_music == nullptr)
        return;
    AudioAsset* asset = AssetOrReport(assetIndex);
    if (asset == nullptr)
        return;
    AudioVoice* music = s_music.get();
    Audio_StopVoice(music);
    // Stopping a plain track released the voice, but a stream is still active until its worker is
    // done. A plain asset must wait for that, so the request is parked for Audio_Tick; a new
    // stream can be posted to the channel straight away. Only the latest parked request is kept.
    if (music->active && !asset->Streams()) {
        s_pendingMusic = AudioPendingMusic{assetIndex, loop, true};
        return;
    }
    music->loop = loop;
    music->assetIndex = assetIndex;
    music->priority = 0.0f;
    const uint32_t source = SourceOf(music);
    // Unlike pool voices, the music voice keeps its gain from track to track, so a level set by
    // Audio_MusicGain lasts.
    SoundAL_SourceFloat(source, SoundALParam::Gain, music->gain * asset->gain);
    SoundAL_SourceFloat(source, SoundALParam::Pitch, asset->pitch);
    Audio_StartVoice(asset, music);
}

void Audio_StopMusic()
{
    if (!Audio_NewEngineOn())
        return;
    // Dropped first, or a later tick would start the waiting track once the old one ends.
    s_pendingMusic = AudioPendingMusic{};
    Audio_StopVoice(s_music.get());
}

bool Audio_MusicIsPlaying()
{
    if (AudioDisabled)
        return false;
    return AudioVoice_IsPlaying(s_music.get());
}

// Returns true when a stop was carried out or asked for. A plain voice is silent and released on
// return, while a stream stays active with stopping set until its worker clears the channel and
// COggAudio::Update releases it.
bool Audio_StopVoice(AudioVoice* voice)
{
    if (AudioDisabled || voice == nullptr || !voice->active)
        return false;
    voice->stopping = true;
    const AudioAsset* asset = Audio_GetAsset(voice->assetIndex);
    if (voice->streamed || (asset != nullptr && asset->Streams())) {
        g_OggAudio.StopSound(voice->sourceIndex);
        return true;
    }
    SoundAL_SourceStop(SourceOf(voice));
    if (const int32_t error = SoundAL_TakeError())
        DebugConsole.Output("Error stopping sound %d error code %d\n", voice->assetIndex, error);
    Audio_ReleaseVoice(voice);
    return true;
}

void Audio_ReleaseVoice(AudioVoice* voice)
{
    voice->active = false;
    voice->stopping = false;
    if (voice->emitter != nullptr)
        voice->emitter->RemoveVoice(voice);
}

namespace {

// Pauses (or resumes) one voice: a stream through its manager, a plain source only from playing
// (or paused).
void PauseOrResume(AudioVoice* voice, bool pause)
{
    if (AudioDisabled || voice == nullptr || !voice->active || Audio_GetAsset(voice->assetIndex) == nullptr)
        return;
    if (voice->streamed) {
        if (pause)
            g_OggAudio.PauseSound(voice->sourceIndex);
        else
            g_OggAudio.ResumeSound(voice->sourceIndex);
        return;
    }
    const uint32_t source = SourceOf(voice);
    // A source that is initial or stopped is left alone, since playing it would start the sound
    // from the beginning.
    if (SoundAL_SourceState(source) != (pause ? SoundALState::Playing : SoundALState::Paused))
        return;
    if (pause)
        SoundAL_SourcePause(source);
    else
        SoundAL_SourcePlay(source);
    if (const int32_t error = SoundAL_TakeError())
        DebugConsole.Output(pause ? "Error pausing sound %d error code %d\n" : "Error resuming sound %d error code %d\n",
                            voice->assetIndex, error);
}

}  // namespace

void Audio_PauseVoice(AudioVoice* voice)
{
    PauseOrResume(voice, true);
}

void Audio_ResumeVoice(AudioVoice* voice)
{
    PauseOrResume(voice, false);
}

void Audio_PauseMusic()
{
    // The legacy engine's music is played by the media control layer, which has no device here.
    if (Audio_NewEngineOn())
        Audio_PauseVoice(s_music.get());
}

void Audio_ResumeMusic()
{
    if (Audio_NewEngineOn())
        Audio_ResumeVoice(s_music.get());
}

void Audio_StopSound(int32_t id)
{
    if (Audio_NewEngineOn())
        ForEachVoiceOf(id, [](AudioVoice* voice) { Audio_StopVoice(voice); });
}

void Audio_PauseSound(int32_t id)
{
    if (Audio_NewEngineOn())
        ForEachVoiceOf(id, Audio_PauseVoice);
}

void Audio_ResumeSound(int32_t id)
{
    if (Audio_NewEngineOn())
        ForEachVoiceOf(id, Audio_ResumeVoice);
}

void Audio_StopAll()
{
    if (AudioDisabled)
        return;
    for (auto& voice : s_voices)
        Audio_StopVoice(voice.get());
}

void Audio_PauseAll()
{
    if (!Audio_NewEngineOn())
        return;
    for (auto& voice : s_voices)
        Audio_PauseVoice(voice.get());
}

void Audio_ResumeAll()
{
    if (!Audio_NewEngineOn())
        return;
    for (auto& voice : s_voices)
        Audio_ResumeVoice(voice.get());
}

AudioVoice* Audio_FindVoice(int32_t id)
{
    for (auto& voice : s_voices) {
        // Compared in 64 bits, since a plain comparison would turn a negative id into a large
        // unsigned one.
        if (voice->active && static_cast<int64_t>(voice->voiceId) == id)
            return voice.get();
    }
    return nullptr;
}

bool AudioVoice_IsPlaying(const AudioVoice* voice)
{
    if (voice == nullptr || !voice->active)
        return false;
    // The source can fall silent between buffers while the worker still decodes, so its state is
    // not asked; active holds until the channel is idle.
    if (voice->streamed)
        return true;
    const SoundALState state = SoundAL_SourceState(SourceOf(voice));
    // A paused sound still counts as playing, so MoveEmitterVoices keeps it attached to its
    // emitter.
    return state == SoundALState::Playing || state == SoundALState::Paused;
}

bool AudioVoice_IsPaused(const AudioVoice* voice)
{
    return voice != nullptr && voice->active && SoundAL_SourceState(SourceOf(voice)) == SoundALState::Paused;
}

namespace {

bool TestId(int32_t id, bool (*test)(const AudioVoice*))
{
    if (!Audio_NewEngineOn())
        return false;
    if (id >= AUDIO_VOICE_ID_BASE)
        return test(Audio_FindVoice(id));
    for (auto& voice : s_voices) {
        if (voice->assetIndex == id && test(voice.get()))
            return true;
    }
    // Music answers to its asset index here, but not to its own voice id, since Audio_FindVoice
    // searches only the pool.
    return s_music != nullptr && s_music->assetIndex == id && test(s_music.get());
}

}  // namespace

bool Audio_IsPlaying(int32_t id)
{
    return TestId(id, AudioVoice_IsPlaying);
}

bool Audio_IsPaused(int32_t id)
{
    return TestId(id, AudioVoice_IsPaused);
}

bool Audio_Exists(int32_t id)
{
    if (AudioDisabled)
        return false;
    // A voice id exists only while its voice is playing or paused; an asset index exists as long
    // as the asset does.
    if (id >= AUDIO_VOICE_ID_BASE)
        return AudioVoice_IsPlaying(Audio_FindVoice(id));
    return Audio_GetAsset(id) != nullptr;
}

uint32_t Audio_SoundGetListenerMask(int32_t id)
{
    const AudioVoice* voice = Audio_NewEngineOn() && id >= AUDIO_VOICE_ID_BASE ? Audio_FindVoice(id) : nullptr;
    // 1 is the answer for an asset index, an unknown voice or an engine that is off.
    return voice != nullptr ? static_cast<uint32_t>(voice->listenerMask) : 1u;
}

void Audio_SoundSetListenerMask(int32_t id, int32_t mask)
{
    AudioVoice* voice = Audio_NewEngineOn() && id >= AUDIO_VOICE_ID_BASE ? Audio_FindVoice(id) : nullptr;
    if (voice != nullptr)
        voice->listenerMask = mask;
}

float AudioVoice_GainProduct(const AudioVoice* voice)
{
    const AudioAsset* asset = Audio_GetAsset(voice->assetIndex);
    // Voice 0.5, asset 0.8 and emitter 0.5 give 0.2; a missing asset or emitter counts as 1.
    float gain = voice->gain * (asset != nullptr ? asset->gain : 1.0f);
    if (voice->emitter != nullptr)
        gain *= voice->emitter->gain;
    return gain;
}
