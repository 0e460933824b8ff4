/*
 * Plays samples through OpenAL and keeps the flag that tells whether the device is open. Load
 * builds a sample once Init has succeeded, Play sounds it on its next source, and Free gives it
 * back, while Tick moves its volume along a fade once a frame. A source's gain is the sample's own
 * volume times the shared master volume. Samples have to be freed before Quit closes the device
 * their sources and buffer belong to.
 */
#include "Sound/Sound_Hardware.h"

#include <algorithm>

#include "Base/Base_Console.h"
#include "Sound/Audio_State.h"
#include "Sound/Audio_Tick.h"
#include "Sound/Audio_Voice.h"
#include "Sound/OpenAL/Sound_DeviceOpenAL.h"
#include "Sound/Sound_Check.h"

namespace {

bool s_initialised = false;
float s_masterVolume = 1.0f;

void CheckErrors()
{
    if (const int32_t error = SoundAL_TakeError())
        DebugConsole.Output("AL Error : %08x(%d)\n", static_cast<unsigned>(error), error);
    if (const int32_t error = SoundAL_TakeAlutError())
        DebugConsole.Output("ALUT Error : %s\n", SoundAL_AlutErrorText(error));
}

void FreeObjects(SoundHardwareSample* sample)
{
    // OpenAL refuses to delete a buffer that is still attached to a source, so each source is
    // stopped, detached and deleted before the buffer goes.
    for (uint32_t& source : sample->sources) {
        SoundAL_SourceStop(source);
        SoundAL_SourceBuffer(source, 0);
        SoundAL_DeleteSource(source);
        source = 0;
    }
    SoundAL_DeleteBuffer(sample->buffer);
    sample->buffer = 0;
}

}  // namespace

namespace SoundHardware {

bool Init()
{
    if (AudioDisabled)
        return false;
    s_masterVolume = 1.0f;
    s_initialised = SoundAL_Open();
    CheckErrors();
    return s_initialised;
}

void Quit()
{
    if (!s_initialised)
        return;
    // The audio engine and the music are shut down while the device is still open. The flag falls
    // last, and a second Quit then returns at once.
    Audio_Quit();
    StopMusic();
    SoundAL_Close();
    s_initialised = false;
}

bool IsInitialised()
{
    return s_initialised;
}

SoundHardwareSample* Load(const void* bytes, size_t size)
{
    if (AudioDisabled || !s_initialised)
        return nullptr;
    // Our reader sees the image before freealut does.
    if (const SoundCheck check = SoundCheck_Wav(static_cast<const uint8_t*>(bytes), size); !check.Passed()) {
        char why[160];
        Audio_RefusalText(check, why, sizeof why);
        DebugConsole.Output("WAV error on load : %s\n", why);
        return nullptr;
    }
    const uint32_t buffer = SoundAL_BufferFromFileImage(bytes, size);
    // A zero buffer is refused even when no error is reported, as the sources below would have
    // nothing to play.
    if (const int32_t error = SoundAL_TakeAlutError(); error != 0 || buffer == 0) {
        DebugConsole.Output("ALUT error on load %08x(%d) : %s\n", static_cast<unsigned>(error), error,
                            SoundAL_AlutErrorText(error));
        SoundAL_DeleteBuffer(buffer);
        return nullptr;
    }
    if (const int32_t error = SoundAL_TakeError()) {
        DebugConsole.Output("AL error on load %08x(%d)\n", static_cast<unsigned>(error), error);
        SoundAL_DeleteBuffer(buffer);
        return nullptr;
    }
    auto* sample = new SoundHardwareSample;
    sample->buffer = buffer;
    for (uint32_t& source : sample->sources) {
        source = SoundAL_NewSource();
        if (source == 0) {
            DebugConsole.Output("Sound: out of audio sources\n");
            // Free gives back the buffer and the sources made so far; the entries after this one
            // are still 0.
            Free(sample);
            return nullptr;
        }
        SoundAL_SourceBuffer(source, buffer);
        CheckErrors();
    }
    return sample;
}

void Free(SoundHardwareSample* sample)
{
    if (sample == nullptr)
        return;
    FreeObjects(sample);
    delete sample;
}

void Play(SoundHardwareSample* sample, bool loop)
{
    if (sample == nullptr)
        return;
    // Sources are taken in the order 0, 1, 2, 3, 0, so four plays can overlap and a fifth takes
    // the first source again.
    const uint32_t source = sample->sources[sample->next];
    sample->next = (sample->next + 1) % 4;
    SoundAL_SourceFloat(source, SoundALParam::Gain, sample->volume * s_masterVolume);
    SoundAL_SourceLooping(source, loop);
    SoundAL_SourcePlay(source);
}

void Stop(SoundHardwareSample* sample)
{
    if (sample == nullptr)
        return;
    for (uint32_t source : sample->sources)
        SoundAL_SourceStop(source);
}

bool Playing(SoundHardwareSample* sample)
{
    if (sample == nullptr)
        return false;
    return std::any_of(std::begin(sample->sources), std::end(sample->sources),
                       [](uint32_t source) { return SoundAL_SourceState(source) == SoundALState::Playing; });
}

bool Pause(SoundHardwareSample* sample)
{
    // Covers a null sample too, for which Playing answers false.
    if (!Playing(sample))
        return false;
    for (uint32_t source : sample->sources)
        SoundAL_SourcePause(source);
    return true;
}

void Resume(SoundHardwareSample* sample)
{
    if (sample == nullptr)
        return;
    for (uint32_t source : sample->sources)
        SoundAL_SourcePlay(source);
}

void SetMasterVolume(float volume)
{
    // Only stored here: a source already sounding keeps its gain until the next Play or fade step
    // of its sample.
    s_masterVolume = volume;
}

float MasterVolume()
{
    return s_masterVolume;
}

void Tick(SoundHardwareSample* const* samples, size_t count)
{
    // Fades stand still while audio is suspended and go on afterwards with the frames they had
    // left.
    if (Audio_IsSuspended())
        return;
    Audio_LogError("SoundHardware::Tick");
    for (size_t i = 0; i < count; ++i) {
        SoundHardwareSample* sample = samples[i];
        if (sample == nullptr || sample->fadeFrames <= 0)
            continue;
        // With volume 1.0, step -0.25 and 4 frames left, four ticks give 0.75, 0.5, 0.25 and 0.
        // The clamp keeps summed rounding errors inside 0 to 1.
        sample->volume = std::clamp(sample->volume + sample->fadeStep, 0.0f, 1.0f);
        --sample->fadeFrames;
        // Idle sources are passed over, since Play sets the gain anew.
        for (uint32_t source : sample->sources) {
            if (SoundAL_SourceState(source) == SoundALState::Playing)
                SoundAL_SourceFloat(source, SoundALParam::Gain, sample->volume * s_masterVolume);
        }
    }
    SoundHardware_TickMusic();
}

}  // namespace SoundHardware
