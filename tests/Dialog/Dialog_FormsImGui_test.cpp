// The ImGui forms on a real offscreen window and graphics device: every kind answered by its
// scripted answer, modal and queued, and where the forms are drawn.
#include "Dialog/ImGui/Dialog_DriverImGui.h"

#include "Graphics/Graphics_Frame.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_RenderStates.h"
#include "Graphics_API/Graphics_Device.h"
#include "Graphics_API/SDL/Graphics_GLContextSDL.h"
#include "Platform/MemoryManager.h"
#include "Services/Debug.h"
#include "Services/SocketTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The window, the viewport and every read-back share this size; ReadScreen returns only zeros when
// a grab comes back with another one.
constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
// The game's picture under the forms: 0xAABBGGRR as the device clears.
constexpr uint32_t kClearColour = 0xFF20C040u;

// Filled by CollectConsoleLine. SetUp empties it for each test, and tests that count lines empty
// it again for each case.
std::vector<std::string> s_consoleLines;

bool ConsoleFormExists()
{
    return true;
}

void CollectConsoleLine(const char* line)
{
    // Builds a string from the characters, so the caller's buffer need not outlive the call.
    s_consoleLines.emplace_back(line);
}

// One hidden window and one graphics device serve the whole suite. A null s_window is the sign
// that there is no device, and SetUp then skips the test instead of failing it.
class DialogFormsTest : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        if (DialogForms_ImGuiDriver() == nullptr)
            return;  // built without Dear ImGui
        // The last argument 0 keeps a video driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;
        // Comes before the window is created, since SDL applies OpenGL attributes at window
        // creation and not afterwards.
        GLContext_PrepareWindow();
        s_window = SDL_CreateWindow("dialog forms", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        // When the device cannot be made the window is given up too, because SetUp looks only at
        // s_window to decide whether the tests can run.
        if (s_window != nullptr && !GR_D3D_Init(s_window, kWidth, kHeight, 0)) {
            SDL_DestroyWindow(s_window);
            s_window = nullptr;
        }
    }

    static void TearDownTestSuite()
    {
        // Needed before Forms() below, which dereferences the driver without a check.
        if (DialogForms_ImGuiDriver() == nullptr)
            return;
        // Goes from the user to what is used: the forms end while the device is still there, the
        // device while its window still exists, and SDL's video part comes last.
        Forms().shutdown();
        GR_Shutdown();
        if (s_window != nullptr)
            SDL_DestroyWindow(s_window);
        s_window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Only valid when the build has the ImGui driver; SetUp's first skip guarantees that for the
    // test bodies.
    static const DialogFormDriver& Forms() { return *DialogForms_ImGuiDriver(); }

protected:
    // A skip raised here keeps the test body from running, so the bodies can use the driver and
    // the device without asking again.
    void SetUp() override
    {
        if (DialogForms_ImGuiDriver() == nullptr)
            GTEST_SKIP() << "built without Dear ImGui";
        if (s_window == nullptr)
            GTEST_SKIP() << "no OpenGL device: " << SDL_GetError();
        s_consoleLines.clear();
    }

    void TearDown() override
    {
        // Closes a frame that a test left open, either because a failed ASSERT returned early or
        // because the body ends inside its frame, as the test of the modal loop's drawing state
        // does. The next test can then start its own frame.
        if (g_GraphicsDevice.sceneDepth != 0)
            GR_D3D_Finish_Frame(false);
    }

    // Opens a frame showing only the game's picture (a plain colour).
    static void BeginGameFrame()
    {
        // Starts from default settings and sends them to the device before the frame opens, so
        // that blend or alpha state set by an earlier test cannot colour this one.
        GR_Settings = GR_RenderSettings{};
        GR_InitRenderStates();
        GR_D3D_Start_Frame();
        GR_SetViewport(0, 0, kWidth, kHeight);
        GR_SetViewProjection(0, 0, kWidth, kHeight, 0);
        Graphics::Clear(kClearColour, 7);
    }

    // Reads the current render target, which is the screen or, after GR_Surface_SetTargetExt, the
    // surface. It has to be called while the frame is open, before GR_D3D_Finish_Frame. The result
    // has kWidth * kHeight pixels even when the grab fails; they are then all zero.
    static std::vector<uint32_t> ReadScreen()
    {
        // Passed by address and compared afterwards: the copy below takes a full screen of pixels,
        // so a smaller grab must not reach it.
        int32_t width = kWidth;
        int32_t height = kHeight;
        uint32_t* pixels = Graphics::GrabScreenRect(kWidth, kHeight, 0, 0, &width, &height);
        std::vector<uint32_t> screen(static_cast<size_t>(kWidth) * kHeight, 0);
        if (pixels != nullptr && width == kWidth && height == kHeight)
            std::memcpy(screen.data(), pixels, screen.size() * sizeof(uint32_t));
        // The grabbed buffer belongs to the caller and is released whether or not it was copied.
        MEM_FREE(pixels);
        return screen;
    }

    static uint32_t At(const std::vector<uint32_t>& screen, int32_t x, int32_t y)
    {
        // Rows follow each other without padding: (320, 240) is element 240 * 640 + 320 = 153920.
        // The coordinates are not checked.
        return screen[static_cast<size_t>(y) * kWidth + x];
    }

    // Draws a queued form frame after frame until it is answered; the frames it took.
    static int32_t DrawUntilAnswered(DialogForm* form)
    {
        int32_t frames = 0;
        // The limit of 50 frames turns a form that never answers into a failed expectation instead
        // of a hang. A form that is already answered takes 0 frames.
        while (form->answer == DialogButton::None && frames < 50) {
            BeginGameFrame();
            Forms().drawQueued(form);
            GR_D3D_Finish_Frame(true);
            ++frames;
        }
        return frames;
    }

    static SDL_Window* s_window;
};

