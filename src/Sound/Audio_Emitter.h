// Positional audio of the new engine: the one listener, emitters that carry their voices with them,
// and the falloff (distance) model. Listener masks are kept and reported but select nothing.
#pragma once

#include <cstdint>
#include <vector>

struct AudioVoice;

struct AudioListener {
    float position[3] = {0.0f, 0.0f, 0.0f};
    float velocity[3] = {0.0f, 0.0f, 0.0f};
    float orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 1.0f};  // "at", then "up"

    // Pushes position, velocity and orientation to OpenAL (when there is a context).
    void Apply() const;
    static void SetGain(float gain);
};

struct AudioEmitter {
    float position[3] = {0.0f, 0.0f, 0.0f};
    float velocity[3] = {0.0f, 0.0f, 0.0f};
    bool active = false;
    float falloffRef = 100.0f;
    float falloffMax = 100000.0f;
    float falloffFactor = 1.0f;
    float gain = 1.0f;
    float pitch = 1.0f;
    int32_t listenerMask = 1;
    std::vector<AudioVoice*> voices;  // a slot may be empty

    void AddVoice(AudioVoice* voice);
    void RemoveVoice(AudioVoice* voice);
};

// The listener, made by Audio_Init (nullptr before).
AudioListener* Audio_Listener();
void Audio_CreateListener();
void Audio_ListenerPosition(double x, double y, double z);
void Audio_ListenerVelocity(double x, double y, double z);
void Audio_ListenerOrientation(double atX, double atY, double atZ, double upX, double upY, double upZ);
void Audio_SetFalloffModel(int32_t model);
uint32_t Audio_GetListenerMask();
void Audio_SetListenerMask(int32_t mask);
int32_t Audio_GetListenerCount();
int32_t Audio_GetListenerInfo(int32_t index);

int32_t Audio_CreateEmitter();
void Audio_FreeEmitter(int32_t id);
bool Audio_EmitterExists(int32_t id);
AudioEmitter* Audio_GetEmitter(int32_t id);
int32_t Audio_EmitterCount();
void Audio_EmitterPosition(int32_t id, double x, double y, double z);
void Audio_EmitterVelocity(int32_t id, double x, double y, double z);
void Audio_EmitterFalloff(int32_t id, double reference, double max, double factor);
void Audio_EmitterGain(int32_t id, double gain);
void Audio_EmitterPitch(int32_t id, double pitch);
uint32_t Audio_EmitterGetListenerMask(int32_t id);
void Audio_EmitterSetListenerMask(int32_t id, int32_t mask);
// Empties every emitter's voice list (the voices are going away).
void Audio_ClearEmitterVoices();
// Frees the emitters and the listener (shutdown).
void Audio_FreeEmitters();
