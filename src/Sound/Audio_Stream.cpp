#include "Sound/Audio_Stream.h"

#include "Base/Base_Console.h"
#include "Sound/Audio_Asset.h"

COggAudio g_OggAudio;

void COggAudio::Init(int32_t, int32_t, int32_t) {}

bool COggAudio::PlaySound(int32_t, AudioAsset* asset, bool)
{
    DebugConsole.Output("COggAudio::PlaySound- could not find audio file for sound %s\n", asset->name.c_str());
    return false;
}

void COggAudio::StopSound(int32_t) {}
void COggAudio::PauseSound(int32_t) {}
void COggAudio::ResumeSound(int32_t) {}
void COggAudio::Update() {}
bool COggAudio::ChannelInUse(int32_t)
{
    return false;
}
void COggAudio::Suspend() {}
void COggAudio::Resume() {}
void COggAudio::Shutdown() {}

uint32_t DecompressOgg(AudioAsset*)
{
    return 0;
}

float Audio_GetOggLength(AudioAsset*)
{
    return 0.0f;
}