SDL_Window* DialogFormsTest::s_window = nullptr;

// Builds a form that answers itself. A null text means that the script types nothing and the
// defaults stay, while a pointer to an empty string types an empty text. The form is shown for
// `after` frames and answered in the next one, so the default of 2 gives three frames.
DialogForm Scripted(DialogKind kind, DialogButton button, const std::string* text, int32_t after = 2)
{
    DialogForm form;
    form.kind = kind;
    form.caption = "Caption";
    form.prompt = "Prompt";
    form.text = "default";
    // Set for every kind, so that a login case can tell a kept password from a typed or cleared
    // one.
    form.password = "default password";
    form.scripted = true;
    form.scriptAfterFrames = after;
    form.scriptButton = button;
    // Kept apart from scriptText, which is empty both for no text and for an empty text.
    form.scriptHasText = text != nullptr;
    form.scriptText = text != nullptr ? *text : std::string();
    return form;
}

std::string Repeat(const char* piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// What the script presses and types, followed by what the form must hold afterwards. The pressed
// button and the answer differ where the form has no such button. The password is compared only
// for logins.
struct AnswerCase {
    const char* name;
    DialogKind kind;
    DialogButton press;
    bool hasText;
    std::string scriptText;
    DialogButton answer;
    std::string text;
    std::string password;
};

// Shared by the modal and the queued test, so both ways of running a form are held to the same
// answers. Ok and Yes keep or replace the text; Cancel and No empty both text and password. A
// login's script text is split at the tab: "ann\tsecret" gives the name "ann" and the password
// "secret".
std::vector<AnswerCase> AnswerCases()
{
    // Both characters take two bytes in UTF-8, so the text is 8192 bytes long and a limit counted
    // in bytes would show up here.
    const std::string cyrillic = Repeat("\xD0\x96", 2048) + Repeat("\xCE\xA9", 2048);  // 4096 characters
    return {
        {"input ok", DialogKind::Input, DialogButton::Ok, true, "12abc", DialogButton::Ok, "12abc", "default password"},
        {"input ok keeps the default", DialogKind::Input, DialogButton::Ok, false, "", DialogButton::Ok, "default",
         "default password"},
        {"input cancel", DialogKind::Input, DialogButton::Cancel, true, "typed", DialogButton::Cancel, "", ""},
        {"input of 4096 non-ASCII characters", DialogKind::Input, DialogButton::Ok, true, cyrillic, DialogButton::Ok,
         cyrillic, "default password"},
        {"question yes", DialogKind::Question, DialogButton::Yes, false, "", DialogButton::Yes, "default",
         "default password"},
        {"question no", DialogKind::Question, DialogButton::No, false, "", DialogButton::No, "", ""},
        {"message ok", DialogKind::Message, DialogButton::Ok, false, "", DialogButton::Ok, "default",
         "default password"},
        {"login ok", DialogKind::Login, DialogButton::Ok, true, "ann\tsecret", DialogButton::Ok, "ann", "secret"},
        {"login with an empty name", DialogKind::Login, DialogButton::Ok, true, "\tpw", DialogButton::Ok, "", "pw"},
        {"login keeps the defaults", DialogKind::Login, DialogButton::Ok, false, "", DialogButton::Ok, "default",
         "default password"},
        {"login cancel", DialogKind::Login, DialogButton::Cancel, true, "ann\tsecret", DialogButton::Cancel, "", ""},
        // A button the form does not have closes it as Cancel.
        {"input yes", DialogKind::Input, DialogButton::Yes, true, "x", DialogButton::Cancel, "", ""},
        {"message no", DialogKind::Message, DialogButton::No, false, "", DialogButton::Cancel, "", ""},
    };
}

}  // namespace

