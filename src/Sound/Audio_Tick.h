// The new engine's per-frame update (listener, ended streams, pending music, fades, gains and
// emitter voices), the gain and pitch calls whose values it applies, and suspension.
#pragma once

#include <cstdint>

struct AudioVoice;

void Audio_Tick();
void Audio_SoundGain(int32_t id, double gain, int32_t timeMs);
void AudioVoice_SetGain(AudioVoice* voice, float gain, int32_t timeMs);
void AudioVoice_ApplyGain(AudioVoice* voice);
void Audio_MusicGain(double gain, int32_t timeMs);
void Audio_SoundPitch(int32_t id, float pitch);
void Audio_SetMasterGain(double gain);
void Audio_Suspend();
void Audio_Resume();
bool Audio_IsSuspended();
