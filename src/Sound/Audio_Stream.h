// Ogg Vorbis sounds of the new engine: decode-at-load assets are decoded whole into one buffer;
// streamed and compressed assets are decoded while they play by up to four stream managers, each
// with a worker thread that keeps two buffers queued on the sources it serves. The main thread only
// posts commands (start, loop, pause, stop) per channel; source i is served by manager i mod 4,
// channel i div 4.
#pragma once

#include <cstdint>

struct AudioAsset;
class OggStreamThread;

class COggAudio {
public:
    // Records the counts; no manager or thread starts yet.
    void Init(int32_t managerCount, int32_t sourceCount, int32_t musicSourceIndex);
    // Posts a start; false (with a console line) when a streamed asset's file is missing.
    bool PlaySound(int32_t sourceIndex, AudioAsset* asset, bool loop);
    void StopSound(int32_t sourceIndex);
    void PauseSound(int32_t sourceIndex);
    void ResumeSound(int32_t sourceIndex);
    // Once a tick: prints what the workers logged and releases every streamed voice (and the music
    // voice) whose channel is no longer busy.
    void Update();
    // A channel that still plays or has a command waiting: its source is not free for a new voice.
    bool ChannelInUse(int32_t sourceIndex);
    void Suspend();
    void Resume();
    // Stops and joins every worker and frees the managers; safe to call again.
    void Shutdown();
    // Manager k (0..3), or nullptr before its first use.
    OggStreamThread* Manager(int32_t index);
};

extern COggAudio g_OggAudio;

// An OpenAL buffer holding the whole asset as 16-bit PCM, or 0.
uint32_t DecompressOgg(AudioAsset* asset);
// Seconds of a streamed or compressed asset (0 when it cannot be opened).
float Audio_GetOggLength(AudioAsset* asset);
