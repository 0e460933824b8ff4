/*
 * Turns the engine's sound calls into OpenAL calls on one shared device and context. SoundAL_Open
 * must succeed first; until then, and again after SoundAL_Close, the context pointer is null and
 * the source, buffer and listener functions test it before they touch OpenAL. Callers hold plain
 * OpenAL names, with 0 standing for none, so a failed creation can be passed on to the other
 * functions without a check. For streaming, buffers are filled, queued on a source, and taken back
 * once they have been played.
 */
#include "Sound/OpenAL/Sound_DeviceOpenAL.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alut.h>

#include "Base/Base_Console.h"

namespace {

// What SoundAL_Open has acquired so far, kept apart so that SoundAL_Close can undo a half-finished
// opening. The context pointer doubles as the flag that the device is usable.
ALCdevice* s_device = nullptr;
ALCcontext* s_context = nullptr;
bool s_alut = false;

// Serves the listener as well as sources, since OpenAL uses the same enums for position and
// velocity on both.
ALenum SourceParam(SoundALParam param)
{
    switch (param) {
    case SoundALParam::Gain:
        return AL_GAIN;
    case SoundALParam::Pitch:
        return AL_PITCH;
    case SoundALParam::MaxDistance:
        return AL_MAX_DISTANCE;
    case SoundALParam::ReferenceDistance:
        return AL_REFERENCE_DISTANCE;
    case SoundALParam::Rolloff:
        return AL_ROLLOFF_FACTOR;
    case SoundALParam::Position:
        return AL_POSITION;
    case SoundALParam::Velocity:
        return AL_VELOCITY;
    }
    return AL_GAIN;
}

// The position in this table is the engine's model number, so the order must not change: model 2
// is AL_INVERSE_DISTANCE_CLAMPED.
constexpr ALenum kDistanceModels[] = {AL_NONE,
                                      AL_INVERSE_DISTANCE,
                                      AL_INVERSE_DISTANCE_CLAMPED,
                                      AL_LINEAR_DISTANCE,
                                      AL_LINEAR_DISTANCE_CLAMPED,
                                      AL_EXPONENT_DISTANCE,
                                      AL_EXPONENT_DISTANCE_CLAMPED};

}  // namespace

bool SoundAL_Open()
{
    // A repeated call keeps the open context, so one SoundAL_Close still undoes it all.
    if (s_context != nullptr)
        return true;
    // freealut is started without a context of its own because the context is made below with a
    // chosen number of sources.
    if (!alutInitWithoutContext(nullptr, nullptr)) {
        DebugConsole.Output("ALUT Error : %s\n", alutGetErrorString(alutGetError()));
        return false;
    }
    // Set before the device is tried, so that the SoundAL_Close of a failure below also shuts
    // freealut down.
    s_alut = true;
    s_device = alcOpenDevice(nullptr);
    if (s_device == nullptr) {
        DebugConsole.Output("OpenAL: no audio device\n");
        SoundAL_Close();
        return false;
    }
    // Both engines share the sources: ask for more than OpenAL Soft's default of 256.
    const ALCint attributes[] = {ALC_MONO_SOURCES, SOUND_AL_MAX_SOURCES - 4, ALC_STEREO_SOURCES, 4, 0};
    s_context = alcCreateContext(s_device, attributes);
    // A context that was created but can't be made current is still stored, and SoundAL_Close
    // destroys it.
    if (s_context == nullptr || !alcMakeContextCurrent(s_context)) {
        DebugConsole.Output("OpenAL: no audio context\n");
        SoundAL_Close();
        return false;
    }
    return true;
}

// Releases in the reverse order of opening: a context must not be current when it is destroyed,
// and a device closes only once its contexts are gone. Each step clears its own state, so partial
// openings and repeated calls are fine.
void SoundAL_Close()
{
    if (s_context != nullptr) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s_context);
        s_context = nullptr;
    }
    if (s_device != nullptr) {
        alcCloseDevice(s_device);
        s_device = nullptr;
    }
    if (s_alut) {
        alutExit();
        s_alut = false;
    }
}

