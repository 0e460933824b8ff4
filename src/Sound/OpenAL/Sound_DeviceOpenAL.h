// The audio device as the engine sees it: one OpenAL Soft device and context opened through
// freealut, sources, buffers and buffer queues, the listener and the distance models. Only this
// folder speaks OpenAL; the engine names sources and buffers by their OpenAL names (0: none).
// Every call is safe without a current context: it then does nothing and answers its default.
#pragma once

#include <cstddef>
#include <cstdint>

// The most sources the context is asked for (both engines together).
constexpr int32_t SOUND_AL_MAX_SOURCES = 1024;

enum class SoundALState { Initial, Playing, Paused, Stopped };

enum class SoundALParam { Gain, Pitch, MaxDistance, ReferenceDistance, Rolloff, Position, Velocity };

// Starts freealut and opens the default device with a context of SOUND_AL_MAX_SOURCES sources,
// made current. False (with console lines) when there is no device; nothing is left open then.
bool SoundAL_Open();
// Closes the context, the device and freealut; nothing when none is open.
void SoundAL_Close();
bool SoundAL_HasContext();

// The pending OpenAL error (0 when none) taken and cleared, and its text.
int32_t SoundAL_TakeError();
const char* SoundAL_ErrorText(int32_t error);
// The pending freealut error (0 when none) taken and cleared, and its text.
int32_t SoundAL_TakeAlutError();
const char* SoundAL_AlutErrorText(int32_t error);

// Sources: one new source (0 when the device has no more), deleted with SoundAL_DeleteSource.
uint32_t SoundAL_NewSource();
void SoundAL_DeleteSource(uint32_t source);
SoundALState SoundAL_SourceState(uint32_t source);
void SoundAL_SourceBuffer(uint32_t source, uint32_t buffer);
void SoundAL_SourceLooping(uint32_t source, bool loop);
void SoundAL_SourceRelative(uint32_t source, bool relative);
void SoundAL_SourceFloat(uint32_t source, SoundALParam param, float value);
void SoundAL_SourceVector(uint32_t source, SoundALParam param, float x, float y, float z);
float SoundAL_SourceGetFloat(uint32_t source, SoundALParam param);
void SoundAL_SourcePlay(uint32_t source);
void SoundAL_SourceStop(uint32_t source);
void SoundAL_SourcePause(uint32_t source);
// Buffer queues of streamed sources.
int32_t SoundAL_BuffersProcessed(uint32_t source);
int32_t SoundAL_BuffersQueued(uint32_t source);
void SoundAL_QueueBuffers(uint32_t source, const uint32_t* buffers, int32_t count);
uint32_t SoundAL_UnqueueBuffer(uint32_t source);

// Buffers.
uint32_t SoundAL_NewBuffer();
void SoundAL_DeleteBuffer(uint32_t buffer);
bool SoundAL_IsBuffer(uint32_t buffer);
// 16-bit little-endian PCM of one or two channels.
void SoundAL_BufferPcm16(uint32_t buffer, int32_t channels, const void* bytes, size_t size, int32_t rate);
// A buffer made by freealut from a WAV (or AU, raw) file image; 0 when freealut refuses it (its
// error is left pending for SoundAL_TakeAlutError).
uint32_t SoundAL_BufferFromFileImage(const void* bytes, size_t size);
// Size in bytes, bits per sample, channels and frequency; false on an OpenAL error.
bool SoundAL_BufferInfo(uint32_t buffer, int32_t* size, int32_t* bits, int32_t* channels, int32_t* frequency);

// The listener.
void SoundAL_ListenerVector(SoundALParam param, float x, float y, float z);
void SoundAL_ListenerOrientation(const float (&atThenUp)[6]);
void SoundAL_ListenerGain(float gain);
float SoundAL_ListenerGetGain();
// Distance models 0 (none) to 6 (exponent clamped); false for another number.
bool SoundAL_DistanceModel(int32_t model);
int32_t SoundAL_CurrentDistanceModel();