TEST_F(DialogFormsTest, EveryKindIsAnsweredByItsScriptInTheModalLoop)
{
    ASSERT_TRUE(Forms().canShow());
    for (const AnswerCase& c : AnswerCases()) {
        DialogForm form = Scripted(c.kind, c.press, c.hasText ? &c.scriptText : nullptr);
        ASSERT_TRUE(Forms().runModal(&form)) << c.name;
        EXPECT_EQ(form.answer, c.answer) << c.name;
        // Compared through EXPECT_TRUE so that a failure prints at most 40 bytes and not the whole
        // 8192-byte text.
        EXPECT_TRUE(form.text == c.text) << c.name << ": " << form.text.substr(0, 40);
        if (c.kind == DialogKind::Login) {
            EXPECT_EQ(form.password, c.password) << c.name;
        }
        // Shown for two frames and answered in the third: 2 + 1 = 3.
        EXPECT_EQ(form.framesShown, form.scriptAfterFrames + 1) << c.name;
    }
}

TEST_F(DialogFormsTest, EveryKindIsAnsweredByItsScriptWhileQueued)
{
    for (const AnswerCase& c : AnswerCases()) {
        // A delay of 3 instead of the default 2, so the expected number of frames below is 3 + 1 =
        // 4.
        DialogForm form = Scripted(c.kind, c.press, c.hasText ? &c.scriptText : nullptr, 3);
        form.modal = false;
        form.requestId = 7;
        EXPECT_EQ(DrawUntilAnswered(&form), 4) << c.name;
        EXPECT_EQ(form.answer, c.answer) << c.name;
        EXPECT_TRUE(form.text == c.text) << c.name << ": " << form.text.substr(0, 40);
        if (c.kind == DialogKind::Login) {
            EXPECT_EQ(form.password, c.password) << c.name;
        }
    }
}

TEST_F(DialogFormsTest, UnfittingScriptedButtonsAreReportedOnTheConsole)
{
    DebugDriver fake = *g_DebugDriver.StandIn();
    fake.formExists = ConsoleFormExists;
    fake.echoToForm = CollectConsoleLine;
    // Declared after the table it is given, so it is destroyed first, while that table still
    // exists.
    CInstalled<DebugDriver> installed(g_DebugDriver, &fake);
    // The caption is the game's name: the form's line shows it escaped.
    const struct {
        const char* caption;
        const char* shown;
    } cases[] = {
        {"Caption", "Dialog form question [Caption]"},
        {"t\x1b[2J\x07", "Dialog form question [t\\x1b[2J\\x07]"},
    };
    for (const auto& c : cases) {
        // Each case must write exactly one line, so the lines of the previous case have to go
        // first.
        s_consoleLines.clear();
        // A question has Yes and No but no Ok, so this script line does not fit and the form must
        // close as Cancel.
        DialogForm form = Scripted(DialogKind::Question, DialogButton::Ok, nullptr);
        form.caption = c.caption;
        ASSERT_TRUE(Forms().runModal(&form));
        EXPECT_EQ(form.answer, DialogButton::Cancel);
        ASSERT_EQ(s_consoleLines.size(), 1u);
        EXPECT_NE(s_consoleLines[0].find(c.shown), std::string::npos) << s_consoleLines[0];
        EXPECT_NE(s_consoleLines[0].find("answered Cancel"), std::string::npos) << s_consoleLines[0];
    }
}