bool SoundAL_HasContext()
{
    return s_context != nullptr;
}

int32_t SoundAL_TakeError()
{
    return s_context != nullptr ? alGetError() : 0;
}

const char* SoundAL_ErrorText(int32_t error)
{
    const char* text = s_context != nullptr ? alGetString(error) : nullptr;
    // Never null, so the result can go straight to a %s format.
    return text != nullptr ? text : "";
}

int32_t SoundAL_TakeAlutError()
{
    return s_alut ? alutGetError() : 0;
}

const char* SoundAL_AlutErrorText(int32_t error)
{
    const char* text = alutGetErrorString(error);
    return text != nullptr ? text : "";
}

uint32_t SoundAL_NewSource()
{
    if (s_context == nullptr)
        return 0;
    // Drops any older error so that the check below speaks for alGenSources alone;
    // SoundAL_TakeError can no longer report that older one.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    return alGetError() == AL_NO_ERROR ? source : 0;
}

void SoundAL_DeleteSource(uint32_t source)
{
    if (s_context != nullptr && source != 0 && alIsSource(source))
        alDeleteSources(1, &source);
}

SoundALState SoundAL_SourceState(uint32_t source)
{
    if (s_context == nullptr || source == 0)
        return SoundALState::Initial;
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    switch (state) {
    case AL_PLAYING:
        return SoundALState::Playing;
    case AL_PAUSED:
        return SoundALState::Paused;
    case AL_STOPPED:
        return SoundALState::Stopped;
    default:
        return SoundALState::Initial;
    }
}

void SoundAL_SourceBuffer(uint32_t source, uint32_t buffer)
{
    // Buffer 0 detaches whatever the source holds. OpenAL refuses the change while the source is
    // playing or paused, so stop it first.
    if (s_context != nullptr && source != 0)
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
}

void SoundAL_SourceLooping(uint32_t source, bool loop)
{
    if (s_context != nullptr && source != 0)
        alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void SoundAL_SourceRelative(uint32_t source, bool relative)
{
    if (s_context != nullptr && source != 0)
        alSourcei(source, AL_SOURCE_RELATIVE, relative ? AL_TRUE : AL_FALSE);
}

void SoundAL_SourceFloat(uint32_t source, SoundALParam param, float value)
{
    if (s_context != nullptr && source != 0)
        alSourcef(source, SourceParam(param), value);
}

void SoundAL_SourceVector(uint32_t source, SoundALParam param, float x, float y, float z)
{
    if (s_context != nullptr && source != 0)
        alSource3f(source, SourceParam(param), x, y, z);
}

float SoundAL_SourceGetFloat(uint32_t source, SoundALParam param)
{
    ALfloat value = 0.0f;
    if (s_context != nullptr && source != 0)
        alGetSourcef(source, SourceParam(param), &value);
    return value;
}

void SoundAL_SourcePlay(uint32_t source)
{
    if (s_context != nullptr && source != 0)
        alSourcePlay(source);
}

void SoundAL_SourceStop(uint32_t source)
{
    if (s_context != nullptr && source != 0)
        alSourceStop(source);
}

void SoundAL_SourcePause(uint32_t source)
{
    if (s_context != nullptr && source != 0)
        alSourcePause(source);
}

int32_t SoundAL_BuffersProcessed(uint32_t source)
{
    ALint count = 0;
    if (s_context != nullptr && source != 0)
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &count);
    return count;
}

int32_t SoundAL_BuffersQueued(uint32_t source)
{
    ALint count = 0;
    if (s_context != nullptr && source != 0)
        alGetSourcei(source, AL_BUFFERS_QUEUED, &count);
    return count;
}

