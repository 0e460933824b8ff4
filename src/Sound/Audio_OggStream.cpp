/*
 * Plays Ogg streams on a group of OpenAL sources, decoding a little at a time into two buffers per
 * channel. Callers post commands under m_mutex; RunPass takes them all in one locked step and then
 * decodes and drives OpenAL without the lock. The decoders and channel states belong to whoever
 * runs the passes, normally the worker thread, while command, pendingAsset and busy are shared.
 * StartChannel fills and queues the first buffers, RefillChannel keeps them coming, and
 * StopChannel followed by EndChannel gives the channel back. Stop joins the worker before anything
 * is freed.
 */
#include "Sound/Audio_OggStream.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Base/Base_Console.h"
#include "Sound/Audio_Asset.h"
#include "Sound/Audio_State.h"
#include "Sound/Audio_Voice.h"
#include "Sound/OpenAL/Sound_DeviceOpenAL.h"
#include "Support/Support_ShownText.h"
#include "Support/Support_Timing.h"

// One request serves all managers; each answers through its own m_ack at the start of a pass.
std::atomic<bool> OggSuspendRequest{false};

namespace {

// Target length of one pass of the worker, its own work included.
constexpr int32_t kPassMs = 16;

}  // namespace

bool OggStreamThread::Create(int32_t index, int32_t managerCount, int32_t channelCount, int32_t sourceCount,
                             bool startThread)
{
    if (m_created)
        return true;
    m_index = index;
    Audio_LogError("SOggChannel before alGenBuffers");
    for (int32_t j = 0; j < channelCount; ++j) {
        // Sources are dealt out in turn among the managers: with 4 managers, manager 1 gets
        // sources 1, 5, 9 and so on. Near the end of the sources a manager may get fewer channels
        // than asked for.
        const int32_t sourceIndex = index + j * managerCount;
        if (sourceIndex >= sourceCount)
            break;
        auto channel = std::make_unique<SOggChannel>();
        channel->sourceIndex = sourceIndex;
        channel->source = Audio_SourceName(sourceIndex);
        channel->buffers[0] = SoundAL_NewBuffer();
        channel->buffers[1] = SoundAL_NewBuffer();
        m_channels.push_back(std::move(channel));
    }
    Audio_LogError("SOggChannel alGenBuffers");
    // Two halves of decoding space, which FillBuffer uses in turn.
    m_decode.assign(2 * OGG_HALF_BYTES, 0);
    m_half = 0;
    m_commands.assign(m_channels.size(), 0);
    m_exit = false;
    m_logSize = 0;
    m_created = true;
    // The thread starts last because its first pass already uses the channels and the command
    // list. Without a thread, the passes have to be run by calling RunPass.
    if (startThread && !m_thread.Start(Entry, this)) {
        DebugConsole.Output("Error %d creating ogg thread\n", m_thread.ErrorCode());
        FreeChannels();
        return false;
    }
    return true;
}

void OggStreamThread::SetStart(int32_t channel, AudioAsset* asset, bool loop)
{
    MutexLock lock(m_mutex);
    SOggChannel& c = Channel(channel);
    // This replaces whatever command was waiting, so the last request wins. Only the pointer to
    // the asset is kept, so the asset must live on while its stream plays.
    c.command = static_cast<uint8_t>(OGG_COMMAND_START | (loop ? OGG_COMMAND_LOOP : 0));
    c.pendingAsset = asset;
    c.busy = true;
}

void OggStreamThread::SetPause(int32_t channel, bool on)
{
    MutexLock lock(m_mutex);
    SOggChannel& c = Channel(channel);
    // The start has not been taken yet, so the pause is folded into it. Writing a bare pause would
    // overwrite the start and lose the sound.
    if ((c.command & OGG_COMMAND_START) != 0) {
        c.command = static_cast<uint8_t>(on ? (c.command | OGG_COMMAND_PAUSE) : (c.command & ~OGG_COMMAND_PAUSE));
        return;
    }
    // The worker may have taken the start without playing the source yet: a pause then waits as a
    // command of its own (or it would be lost), and a resume takes a waiting pause back.
    if (on && c.command == 0 && c.busy)
        c.command = OGG_COMMAND_PAUSE;
    else if (!on && c.command == OGG_COMMAND_PAUSE)
        c.command = 0;
}

