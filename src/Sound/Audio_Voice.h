// Voices of the new engine on a fixed pool of OpenAL sources. The voice at list position i owns
// source i; the last source of the pool belongs to the music voice (id 200000). An id of 200000 or
// more names one voice, a smaller one an asset (every voice playing it).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct AudioAsset;
struct AudioEmitter;

constexpr int32_t AUDIO_VOICE_ID_BASE = 200000;
constexpr int32_t AUDIO_DEFAULT_SOURCES = 128;

struct AudioVoice {
    bool loop = false;
    bool active = false;
    bool streamed = false;
    bool stopping = false;
    int32_t sourceIndex = -1;
    uint32_t voiceId = 0;
    int32_t assetIndex = -1;
    float priority = 1.0f;
    float pitch = 1.0f;
    float gain = 1.0f;
    float fadeStep = 0.0f;
    int32_t fadeFrames = 0;
    int32_t listenerMask = 1;
    AudioEmitter* emitter = nullptr;
};

// The listener mask voices and emitters take when they are made (1 at start).
extern int32_t GlobalListenerMask;

// Pool lifecycle.
void Audio_Init();
void Audio_CreateSources(int32_t n);
void Audio_SetChannelCount(int32_t n);
// Stops everything, joins the streams, deletes the sources and every asset; safe when nothing was
// started and when called twice.
void Audio_Quit();

// Playing: the new voice id; -1 when audio or the new engine is off or no voice can be had (or the
// start failed); 0 after "Error: no sound exists for soundid %d\n".
int32_t Audio_PlaySimpleSound(int32_t asset, double priority, int32_t loop);
int32_t Audio_PlaySoundAt(int32_t asset, double x, double y, double z, double falloffRef, double falloffMax,
                          double falloffFactor, int32_t loop, double priority);
int32_t Audio_PlaySound(int32_t emitter, int32_t asset, int32_t loop, double priority);
void Audio_PlayMusic(int32_t asset, bool loop);
void Audio_StopMusic();
void Audio_PauseMusic();
void Audio_ResumeMusic();
bool Audio_MusicIsPlaying();
bool Audio_StartVoice(AudioAsset* asset, AudioVoice* voice);

void Audio_StopSound(int32_t id);
void Audio_PauseSound(int32_t id);
void Audio_ResumeSound(int32_t id);
void Audio_StopAll();
void Audio_PauseAll();
void Audio_ResumeAll();
bool Audio_StopVoice(AudioVoice* voice);
void Audio_PauseVoice(AudioVoice* voice);
void Audio_ResumeVoice(AudioVoice* voice);
void Audio_ReleaseVoice(AudioVoice* voice);

AudioVoice* Audio_FindVoice(int32_t id);
bool AudioVoice_IsPlaying(const AudioVoice* voice);
bool AudioVoice_IsPaused(const AudioVoice* voice);
bool Audio_IsPlaying(int32_t id);
bool Audio_IsPaused(int32_t id);
bool Audio_Exists(int32_t id);
uint32_t Audio_SoundGetListenerMask(int32_t id);
void Audio_SoundSetListenerMask(int32_t id, int32_t mask);

// The pool as the tick, the emitters and the streams see it.
int32_t Audio_SourceCount();
uint32_t Audio_SourceName(int32_t index);
std::vector<std::unique_ptr<AudioVoice>>& Audio_Voices();
AudioVoice* Audio_MusicVoice();
struct AudioPendingMusic {
    int32_t asset = -1;
    bool loop = false;
    bool pending = false;
};
AudioPendingMusic& Audio_PendingMusic();
// The source gain of a voice: voice gain x asset gain x emitter gain.
float AudioVoice_GainProduct(const AudioVoice* voice);
