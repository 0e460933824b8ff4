// A packed game talks to the player through modal and queued dialogs and file choosers and runs
// the ready-made actions. Run headless with a dialog script, every dialog takes its scripted
// answer (forms drawn in the window and answered through their own controls); without a script,
// every dialog answers as cancelled at once and the game still runs to its end.
#include <gtest/gtest.h>
#include <png.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EndToEnd/RunnerProcessSupport.h"

namespace {

// A decoded screenshot, filled by ReadPng. Pixels lie row by row with no padding, so At(160, 120)
// in a 320 wide picture reads index 120 * 320 + 160 = 38560. At drops the alpha byte, which lets
// callers compare with plain 0xRRGGBB values, and it does no bounds check: the caller has to know
// that the picture was read and is large enough.
struct Screen {
    std::vector<uint32_t> pixels;  // 0xAARRGGBB
    int32_t width = 0;
    int32_t height = 0;
    uint32_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFFu; }
};

// Reads through libpng's simplified API. A file that is missing or cannot be decoded gives a
// Screen with width 0 and no pixels instead of a test failure, so callers check the width before
// they call At.
Screen ReadPng(const std::string& path)
{
    Screen screen;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return screen;
    // The bytes come out as B, G, R, A, which a little-endian machine reads as one 0xAARRGGBB
    // integer, the layout Screen promises.
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
    // A row stride of 0 tells libpng that the rows are tightly packed, which matches the buffer of
    // width * height pixels and the index computed in At.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return screen;
    }
    screen.pixels = std::move(pixels);
    screen.width = static_cast<int32_t>(image.width);
    screen.height = static_cast<int32_t>(image.height);
    return screen;
}

// Whether `lines` stand in `text` in this order, each as a whole line.
::testing::AssertionResult LinesInOrder(const std::string& text, const std::vector<std::string>& lines)
{
    size_t at = 0;
    for (const std::string& line : lines) {
        // The added newline pins the end of the line, and the loop below pins its start: a hit
        // that neither opens the text nor follows a newline is skipped. Without that, "message 1"
        // would also be found inside "action_message 1".
        size_t found = text.find(line + "\n", at);
        while (found != std::string::npos && found != 0 && text[found - 1] != '\n')
            found = text.find(line + "\n", found + 1);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "missing or out of order: [" << line << "] in\n" << text;
        // The next search starts behind this line's newline, so a line listed twice needs two
        // occurrences. Other lines may stand in between, which means this check alone does not
        // notice extra or repeated output.
        at = found + line.size() + 1;
    }
    return ::testing::AssertionSuccess();
}

// Red, green and blue are equal here, so the value reads the same in RGB and BGR order. It has no
// alpha, as Screen::At returns none.
constexpr uint32_t kRoomColour = 0x202020;

class RunnerDialogsTest : public RunnerRunGameTest {
protected:
    // Files the player picks lie in a folder of their own, outside the runner's, the game's and
    // the save folder.
    void SetUp() override
    {
        RunnerRunGameTest::SetUp();
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/dialogs_outside_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_outside = pattern;
    }
    void TearDown() override
    {
        std::filesystem::remove_all(m_outside);
        RunnerRunGameTest::TearDown();
    }

    const std::string& Outside() const { return m_outside; }

    // Starts from an empty folder each time, so a saved.txt left by an earlier pass cannot satisfy
    // a later check. Each stream is a temporary that is closed at the end of its statement, so the
    // text is on disk before the runner starts.
    void PutOutsideFiles()
    {
        std::filesystem::remove_all(Outside());
        std::filesystem::create_directories(Outside());
        std::ofstream(Outside() + "/picked.txt") << "picked text";
        std::ofstream(Outside() + "/neighbour.txt") << "neighbour text";
    }

    // One line answers one dialog, in the order the game asks, so adding or removing a line shifts
    // every answer after it. The first line gives "get_string [alice]", the third gives
    // "get_integer typed 12", and a bare "ok" keeps the default, as in "[7.00]". The last four
    // lines answer the queued dialogs 0 to 3; the tab separates the user name from the password.
    // The folder m_dir must already exist.
    void WriteScript()
    {
        std::ofstream script(m_dir + "/answers.txt");
        script << "ok alice\n"
               << "cancel\n"
               << "ok 12abc\n"
               << "yes\n"
               << "no\n"
               << "ok\n"
               << "ok\n"
               << "yes\n"
               << "ok\n"
               << "ok " << Outside() << "/picked.txt\n"
               << "ok " << Outside() << "/saved\n"
               << "cancel\n"
               << "after 20 ok\n"
               << "ok 12abc\n"
               << "ok abc\tsecret\n"
               << "no\n";
    }