TEST_F(DialogFormsTest, ChoosersPickAndCheckFilesThroughTheirPathField)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("cx_forms_" + std::to_string(getpid()));
    // A folder left behind by an aborted run with the same process id would otherwise add files to
    // the chooser's list.
    fs::remove_all(root);
    fs::create_directories(root / "sub");
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before a form looks for it.
    std::ofstream(root / "pick.txt") << "picked";
    const std::string folder = root.string();
    // `typed` goes into the path field, and `text` is the full path expected back. A choice that
    // is refused answers Cancel and writes one console line; a cancel pressed by the script writes
    // none.
    struct Case {
        const char* name;
        DialogKind kind;
        DialogButton press;
        std::string typed;
        DialogButton answer;
        std::string text;
        size_t consoleLines;
    };
    // Names are taken relative to the form's folder, and "sub/.." is resolved before the path is
    // returned. Save adds ".txt" only to a name without an extension: "new" becomes new.txt,
    // "new.dat" stays. Hence "pick" lands on the existing pick.txt and is accepted without a
    // further question.
    const Case cases[] = {
        {"open by name", DialogKind::Open, DialogButton::Ok, "pick.txt", DialogButton::Ok, folder + "/pick.txt", 0},
        {"open by full path", DialogKind::Open, DialogButton::Ok, folder + "/sub/../pick.txt", DialogButton::Ok,
         folder + "/pick.txt", 0},
        {"open of a missing file", DialogKind::Open, DialogButton::Ok, "gone.txt", DialogButton::Cancel, "", 1},
        {"open of a folder", DialogKind::Open, DialogButton::Ok, "sub", DialogButton::Cancel, "", 1},
        {"open cancelled", DialogKind::Open, DialogButton::Cancel, "pick.txt", DialogButton::Cancel, "", 0},
        {"save gets the extension", DialogKind::Save, DialogButton::Ok, "new", DialogButton::Ok, folder + "/new.txt",
         0},
        {"save keeps an extension", DialogKind::Save, DialogButton::Ok, "new.dat", DialogButton::Ok,
         folder + "/new.dat", 0},
        {"save replaces a file", DialogKind::Save, DialogButton::Ok, "pick", DialogButton::Ok, folder + "/pick.txt", 0},
        {"save into a missing folder", DialogKind::Save, DialogButton::Ok, "none/new", DialogButton::Cancel, "", 1},
    };
    DebugDriver fake = *g_DebugDriver.StandIn();
    fake.formExists = ConsoleFormExists;
    fake.echoToForm = CollectConsoleLine;
    CInstalled<DebugDriver> installed(g_DebugDriver, &fake);
    for (const Case& c : cases) {
        for (bool modal : {true, false}) {
            s_consoleLines.clear();
            DialogForm form = Scripted(c.kind, c.press, &c.typed);
            // Clears the default text that Scripted sets, so the path can come only from the typed
            // name.
            form.text = "";
            form.filter = "Text files|*.txt|All files|*.*";
            form.folder = folder;
            form.defaultExtension = "txt";
            form.modal = modal;
            if (modal) {
                ASSERT_TRUE(Forms().runModal(&form)) << c.name;
            } else {
                DrawUntilAnswered(&form);
            }
            EXPECT_EQ(form.answer, c.answer) << c.name << (modal ? " (modal)" : " (queued)");
            EXPECT_EQ(form.text, c.text) << c.name << (modal ? " (modal)" : " (queued)");
            EXPECT_EQ(s_consoleLines.size(), c.consoleLines) << c.name;
        }
    }
    // Nothing was written or removed by the choosers.
    EXPECT_FALSE(fs::exists(root / "new.txt"));
    // The "save replaces a file" case answered with this path, so the old content shows that a
    // chooser only returns a name.
    std::ifstream picked(root / "pick.txt");
    std::string content;
    picked >> content;
    EXPECT_EQ(content, "picked");
    fs::remove_all(root);
}

