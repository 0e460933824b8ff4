// The built veldora played from a playback file as a player would play it, with screenshots the
// run saves at chosen steps (CX_SCREENSHOT_STEPS) read back and checked: the intro skipped, the
// menu worked with the keys and the mouse, a run started, left with Escape and started again, the
// level walked through and attacked in, and the end of the program from the menu.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/RunnerProcessSupport.h"
#include "EndToEnd/VeldoraRecording.h"
#include "Veldora/VeldoraScreen.h"
#include "Veldora_Colours.h"

namespace {

using R = VeldoraRecording;

constexpr int32_t kKeyW = 'W';
constexpr int32_t kKeyA = 'A';
constexpr int32_t kKeyS = 'S';
constexpr int32_t kKeyD = 'D';

// The menu's entries: the y of each line and the gap between lines.
constexpr int32_t kRememberY = 140;
constexpr int32_t kForgetY = 220;
constexpr int32_t kLineHeight = 40;

class VeldoraPlaybackTest : public RunnerRunGameTest {
protected:
    enum class Display { Offscreen, Xvfb };

    void SetUp() override
    {
        RunnerRunGameTest::SetUp();
        m_program = m_dir + "/veldora";
        std::filesystem::copy_file(TestPath_Veldora(), m_program);
    }

    // Plays the recording with the random seed fixed, saving the screenshots of `shots` (step,
    // file); the exit code, the program's output in *out.
    int Play(const VeldoraRecording& recording, const std::vector<std::pair<int32_t, std::string>>& shots,
             Display display, std::string* out)
    {
        WritePlayback("play.rec", recording.Steps());
        std::string list;
        for (const auto& [step, file] : shots)
            list += (list.empty() ? "" : ",") + std::to_string(step) + ":" + file;
        const std::string driver = display == Display::Xvfb
                                       ? "env -u SDL_VIDEODRIVER " + XvfbRunCommand(m_dir, "1280x720")
                                       : "env SDL_VIDEODRIVER=offscreen ";
        const RunResult run = RunCommand(
            "cd " + ShellQuote(m_dir) +
            " && SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 "
            "CX_RANDOM_SEED=4242 CX_SCREENSHOT_STEPS=" + ShellQuote(list) + " XDG_DATA_HOME=" +
            ShellQuote(m_dir + "/data") + " TMPDIR=" + ShellQuote(m_dir) + " timeout 600 " + driver +
            ShellQuote(m_program) + " -playback play.rec");
        *out = run.output;
        for (const char* failure : {"ERROR", "Sanitizer", "runtime error"})
            EXPECT_EQ(out->find(failure), std::string::npos) << failure << "\n" << *out;
        return run.exitCode;
    }

    // A screenshot the run saved in veldora's save folder; an empty screen when there is none.
    VeldoraScreen Shot(const std::string& name) const
    {
        VeldoraScreen screen;
        const std::string path = m_dir + "/data/veldora/" + name;
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (png_image_begin_read_from_file(&image, path.c_str())) {
            image.format = PNG_FORMAT_BGRA;  // words 0xAARRGGBB on this little-endian machine
            std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
            if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
                screen.pixels = std::move(pixels);
                screen.width = static_cast<int32_t>(image.width);
                screen.height = static_cast<int32_t>(image.height);
            } else {
                png_image_free(&image);
            }
        }
        EXPECT_GT(screen.width, 0) << name << " was not saved";
        return screen;
    }
};

// The level's timing lines ("<n> ms", three a level entered).
size_t TimingLines(const std::string& out)
{
    const std::regex timing("[0-9]+(\\.[0-9]+)? ms");
    std::istringstream lines(out);
    size_t count = 0;
    for (std::string line; std::getline(lines, line);)
        count += std::regex_match(line, timing) ? 1 : 0;
    return count;
}

// The number of different colours.
size_t Colours(const VeldoraScreen& screen)
{
    std::set<uint32_t> colours;
    for (uint32_t pixel : screen.pixels)
        colours.insert(pixel & 0xFFFFFFu);
    return colours.size();
}

// The share of pixels that are not black.
double LitShare(const VeldoraScreen& screen)
{
    size_t lit = 0;
    for (uint32_t pixel : screen.pixels)
        lit += (pixel & 0xFFFFFFu) != 0 ? 1 : 0;
    return screen.pixels.empty() ? 0.0 : static_cast<double>(lit) / static_cast<double>(screen.pixels.size());
}

// The band of a menu entry's line: its text hangs from its y on the first visit and is centred on
// it once the display has run (the text alignment outlives rooms).
bool InEntryBand(int32_t entry, int32_t y)
{
    const int32_t line = kRememberY + kLineHeight * entry;
    return y >= line - 15 && y < line + 25;
}

