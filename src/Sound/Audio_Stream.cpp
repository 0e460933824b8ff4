/*
 * Routes play, stop, pause and resume requests for a source to the worker that decodes for it, and
 * hands finished voices back to the pool. A request goes through ManagerOf, which finds the
 * channel and, for a start only, makes the manager and its thread on first use. Init must come
 * before the first start, since it sets the source count that ManagerOf checks against. Update
 * then frees a voice once its worker has let the channel go.
 */
#include "Sound/Audio_Stream.h"

#include <memory>

#include "Base/Base_Console.h"
#include "Sound/Audio_Asset.h"
#include "Sound/Audio_OggStream.h"
#include "Sound/Audio_Voice.h"
#include "Sound/OpenAL/Sound_DeviceOpenAL.h"
#include "Support/Support_ShownText.h"
#include "Support/Support_Timing.h"
#include "Platform/Platform_Thread.h"

COggAudio g_OggAudio;

namespace {

constexpr int32_t kManagers = 4;
// How long a suspend waits for each worker.
constexpr int32_t kSuspendWaitMs = 500;

std::unique_ptr<OggStreamThread> s_managers[kManagers];
int32_t s_sourceCount = 0;
int32_t s_capacity = 0;

// The manager and channel of a source; the manager is made (with its thread) when `create`.
OggStreamThread* ManagerOf(int32_t sourceIndex, int32_t* channel, bool create)
{
    if (sourceIndex < 0 || sourceIndex >= s_sourceCount)
        return nullptr;
    std::unique_ptr<OggStreamThread>& manager = s_managers[sourceIndex % kManagers];
    if (!manager) {
        if (!create)
            return nullptr;
        manager = std::make_unique<OggStreamThread>();
    }
    // A manager whose thread could not start stays in its slot uncreated, so the next start tries
    // again, while a stop or pause just finds nothing.
    if (!manager->Created() && (!create || !manager->Create(sourceIndex % kManagers, kManagers,
                                                            s_capacity / kManagers, s_sourceCount)))
        return nullptr;
    *channel = sourceIndex / kManagers;
    return manager.get();
}

void ReleaseIfIdle(AudioVoice* voice)
{
    if (voice == nullptr || !voice->active || !voice->streamed)
        return;
    int32_t channel = 0;
    OggStreamThread* manager = ManagerOf(voice->sourceIndex, &channel, false);
    // Without a manager no worker can hold the source, so the voice is released at once.
    if (manager == nullptr || !manager->Busy(channel))
        Audio_ReleaseVoice(voice);
}

}  // namespace

void COggAudio::Init(int32_t managerCount, int32_t sourceCount, int32_t)
{
    (void)managerCount;  // always four managers
    Shutdown();
    s_sourceCount = sourceCount;
    // Rounded up to a multiple of four: 30 sources give 32, so each manager gets 8 channels and
    // source 29 lands on manager 1, channel 7.
    s_capacity = (sourceCount + kManagers - 1) / kManagers * kManagers;
}

bool COggAudio::PlaySound(int32_t sourceIndex, AudioAsset* asset, bool loop)
{
    if (asset->streamed && asset->filePath.empty()) {
        DebugConsole.Output("COggAudio::PlaySound- could not find audio file for sound %s\n",
                            Support_ShownText(asset->name).c_str());
        return false;
    }
    int32_t channel = 0;
    OggStreamThread* manager = ManagerOf(sourceIndex, &channel, true);
    if (manager == nullptr)
        return false;
    manager->SetStart(channel, asset, loop);
    return true;
}

void COggAudio::StopSound(int32_t sourceIndex)
{
    int32_t channel = 0;
    if (OggStreamThread* manager = ManagerOf(sourceIndex, &channel, false))
        manager->SetStop(channel);
}

void COggAudio::PauseSound(int32_t sourceIndex)
{
    const SoundALState state = SoundAL_SourceState(Audio_SourceName(sourceIndex));
    if (state == SoundALState::Playing) {
        SoundAL_SourcePause(Audio_SourceName(sourceIndex));
        return;
    }
    int32_t channel = 0;
    // A source that is neither playing nor paused may still have a start waiting in its channel,
    // so the pause goes to the worker as a command.
    OggStreamThread* manager = state == SoundALState::Paused ? nullptr : ManagerOf(sourceIndex, &channel, false);
    if (manager != nullptr)
        manager->SetPause(channel, true);
}

void COggAudio::ResumeSound(int32_t sourceIndex)
{
    const SoundALState state = SoundAL_SourceState(Audio_SourceName(sourceIndex));
    if (state == SoundALState::Paused) {
        SoundAL_SourcePlay(Audio_SourceName(sourceIndex));
        return;
    }
    int32_t channel = 0;
    OggStreamThread* manager = state == SoundALState::Playing ? nullptr : ManagerOf(sourceIndex, &channel, false);
    if (manager != nullptr)
        manager->SetPause(channel, false);
}

void COggAudio::Update()
{
    for (auto& manager : s_managers) {
        if (manager && manager->Created())
            manager->FlushLog();
    }
    for (auto& voice : Audio_Voices())
        ReleaseIfIdle(voice.get());
    ReleaseIfIdle(Audio_MusicVoice());
}

bool COggAudio::ChannelInUse(int32_t sourceIndex)
{
    int32_t channel = 0;
    OggStreamThread* manager = ManagerOf(sourceIndex, &channel, false);
    return manager != nullptr && manager->InUse(channel);
}

void COggAudio::Suspend()
{
    // Raised before the loop, so the workers can answer side by side and the waits overlap.
    OggSuspendRequest.store(true, std::memory_order_release);
    for (int32_t k = 0; k < kManagers; ++k) {
        OggStreamThread* manager = s_managers[k].get();
        if (manager == nullptr || !manager->Created())
            continue;
        // A worker that has ended never answers: wait a bounded time and only for running ones.
        for (int32_t waited = 0; waited < kSuspendWaitMs && manager->Running() && !manager->Acknowledged(); ++waited)
            Platform_Sleep(1);
        DebugConsole.Output("Ogg thread %d suspended\n", k);
    }
}

void COggAudio::Resume()
{
    OggSuspendRequest.store(false, std::memory_order_release);
}

void COggAudio::Shutdown()
{
    // Destroying a manager joins its worker. The suspend flag falls only afterwards, so that
    // workers made later do not begin held.
    for (auto& manager : s_managers)
        manager.reset();
    OggSuspendRequest.store(false, std::memory_order_release);
}

OggStreamThread* COggAudio::Manager(int32_t index)
{
    return index >= 0 && index < kManagers ? s_managers[index].get() : nullptr;
}
