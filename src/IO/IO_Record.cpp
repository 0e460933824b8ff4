// Recording the live input of every step to a file and playing a recording back.
#include "IO/IO_Record.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "Base/Base_Console.h"
#include "Support/Support_ShownText.h"

namespace {

FILE* s_file = nullptr;
bool s_recording = false;
bool s_playingBack = false;
// Set when no whole frame is left. s_playingBack stays true then, so IO_Update keeps calling
// IO_PlaybackFrame, which does nothing, and does not go back to latching live input.
bool s_playbackEnded = false;

// Low byte first whatever the machine's own order, so 0x1234 is stored as 34 12.
void PutU16(uint8_t* at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

uint16_t GetU16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

void PutS32(uint8_t* at, int32_t value)
{
    // Shifting the unsigned form keeps negative values well defined: -2 is stored as FE FF FF FF,
    // and GetS32 rebuilds it the same way.
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

int32_t GetS32(const uint8_t* at)
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t>(at[i]) << (8 * i);
    return static_cast<int32_t>(bits);
}

}  // namespace

// The blocks lie end to end, so every byte of the frame gets written and the caller may pass an
// uninitialised array. A change to a block's size or order has to be made in the offsets, here and
// in IO_DecodeFrame together, and makes older recordings unreadable.
void IO_EncodeFrame(const IO_LiveState& s, uint8_t (&frame)[IO_FRAME_BYTES])
{
    uint8_t* f = frame;
    PutU16(f + IO_FRAME_LAST_CHAR, s.lastChar);
    for (int i = 0; i < IO_TEXT_UNITS; ++i)
        PutU16(f + IO_FRAME_TEXT + 2 * i, s.text[i]);
    PutS32(f + IO_FRAME_LAST_KEY, s.lastKey);
    PutS32(f + IO_FRAME_CURRENT_KEY, s.currentKey);
    std::memcpy(f + IO_FRAME_KEY_DOWN, s.keyDown, IO_KEY_COUNT);
    std::memcpy(f + IO_FRAME_KEY_RELEASED, s.keyReleased, IO_KEY_COUNT);
    std::memcpy(f + IO_FRAME_KEY_PRESSED, s.keyPressed, IO_KEY_COUNT);
    for (int d = 0; d < IO_MOUSE_DEVICES; ++d) {
        PutS32(f + IO_FRAME_LAST_BUTTON + 4 * d, s.lastButton[d]);
        PutS32(f + IO_FRAME_HELD_BUTTON + 4 * d, s.heldButton[d]);
    }
    // The table is copied row by row, three bytes to a device: button 2 of device 4 is byte 4 * 3
    // + 1 = 13 of the block.
    std::memcpy(f + IO_FRAME_BUTTON_DOWN, s.buttonDown, sizeof s.buttonDown);
    std::memcpy(f + IO_FRAME_BUTTON_RELEASED, s.buttonReleased, sizeof s.buttonReleased);
    std::memcpy(f + IO_FRAME_BUTTON_PRESSED, s.buttonPressed, sizeof s.buttonPressed);
    std::memcpy(f + IO_FRAME_WHEEL_UP, s.wheelUp, sizeof s.wheelUp);
    std::memcpy(f + IO_FRAME_WHEEL_DOWN, s.wheelDown, sizeof s.wheelDown);
    PutS32(f + IO_FRAME_CURSOR, s.cursorX);
    PutS32(f + IO_FRAME_CURSOR + 4, s.cursorY);
    PutS32(f + IO_FRAME_WINDOW_MOUSE_X, s.windowMouseX);
    PutS32(f + IO_FRAME_WINDOW_MOUSE_Y, s.windowMouseY);
}

void IO_DecodeFrame(const uint8_t (&frame)[IO_FRAME_BYTES], IO_LiveState* state)
{
    IO_LiveState& s = *state;
    const uint8_t* f = frame;
    s.lastChar = GetU16(f + IO_FRAME_LAST_CHAR);
    for (int i = 0; i < IO_TEXT_UNITS; ++i)
        s.text[i] = static_cast<char16_t>(GetU16(f + IO_FRAME_TEXT + 2 * i));
    // The count is not recorded: it is the text's length, and the last unit always ends it.
    s.text[IO_TEXT_MAX] = 0;
    // Counting stops at index IO_TEXT_MAX at the latest, because that unit was just set to 0,
    // whatever the file held.
    s.textCount = 0;
    while (s.text[s.textCount] != 0)
        ++s.textCount;
    s.lastKey = GetS32(f + IO_FRAME_LAST_KEY);
    s.currentKey = GetS32(f + IO_FRAME_CURRENT_KEY);
    std::memcpy(s.keyDown, f + IO_FRAME_KEY_DOWN, IO_KEY_COUNT);
    std::memcpy(s.keyReleased, f + IO_FRAME_KEY_RELEASED, IO_KEY_COUNT);
    std::memcpy(s.keyPressed, f + IO_FRAME_KEY_PRESSED, IO_KEY_COUNT);
    for (int d = 0; d < IO_MOUSE_DEVICES; ++d) {
        s.lastButton[d] = GetS32(f + IO_FRAME_LAST_BUTTON + 4 * d);
        s.heldButton[d] = GetS32(f + IO_FRAME_HELD_BUTTON + 4 * d);
    }
    std::memcpy(s.buttonDown, f + IO_FRAME_BUTTON_DOWN, sizeof s.buttonDown);
    std::memcpy(s.buttonReleased, f + IO_FRAME_BUTTON_RELEASED, sizeof s.buttonReleased);
    std::memcpy(s.buttonPressed, f + IO_FRAME_BUTTON_PRESSED, sizeof s.buttonPressed);
    std::memcpy(s.wheelUp, f + IO_FRAME_WHEEL_UP, sizeof s.wheelUp);
    std::memcpy(s.wheelDown, f + IO_FRAME_WHEEL_DOWN, sizeof s.wheelDown);
    s.cursorX = GetS32(f + IO_FRAME_CURSOR);
    s.cursorY = GetS32(f + IO_FRAME_CURSOR + 4);
    s.windowMouseX = GetS32(f + IO_FRAME_WINDOW_MOUSE_X);
    s.windowMouseY = GetS32(f + IO_FRAME_WINDOW_MOUSE_Y);
}

void IO_OpenRecording(bool record, bool playback, const char* path)
{
    // Comes before the path check, so a call without a usable path or mode still closes the
    // earlier file and resets all three flags.
    IO_CloseRecording();
    if (path == nullptr || path[0] == '\0' || (!record && !playback))
        return;
    // Playing back wins: a run never records while it plays back.
    s_file = fopen(path, playback ? "rb" : "w+b");
    if (s_file == nullptr) {
        // Saved at once, because the calls that follow may change errno before it is reported.
        const int error = errno;
        const std::string shown = Support_ShownText(path);
        DebugConsole.Output("Cannot open the input %s file %s\n", playback ? "playback" : "recording", shown.c_str());
        // The game goes on; the standard error says so, whatever the debug log's place.
        Console_SayFileUnopened(playback ? "-playback" : "-record", path, error,
                                playback ? "the input stays live" : "nothing is recorded");
        return;
    }
    // Has to come before the first read or write on the stream. Unbuffered, each frame is handed
    // to the system as it is written rather than held back in the process.
    setvbuf(s_file, nullptr, _IONBF, 0);
    s_playingBack = playback;
    s_recording = !playback;
}

void IO_CloseRecording()
{
    if (s_file != nullptr)
        fclose(s_file);
    // With the pointer null, a second close skips fclose, and the record and playback functions
    // return early.
    s_file = nullptr;
    s_recording = s_playingBack = s_playbackEnded = false;
}

bool IO_IsRecording()
{
    return s_recording;
}

bool IO_IsPlayingBack()
{
    return s_playingBack;
}

void IO_RecordFrame()
{
    if (!s_recording || s_file == nullptr)
        return;
    uint8_t frame[IO_FRAME_BYTES];
    IO_EncodeFrame(g_IOLive, frame);
    // Frames follow one another without a header or separator, so the third one starts at byte 2 *
    // 3034 = 6068.
    fwrite(frame, 1, sizeof frame, s_file);
    fflush(s_file);
}

void IO_PlaybackFrame()
{
    // After the end the live state is left as it is: keys held in the last frame stay down and the
    // mouse stays put, while IO_Update has already cleared the presses, releases and wheel flags.
    if (!s_playingBack || s_playbackEnded || s_file == nullptr)
        return;
    uint8_t frame[IO_FRAME_BYTES];
    // A frame cut short ends the playback without touching the state.
    if (fread(frame, 1, sizeof frame, s_file) != sizeof frame) {
        s_playbackEnded = true;
        return;
    }
    // Writes straight into the live state and leaves the shadow alone, as IO_Update runs no latch
    // during playback.
    IO_DecodeFrame(frame, &g_IOLive);
    // Device 0 is the window's mouse: it follows the played position. The other devices keep
    // the positions they had when playback began.
    g_IOLive.mouseX[0] = g_IOLive.windowMouseX;
    g_IOLive.mouseY[0] = g_IOLive.windowMouseY;
}