TEST_F(DialogFormsTest, AQueuedMessageIsDrawnInTheWindowsCentreAndNotOnceClosed)
{
    // A delay of 4 leaves the form unanswered in the first frame, which is the one measured below.
    DialogForm form = Scripted(DialogKind::Message, DialogButton::Ok, nullptr, 4);
    form.modal = false;
    form.prompt = "Saved.";
    BeginGameFrame();
    Forms().drawQueued(&form);
    const std::vector<uint32_t> shown = ReadScreen();
    GR_D3D_Finish_Frame(true);
    // The corner lies outside the form, so its pixel stands for the game's colour as read back.
    // Comparing with kClearColour would depend on the byte order of the read-back.
    const uint32_t game = At(shown, 0, 0);
    // The form's box: the first and last rows and columns through the centre that are not the game's.
    int32_t top = -1, bottom = -1, left = -1, right = -1;
    for (int32_t y = 0; y < kHeight; ++y) {
        if (At(shown, kWidth / 2, y) != game) {
            bottom = y;
            if (top < 0)
                top = y;
        }
    }
    for (int32_t x = 0; x < kWidth; ++x) {
        if (At(shown, x, kHeight / 2) != game) {
            right = x;
            if (left < 0)
                left = x;
        }
    }
    ASSERT_GE(top, 0);
    ASSERT_GE(left, 0);
    // In a centred box both margins are equal, so the first and last row add up to 479: rows 180
    // and 299, for example. The tolerance covers rounding to whole pixels.
    EXPECT_NEAR(top + bottom, kHeight - 1, 2);
    EXPECT_NEAR(left + right, kWidth - 1, 2);
    EXPECT_GT(right - left, 300);
    EXPECT_GT(bottom - top, 50);
    EXPECT_LT(bottom - top, 200);
    // A row near the top edge must still be the game's, so the area around the form is not dimmed
    // or covered.
    EXPECT_EQ(At(shown, kWidth / 2, 5), game);

    DrawUntilAnswered(&form);
    ASSERT_EQ(form.answer, DialogButton::Ok);
    // Closed: the next frames show the game alone.
    BeginGameFrame();
    Forms().drawQueued(&form);
    const std::vector<uint32_t> after = ReadScreen();
    GR_D3D_Finish_Frame(true);
    // Every seventh pixel in both directions is enough to meet any leftover of the form: 69 rows
    // of 92 samples.
    for (int32_t y = 0; y < kHeight; y += 7)
        for (int32_t x = 0; x < kWidth; x += 7)
            ASSERT_EQ(At(after, x, y), game) << x << "," << y;
}

TEST_F(DialogFormsTest, AThreeLinePromptDrawsATallerFormWithItsButtonLower)
{
    // The rows of the box through the centre column, and the top of the lowest run of the
    // button's blue there.
    struct Box {
        int32_t top = -1;
        int32_t buttonTop = -1;
    };
    // Draws one frame of an unscripted message and measures it along the centre column. A message
    // has a single button, in the middle, so this column crosses both the box and the button.
    auto draw = [](const char* prompt) {
        DialogForm form;
        form.kind = DialogKind::Message;
        form.modal = false;
        form.caption = "Lines";
        form.prompt = prompt;
        BeginGameFrame();
        Forms().drawQueued(&form);
        const std::vector<uint32_t> screen = ReadScreen();
        GR_D3D_Finish_Frame(false);
        Box box;
        const uint32_t game = At(screen, 0, 0);
        bool inButton = false;
        for (int32_t y = 0; y < kHeight; ++y) {
            const uint32_t p = At(screen, kWidth / 2, y);
            if (p != game && box.top < 0)
                box.top = y;
            // The read-back has red in bits 16 to 23 and blue in the lowest byte, the other way
            // round from the colour given to Clear.
            const int32_t red = static_cast<int32_t>((p >> 16) & 0xFF);
            const int32_t blue = static_cast<int32_t>(p & 0xFF);
            const bool blueish = p != game && blue > red + 40;
            // Overwritten at the start of each bluish run, so the last one found, the lowest on
            // the screen, remains.
            if (blueish && !inButton)
                box.buttonTop = y;
            inButton = blueish;
        }
        Forms().shutdown();  // the next form starts afresh
        return box;
    };
    const Box one = draw("One line");
    const Box three = draw("One\rTwo\rThree");
    ASSERT_GE(one.top, 0);
    ASSERT_GE(three.top, 0);
    // The form is centred, so a taller one begins higher up and its button ends lower down.
    EXPECT_LT(three.top, one.top);
    EXPECT_GT(three.buttonTop, one.buttonTop);
    // Measured from the top of each box, which takes the centring shift out. Two more lines must
    // add at least 14 pixels each, 28 in all.
    EXPECT_GE((three.buttonTop - three.top) - (one.buttonTop - one.top), 2 * 14);
}