void OggStreamThread::SetStop(int32_t channel)
{
    // busy stays set until the worker has stopped the channel, so its source is not handed to a new
    // sound that the worker's stop would then cut off.
    MutexLock lock(m_mutex);
    Channel(channel).command = OGG_COMMAND_STOP;
}

bool OggStreamThread::InUse(int32_t channel)
{
    MutexLock lock(m_mutex);
    const SOggChannel& c = Channel(channel);
    // Wider than Busy: a waiting command also counts, even when busy is already off.
    return c.busy || c.command != 0;
}

bool OggStreamThread::Busy(int32_t channel)
{
    MutexLock lock(m_mutex);
    return Channel(channel).busy;
}

// Gathers text until FlushLog prints it. It takes m_mutex itself, and the worker's methods call it
// only after RunPass has let the lock go.
void OggStreamThread::Log(const char* format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    MutexLock lock(m_mutex);
    const size_t length = std::strlen(line);
    // A line that does not fit with its closing zero is dropped whole, never cut.
    if (m_logSize + length >= sizeof m_log)
        return;
    std::memcpy(m_log + m_logSize, line, length + 1);
    m_logSize += length;
}

void OggStreamThread::FlushLog()
{
    MutexLock lock(m_mutex);
    if (m_logSize == 0)
        return;
    DebugConsole.Output("(%d): ", m_index);
    // The text goes through "%s", so a percent sign in a file name is not read as a format.
    DebugConsole.Output("%s", m_log);
    m_logSize = 0;
    m_log[0] = '\0';
}

void OggStreamThread::Stop()
{
    if (!m_created)
        return;
    {
        MutexLock lock(m_mutex);
        m_exit = true;
    }
    // The worker uses its channels without the lock, so they may be freed only after it has ended.
    // It stops them itself on the way out, and the call below then finds them idle.
    m_thread.Join();
    // A manager driven without a thread stops its channels here.
    StopAllChannels();
    FreeChannels();
}

void OggStreamThread::FreeChannels()
{
    for (auto& channel : m_channels) {
        channel->decoder.Close();
        // OpenAL does not delete a buffer that is still attached to a source, so the channels must
        // be stopped before this. Create calls it directly only when no thread ran and nothing was
        // queued.
        SoundAL_DeleteBuffer(channel->buffers[0]);
        SoundAL_DeleteBuffer(channel->buffers[1]);
    }
    m_channels.clear();
    m_commands.clear();
    m_decode.clear();
    m_decode.shrink_to_fit();
    m_created = false;
    m_index = -1;
}

int OggStreamThread::Entry(Thread* thread)
{
    auto* self = static_cast<OggStreamThread*>(thread->Data());
    for (;;) {
        const int64_t start = Timing_Time();
        if (!self->RunPass())
            break;
        // The clock difference is divided by 1000 to get milliseconds. A pass of 5300 units counts
        // as 5 and sleeps 11; one of 16 ms or more goes on at once.
        const int32_t wait = kPassMs - static_cast<int32_t>((Timing_Time() - start) / 1000);
        if (wait > 0)
            Platform_Sleep(wait);
    }
    self->StopAllChannels();
    return 0;
}

