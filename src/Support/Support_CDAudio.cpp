/*
 * Drives the CD device by sending text commands and parsing the text it answers. All answers land
 * in one shared buffer, so each must be read or turned into a number before the next command goes
 * out. Most operations first open the device and ask whether a disc is present. Those that need
 * milliseconds switch the time format, do their work and then switch back to tmsf, which the
 * track-based calls also set for themselves.
 */
#include "Support/Support_CDAudio.h"

#include "Support/Support_Mci.h"

#include <cstdarg>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kAnswerSize = 20;
constexpr size_t kCommandSize = 256;

// Shared by all commands; MCI_SendString clears it before each one.
char g_answer[kAnswerSize];

// The pointer returned is the shared buffer itself: the next command, even one sent inside
// CD_Present, overwrites the text.
const char* Send(const char* command)
{
    MCI_SendString(command, g_answer, sizeof g_answer);
    return g_answer;
}

// printf-style command, cut to the command buffer.
const char* SendFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
const char* SendFormatted(const char* format, ...)
{
    char command[kCommandSize];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(command, sizeof command, format, arguments);
    va_end(arguments);
    return Send(command);
}

// The number at the start of the first `count` characters of text (atoi's reading: leading
// blanks, a sign, digits), held to the int range; 0 when there is none.
int Number(const char* text, size_t count = kAnswerSize)
{
    // The zeroed copy ends the digits where count says, so "03:02:15:40" with a count of 2 reads
    // as 3. At most 19 characters are taken, which leaves a terminator for strtol.
    char part[kAnswerSize] = {};
    memcpy(part, text, strnlen(text, count < sizeof part ? count : sizeof part - 1));
    const long value = strtol(part, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

void SetTmsf()
{
    Send("set cdaudio time format tmsf wait");
}

// The presence check has to come before the mode query, since both answers use the same buffer. An
// answer matching neither word gives false.
bool IsMode(const char* wanted, const char* alsoWanted = nullptr)
{
    Send("open cdaudio");
    if (!CD_Present())
        return false;
    const char* mode = Send("status cdaudio mode");
    return !strcmp(mode, wanted) || (alsoWanted && !strcmp(mode, alsoWanted));
}

}  // namespace

void CD_Init()
{
    Send("close cdaudio");
    Send("open cdaudio");
}

bool CD_Present()
{
    Send("open cdaudio");
    return !strcmp(Send("status cdaudio media present"), "true");
}

int CD_NumberOfTracks()
{
    Send("open cdaudio");
    return CD_Present() ? Number(Send("status cdaudio number of tracks")) : 0;
}

bool CD_Playing()
{
    return IsMode("playing");
}

bool CD_Paused()
{
    return IsMode("paused", "stopped");
}

int CD_Track()
{
    Send("open cdaudio");
    SetTmsf();
    // A tmsf position starts with the two-digit track number, hence the count of 2.
    return CD_Present() ? Number(Send("status cdaudio position"), 2) : 0;
}

int CD_Length()
{
    Send("open cdaudio");
    Send("set cdaudio time format ms wait");
    // The number is taken out of the shared buffer here, before SetTmsf sends another command over
    // it.
    const int length = CD_Present() ? Number(Send("status cdaudio length wait")) : 0;
    SetTmsf();
    return length;
}

int CD_TrackLength(int track)
{
    Send("open cdaudio");
    // Without a disc the number of tracks is 0, so every track is refused here, before the time
    // format has been changed.
    if (track < 1 || track > CD_NumberOfTracks())
        return 0;
    Send("set cdaudio time format milliseconds wait");
    const int length = CD_Present() ? Number(SendFormatted("status cdaudio length track %d", track)) : 0;
    SetTmsf();
    return length;
}

int CD_Position()
{
    Send("open cdaudio");
    Send("set cdaudio time format milliseconds wait");
    const int position = CD_Present() ? Number(Send("status cdaudio position")) : 0;
    SetTmsf();
    return position;
}

int CD_TrackPosition()
{
    Send("open cdaudio");
    SetTmsf();
    if (!CD_Present())
        return 0;
    // tt:mm:ss:ff; frames are ignored.
    const char* position = Send("status cdaudio position");
    // The length checks keep the offsets inside a short or empty answer. "03:02:15:40" gives 2
    // minutes and 15 seconds, 135000 ms.
    const size_t length = strlen(position);
    const int minutes = length >= 5 ? Number(position + 3, 2) : 0;
    const int seconds = length >= 8 ? Number(position + 6, 2) : 0;
    return minutes * 60000 + seconds * 1000;
}

void CD_Play(int first, int last)
{
    if (!CD_Present())
        return;
    // Bare numbers in a play command are tracks in this format; in a millisecond format they would
    // be times.
    SetTmsf();
    if (last < first)
        return;
    if (first < 1)
        first = 1;
    // In tmsf a play to track b stops at b's start, so the last track wanted plays to its end.
    if (last < CD_NumberOfTracks())
        SendFormatted("play cdaudio from %d to %d", first, last + 1);
    else
        SendFormatted("play cdaudio from %d", first);
}

void CD_Stop()
{
    if (CD_Present())
        Send("stop cdaudio");
}

void CD_Pause()
{
    if (CD_Present())
        Send("pause cdaudio");
}

void CD_Resume()
{
    if (CD_Present())
        Send("play cdaudio");
}

void CD_SetPosition(int milliseconds)
{
    if (!CD_Present())
        return;
    Send("set cdaudio time format milliseconds wait");
    // CD_Playing sends commands of its own but leaves the time format alone, so the position below
    // is still read as milliseconds.
    if (CD_Playing())
        SendFormatted("play cdaudio from %d", milliseconds);
    else
        SendFormatted("seek cdaudio to %d", milliseconds);
    Send("set cdaudio time format tmsf");
}

void CD_SetTrackPosition(int milliseconds)
{
    if (!CD_Present())
        return;
    // The track must be known first, because a tmsf position names it: 125000 ms into track 3
    // becomes "3:2:5". Parts of a second are dropped.
    const int track = CD_Track();
    if (track <= 0)
        return;
    char position[64];
    snprintf(position, sizeof position, "%d:%d:%d", track, milliseconds / 60000, (milliseconds % 60000) / 1000);
    SetTmsf();
    if (CD_Playing())
        SendFormatted("play cdaudio from %s", position);
    else
        SendFormatted("seek cdaudio to %s", position);
    Send("set cdaudio time format tmsf");
}

void CD_OpenDoor()
{
    Send("open cdaudio");
    Send("set cdaudio door open");
}

void CD_CloseDoor()
{
    Send("open cdaudio");
    Send("set cdaudio door closed");
}
