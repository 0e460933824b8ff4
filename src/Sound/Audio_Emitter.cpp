/*
 * Keeps the listener and the emitters as plain values, with an emitter's id being its slot in
 * s_emitters. Most setters only store what they are given; falloff and pitch are also sent to the
 * sources of voices already sounding, and the listener's vectors reach OpenAL when Apply runs.
 * Emitters and voices point at each other, so AddVoice, RemoveVoice and Audio_ClearEmitterVoices
 * change both ends together. A freed emitter stays in its slot for reuse, and the objects are
 * destroyed only in Audio_FreeEmitters.
 */
#include "Sound/Audio_Emitter.h"

#include <memory>

#include "Base/Base_Console.h"
#include "Sound/Audio_Asset.h"
#include "Sound/Audio_State.h"
#include "Sound/Audio_Voice.h"
#include "Sound/OpenAL/Sound_DeviceOpenAL.h"
#include "Support/Support_DSMap.h"

namespace {

std::unique_ptr<AudioListener> s_listener;
// Voices hold raw pointers to their emitter. Owning each emitter through a pointer keeps its
// address fixed when the vector grows.
std::vector<std::unique_ptr<AudioEmitter>> s_emitters;

constexpr size_t kEmitterGrowth = 8;

// The emitter of an id while the new engine is selected, else nullptr.
AudioEmitter* EmitterOf(int32_t id)
{
    return Audio_UseNewAudio() ? Audio_GetEmitter(id) : nullptr;
}

void Store(float (&to)[3], double x, double y, double z)
{
    to[0] = static_cast<float>(x);
    to[1] = static_cast<float>(y);
    to[2] = static_cast<float>(z);
}

}  // namespace

void AudioListener::Apply() const
{
    if (!SoundAL_HasContext())
        return;
    SoundAL_ListenerVector(SoundALParam::Position, position[0], position[1], position[2]);
    // The error is taken after each call rather than once at the end, so that each message names
    // the setting that failed.
    if (const int32_t error = SoundAL_TakeError())
        DebugConsole.Output("Error setting listener position %d\n", error);
    SoundAL_ListenerVector(SoundALParam::Velocity, velocity[0], velocity[1], velocity[2]);
    if (const int32_t error = SoundAL_TakeError())
        DebugConsole.Output("Error setting listener velocity %d\n", error);
    SoundAL_ListenerOrientation(orientation);
    if (const int32_t error = SoundAL_TakeError())
        DebugConsole.Output("Error setting listener orientation %d\n", error);
}

void AudioListener::SetGain(float gain)
{
    SoundAL_ListenerGain(gain);
}

void AudioEmitter::AddVoice(AudioVoice* voice)
{
    voice->emitter = this;
    // The voice copies the mask as it is now; a later Audio_EmitterSetListenerMask changes the
    // emitter alone.
    voice->listenerMask = listenerMask;
    for (AudioVoice*& slot : voices) {
        // A slot whose voice is no longer active counts as free, so the list grows only when every
        // slot holds an active voice.
        if (slot == nullptr || !slot->active) {
            slot = voice;
            return;
        }
    }
    voices.push_back(voice);
}

void AudioEmitter::RemoveVoice(AudioVoice* voice)
{
    // Slots are emptied, not erased, so the other voices keep their places. Loops over the list
    // must therefore expect null entries.
    for (AudioVoice*& slot : voices) {
        if (slot == voice)
            slot = nullptr;
    }
    voice->emitter = nullptr;
}

AudioListener* Audio_Listener()
{
    return s_listener.get();
}

void Audio_CreateListener()
{
    s_listener = std::make_unique<AudioListener>();
}

void Audio_ListenerPosition(double x, double y, double z)
{
    if (s_listener)
        Store(s_listener->position, x, y, z);
}

void Audio_ListenerVelocity(double x, double y, double z)
{
    if (s_listener)
        Store(s_listener->velocity, x, y, z);
}

void Audio_ListenerOrientation(double atX, double atY, double atZ, double upX, double upY, double upZ)
{
    if (!s_listener)
        return;
    const double values[6] = {atX, atY, atZ, upX, upY, upZ};
    for (int i = 0; i < 6; ++i)
        s_listener->orientation[i] = static_cast<float>(values[i]);
}

void Audio_SetFalloffModel(int32_t model)
{
    if (AudioDisabled)
        return;
    if (!SoundAL_DistanceModel(model))
        DebugConsole.Output("Attempting to set audio falloff to unknown model\n");
}

uint32_t Audio_GetListenerMask()
{
    return static_cast<uint32_t>(GlobalListenerMask);
}

void Audio_SetListenerMask(int32_t mask)
{
    GlobalListenerMask = mask;
}

int32_t Audio_GetListenerCount()
{
    return 1;
}

int32_t Audio_GetListenerInfo(int32_t index)
{
    // There is a single listener, so 0 is the one valid index, in step with
    // Audio_GetListenerCount.
    if (index != 0)
        return -1;
    const DsMapPair pairs[] = {{"name", 0.0, "default"}, {"mask", 1.0, nullptr}, {"index", 0.0, nullptr}};
    return DS_MapCreateFromPairs(pairs, 3);
}

int32_t Audio_CreateEmitter()
{
    if (!Audio_UseNewAudio())
        return -1;
    // The lowest usable slot wins. An empty one gets a new emitter, while a freed one is switched
    // on again with the values it still holds.
    for (size_t i = 0; i < s_emitters.size(); ++i) {
        auto& slot = s_emitters[i];
        if (!slot) {
            slot = std::make_unique<AudioEmitter>();
            slot->listenerMask = GlobalListenerMask;
        } else if (slot->active) {
            continue;
        }
        slot->active = true;
        return static_cast<int32_t>(i);
    }
    // Every slot holds an active emitter: grow. A new emitter takes the global mask like any other.
    const size_t id = s_emitters.size();
    // With 8 active emitters the new id is 8 and the table grows to 16 slots. Slots 9 to 15 stay
    // null until later calls reach them in the search above.
    s_emitters.resize(id + kEmitterGrowth);
    s_emitters[id] = std::make_unique<AudioEmitter>();
    s_emitters[id]->listenerMask = GlobalListenerMask;
    s_emitters[id]->active = true;
    return static_cast<int32_t>(id);
}