TEST_F(DialogFormsTest, TheModalLoopLeavesTheGamesPictureAndDrawingStateAsItFoundThem)
{
    BeginGameFrame();
    // From here on the state is set to values other than those BeginGameFrame leaves, so a modal
    // loop that merely reset everything to defaults would be noticed.
    GR_SetBlendMode(1);
    GR_SetAlphaTest(true);
    GR_SetTextureInterpolation(true);
    GR_SetViewport(10, 20, 300, 200);
    GR_SetViewProjection(5, 6, 300, 200, 0);
    float projection[16];
    Graphics::GetMatrix(1, projection);
    // A copy, not a reference: the modal loop works on GR_Settings itself, and the comparison
    // needs the old values.
    const GR_RenderSettings settings = GR_Settings;
    const uint32_t blend[2] = {GR_Settings.blendSource, GR_Settings.blendDestination};
    const std::vector<uint32_t> before = ReadScreen();

    std::string typed = "x";
    // Runs inside the open game frame, as when a game asks for input while it is drawing.
    DialogForm form = Scripted(DialogKind::Input, DialogButton::Ok, &typed);
    ASSERT_TRUE(Forms().runModal(&form));
    EXPECT_EQ(form.text, "x");

    EXPECT_EQ(GR_Settings.blendSource, blend[0]);
    EXPECT_EQ(GR_Settings.blendDestination, blend[1]);
    EXPECT_EQ(GR_Settings.alphaTest, settings.alphaTest);
    EXPECT_EQ(GR_Settings.interpolation[0], settings.interpolation[0]);
    EXPECT_EQ(GR_Settings.hidden, settings.hidden);
    EXPECT_EQ(GR_Settings.zWrite, settings.zWrite);
    EXPECT_EQ(GR_Settings.colourWriteMask, settings.colourWriteMask);
    EXPECT_EQ(g_GraphicsDevice.viewport[0], 10);
    EXPECT_EQ(g_GraphicsDevice.viewport[3], 200);
    EXPECT_EQ(g_GraphicsDevice.viewArea[0], 5.0f);
    float after[16];
    Graphics::GetMatrix(1, after);
    // Compares the bits of all 16 floats, so the matrix has to be put back and not computed again
    // with rounding.
    EXPECT_EQ(std::memcmp(after, projection, sizeof(after)), 0);
    // The game's frame must still be open, at the same depth, for the game to go on drawing.
    EXPECT_EQ(g_GraphicsDevice.sceneDepth, 1);
    // Done only after the viewport checks above, which it would spoil.
    GR_SetViewport(0, 0, kWidth, kHeight);
    const std::vector<uint32_t> restored = ReadScreen();
    // Counts the differences over 307200 pixels to give one failure message instead of one for
    // each pixel.
    size_t differing = 0;
    for (size_t i = 0; i < before.size(); ++i)
        differing += restored[i] != before[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
}

TEST_F(DialogFormsTest, FormsGoOnTheScreenWhileTheGameDrawsIntoASurface)
{
    BeginGameFrame();
    const std::vector<uint32_t> screenBefore = ReadScreen();
    // As large as the screen, so that ReadScreen accepts a grab of it.
    const int32_t surface = GR_Surface_Create(kWidth, kHeight, -1);
    ASSERT_GE(surface, 0);
    ASSERT_TRUE(GR_Surface_SetTargetExt(0, surface));
    // A colour other than the game's picture, so that reading the wrong target cannot pass for the
    // right one.
    Graphics::Clear(0xFF0000FFu, 7);
    const std::vector<uint32_t> surfaceBefore = ReadScreen();

    // Has no script, so it stays unanswered and on the screen while the modal form opens and
    // closes over it.
    DialogForm queued;
    queued.kind = DialogKind::Message;
    queued.modal = false;
    queued.prompt = "Over a surface";
    Forms().drawQueued(&queued);
    std::string typed = "x";
    DialogForm modal = Scripted(DialogKind::Input, DialogButton::Ok, &typed);
    ASSERT_TRUE(Forms().runModal(&modal));
    EXPECT_EQ(modal.text, "x");

    // The surface is still the target and holds only what the game drew.
    EXPECT_EQ(GR_Surface_GetTarget(0), surface);
    // Neither form may have drawn into the surface; the comparison covers every pixel.
    EXPECT_TRUE(ReadScreen() == surfaceBefore);
    // ReadScreen follows the current target, so the screen has to be the target again before it is
    // read.
    ASSERT_TRUE(GR_Surface_ResetTarget());
    // The queued form is on the screen, in its centre; the modal one left nothing behind.
    const std::vector<uint32_t> screen = ReadScreen();
    EXPECT_NE(At(screen, kWidth / 2, kHeight / 2), At(screenBefore, kWidth / 2, kHeight / 2));
    EXPECT_EQ(At(screen, 2, 2), At(screenBefore, 2, 2));
    GR_D3D_Finish_Frame(false);
    // Freed only once it is no longer the target and the frame that used it is finished.
    EXPECT_TRUE(GR_Surface_Free(surface, true));
    // The queued form was never answered, so the driver is told to end it while the form object
    // still exists.
    Forms().shutdown();
}

TEST_F(DialogFormsTest, AHugePromptScrollsInsideTheWindowAndTheFormStillAnswers)
{
    DialogForm form = Scripted(DialogKind::Question, DialogButton::Yes, nullptr);
    form.modal = false;
    // 9000 broken lines and one unbroken line of 9000 bytes, so both scrolling and wrapping get a
    // long input. The non-ASCII letters at the start of each line take two bytes each.
    form.prompt = Repeat("\xD0\x96\xCE\xA9 line of a long question\r", 9000) + Repeat("w", 9000);
    // The size of the prompt must not delay the script: 2 + 1 = 3 frames, as for a short one.
    EXPECT_EQ(DrawUntilAnswered(&form), 3);
    EXPECT_EQ(form.answer, DialogButton::Yes);
}

TEST_F(DialogFormsTest, ClosingTheWindowAnswersAModalFormCancelAndLeavesTheQuitForTheGame)
{
    // Events left over from making the window or from earlier tests would upset the exact count at
    // the end.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_b;
    SDL_Event keyUp = key;
    keyUp.type = SDL_KEYUP;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The quit is pushed last, so the form has to pass the window event and both key events before
    // it meets the quit.
    for (SDL_Event* event : {&exposed, &key, &keyUp, &quit})
        ASSERT_EQ(SDL_PushEvent(event), 1);
    // Not scripted: the quit alone can end this form.
    DialogForm form;
    form.kind = DialogKind::Input;
    form.caption = "Name";
    form.text = "typed";
    ASSERT_TRUE(Forms().runModal(&form));
    EXPECT_EQ(form.answer, DialogButton::Cancel);
    EXPECT_EQ(form.text, "");
    // The quit is noticed before the first frame is drawn.
    EXPECT_EQ(form.framesShown, 0);
    // The window's event and the quit are there for the game's own pump, in order; the key was
    // the form's.
    SDL_Event left[4];
    // Takes the events out as well, so the queue is empty for the next test. The array has room
    // for all four pushed events, so a key handed back would be counted.
    const int count = SDL_PeepEvents(left, 4, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(left[0].type, static_cast<uint32_t>(SDL_WINDOWEVENT));
    EXPECT_EQ(left[1].type, static_cast<uint32_t>(SDL_QUIT));
}

TEST_F(DialogFormsTest, AShownQueuedFormTakesKeyboardAndMouseButNotWindowEvents)
{
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    SDL_Event window{};
    window.type = SDL_WINDOWEVENT;
    window.window.event = SDL_WINDOWEVENT_EXPOSED;

    DialogForm form = Scripted(DialogKind::Input, DialogButton::Ok, nullptr, 2);
    form.modal = false;
    BeginGameFrame();
    // The form must have been drawn once before it claims events, so one frame comes before the
    // filter is asked.
    Forms().drawQueued(&form);
    GR_D3D_Finish_Frame(false);
    EXPECT_TRUE(Forms().filterEvent(&key));
    EXPECT_TRUE(Forms().filterEvent(&click));
    EXPECT_FALSE(Forms().filterEvent(&window));
    DrawUntilAnswered(&form);
    ASSERT_EQ(form.answer, DialogButton::Ok);
    // Once the form is answered, the same events that it took before belong to the game again.
    EXPECT_FALSE(Forms().filterEvent(&key));
    EXPECT_FALSE(Forms().filterEvent(&click));
}

TEST(DialogFormsInstall, TheProgramInstallsTheFormsItsBuildHas)
{
    // With Dear ImGui the forms' table; without it the stand-in, which shows no form.
    const DialogFormDriver* forms = DialogForms_ImGuiDriver();
    // Compares addresses: the installed table must be the very one the build provides, not an
    // equal copy.
    EXPECT_EQ(&*g_DialogFormDriver, forms != nullptr ? forms : g_DialogFormDriver.StandIn());
}
