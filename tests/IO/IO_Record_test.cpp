// Input recording files: the frame record's layout, recording every step, playing a recording
// back and what happens when it ends.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "IO/IOTestSupport.h"
#include "IO/IO_Record.h"

namespace {

// Gives each test a folder of its own on top of the clean input state, so recordings of different
// tests cannot meet.
class IORecordTest : public IOTest {
protected:
    void SetUp() override
    {
        IOTest::SetUp();
        // mkdtemp writes the folder's final name over the X characters, so the pattern has to be a
        // writable array.
        char pattern[] = "/tmp/io_record_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        // The base goes first: it closes the recording and drops the option's path, which may
        // point into a string that ended with the test's body. Only then is the folder removed.
        IOTest::TearDown();
        std::filesystem::remove_all(m_dir);
    }

    std::string Path(const char* name) const { return m_dir + "/" + name; }

    // A file that cannot be opened reads as an empty string.
    static std::string ReadWhole(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static void Write(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Tests compare live states by their encoded bytes. The mouse positions kept for each device
    // are not part of a frame, so those have to be checked separately.
    static std::string Frame(const IO_LiveState& state)
    {
        uint8_t frame[IO_FRAME_BYTES];
        IO_EncodeFrame(state, frame);
        return std::string(reinterpret_cast<const char*>(frame), sizeof frame);
    }

    std::string m_dir;
};

// Copied bytewise because blocks of the frame may start at offsets that are no multiple of four,
// such as 3018.
int32_t S32At(const std::string& bytes, size_t at)
{
    int32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

TEST_F(IORecordTest, FrameBlocksLieWhereTheFileFormatPutsThem)
{
    // Each block gets a mark at a place of its own, often in its last device, so a shifted or
    // swapped block shows up at a wrong offset.
    IO_LiveState s;
    s.lastChar = 0x1234;
    s.text[0] = u'h';
    s.text[1] = u'\u20AC';
    s.lastKey = 65;
    s.currentKey = -7;
    s.keyDown[65] = 1;
    s.keyReleased[66] = 1;
    s.keyPressed[67] = 1;
    s.lastButton[0] = 1;
    s.lastButton[9] = 3;
    s.heldButton[2] = 2;
    s.buttonDown[1][2] = 1;
    s.buttonReleased[0][1] = 1;
    s.buttonPressed[9][0] = 1;
    s.wheelUp[4] = 1;
    s.wheelDown[5] = 1;
    s.cursorX = 1000;
    s.cursorY = -2;
    s.windowMouseX = 320;
    s.windowMouseY = 240;
    const std::string f = Frame(s);
    ASSERT_EQ(f.size(), 3034u);

    EXPECT_EQ(static_cast<uint8_t>(f[0]), 0x34);
    EXPECT_EQ(static_cast<uint8_t>(f[1]), 0x12);
    // Text follows the two bytes of the last character, in units of two bytes with the low byte
    // first. The length is given because the expected bytes contain zeros.
    EXPECT_EQ(f.substr(2, 6), std::string("h\0\xAC\x20\0\0", 6));
    // The text block holds 1024 units and a terminator, so the next one starts at 2 + 2 * 1025 =
    // 2052.
    EXPECT_EQ(S32At(f, 2052), 65);
    EXPECT_EQ(S32At(f, 2056), -7);
    // The three key blocks take one byte for each of 256 keys: 2060, 2316 and 2572.
    EXPECT_EQ(f[2060 + 65], 1);
    EXPECT_EQ(f[2316 + 66], 1);
    EXPECT_EQ(f[2572 + 67], 1);
    EXPECT_EQ(S32At(f, 2828), 1);
    EXPECT_EQ(S32At(f, 2828 + 36), 3);
    EXPECT_EQ(S32At(f, 2868 + 8), 2);
    EXPECT_EQ(f[2908 + 3 * 1 + 2], 1);  // device-major: device 1, button 3
    EXPECT_EQ(f[2938 + 1], 1);
    // Three bytes for each device: device 9, button 1 lies at 9 * 3 + 0 = 27.
    EXPECT_EQ(f[2968 + 27], 1);
    EXPECT_EQ(f[2998 + 4], 1);
    EXPECT_EQ(f[3008 + 5], 1);
    EXPECT_EQ(S32At(f, 3018), 1000);
    EXPECT_EQ(S32At(f, 3022), -2);
    EXPECT_EQ(S32At(f, 3026), 320);
    EXPECT_EQ(S32At(f, 3030), 240);

    IO_LiveState back;
    uint8_t raw[IO_FRAME_BYTES];
    std::memcpy(raw, f.data(), sizeof raw);
    IO_DecodeFrame(raw, &back);
    EXPECT_EQ(Frame(back), f);
    // The length is not stored in the frame. Decoding finds it from the terminator, here after two
    // units.
    EXPECT_EQ(back.textCount, 2);
}

TEST_F(IORecordTest, DamagedTextInAFrameStaysTerminated)
{
    // Each text unit becomes 0x4141, so a decoder that searched for a terminator without a limit
    // would run on into the next blocks. It has to stop at 1024 and set the end itself.
    std::string f(IO_FRAME_BYTES, '\x41');  // no terminator anywhere in the text
    uint8_t raw[IO_FRAME_BYTES];
    std::memcpy(raw, f.data(), sizeof raw);
    IO_LiveState state;
    IO_DecodeFrame(raw, &state);
    EXPECT_EQ(state.textCount, IO_TEXT_MAX);
    EXPECT_EQ(state.text[IO_TEXT_MAX], 0);
    g_IOLive = state;
    EXPECT_EQ(std::string(IO_GetKeyboardString()).size(), 3u * IO_TEXT_MAX);  // U+4141: three bytes each
}

TEST_F(IORecordTest, RecordedStepsPlayBackTheSameLiveState)
{
    const std::string path = Path("rec.bin");
    IO_OpenRecording(true, false, path.c_str());
    ASSERT_TRUE(IO_IsRecording());
    std::vector<std::string> steps;
    IO_OnKeyDown('W', false);
    IO_OnChar('w');
    IO_OnMouseMove(5, 6);
    Step();
    // Taken right after the latch, this is the state the file should hold for the step.
    steps.push_back(Frame(g_IOLive));
    IO_OnKeyUp('W');
    IO_OnMouseButton(1, true);
    Step();
    steps.push_back(Frame(g_IOLive));
    ASSERT_EQ(ReadWhole(path), steps[0] + steps[1]);  // flushed as each step ends
    IO_CloseRecording();

    // Empties the live state, so what is seen during playback can only come from the file.
    Reset();
    IO_OpenRecording(false, true, path.c_str());
    ASSERT_TRUE(IO_IsPlayingBack());
    IO_OnKeyDown('X', false);  // live input is not used while playing back
    IO_OnMouseMove(40, 50);
    // Positions of another device, which the frame does not carry and playback therefore must
    // leave alone.
    g_IOLive.mouseX[1] = 9;
    g_IOLive.mouseY[1] = 8;
    Step();
    EXPECT_EQ(Frame(g_IOLive), steps[0]);
    EXPECT_TRUE(IO_KeyPressed('W'));
    EXPECT_STREQ(IO_GetKeyboardString(), "w");
    // The system mouse follows the played window mouse; other devices keep where they were.
    EXPECT_EQ(IO_GetMouseX(0), 5);
    EXPECT_EQ(IO_GetMouseY(0), 6);
    EXPECT_EQ(IO_GetMouseX(1), 9);
    EXPECT_EQ(IO_GetMouseY(1), 8);
    Step();
    EXPECT_EQ(Frame(g_IOLive), steps[1]);
    EXPECT_TRUE(IO_KeyReleased('W'));
    EXPECT_TRUE(IO_MouseButtonPressed(1, 0));
}

// The window opens, reporting where the pointer rests, before the input starts: the first step
// has that position and records it as it would a motion's; a played-back run takes the recorded
// one whatever the window reports.
TEST_F(IORecordTest, PositionReportedBeforeTheFirstStepIsRecordedAndPlayedBack)
{
    const std::string path = Path("rec.bin");
    std::string optionPath = path;
    g_Options.recordPath = optionPath.data();
    // Recorded while the window reports (70, 80), then played back while it reports (5, 6).
    const int reported[2][2] = {{70, 80}, {5, 6}};
    for (int playback = 0; playback < 2; ++playback) {
        SCOPED_TRACE(playback ? "played back" : "recorded");
        // Runs while both options are 0, so its own init and step open no file and add no frame.
        Reset();
        g_Options.record = playback ? 0 : 1;
        g_Options.playback = playback;
        // A stale position that must give way to the reported one, or to the recorded one in
        // playback.
        g_IOLive.windowMouseX = 3;  // a previous run's
        IO_OnMouseMove(reported[playback][0], reported[playback][1]);
        IO_Init();
        EXPECT_TRUE(playback ? IO_IsPlayingBack() : IO_IsRecording());
        Step();
        EXPECT_EQ(IO_GetMouseX(0), 70);
        EXPECT_EQ(IO_GetMouseY(0), 80);
        // Put back before the next round, whose Reset calls IO_Init and would otherwise open a
        // recording again.
        g_Options.record = g_Options.playback = 0;
    }
    const std::string recorded = ReadWhole(path);
    // Just one step ran while recording, so the file holds a single frame.
    ASSERT_EQ(recorded.size(), size_t{IO_FRAME_BYTES});
    EXPECT_EQ(S32At(recorded, IO_FRAME_WINDOW_MOUSE_X), 70);
    EXPECT_EQ(S32At(recorded, IO_FRAME_WINDOW_MOUSE_Y), 80);
}

TEST_F(IORecordTest, EndedPlaybackKeepsHeldStateClearsMarksAndIgnoresLiveInput)
{
    IO_LiveState s;
    s.keyDown['D'] = 1;
    s.keyPressed['D'] = 1;
    s.heldButton[0] = 1;
    s.buttonDown[0][0] = 1;
    s.buttonPressed[0][0] = 1;
    s.wheelUp[0] = 1;
    s.text[0] = u'k';
    // One whole frame, then a frame cut short.
    const std::string path = Path("play.bin");
    Write(path, Frame(s) + Frame(s).substr(0, 100));
    // The 100 bytes after the first frame are too few for another one and count as the end of the
    // recording.
    IO_OpenRecording(false, true, path.c_str());
    Step();
    EXPECT_TRUE(IO_KeyPressed('D'));
    EXPECT_TRUE(IO_MouseWheelUp(0));
    // Past the end the marks of one step go out, while keys, buttons and text stay as the last
    // whole frame left them. E never appears, because live input stays shut out.
    for (int step = 0; step < 3; ++step) {
        IO_OnKeyDown('E', false);
        Step();
        EXPECT_FALSE(IO_KeyPressed('D')) << step;
        EXPECT_TRUE(IO_KeyDown('D')) << step;
        EXPECT_FALSE(IO_MouseButtonPressed(1, 0)) << step;
        EXPECT_TRUE(IO_MouseButtonDown(1, 0)) << step;
        EXPECT_EQ(IO_GetMouseButton(0), 1) << step;
        EXPECT_FALSE(IO_MouseWheelUp(0)) << step;
        EXPECT_FALSE(IO_KeyDown('E')) << step;
        EXPECT_STREQ(IO_GetKeyboardString(), "k") << step;
    }
    // Reaching the end does not leave playback mode, which is what keeps live input away.
    EXPECT_TRUE(IO_IsPlayingBack());
}

TEST_F(IORecordTest, RecordAndPlaybackTogetherPlayBackAndRecordNothing)
{
    IO_LiveState s;
    s.keyDown['P'] = 1;
    const std::string path = Path("both.bin");
    Write(path, Frame(s));
    std::string optionPath = path;
    // With both options set playback wins. Opening the same file for recording would destroy the
    // frame that is to be played.
    g_Options.record = 1;
    g_Options.playback = 1;
    g_Options.recordPath = optionPath.data();
    IO_Init();
    EXPECT_TRUE(IO_IsPlayingBack());
    EXPECT_FALSE(IO_IsRecording());
    Step();
    // A second step runs past the only frame, and still nothing is written to the file.
    Step();
    EXPECT_TRUE(IO_KeyDown('P'));
    EXPECT_EQ(ReadWhole(path), Frame(s));  // untouched
}

TEST_F(IORecordTest, MissingPlaybackFileLeavesInputLive)
{
    IO_OpenRecording(false, true, Path("missing.bin").c_str());
    EXPECT_FALSE(IO_IsPlayingBack());
    // The folder does not exist, so the file cannot be created and recording stays off.
    IO_OpenRecording(true, false, Path("no/such/folder.bin").c_str());
    EXPECT_FALSE(IO_IsRecording());
    IO_OnKeyDown('L', false);
    Step();
    EXPECT_TRUE(IO_KeyDown('L'));
    IO_CloseFiles();
    IO_CloseFiles();  // closing twice is harmless
}

}  // namespace
