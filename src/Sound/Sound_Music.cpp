// Legacy music: MP3 (and MIDI, played from the MP3 of the same name) through the media control
// layer's command strings, under the alias MediaFile<n>. On this platform the layer has no device,
// so music reports not playing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Base/Base_Console.h"
#include "Runner/Runner_Folders.h"
#include "Sound/Audio_State.h"
#include "Sound/Sound_Hardware.h"
#include "Support/Support_Mci.h"
#include "Support/Support_ShownText.h"

namespace {

std::string s_musicName;
// The number of the open media, with 0 for none. It is taken from the counter below, which only
// counts up, so a new track does not reuse the alias of the one before.
int32_t s_alias = 0;
int32_t s_aliasCounter = 0;
// Outlives the track: OpenMP3 applies it to the next one, and fades start from it.
float s_musicVolume = 1.0f;
float s_musicFadeStep = 0.0f;
int32_t s_musicFadeFrames = 0;

// Sends one command built from `format` and the alias; false (with the line) on an error.
bool Send(const char* command, char* answer = nullptr, size_t answerSize = 0)
{
    return MCI_SendString(command, answer, answerSize);
}

// `format` must hold exactly one %d. With alias 3, "pause MediaFile%d" becomes "pause MediaFile3".
std::string AliasCommand(const char* format)
{
    char command[256];
    std::snprintf(command, sizeof command, format, s_alias);
    return command;
}

// The open media's mode ("playing", "paused", ...); "" without media or on an error.
std::string MediaMode()
{
    if (s_alias == 0)
        return "";
    // Zeroed, so that a command which succeeds without writing an answer reads as an empty mode.
    char answer[1024] = {};
    if (!Send(AliasCommand("status MediaFile%d mode").c_str(), answer, sizeof answer)) {
        DebugConsole.Output("error getting mp3 status - %s\n", "command failed");
        return "";
    }
    return answer;
}

bool MediaActive()
{
    const std::string mode = MediaMode();
    return strcasecmp(mode.c_str(), "playing") == 0 || strcasecmp(mode.c_str(), "paused") == 0;
}

void SetMP3Volume(float volume)
{
    if (s_alias == 0)
        return;
    // The command takes whole steps from 0 to 1000, and the cast cuts off the rest: 0.5 becomes
    // 500, and 1.7 is first clamped to 1.0 and becomes 1000.
    volume = std::clamp(volume, 0.0f, 1.0f);
    char command[256];
    const int level = static_cast<int>(volume * 1000.0f);
    std::snprintf(command, sizeof command, "setaudio MediaFile%d volume to %d", s_alias, level);
    if (!Send(command))
        DebugConsole.Output("error setting mp3 volume to %g(%d) - %s\n", volume, level, "command failed");
}

// Closes the open media whatever its state, so that no alias stays open when a track has ended.
void CloseMP3()
{
    if (s_alias == 0)
        return;
    // Seek and stop are sent only to media that is playing or paused, while close is sent in each
    // state. The alias is then forgotten even if close failed.
    if (MediaActive()) {
        Send(AliasCommand("seek MediaFile%d to start").c_str());
        Send(AliasCommand("stop MediaFile%d").c_str());
    }
    if (!Send(AliasCommand("close MediaFile%d").c_str()))
        DebugConsole.Output("error closing mp3 - %s\n", "command failed");
    s_alias = 0;
}

void OpenMP3(const std::string& name, bool loop)
{
    // Only one alias is remembered, so the old media has to be closed before its number is
    // overwritten.
    CloseMP3();
    std::string path = name;
    // A name that starts with a slash or backslash is used as it stands; others are taken from the
    // game folder.
    if (name.empty() || (name[0] != '\\' && name[0] != '/'))
        path = std::string(Win32_GetGameDirectory()) + name;
    // The limit keeps the whole command inside its buffer: 1023 characters of path and about 50 of
    // fixed text and number fit in 1200, so the closing quote and the alias are not cut off.
    if (path.size() > 1023)
        path.resize(1023);
    s_alias = ++s_aliasCounter;
    char command[1200];
    std::snprintf(command, sizeof command, "open \"%s\" type mpegvideo alias MediaFile%d", path.c_str(), s_alias);
    const std::string shown = Support_ShownText(path);
    if (!Send(command))
        DebugConsole.Output("error opening mp3 file %s - %s\n", shown.c_str(), "command failed");
    if (!Send(AliasCommand("set MediaFile%d time format milliseconds").c_str()))
        DebugConsole.Output("error opening set file time format for %s - %s\n", shown.c_str(), "command failed");
    if (!Send(AliasCommand("set MediaFile%d seek exactly on").c_str()))
        DebugConsole.Output("error opening set file seek exactly for %s - %s\n", shown.c_str(), "command failed");
    if (!Send(AliasCommand(loop ? "play MediaFile%d repeat" : "play MediaFile%d").c_str()))
        DebugConsole.Output("error playing file for %s - %s\n", shown.c_str(), "command failed");
    // Sent last, because new media knows nothing of the volume kept from earlier tracks and fades.
    SetMP3Volume(s_musicVolume);
}

}  // namespace