// Runs one round over all channels and returns false only when the manager has to exit.
bool OggStreamThread::RunPass()
{
    // The request is read once for the whole pass. One that arrives midway is acknowledged by the
    // next pass, when the work of this one is over.
    const bool suspended = OggSuspendRequest.load(std::memory_order_acquire);
    m_ack.store(suspended, std::memory_order_release);
    bool exit = false;
    {
        MutexLock lock(m_mutex);
        exit = m_exit;
        // During a suspension the commands stay where they are and are carried out by the first
        // pass after it.
        if (!suspended || exit) {
            for (size_t j = 0; j < m_channels.size(); ++j) {
                SOggChannel& c = *m_channels[j];
                m_commands[j] = c.command;
                // The asset is taken together with its start command, so a later SetStart can
                // change pendingAsset without disturbing the stream being opened.
                if ((c.command & OGG_COMMAND_START) != 0)
                    c.asset = c.pendingAsset;
                c.command = 0;
            }
        }
    }
    if (exit)
        return false;
    if (suspended)
        return true;
    for (size_t j = 0; j < m_channels.size(); ++j) {
        SOggChannel& c = *m_channels[j];
        const uint8_t command = m_commands[j];
        if (command == 0 && c.state == OGG_IDLE)
            continue;
        const bool start = (command & OGG_COMMAND_START) != 0;
        // A restart needs this as well: the old buffers must leave the queue and the old decoder
        // must be closed before the new stream opens.
        if ((start || command == OGG_COMMAND_STOP) && c.state != OGG_IDLE)
            StopChannel(c);
        if (start)
            StartChannel(c, (command & OGG_COMMAND_LOOP) != 0, (command & OGG_COMMAND_PAUSE) != 0);
        else if (command == OGG_COMMAND_STOP)
            EndChannel(c);
        else if (command == OGG_COMMAND_PAUSE)
            PauseChannel(c);
        // The state is tested again because a start may have failed or a stop may have ended the
        // channel. An ended stream still comes here until its last buffer has played.
        if (c.state != OGG_IDLE)
            RefillChannel(c, c.state == OGG_LOOPED);
    }
    return true;
}

// Decodes up to one half into the buffer and returns the bytes filled. The result 0 means the end
// of the stream or an error, and callers treat both as the end.
int32_t OggStreamThread::FillBuffer(SOggChannel& channel, uint32_t buffer, bool loop)
{
    char* half = m_decode.data() + static_cast<size_t>(m_half) * OGG_HALF_BYTES;
    int32_t filled = 0;
    bool rewound = false;
    while (filled < OGG_HALF_BYTES) {
        const int32_t n = channel.decoder.Read(half + filled, OGG_HALF_BYTES - filled);
        if (n > 0) {
            filled += n;
            rewound = false;
            continue;
        }
        if (n < 0) {
            Log("ov_read error: %d\n", n);
            m_half ^= 1;
            return 0;
        }
        // A second end with no data since the rewind means the stream yields nothing, and looping
        // on would never finish. Data clears the flag, so a short sound may repeat within one
        // fill: 300 bytes fill a space of 1000 as 300, 300, 300 and 100.
        if (!loop || rewound)
            break;
        if (const int32_t error = channel.decoder.Rewind()) {
            Log("ov_raw_seek error %d\n", error);
            break;
        }
        rewound = true;
    }
    if (filled > 0)
        SoundAL_BufferPcm16(buffer, channel.channels, half, static_cast<size_t>(filled), channel.rate);
    m_half ^= 1;
    return filled;
}

