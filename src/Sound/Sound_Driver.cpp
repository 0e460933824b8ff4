// The sound driver: starts and stops OpenAL for both engines, the legacy engine's sample table,
// and the per-frame tick.
#include <memory>
#include <string>
#include <vector>

#include "Base/Base_CommandLineOptions.h"
#include "Sound/Audio_State.h"
#include "Sound/Audio_Tick.h"
#include "Sound/Audio_Voice.h"
#include "Sound/Sound_Chunk.h"
#include "Sound/Sound_Hardware.h"
#include "Support/Support_Stream.h"

namespace {

// One slot of the sample table. It owns its handle, which stays nullptr when nothing was loaded;
// `paused` is set by SoundDriver_PauseAll alone.
struct SoundDriverSample {
    bool inUse = false;
    bool paused = false;
    int32_t kind = 0;
    SoundHardwareSample* handle = nullptr;
};

// A sample number is an index into this table, so entries are never moved to close a gap; a freed
// one waits for reuse.
std::vector<SoundDriverSample> s_samples;
bool s_started = false;

void FreeSamples()
{
    for (SoundDriverSample& entry : s_samples)
        SoundHardware::Free(entry.handle);
    s_samples.clear();
}

// Hands out the lowest free number: with 0 and 2 in use it gives 1, then 3. Kind 3 is stored as
// kind 1, which SoundDriver_SetVolume relies on. The table may grow here, so a pointer from
// EntryOf must not be kept across this call.
int32_t TakeEntry(int32_t kind)
{
    size_t index = 0;
    while (index < s_samples.size() && s_samples[index].inUse)
        ++index;
    if (index == s_samples.size())
        s_samples.emplace_back();
    s_samples[index] = SoundDriverSample{true, false, kind == 3 ? 1 : kind, nullptr};
    return static_cast<int32_t>(index);
}

// Answers nullptr for a negative, too large or freed number, so the -1 given out while audio is
// disabled is harmless to look up.
SoundDriverSample* EntryOf(int32_t sample)
{
    if (sample < 0 || static_cast<size_t>(sample) >= s_samples.size() || !s_samples[static_cast<size_t>(sample)].inUse)
        return nullptr;
    return &s_samples[static_cast<size_t>(sample)];
}

// The comparison is case-sensitive. The length test comes first because the subtraction would wrap
// for a name shorter than the ending.
bool EndsWith(const char* name, const char* ending)
{
    if (name == nullptr)
        return false;
    const std::string text = name;
    const std::string end = ending;
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The .mp3, .mid or .midi name last started; SoundDriver_Stop and SoundDriver_IsPlaying compare
// names with it to tell music from a sample.
std::string s_currentMP3;

}  // namespace

void SoundDriver_Startup() {}
void Sound_GameLoadHook() {}

bool SoundDriver_Init()
{
    // Set first, since it decides whether the hardware is started at all.
    AudioDisabled = g_Options.audioOff;
    if (!AudioDisabled)
        SoundHardware::Init();
    FreeSamples();
    s_currentMP3.clear();
    s_started = true;
    Audio_Init();
    return true;
}

// Does nothing unless SoundDriver_Init ran, so a second call is harmless. Samples are freed while
// the hardware is still up.
bool SoundDriver_Quit()
{
    if (!s_started)
        return true;
    // Every voice and stream stops and the device closes before the game data goes.
    Audio_Quit();
    FreeSamples();
    SoundHardware::Quit();
    s_started = false;
    AudioDisabled = 0;
    return true;
}

void SoundDriver_Tick()
{
    if (AudioDisabled)
        return;
    // One handle per table entry, nullptr for a free one, so positions match sample numbers.
    std::vector<SoundHardwareSample*> handles;
    handles.reserve(s_samples.size());
    for (const SoundDriverSample& entry : s_samples)
        handles.push_back(entry.inUse ? entry.handle : nullptr);
    SoundHardware::Tick(handles.data(), handles.size());
    Audio_Tick();
}

// Kinds 1 and 3 get a number but no handle, as does a null blob.
int32_t SoundDriver_AddSample(const uint8_t* blob, int32_t kind)
{
    if (AudioDisabled)
        return -1;
    const int32_t index = TakeEntry(kind);
    if (blob != nullptr && kind != 1 && kind != 3)
        s_samples[static_cast<size_t>(index)].handle = SoundHardware::Load(SoundBlob_Bytes(blob), SoundBlob_Size(blob));
    return index;
}

int32_t SoundDriver_AddSampleFromStream(CStream* stream, int32_t kind)
{
    if (AudioDisabled)
        return -1;
    const int32_t index = TakeEntry(kind);
    if (stream != nullptr && kind != 3)
        s_samples[static_cast<size_t>(index)].handle =
            SoundHardware::Load(stream->GetData(), static_cast<size_t>(stream->GetSize()));
    return index;
}

// The number becomes free for the next sample added, so the caller must not use it afterwards.
void SoundDriver_FreeSample(int32_t sample)
{
    // The entry and its OpenAL objects go, so discard and restore cycles leak nothing.
    SoundDriverSample* entry = EntryOf(sample);
    if (entry == nullptr)
        return;
    SoundHardware::Free(entry->handle);
    *entry = SoundDriverSample{};
}

// Counts freed entries too: it is the bound for sample numbers, not the number of loaded samples.
int32_t SoundDriver_SampleCount()
{
    return static_cast<int32_t>(s_samples.size());
}

SoundHardwareSample* SoundDriver_SampleHandle(int32_t sample)
{
    SoundDriverSample* entry = EntryOf(sample);
    return entry != nullptr ? entry->handle : nullptr;
}

// The ending of the name picks the path, and the sample number matters only when no music ending
// matches. A null name therefore plays the sample.
void SoundDriver_Play(const char* name, int32_t sample, bool loop)
{
    if (AudioDisabled)
        return;
    if (EndsWith(name, ".mp3")) {
        s_currentMP3 = name;
        SoundHardware::PlayMP3(name, loop);
    } else if (EndsWith(name, ".mid") || EndsWith(name, ".midi")) {
        s_currentMP3 = name;
        SoundHardware::PlayMIDI(name, loop);
    } else {
        SoundHardware::Play(SoundDriver_SampleHandle(sample), loop);
    }
}

void SoundDriver_Stop(const char* name, int32_t sample)
{
    if (AudioDisabled)
        return;
    // A match with the current music name wins and the sample number is ignored; clearing the name
    // sends later calls to the sample.
    if (name != nullptr && !s_currentMP3.empty() && s_currentMP3 == name) {
        SoundHardware::StopMusic();
        s_currentMP3.clear();
        return;
    }
    SoundHardware::Stop(SoundDriver_SampleHandle(sample));
}

bool SoundDriver_IsPlaying(const char* name, int32_t sample)
{
    if (AudioDisabled)
        return false;
    if (name != nullptr && !s_currentMP3.empty() && s_currentMP3 == name)
        return SoundHardware::PlayingMP3();
    return SoundHardware::Playing(SoundDriver_SampleHandle(sample));
}

// Stops playback but keeps the samples loaded and their numbers valid.
void SoundDriver_StopAll()
{
    if (AudioDisabled)
        return;
    for (const SoundDriverSample& entry : s_samples) {
        if (entry.inUse)
            SoundHardware::Stop(entry.handle);
    }
    SoundHardware::StopMusic();
}

void SoundDriver_SetVolume(int32_t sample, double volume, int32_t timeMs)
{
    SoundDriverSample* entry = AudioDisabled ? nullptr : EntryOf(sample);
    if (entry == nullptr)
        return;
    // Kind 1 volume goes out with nullptr in place of a handle, so other kinds without a handle
    // must be kept from reaching that call.
    if (entry->kind == 1)
        SoundHardware::SetVolume(nullptr, static_cast<float>(volume), timeMs);
    else if (entry->handle != nullptr)
        SoundHardware::SetVolume(entry->handle, static_cast<float>(volume), timeMs);
}

void SoundDriver_SetMasterVolume(float volume)
{
    if (!AudioDisabled)
        SoundHardware::SetMasterVolume(volume);
}

void SoundDriver_PauseAll()
{
    if (AudioDisabled || Audio_UseNewAudio())
        return;
    for (SoundDriverSample& entry : s_samples) {
        // Marks only entries whose Pause call answered true, so SoundDriver_ResumeAll leaves the
        // others alone.
        if (entry.inUse && SoundHardware::Pause(entry.handle))
            entry.paused = true;
    }
}

void SoundDriver_ResumeAll()
{
    if (AudioDisabled || Audio_UseNewAudio())
        return;
    for (SoundDriverSample& entry : s_samples) {
        if (entry.inUse && entry.paused) {
            SoundHardware::Resume(entry.handle);
            // Clearing the mark keeps a second call from resuming the sample again.
            entry.paused = false;
        }
    }
}