AudioEmitter* Audio_GetEmitter(int32_t id)
{
    if (id < 0 || static_cast<size_t>(id) >= s_emitters.size())
        return nullptr;
    return s_emitters[static_cast<size_t>(id)].get();
}

int32_t Audio_EmitterCount()
{
    // This counts slots, including empty and freed ones. It serves as a bound for walking ids, not
    // as the number of live emitters.
    return static_cast<int32_t>(s_emitters.size());
}

void Audio_FreeEmitter(int32_t id)
{
    AudioEmitter* emitter = EmitterOf(id);
    if (emitter == nullptr)
        return;
    // Stopping releases a voice from this list: walk a copy.
    const std::vector<AudioVoice*> voices = emitter->voices;
    for (AudioVoice* voice : voices) {
        // A negative source index means the voice has no source, so there is nothing to stop.
        if (voice != nullptr && voice->active && voice->sourceIndex >= 0)
            Audio_StopSound(static_cast<int32_t>(voice->voiceId));
    }
    // The object stays in place, so pointers to it remain valid and Audio_CreateEmitter can hand
    // out the same id again.
    emitter->active = false;
}

bool Audio_EmitterExists(int32_t id)
{
    if (AudioDisabled)
        return false;
    const AudioEmitter* emitter = EmitterOf(id);
    return emitter != nullptr && emitter->active;
}

void Audio_EmitterPosition(int32_t id, double x, double y, double z)
{
    if (AudioEmitter* emitter = EmitterOf(id))
        Store(emitter->position, x, y, z);
}

void Audio_EmitterVelocity(int32_t id, double x, double y, double z)
{
    if (AudioEmitter* emitter = EmitterOf(id))
        Store(emitter->velocity, x, y, z);
}

void Audio_EmitterFalloff(int32_t id, double reference, double max, double factor)
{
    AudioEmitter* emitter = EmitterOf(id);
    if (emitter == nullptr)
        return;
    emitter->falloffRef = static_cast<float>(reference);
    emitter->falloffMax = static_cast<float>(max);
    emitter->falloffFactor = static_cast<float>(factor);
    // Storing the values would not alter sounds that are already playing, so their sources are
    // updated here.
    for (AudioVoice* voice : emitter->voices) {
        if (!AudioVoice_IsPlaying(voice))
            continue;
        const uint32_t source = Audio_SourceName(voice->sourceIndex);
        SoundAL_SourceFloat(source, SoundALParam::MaxDistance, emitter->falloffMax);
        SoundAL_SourceFloat(source, SoundALParam::ReferenceDistance, emitter->falloffRef);
        SoundAL_SourceFloat(source, SoundALParam::Rolloff, emitter->falloffFactor);
        if (SoundAL_TakeError() != 0)
            DebugConsole.Output("Error updating emitter\n");
    }
}

void Audio_EmitterGain(int32_t id, double gain)
{
    AudioEmitter* emitter = EmitterOf(id);
    // A negative gain is ignored and the old one kept. Unlike pitch, the new gain is only stored
    // here and no source is touched.
    if (emitter != nullptr && gain >= 0.0)
        emitter->gain = static_cast<float>(gain);
}

void Audio_EmitterPitch(int32_t id, double pitch)
{
    AudioEmitter* emitter = EmitterOf(id);
    if (emitter == nullptr || pitch < 0.0)
        return;
    emitter->pitch = static_cast<float>(pitch);
    for (AudioVoice* voice : emitter->voices) {
        if (voice == nullptr || !voice->active)
            continue;
        const AudioAsset* asset = Audio_GetAsset(voice->assetIndex);
        const float assetPitch = asset != nullptr ? asset->pitch : 1.0f;
        // The source gets the full product each time, so repeated calls do not compound: an asset
        // pitch of 1.5 and an emitter pitch of 0.5 give 0.75.
        SoundAL_SourceFloat(Audio_SourceName(voice->sourceIndex), SoundALParam::Pitch, assetPitch * emitter->pitch);
    }
}

uint32_t Audio_EmitterGetListenerMask(int32_t id)
{
    const AudioEmitter* emitter = AudioDisabled ? nullptr : EmitterOf(id);
    // Without an emitter the answer is 1, the same mask an AudioEmitter is constructed with.
    return emitter != nullptr ? static_cast<uint32_t>(emitter->listenerMask) : 1u;
}

void Audio_EmitterSetListenerMask(int32_t id, int32_t mask)
{
    if (AudioEmitter* emitter = EmitterOf(id))
        emitter->listenerMask = mask;
}

void Audio_ClearEmitterVoices()
{
    // The back pointers are cleared before the lists are emptied, since afterwards the voices
    // could no longer be reached from here.
    for (auto& emitter : s_emitters) {
        if (!emitter)
            continue;
        for (AudioVoice* voice : emitter->voices) {
            if (voice != nullptr)
                voice->emitter = nullptr;
        }
        emitter->voices.clear();
    }
}

void Audio_FreeEmitters()
{
    // This must come first, while both the voices and the emitters still exist. Otherwise voices
    // would keep pointers to destroyed emitters.
    Audio_ClearEmitterVoices();
    s_emitters.clear();
    s_listener.reset();
    GlobalListenerMask = 1;
}