// The menu entry highlighted in yellow: 0, 1, 2 by its band; -1 for none or more than one.
int32_t Highlighted(const VeldoraScreen& screen)
{
    int32_t found = -1;
    for (int32_t entry = 0; entry < 3; ++entry) {
        const int32_t y = kRememberY + kLineHeight * entry;
        if (!Veldora_ColourBox(screen, VColour::yellow, 0, y - 15, 640, y + 25).Found())
            continue;
        if (found >= 0)
            return -1;
        found = entry;
    }
    return found;
}

// The settled menu: the purple title centred on 320, hanging from y 25 on the first visit and
// centred on it after a run; the entries centred on 320, the highlighted one yellow.
void ExpectMenu(const VeldoraScreen& screen, int32_t highlighted, bool afterRun)
{
    const VeldoraBox title = Veldora_ColourBox(screen, VColour::purple, 0, 0, 640, kRememberY - 15);
    ASSERT_TRUE(title.Found());
    EXPECT_NEAR(title.CentreX(), 320, 3);
    if (afterRun) {
        EXPECT_NEAR(title.CentreY(), 25, 4);
    } else {
        EXPECT_GE(title.top, 25);
        EXPECT_LT(title.top, 35);
    }
    EXPECT_EQ(Highlighted(screen), highlighted);
    for (int32_t entry = 0; entry < 3; ++entry) {
        const int32_t y = kRememberY + kLineHeight * entry;
        const VeldoraBox text = Veldora_ColourBox(screen, entry == highlighted ? VColour::yellow : VColour::white, 0,
                                                  y - 15, 640, y + 25);
        ASSERT_TRUE(text.Found()) << entry;
        EXPECT_NEAR(text.CentreX(), 320, 3) << entry;
        EXPECT_TRUE(InEntryBand(entry, text.top) && InEntryBand(entry, text.bottom)) << entry;
        if (afterRun)
            EXPECT_NEAR(text.CentreY(), y, 4) << entry;
        else
            EXPECT_GE(text.top, y) << entry;
    }
}

// Space skips the intro; Down highlights "Controls" and the mouse "Forget"; a click on "Remember"
// starts a run with its display; Escape returns to the menu, and a click on "Forget" ends the
// program with exit code 0. In a window on a virtual display, as a player sees it.
TEST_F(VeldoraPlaybackTest, MenuIsWorkedWithKeysAndMouseInAWindow)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no xvfb-run";
    R play;
    play.Wait(29);
    const int32_t intro = play.LastStep() + 1;  // the first line is being typed
    play.Wait(1);
    play.Tap(R::kSpace);
    // Space went down in the step before the release: the menu's frame n is that step + n.
    const int32_t menuStart = play.LastStep() - 1;
    play.WaitUntil(menuStart + 65);  // the entries are in from frame 59
    const int32_t menu = play.LastStep();
    play.Tap(R::kDown);
    play.Wait(4);
    const int32_t controls = play.LastStep();
    play.MoveMouse(320, kForgetY);
    play.Wait(4);
    const int32_t forget = play.LastStep();
    play.MoveMouse(320, kRememberY);
    play.Wait(2);
    play.Click();
    const int32_t runStart = play.LastStep() - 1;  // the click's step
    play.WaitUntil(runStart + 30);
    const int32_t display = play.LastStep();
    play.Tap(R::kEscape);
    const int32_t menuAgainStart = play.LastStep() - 1;
    play.WaitUntil(menuAgainStart + 65);
    const int32_t menuAgain = play.LastStep();
    play.MoveMouse(320, kForgetY);
    play.Wait(2);
    play.Click();
    play.Wait(30);  // never played: the program ends at the click

    std::string out;
    const int exitCode = Play(play,
                              {{intro, "intro.png"},
                               {menu, "menu.png"},
                               {controls, "controls.png"},
                               {forget, "forget.png"},
                               {display, "display.png"},
                               {menuAgain, "menu-again.png"}},
                              Display::Xvfb, &out);
    EXPECT_EQ(exitCode, 0) << out;
    EXPECT_EQ(TimingLines(out), 3u) << out;

    // The intro's first line in white about the middle of the view, nothing of the menu.
    const VeldoraScreen introShot = Shot("intro.png");
    const VeldoraBox line = Veldora_ColourBox(introShot, VColour::white);
    ASSERT_TRUE(line.Found());
    EXPECT_NEAR(line.CentreX(), 320, 60);
    EXPECT_GE(line.top, 200);
    EXPECT_FALSE(Veldora_ColourBox(introShot, VColour::purple).Found());

    {
        SCOPED_TRACE("menu");
        ExpectMenu(Shot("menu.png"), 0, false);
    }
    {
        SCOPED_TRACE("controls");
        ExpectMenu(Shot("controls.png"), 1, false);
    }
    {
        SCOPED_TRACE("forget");
        ExpectMenu(Shot("forget.png"), 2, false);
    }
    {
        SCOPED_TRACE("menu again");
        ExpectMenu(Shot("menu-again.png"), 0, true);
    }

    // The display of a new run: the figures in white from (5, 5), the health fill in red from x 5
    // to 105 at y 80, the mana in blue from (5, 95), the slots' yellow digits right of and below
    // the centres 288, 320, 352 at y 344.
    const VeldoraScreen run = Shot("display.png");
    const VeldoraBox figures = Veldora_ColourBox(run, VColour::white, 0, 0, 320, 70);
    ASSERT_TRUE(figures.Found());
    EXPECT_NEAR(figures.left, 6, 1);
    EXPECT_NEAR(figures.top, 7, 2);
    const VeldoraBox health = Veldora_ColourBox(run, VColour::red, 0, 78, 200, 92);
    ASSERT_TRUE(health.Found());
    EXPECT_EQ(health.left, 5);
    EXPECT_NEAR(health.right, 105, 1);
    EXPECT_EQ(health.top, 80);
    const VeldoraBox mana = Veldora_ColourBox(run, VColour::blue, 0, 92, 200, 108);
    ASSERT_TRUE(mana.Found());
    EXPECT_EQ(mana.left, 5);
    EXPECT_EQ(mana.top, 95);
    for (int32_t x : {288, 320, 352}) {
        const VeldoraBox digit = Veldora_ColourBox(run, VColour::yellow, x, 344, x + 16, 360);
        ASSERT_TRUE(digit.Found()) << x;
        EXPECT_GE(digit.left, x + 10) << x;
        EXPECT_LE(digit.left, x + 13) << x;
    }
    EXPECT_FALSE(Veldora_ColourBox(run, VColour::purple).Found());
}

