/*
 * Moves the positional engine forward by one frame and holds the gain and pitch setters that feed
 * it. Audio_Tick steps the asset fades before the voice fades, so that a gain sent to OpenAL
 * already holds this frame's asset gain. A setter with a fade time only stores a step and a frame
 * count, which later ticks use up. While s_suspended is set the tick does nothing, so fades stand
 * still.
 */
#include "Sound/Audio_Tick.h"

#include <algorithm>

#include "Base/Base_Console.h"
#include "Sound/Audio_Asset.h"
#include "Sound/Audio_Emitter.h"
#include "Sound/Audio_State.h"
#include "Sound/Audio_Stream.h"
#include "Sound/Audio_Voice.h"
#include "Sound/OpenAL/Sound_DeviceOpenAL.h"

namespace {

bool s_suspended = false;

constexpr float kMinPitch = 0.0039f;
constexpr float kMaxPitch = 256.0f;

// One frame of a fade: the gain moves by the step, clamped to 0..1.
template <class T> void StepFade(T& faded)
{
    if (faded.fadeFrames <= 0)
        return;
    // A fade of 4 frames from 0 to 1 has step 0.25 and passes 0.25, 0.5 and 0.75. The clamp also
    // holds a target outside 0..1 at the limit.
    faded.gain = std::clamp(faded.gain + faded.fadeStep, 0.0f, 1.0f);
    --faded.fadeFrames;
}

void TickVoice(AudioVoice* voice)
{
    StepFade(*voice);
    AudioVoice_ApplyGain(voice);
}

void MoveEmitterVoices(AudioEmitter& emitter)
{
    for (AudioVoice*& slot : emitter.voices) {
        AudioVoice* voice = slot;
        if (voice == nullptr)
            continue;
        if (AudioVoice_IsPlaying(voice)) {
            const uint32_t source = Audio_SourceName(voice->sourceIndex);
            SoundAL_SourceVector(source, SoundALParam::Position, emitter.position[0], emitter.position[1],
                                 emitter.position[2]);
            SoundAL_SourceVector(source, SoundALParam::Velocity, emitter.velocity[0], emitter.velocity[1],
                                 emitter.velocity[2]);
            if (SoundAL_TakeError() != 0)
                DebugConsole.Output("Error updating emitter\n");
        } else {
            // The source has run out: the slot is emptied in place, since this loop is walking the
            // emitter's own list.
            voice->active = false;
            voice->stopping = false;
            voice->emitter = nullptr;
            slot = nullptr;
        }
    }
}

}  // namespace

void Audio_Tick()
{
    if (!Audio_UseNewAudio() || s_suspended)
        return;
    if (AudioListener* listener = Audio_Listener())
        listener->Apply();
    // Takes errors left by earlier calls, so they are not blamed on this tick.
    Audio_LogError("Audio_Tick Start");
    // Must come before the pending-music test: it releases an ended music stream, so the waiting
    // track starts in the same tick.
    g_OggAudio.Update();
    AudioPendingMusic& pending = Audio_PendingMusic();
    AudioVoice* music = Audio_MusicVoice();
    if (pending.pending && music != nullptr && !music->active) {
        const AudioPendingMusic request = pending;
        // The request is copied out before this reset and is used up even if the start fails, so
        // it is not tried again each tick.
        pending = AudioPendingMusic{};
        Audio_PlayMusic(request.asset, request.loop);
    }
    for (int32_t i = 0; i < Audio_AssetCount(); ++i) {
        if (AudioAsset* asset = Audio_GetAsset(i))
            StepFade(*asset);
    }
    for (auto& voice : Audio_Voices())
        TickVoice(voice.get());
    if (music != nullptr)
        TickVoice(music);
    for (int32_t i = 0; i < Audio_EmitterCount(); ++i) {
        AudioEmitter* emitter = Audio_GetEmitter(i);
        if (emitter != nullptr && emitter->active)
            MoveEmitterVoices(*emitter);
    }
    Audio_LogError("Audio_Tick End");
}

void AudioVoice_ApplyGain(AudioVoice* voice)
{
    if (voice == nullptr || !voice->active || voice->sourceIndex < 0)
        return;
    SoundAL_SourceFloat(Audio_SourceName(voice->sourceIndex), SoundALParam::Gain, AudioVoice_GainProduct(voice));
}

void AudioVoice_SetGain(AudioVoice* voice, float gain, int32_t timeMs)
{
    if (AudioDisabled || voice == nullptr)
        return;
    if (timeMs == 0) {
        voice->gain = gain;
        voice->fadeFrames = 0;
        AudioVoice_ApplyGain(voice);
        return;
    }
    const int32_t frames = Audio_FadeFrames(timeMs);
    // From gain 1 to 0 in 1000 ms at speed 30: the frame time is 33 ms, the fade 30 frames and the
    // step -1/30.
    voice->fadeStep = (gain - voice->gain) / static_cast<float>(frames);
    voice->fadeFrames = frames;
}

void Audio_SoundGain(int32_t id, double gain, int32_t timeMs)
{
    if (!Audio_NewEngineOn())
        return;
    if (id >= AUDIO_VOICE_ID_BASE) {
        AudioVoice_SetGain(Audio_FindVoice(id), static_cast<float>(gain), timeMs);
        return;
    }
    AudioAsset* asset = Audio_GetAsset(id);
    if (asset == nullptr)
        return;
    if (timeMs != 0) {
        const int32_t frames = Audio_FadeFrames(timeMs);
        asset->fadeStep = (static_cast<float>(gain) - asset->gain) / static_cast<float>(frames);
        asset->fadeFrames = frames;
        return;
    }
    asset->gain = static_cast<float>(gain);
    asset->fadeFrames = 0;
    // Sends the new gain to the voices of this asset now rather than at the next tick.
    for (auto& voice : Audio_Voices()) {
        if (voice->assetIndex == id)
            AudioVoice_ApplyGain(voice.get());
    }
    AudioVoice* music = Audio_MusicVoice();
    if (music != nullptr && music->assetIndex == id)
        AudioVoice_ApplyGain(music);
}

void Audio_MusicGain(double gain, int32_t timeMs)
{
    AudioVoice_SetGain(Audio_MusicVoice(), static_cast<float>(gain), timeMs);
}

void Audio_SoundPitch(int32_t id, float pitch)
{
    if (!Audio_NewEngineOn())
        return;
    pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    if (id >= AUDIO_VOICE_ID_BASE) {
        if (AudioVoice* voice = Audio_FindVoice(id)) {
            voice->pitch = pitch;
            // TickVoice resends gains but not pitches, so the source gets the value here.
            SoundAL_SourceFloat(Audio_SourceName(voice->sourceIndex), SoundALParam::Pitch, pitch);
        }
        return;
    }
    // No source changes here: the play calls read the asset's pitch when they start a sound.
    if (AudioAsset* asset = Audio_GetAsset(id))
        asset->pitch = pitch;
}

void Audio_SetMasterGain(double gain)
{
    if (!Audio_NewEngineOn())
        return;
    AudioListener::SetGain(gain < 0.0 ? 0.0f : static_cast<float>(gain));
}

void Audio_Suspend()
{
    DebugConsole.Output("Suspending Audio...\n");
    s_suspended = true;
    g_OggAudio.Suspend();
    DebugConsole.Output("Audio Suspended\n");
}

void Audio_Resume()
{
    // Without a suspend there is nothing to undo, which lets Audio_Quit call this freely.
    if (!s_suspended)
        return;
    s_suspended = false;
    g_OggAudio.Resume();
}

bool Audio_IsSuspended()
{
    return s_suspended;
}
