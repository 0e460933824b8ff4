// One stream manager: the channels of the sources it serves (source k + 4 j for manager k), two
// OpenAL buffers each, a decode block of two 32 KB halves, and a worker thread that takes the
// commands the main thread posts under the manager's "OggMutex" and keeps the queues full.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Platform_Thread.h"
#include "Sound/Vorbis/Sound_OggDecoderVorbis.h"

struct AudioAsset;

// Set by the main thread to hold every worker; each worker copies it into its acknowledge flag.
extern std::atomic<bool> OggSuspendRequest;

// Command bytes of a channel.
constexpr uint8_t OGG_COMMAND_START = 1;
constexpr uint8_t OGG_COMMAND_LOOP = 2;
constexpr uint8_t OGG_COMMAND_PAUSE = 4;
constexpr uint8_t OGG_COMMAND_STOP = 8;

// Channel states.
constexpr int32_t OGG_IDLE = 0;
constexpr int32_t OGG_ONCE = 1;
constexpr int32_t OGG_LOOPED = 2;
constexpr int32_t OGG_ENDED = 3;

constexpr int32_t OGG_HALF_BYTES = 32768;

struct SOggChannel {
    COggDecoder decoder;
    int32_t channels = 0;
    int32_t rate = 0;
    uint32_t buffers[2] = {};
    uint32_t source = 0;
    int32_t sourceIndex = -1;
    AudioAsset* asset = nullptr;
    int32_t state = OGG_IDLE;
    // Under the mutex:
    bool busy = false;
    uint8_t command = 0;
    AudioAsset* pendingAsset = nullptr;
};

class OggStreamThread {
public:
    OggStreamThread() = default;
    ~OggStreamThread() { Stop(); }
    OggStreamThread(const OggStreamThread&) = delete;
    OggStreamThread& operator=(const OggStreamThread&) = delete;

    // Builds the channels of manager `index` for the pool's sources and starts the worker (unless
    // startThread is false: the caller then runs the passes). False with a line when the thread
    // cannot start; nothing stays made then.
    bool Create(int32_t index, int32_t managerCount, int32_t channelCount, int32_t sourceCount,
                bool startThread = true);
    bool Created() const { return m_created; }
    bool Running() const { return m_thread.IsRunning(); }
    bool Acknowledged() const { return m_ack.load(std::memory_order_acquire); }

    // Main thread, under the mutex.
    void SetStart(int32_t channel, AudioAsset* asset, bool loop);
    void SetPause(int32_t channel, bool on);
    void SetStop(int32_t channel);
    // The channel plays, or has a command waiting.
    bool InUse(int32_t channel);
    bool Busy(int32_t channel);
    // Prints the workers' messages "(%d): " with the manager index.
    void FlushLog();
    // Ends and joins the worker, then frees the channels; nothing when not created.
    void Stop();

    // One pass of the worker; false when it was told to end.
    bool RunPass();
    // Worker side, also for tests driving the passes.
    int32_t FillBuffer(SOggChannel& channel, uint32_t buffer, bool loop);
    SOggChannel& Channel(int32_t channel) { return *m_channels[static_cast<size_t>(channel)]; }
    int32_t ChannelCount() const { return static_cast<int32_t>(m_channels.size()); }
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    static int Entry(Thread* thread);
    void StartChannel(SOggChannel& channel, bool loop, bool paused);
    void RefillChannel(SOggChannel& channel, bool loop);
    void PauseChannel(SOggChannel& channel);
    void StopChannel(SOggChannel& channel);
    // Clears busy unless a new command waits in the channel.
    void EndChannel(SOggChannel& channel);
    void StopAllChannels();
    void FreeChannels();

    char m_log[2048] = {};
    size_t m_logSize = 0;
    bool m_exit = false;
    bool m_created = false;
    std::vector<std::unique_ptr<SOggChannel>> m_channels;
    int32_t m_index = -1;
    std::vector<char> m_decode;
    int32_t m_half = 0;
    std::vector<uint8_t> m_commands;
    Mutex m_mutex{"OggMutex"};
    Thread m_thread;
    std::atomic<bool> m_ack{false};
};