    // Ends in a slash, so callers append a bare file name.
    std::string Save() const { return m_dir + "/data/dialogs/"; }

    // The game reports errors on purpose (and goes on, with -noerrors): the run must end well with
    // no sanitizer report; answers the messages it wrote.
    std::string Run(const std::string& game, std::vector<std::string> arguments)
    {
        // The vector is taken by value, so the caller's switches stay unchanged; the common
        // options go in front of them.
        arguments.insert(arguments.begin(), {"-output", "messages.txt", "-noerrors"});
        const pid_t pid = Start(game, arguments);
        EXPECT_GT(pid, 0);
        // ASSERT macros return void and cannot be used in a function that returns a string, hence
        // the EXPECT followed by an explicit return, which keeps WaitForExit from getting an
        // invalid pid.
        if (pid <= 0)
            return "";
        EXPECT_EQ(WaitForExit(pid), 0);
        const std::string out = ReadWhole(m_dir + "/out.txt");
        for (const char* failure : {"Sanitizer", "runtime error"})
            EXPECT_EQ(out.find(failure), std::string::npos) << failure << "\n" << out;
        return ReadWhole(m_dir + "/messages.txt");
    }

    std::string m_outside;
};

// Plays the same game once for each entry of kCodePathRuns and expects identical messages, files
// and pixels from all of them.
TEST_F(RunnerDialogsTest, ScriptedDialogsAnswerAndActionsRun)
{
    for (const CodePathRun& path : kCodePathRuns) {
        SCOPED_TRACE(path.name);
        // The folder is emptied before the script and the game are put into it. Otherwise
        // messages, logs or screenshots of the previous pass could stand in for output that this
        // pass failed to write.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        PutOutsideFiles();
        WriteScript();
        const std::string game = PackFixture("dialogs", "dialogs.win", path.packing);
        ASSERT_FALSE(game.empty());
        // Step 10 is meant to catch the first queued dialog while its delayed answer, "after 20
        // ok", still holds it open; step 60 comes after the last dialog. Changing the delay or the
        // steps can break the checks of the centre pixel below.
        m_environment = {{"CX_DIALOG_SCRIPT", m_dir + "/answers.txt"},
                         {"CX_SCREENSHOT_STEPS", "10:shown.png,60:gone.png"}};
        const std::string messages = Run(game, path.switches);

        EXPECT_TRUE(LinesInOrder(messages, {
                                               "get_string [alice]",
                                               "get_integer cancel 7",
                                               "get_integer typed 12",
                                               "question yes 1",
                                               "question no 0",
                                               "message 1",
                                               "get_string real default [7.00]",
                                               "action_if_question 1",
                                               "action_message 1",
                                               "open picked 1",
                                               "picked reads [picked text]",
                                               "neighbour -1",
                                               "save picked saved.txt",
                                               "cancelled []",
                                               "ids 1 1 1",
                                               "argument_relative 1",
                                               "hspeed 4",
                                               "alarms 15 5",
                                               "moved by 10",
                                               "move stop 0 0",
                                               "move none 3",
                                               "transform -2 -2",
                                               "if_variable mixed 0",
                                               "if_variable abc<abd 1",
                                               "if_dice 1",
                                               "if_number 1",
                                               "child created",
                                               "children 1",
                                               "child destroyed",
                                               "no more lives",
                                               "script 15",
                                               "score 15 1",
                                               "particles done",
                                               "highscore ann 40 [<nobody>]",
                                               "dialog 0: status 1",
                                               "dialog 1: status 1, result [12abc], value 12",
                                               "dialog 2: status 4, user [abc], password [secret]",
                                               "dialog 3: status 0, result [], value 0",
                                               "last room",
                                           }));
        // LinesInOrder tolerates repeats, so events that must happen just once are counted
        // separately.
        EXPECT_EQ(Count(messages, "child destroyed"), 1u);
        EXPECT_EQ(Count(messages, "no more lives"), 1u);
        for (const char* error : {"Wrong argument to action_move().", "Cannot compare arguments.",
                                  "The particle emitter must first be created.", "Cannot load buffer file"})
            EXPECT_EQ(Count(messages, error), 1u) << error << "\n" << messages;

        const std::string log = ReadWhole(m_dir + "/debug.log");
        // These texts are matched exactly as the log writes them, odd spelling included. In
        // "one\\rtwo" the log holds a backslash and an r, not a real carriage return.
        for (const char* line : {"Finished dialog - IDOK\n", "Finished dialog - IDCANCEL\n",
                                 "message_size(w,h)not impleneted\n", ": one\\rtwo -> ok\n",
                                 "DIALOG question []: Sure? -> yes\n", ": 2.000000e+00 -> ok\n",
                                 "DIALOG input [", ": Default? -> ok\n"})
            EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;

        // The picked save path got the filter's extension and the file; nothing else was written.
        EXPECT_EQ(ReadWhole(Outside() + "/saved.txt"), "saved through the chooser");
        // The script answers with "saved", without an extension. A file of that bare name would
        // mean that the extension was not applied to the path the game wrote to.
        EXPECT_FALSE(std::filesystem::exists(Outside() + "/saved"));
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Save()))
            EXPECT_NE(entry.path().filename(), "saved.txt") << entry.path();
        EXPECT_EQ(ReadWhole(Outside() + "/neighbour.txt"), "neighbour text");

        const Screen snap = ReadPng(Save() + "snap.png");
        EXPECT_EQ(snap.width, 320);

        // While the queued message is on screen, the form covers the window's centre; once the
        // last dialog is answered the centre shows the room again. The game's own drawing: a red
        // rectangle, a blue health bar, the high-score table with scores at the box's right edge.
        const Screen shown = ReadPng(Save() + "shown.png");
        const Screen gone = ReadPng(Save() + "gone.png");
        // These have to be ASSERTs: a screenshot that could not be read has no pixels, and the At
        // calls below would index into an empty vector.
        ASSERT_EQ(shown.width, 320);
        ASSERT_EQ(gone.width, 320);
        EXPECT_NE(shown.At(160, 120), kRoomColour);
        EXPECT_EQ(gone.At(160, 120), kRoomColour);
        for (const Screen* screen : {&shown, &gone}) {
            EXPECT_EQ(screen->At(30, 20), 0xFF0000u);   // action_color(255): red
            EXPECT_EQ(screen->At(60, 205), 0x0000FFu);  // bar colour 15 (0xFF0000 as BGR): blue
        }
        // Names start at the box's left edge (x 200), scores end at its right edge (x 310).
        bool nameAtLeft = false;
        bool scoreAtRight = false;
        bool pastRight = false;
        // Where a glyph's pixels fall depends on the font, so no single point is tested. One pixel
        // that differs from the room colour anywhere in a strip, over rows 10 to 109, sets its
        // flag. The first two strips must contain text, while columns 312 to 319, beyond the box,
        // must stay plain room colour.
        for (int32_t y = 10; y < 110; ++y) {
            for (int32_t x = 200; x < 206; ++x)
                nameAtLeft = nameAtLeft || gone.At(x, y) != kRoomColour;
            for (int32_t x = 304; x < 311; ++x)
                scoreAtRight = scoreAtRight || gone.At(x, y) != kRoomColour;
            for (int32_t x = 312; x < 320; ++x)
                pastRight = pastRight || gone.At(x, y) != kRoomColour;
        }
        EXPECT_TRUE(nameAtLeft);
        EXPECT_TRUE(scoreAtRight);
        EXPECT_FALSE(pastRight);
    }
}