void SoundAL_QueueBuffers(uint32_t source, const uint32_t* buffers, int32_t count)
{
    if (s_context != nullptr && source != 0 && count > 0)
        alSourceQueueBuffers(source, count, buffers);
}

uint32_t SoundAL_UnqueueBuffer(uint32_t source)
{
    ALuint buffer = 0;
    // OpenAL gives back only buffers already played through; otherwise it raises an error and 0 is
    // returned. Ask SoundAL_BuffersProcessed first.
    if (s_context != nullptr && source != 0)
        alSourceUnqueueBuffers(source, 1, &buffer);
    return buffer;
}

uint32_t SoundAL_NewBuffer()
{
    if (s_context == nullptr)
        return 0;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    return buffer;
}

void SoundAL_DeleteBuffer(uint32_t buffer)
{
    // OpenAL refuses to delete a buffer still attached to a source, so detach or unqueue it
    // beforehand.
    if (s_context != nullptr && buffer != 0 && alIsBuffer(buffer))
        alDeleteBuffers(1, &buffer);
}

bool SoundAL_IsBuffer(uint32_t buffer)
{
    return s_context != nullptr && buffer != 0 && alIsBuffer(buffer);
}

void SoundAL_BufferPcm16(uint32_t buffer, int32_t channels, const void* bytes, size_t size, int32_t rate)
{
    // Any count but 1 is read as stereo, where a frame takes 4 bytes instead of 2.
    if (s_context != nullptr && buffer != 0)
        alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, bytes, static_cast<ALsizei>(size),
                     rate);
}

uint32_t SoundAL_BufferFromFileImage(const void* bytes, size_t size)
{
    // ALsizei is a signed 32-bit number, so a larger size would turn negative in the cast. This
    // refusal leaves no freealut error pending.
    if (s_context == nullptr || size > 0x7FFFFFFF)
        return 0;
    return alutCreateBufferFromFileImage(bytes, static_cast<ALsizei>(size));
}

bool SoundAL_BufferInfo(uint32_t buffer, int32_t* size, int32_t* bits, int32_t* channels, int32_t* frequency)
{
    if (s_context == nullptr)
        return false;
    // Cleared first so that the single check at the end covers exactly these four reads.
    alGetError();
    alGetBufferi(buffer, AL_SIZE, size);
    alGetBufferi(buffer, AL_BITS, bits);
    alGetBufferi(buffer, AL_CHANNELS, channels);
    alGetBufferi(buffer, AL_FREQUENCY, frequency);
    return alGetError() == AL_NO_ERROR;
}

void SoundAL_ListenerVector(SoundALParam param, float x, float y, float z)
{
    if (s_context != nullptr)
        alListener3f(SourceParam(param), x, y, z);
}

void SoundAL_ListenerOrientation(const float (&atThenUp)[6])
{
    if (s_context != nullptr)
        alListenerfv(AL_ORIENTATION, atThenUp);
}

void SoundAL_ListenerGain(float gain)
{
    if (s_context != nullptr)
        alListenerf(AL_GAIN, gain);
}

float SoundAL_ListenerGetGain()
{
    ALfloat gain = 1.0f;
    if (s_context != nullptr)
        alGetListenerf(AL_GAIN, &gain);
    return gain;
}

bool SoundAL_DistanceModel(int32_t model)
{
    if (model < 0 || model > 6)
        return false;
    // A valid number is accepted even without a context, but nothing is stored to apply it later.
    if (s_context != nullptr)
        alDistanceModel(kDistanceModels[model]);
    return true;
}

int32_t SoundAL_CurrentDistanceModel()
{
    if (s_context == nullptr)
        return -1;
    // Looks the OpenAL enum up in the table to get the number back: AL_LINEAR_DISTANCE_CLAMPED
    // gives 4.
    const ALint model = alGetInteger(AL_DISTANCE_MODEL);
    for (int32_t i = 0; i < 7; ++i) {
        if (kDistanceModels[i] == model)
            return i;
    }
    return -1;
}
