// The legacy engine's output and the sound driver over it. SoundHardware opens and closes the
// OpenAL device for both engines; each legacy sample is one buffer played round-robin on four
// sources. Music files go to the media control layer (which has no device on this platform).
#pragma once

#include <cstddef>
#include <cstdint>

class CStream;

struct SoundHardwareSample {
    uint32_t buffer = 0;
    uint32_t sources[4] = {};
    int32_t next = 0;
    float volume = 1.0f;
    float fadeStep = 0.0f;
    int32_t fadeFrames = 0;
};

namespace SoundHardware {
bool Init();
void Quit();
bool IsInitialised();
// A sample made from a WAV file image; nullptr (with console lines) when refused.
SoundHardwareSample* Load(const void* bytes, size_t size);
void Free(SoundHardwareSample* sample);
void Play(SoundHardwareSample* sample, bool loop);
void Stop(SoundHardwareSample* sample);
bool Playing(SoundHardwareSample* sample);
bool Pause(SoundHardwareSample* sample);
void Resume(SoundHardwareSample* sample);
// Fades of a sample (nullptr: the music) over the frames of timeMs; applied by the tick.
void SetVolume(SoundHardwareSample* sample, float volume, int32_t timeMs);
void SetMasterVolume(float volume);
float MasterVolume();
void Tick(SoundHardwareSample* const* samples, size_t count);
// Music through the media control layer.
void PlayMP3(const char* name, bool loop);
void PlayMIDI(const char* name, bool loop);
void StopMusic();
bool PlayingMP3();
void PauseMusic();
void ResumeMusic();
float MusicVolume();
}  // namespace SoundHardware
// One frame of the music fade (part of the tick).
void SoundHardware_TickMusic();

// Sound driver: the sample table of the legacy engine.
int32_t SoundDriver_AddSample(const uint8_t* blob, int32_t kind);
int32_t SoundDriver_AddSampleFromStream(CStream* stream, int32_t kind);
void SoundDriver_FreeSample(int32_t sample);
int32_t SoundDriver_SampleCount();
SoundHardwareSample* SoundDriver_SampleHandle(int32_t sample);
void SoundDriver_Play(const char* name, int32_t sample, bool loop);
void SoundDriver_Stop(const char* name, int32_t sample);
bool SoundDriver_IsPlaying(const char* name, int32_t sample);
void SoundDriver_StopAll();
void SoundDriver_SetVolume(int32_t sample, double volume, int32_t timeMs);
void SoundDriver_SetMasterVolume(float volume);
void SoundDriver_PauseAll();
void SoundDriver_ResumeAll();
// Calls that do nothing on this platform: pan, tempo, search folder, effects and 3-D settings.
inline void SoundDriver_SetSearchDirectory(const char*) {}
inline void SoundDriver_SetTempo(double) {}
inline void SoundDriver_SetPan(int32_t) {}
inline void SoundDriver_SetEffect(int32_t) {}
inline void SoundDriver_EffectChorus(int32_t) {}
inline void SoundDriver_EffectCompressor(int32_t) {}
inline void SoundDriver_EffectEcho(int32_t) {}
inline void SoundDriver_EffectFlanger(int32_t) {}
inline void SoundDriver_EffectGargle(int32_t) {}
inline void SoundDriver_EffectEqualizer(int32_t) {}
inline void SoundDriver_EffectReverb(int32_t) {}
inline void SoundDriver_Set3DPosition(int32_t) {}
inline void SoundDriver_Set3DVelocity(int32_t) {}
inline void SoundDriver_Set3DDistance(int32_t) {}
inline void SoundDriver_Set3DCone(int32_t) {}