// No script is set in the environment here. Cancelled dialogs fall back to their own results: both
// get_integer calls return the default 7, questions give 0 and strings come back empty, while
// plain messages still report 1.
TEST_F(RunnerDialogsTest, WithoutAScriptEveryDialogIsCancelledAndTheGameEnds)
{
    // The file to pick does exist, so "open picked 0" comes from the cancelled chooser and not
    // from a missing file.
    PutOutsideFiles();
    const std::string game = PackFixture("dialogs", "dialogs.win");
    ASSERT_FALSE(game.empty());
    const std::string messages = Run(game, {});
    EXPECT_TRUE(LinesInOrder(messages, {
                                           "get_string []",
                                           "get_integer cancel 7",
                                           "get_integer typed 7",
                                           "question yes 0",
                                           "question no 0",
                                           "message 1",
                                           "get_string real default []",
                                           "action_if_question 0",
                                           "open picked 0",
                                           "save picked ",
                                           "cancelled []",
                                           "ids 1 1 1",
                                           "dialog 0: status 1",
                                           "dialog 1: status 0, result [], value 0",
                                           "dialog 2: status 0, user [], password []",
                                           "dialog 3: status 0, result [], value 0",
                                           "last room",
                                       }));
    EXPECT_FALSE(std::filesystem::exists(Outside() + "/saved.txt"));
}

}  // namespace