void OggStreamThread::StartChannel(SOggChannel& channel, bool loop, bool paused)
{
    AudioAsset* asset = channel.asset;
    // Starting from an error sends a channel without an asset down the failure path below.
    int32_t error = -1;
    if (asset != nullptr && asset->streamed) {
        bool missing = false;
        error = channel.decoder.OpenFile(asset->filePath.c_str(), &missing);
        if (missing)
            Log("Could not open Ogg file %s\n", Support_ShownText(asset->filePath).c_str());
        else if (error != 0)
            Log("ov_open error %d\n", error);
    } else if (asset != nullptr) {
        error = channel.decoder.OpenMemory(asset->oggData, asset->oggSize);
        if (error != 0)
            Log("ov_open_callbacks error %d\n", error);
    }
    channel.channels = channel.decoder.Channels();
    channel.rate = channel.decoder.Rate();
    if (error == 0 && (channel.channels < 1 || channel.channels > 2 || channel.rate <= 0)) {
        Log("Ogg stream of %d channels is not supported\n", channel.channels);
        error = -1;
    }
    if (error != 0) {
        channel.decoder.Close();
        channel.state = OGG_IDLE;
        // Lets go of busy, so that a stream that failed to open does not hold its source.
        EndChannel(channel);
        return;
    }
    channel.state = loop ? OGG_LOOPED : OGG_ONCE;
    // OpenAL does not allow queueing on a source that still has a single buffer attached from
    // ordinary playback.
    SoundAL_SourceBuffer(channel.source, 0);
    if (const int32_t e = SoundAL_TakeError())
        Log("AL Error %x detaching buffer", static_cast<unsigned>(e));
    // Looping is done by rewinding in FillBuffer. A looping source would repeat its queue and
    // never report a buffer as processed.
    SoundAL_SourceLooping(channel.source, false);
    if (const int32_t e = SoundAL_TakeError())
        Log("AL Error %x set looping to false", static_cast<unsigned>(e));
    if (FillBuffer(channel, channel.buffers[0], loop) == 0) {
        StopChannel(channel);
        EndChannel(channel);
        return;
    }
    // A sound short enough for the first buffer leaves the second one empty, and then only one is
    // queued.
    const int32_t queued = FillBuffer(channel, channel.buffers[1], loop) > 0 ? 2 : 1;
    SoundAL_QueueBuffers(channel.source, channel.buffers, queued);
    SoundAL_SourcePlay(channel.source);
    // A pause posted before the start: the stream starts paused and waits for its resume.
    if (paused)
        SoundAL_SourcePause(channel.source);
}

void OggStreamThread::RefillChannel(SOggChannel& channel, bool loop)
{
    for (int32_t processed = SoundAL_BuffersProcessed(channel.source); processed > 0; --processed) {
        const uint32_t buffer = SoundAL_UnqueueBuffer(channel.source);
        if (buffer == 0)
            break;
        // The emptied buffer is not queued again, but those still queued play out. If the second
        // buffer is playing when this happens, the channel ends in a later pass, once the source
        // has stopped.
        if (FillBuffer(channel, buffer, loop) == 0)
            channel.state = OGG_ENDED;
        else
            SoundAL_QueueBuffers(channel.source, &buffer, 1);
    }
    // A paused source is not stopped, so it leaves here and is not started again by the code
    // below.
    if (SoundAL_SourceState(channel.source) != SoundALState::Stopped)
        return;
    if (channel.state == OGG_ENDED) {
        StopChannel(channel);
        EndChannel(channel);
    } else {
        SoundAL_SourcePlay(channel.source);  // ran dry: play on
    }
}

void OggStreamThread::PauseChannel(SOggChannel& channel)
{
    // The stream may have ended while the pause was waiting. EndChannel then left busy set because
    // of that command, so it is called again now that the command has been taken.
    if (channel.state == OGG_IDLE) {
        EndChannel(channel);
        return;
    }
    // A source that is not playing yet (or ran dry) starts paused, so no refill plays it on.
    if (SoundAL_SourceState(channel.source) != SoundALState::Playing)
        SoundAL_SourcePlay(channel.source);
    SoundAL_SourcePause(channel.source);
}

void OggStreamThread::StopChannel(SOggChannel& channel)
{
    if (channel.state == OGG_IDLE)
        return;
    // Stopping comes first because it marks every queued buffer as processed, and OpenAL unqueues
    // only processed buffers.
    SoundAL_SourceStop(channel.source);
    for (int32_t queued = SoundAL_BuffersQueued(channel.source); queued > 0; --queued)
        SoundAL_UnqueueBuffer(channel.source);
    channel.decoder.Close();
    channel.state = OGG_IDLE;
}

void OggStreamThread::EndChannel(SOggChannel& channel)
{
    MutexLock lock(m_mutex);
    // A command posted since the pass began still needs this channel. If a new start is waiting
    // while the old sound ends, busy stays set and the source is not given away.
    if (channel.command == 0)
        channel.busy = false;
}

void OggStreamThread::StopAllChannels()
{
    for (auto& channel : m_channels) {
        StopChannel(*channel);
        MutexLock lock(m_mutex);
        channel->busy = false;
        // Waiting commands are dropped too, since no further pass will carry them out.
        channel->command = 0;
    }
}