// A player's twenty seconds: Space skips the intro, Enter chooses "Remember", W, A, S, D walk and
// the left button attacks, Escape returns to the menu and "Remember" starts a new run. Each level
// entered prints its three timing lines, and the level (floor and walls) fills most of the view;
// at the end a click on "Forget" ends the program well.
TEST_F(VeldoraPlaybackTest, TwentySecondsOfPlayWalkAttackAndStartAgain)
{
    R play;
    play.Wait(20);
    play.Tap(R::kSpace);
    play.Wait(70);  // the menu settles; the mouse stays out of its band (at 0, 0)
    play.Tap(R::kEnter);
    const int32_t levelOne = play.LastStep() + 30;
    play.WaitUntil(levelOne);
    // Aim below the player (the view's centre), attack, then walk a square with an attack at
    // each corner.
    play.MoveMouse(320, 300);
    int32_t walking = 0;
    for (int32_t key : {kKeyW, kKeyA, kKeyS, kKeyD}) {
        play.Click();
        play.Hold(key, 60);
        if (walking == 0)
            walking = play.LastStep() - 30;
    }
    play.Click();
    play.Wait(30);
    play.Tap(R::kEscape);
    play.Wait(70);
    // The mouse moved since the menu's last frame: it hovers its entry as it comes in, here below
    // the band.
    play.Tap(R::kEnter);
    const int32_t levelTwo = play.LastStep() + 30;
    play.WaitUntil(levelTwo);
    for (int32_t round = 0; play.LastStep() < 1200; ++round) {
        play.Click();
        play.Hold(round % 2 == 0 ? kKeyD : kKeyA, 40);
        play.Hold(round % 2 == 0 ? kKeyS : kKeyW, 40);
    }
    play.Tap(R::kEscape);
    play.Wait(70);
    play.MoveMouse(320, kForgetY);
    play.Wait(2);
    play.Click();
    play.Wait(30);  // never played: the program ends at the click

    // The offscreen driver: the same pixels as a window, without a display server for the long run.
    std::string out;
    const int exitCode = Play(play, {{levelOne, "level-one.png"}, {walking, "walking.png"}, {levelTwo, "level-two.png"}},
                              Display::Offscreen, &out);
    EXPECT_EQ(exitCode, 0) << out;
    EXPECT_EQ(TimingLines(out), 6u) << out;
    // Walking up moved the player and the view that follows it: most of the view changed.
    const VeldoraScreen first = Shot("level-one.png");
    const VeldoraScreen walked = Shot("walking.png");
    ASSERT_EQ(first.pixels.size(), walked.pixels.size());
    size_t changed = 0;
    for (size_t i = 0; i < first.pixels.size(); ++i)
        changed += first.pixels[i] != walked.pixels[i] ? 1 : 0;
    EXPECT_GT(changed, first.pixels.size() / 2);
    for (const char* name : {"level-one.png", "walking.png", "level-two.png"}) {
        SCOPED_TRACE(name);
        const VeldoraScreen screen = Shot(name);
        // Floor and walls are textured: many colours, not a plain fill.
        EXPECT_GT(LitShare(screen), 0.5);
        EXPECT_GT(Colours(screen), 100u);
    }
}

}  // namespace