namespace SoundHardware {

// Only sets up the fade; SoundHardware::Tick carries it out. From volume 1.0 to 0.5 over 10 frames
// the step is -0.05. A second call replaces a running fade and starts from the volume reached so
// far.
void SetVolume(SoundHardwareSample* sample, float volume, int32_t timeMs)
{
    const int32_t frames = Audio_FadeFrames(timeMs);
    if (sample == nullptr) {
        s_musicFadeStep = (volume - s_musicVolume) / static_cast<float>(frames);
        s_musicFadeFrames = frames;
        return;
    }
    sample->fadeStep = (volume - sample->volume) / static_cast<float>(frames);
    sample->fadeFrames = frames;
}

void PlayMP3(const char* name, bool loop)
{
    if (!s_musicName.empty())
        StopMusic();
    s_musicName = name != nullptr ? name : "";
    OpenMP3(s_musicName, loop);
}

// Cuts the name at its last dot and adds the new ending: "town.mid" and "town" both become
// "town.mp3", and "a.b.mid" becomes "a.b.mp3".
void PlayMIDI(const char* name, bool loop)
{
    std::string mp3 = name != nullptr ? name : "";
    const size_t dot = mp3.rfind('.');
    if (dot != std::string::npos)
        mp3.resize(dot);
    PlayMP3((mp3 + ".mp3").c_str(), loop);
}

// Emptying the name tells PlayMP3 that no earlier track needs stopping. Without open media
// CloseMP3 returns at once.
void StopMusic()
{
    s_musicName.clear();
    CloseMP3();
}

// Paused music counts as not playing here, unlike in MediaActive.
bool PlayingMP3()
{
    return strcasecmp(MediaMode().c_str(), "playing") == 0;
}

void PauseMusic()
{
    if (s_alias != 0 && !Send(AliasCommand("pause MediaFile%d").c_str()))
        DebugConsole.Output("error pausing mp3 file - %s\n", "command failed");
}

void ResumeMusic()
{
    if (s_alias != 0 && !Send(AliasCommand("resume MediaFile%d").c_str()))
        DebugConsole.Output("error resuming mp3 file - %s\n", "command failed");
}

float MusicVolume()
{
    return s_musicVolume;
}

}  // namespace SoundHardware

// The music fade of the tick: one frame.
void SoundHardware_TickMusic()
{
    // Called at the end of SoundHardware::Tick, so a suspended tick holds this fade too. Without
    // open media the volume still moves, and the next track starts with it.
    if (s_musicFadeFrames < 1)
        return;
    --s_musicFadeFrames;
    s_musicVolume = std::clamp(s_musicVolume + s_musicFadeStep, 0.0f, 1.0f);
    SetMP3Volume(s_musicVolume);
}
