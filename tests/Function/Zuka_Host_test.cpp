// The host services: language and region from locale texts, the OS version from kernel
// releases, the network test on made-up interface lists, the address allow-list, the priority
// mapping, the pointer builtins and the clipboard where SDL video runs.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <optional>
#include <string>
#include <thread>

#include "Function/FunctionTestSupport.h"
#include "Function/ScopedEnvTestSupport.h"
#include "Function/Zuka_Host.h"
#include "IO/IO_Main.h"
#include "Run/Run_Host.h"
#include "Services/SocketTestSupport.h"

namespace {

// Tests the host services on two levels: helpers that turn a given text, number or interface list
// into an answer, and platform calls and script builtins that use the real environment, thread,
// input state or SDL. The first kind runs through tables of cases, while the second changes shared
// state and restores it afterwards. Tests that need SDL video share a fixture that starts it if
// necessary and skips where it can't run. LocaleCase holds a locale text with the language and
// region expected from it.
struct LocaleCase {
    const char* locale;
    const char* language;
    const char* region;
};

TEST(ZukaHostLocale, LanguageAndRegionOfLocaleTexts)
{
    // Language and region are judged separately: xx_YY has no known language but keeps YY. The
    // region is put in capitals, so de_at gives AT. In en.UTF-8_GB the underscore comes after the
    // dot and belongs to the encoding, so there is no region.
    const LocaleCase cases[] = {
        {"da_DK.UTF-8", "da", "DK"},
        {"C", "--", ""},
        {"C.UTF-8", "--", ""},
        {"en_US@euro", "en", "US"},
        {"", "--", ""},
        {"pt_BR", "pt", "BR"},
        {"xx_YY", "--", "YY"},
        {"de_at.utf8", "de", "AT"},
        {"fil_PH", "fil", "PH"},
        {"POSIX", "--", ""},
        {"sr@latin", "--", ""},
        {"en.UTF-8_GB", "en", ""},
        {"_", "--", ""},
    };
    for (const LocaleCase& c : cases) {
        EXPECT_STREQ(Host_LanguageOfLocale(c.locale), c.language) << c.locale;
        EXPECT_EQ(Host_RegionOfLocale(c.locale), c.region) << c.locale;
    }
}

// The order is LC_ALL, LC_MESSAGES, LANG. Three different values show which variable gave the
// answer.
TEST(ZukaHostLocale, TheFirstNonEmptyLocaleVariableNamesTheLanguage)
{
    // Set but empty counts as not set, so the search moves on to LC_MESSAGES.
    CScopedEnv all("LC_ALL", "");
    CScopedEnv messages("LC_MESSAGES", "da_DK.UTF-8");
    CScopedEnv lang("LANG", "pt_BR.UTF-8");
    EXPECT_STREQ(Platform_GetLanguage(), "da");
    EXPECT_EQ(Platform_GetRegion(), "DK");
    {
        // LC_ALL now has a value and wins. "C" names no language, yet it ends the search: the
        // answer is "--" and not the "da" further down.
        CScopedEnv allSet("LC_ALL", "C");
        EXPECT_STREQ(Platform_GetLanguage(), "--");
        EXPECT_EQ(Platform_GetRegion(), "");
    }
    // LC_ALL is empty again after the block, and with LC_MESSAGES gone LANG answers. This object
    // is destroyed before the earlier one for the same variable, so the original value is restored
    // last.
    CScopedEnv noMessages("LC_MESSAGES", nullptr);
    EXPECT_STREQ(Platform_GetLanguage(), "pt");
    EXPECT_EQ(Platform_GetRegion(), "BR");
}

TEST(ZukaHostSystem, OsVersionOfKernelReleases)
{
    // The version is major * 65536 + minor, so 5.15 gives 327680 + 15 = 327695. Text after the
    // minor digits is ignored, while a missing part gives -1. So does 70000.1, because 70000 *
    // 65536 does not fit in 32 bits.
    const std::pair<const char*, int32_t> cases[] = {
        {"6.1.0-18-amd64", 6 * 65536 + 1},
        {"5.15", 5 * 65536 + 15},
        {"4.19.0", 4 * 65536 + 19},
        {"6.10-rc1", 6 * 65536 + 10},
        {"6", -1},
        {"6.", -1},
        {"", -1},
        {"abc", -1},
        {".1", -1},
        {"-6.1", -1},
        {"6.x", -1},
        {"99999999999.1", -1},
        {"70000.1", -1},
    };
    for (const auto& [release, version] : cases)
        EXPECT_EQ(Host_OsVersionOfRelease(release), version) << release;
}

TEST(ZukaHostSystem, OsVersionOfThisMachineMatchesItsRelease)
{
    const std::string release = Host_KernelRelease();
    ASSERT_FALSE(release.empty());
    EXPECT_EQ(Platform_GetOsVersion(), Host_OsVersionOfRelease(release));
    // Rules out the -1 of an unreadable release, which the comparison above would accept if both
    // sides failed alike.
    EXPECT_GT(Platform_GetOsVersion(), 65536);
}

// The reader takes no arguments, so the test hands it the current list through this variable.
std::vector<HostInterface> s_fakeInterfaces;

std::vector<HostInterface> FakeInterfaces()
{
    return s_fakeInterfaces;
}

TEST(ZukaHostSystem, NetworkIsConnectedOnlyThroughAnUpRunningNonLoopbackAddress)
{
    // The four flags are up, running, loopback and has an address, in that order. Each of the
    // constants below that must not count as connected differs from kConnected in one flag.
    constexpr HostInterface kLoopback{true, true, true, true};
    constexpr HostInterface kConnected{true, true, false, true};
    constexpr HostInterface kDown{false, true, false, true};
    constexpr HostInterface kNotRunning{true, false, false, true};
    constexpr HostInterface kNoAddress{true, true, false, false};
    // In the third case the flags are spread over several interfaces. Combining them across the
    // list would wrongly give a connection; a single interface has to meet the whole condition.
    const std::pair<std::vector<HostInterface>, bool> cases[] = {
        {{}, false},
        {{kLoopback}, false},
        {{kDown, kNotRunning, kNoAddress, kLoopback}, false},
        {{kLoopback, kConnected}, true},
        {{kNoAddress, kConnected, kDown}, true},
    };
    Host_SetInterfaceReader(FakeInterfaces);
    for (const auto& [interfaces, connected] : cases) {
        s_fakeInterfaces = interfaces;
        EXPECT_EQ(Platform_IsNetworkConnected(), connected) << interfaces.size();
    }
    // Removes the fake reader, which would otherwise answer for later tests in this process.
    Host_SetInterfaceReader(nullptr);
    s_fakeInterfaces.clear();
}

TEST(ZukaHostSystem, TheMachineReaderSeesTheLoopbackAsLoopback)
{
    for (const HostInterface& i : Host_ReadInterfaces()) {
        if (i.loopback) {
            // Tested in a list of its own, so a real connection on the machine can't hide a
            // loopback that is wrongly counted.
            EXPECT_FALSE(Host_AnyInterfaceConnected({i}));
        }
    }
}

TEST(ZukaHostUrl, OnlyWebAndMailAddressesMayBeOpened)
{
    // The scheme is compared without regard to case and as a whole: httpx is refused although it
    // begins with http. A leading space is refused and not trimmed.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/a b?q=1&r=$(id)", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"MailTo:someone@example.com", true},
        {"file:///etc/passwd", false},
        {"FILE:/x", false},
        {"/bin/sh", false},
        {"javascript:alert(1)", false},
        {"C:\\x.exe", false},
        {"-h", false},
        {"", false},
        {"http", false},
        {" https://example.com", false},
        {"httpx://example.com", false},
    };
    for (const auto& [url, openable] : cases)
        EXPECT_EQ(Host_UrlIsOpenable(url), openable) << url;
    EXPECT_FALSE(Host_UrlIsOpenable(nullptr));
}

TEST(ZukaHostPriority, PrioritiesMapToNiceValues)
{
    // Values outside -3 to 3 map to 0, the normal nice value, and not to the nearest end.
    // INT32_MIN is included because it can't be negated in 32 bits.
    const std::pair<int32_t, int> cases[] = {{3, -20}, {2, -10}, {1, -5}, {0, 0},  {-1, 5},
                                             {-2, 10}, {-3, 19}, {4, 0},  {-4, 0}, {INT32_MIN, 0}};
    for (const auto& [priority, nice] : cases)
        EXPECT_EQ(Host_NiceOfPriority(priority), nice) << priority;
}

// On a thread of its own, so the test's thread keeps its priority whatever the system allows.
TEST(ZukaHostPriority, SetProgramPrioritySetsTheCallingThreadsNice)
{
    const int before = Host_ThreadNice();
    int afterLow = 0;
    int afterRounded = 0;
    // The worker writes to locals of the test by reference; they are read after join, so no lock
    // is needed.
    std::thread worker([&] {
        ScriptValue result = CallHandlerDirect(F_SetProgramPriority, {R(-2)});
        afterLow = Host_ThreadNice();
        // Rounding away from zero would give -3 and a nice value of 19, so 10 shows which way the
        // tie went.
        CallHandlerDirect(F_SetProgramPriority, {R(-2.5)});  // ties to even: -2
        afterRounded = Host_ThreadNice();
        (void)result;
    });
    worker.join();
    EXPECT_EQ(afterLow, 10);
    EXPECT_EQ(afterRounded, 10);
    EXPECT_EQ(Host_ThreadNice(), before);
}

TEST(ZukaHostBuiltins, WindowDeviceIsThePointerKindAndNullWithoutAContext)
{
    if (SDL_GL_GetCurrentContext() != nullptr)
        GTEST_SKIP() << "a context is current";
    ScriptValue device = CallHandlerDirect(F_WindowDevice, {});
    EXPECT_EQ(device.Kind(), static_cast<uint32_t>(VALUE_PTR));
    EXPECT_EQ(device.ptr, nullptr);
    ScriptValue window = CallHandlerDirect(F_WindowHandle, {});
    // Only the kind is checked, as the pointer depends on whether a main window exists.
    EXPECT_EQ(window.Kind(), static_cast<uint32_t>(VALUE_PTR));
}

// Each of the ten mice answers for its own buttons; device and button are rounded, ties to even.
TEST(ZukaHostBuiltins, DeviceMouseButtonsAnswerForTheirOwnDevice)
{
    const IO_LiveState saved = g_IOLive;
    g_IOLive = IO_LiveState{};
    // Buttons are numbered from 1 in scripts and from 0 here, so index 1 is button 2 of device 3.
    // Setting the three arrays alike lets one table of cases serve the three handlers.
    g_IOLive.buttonDown[3][1] = g_IOLive.buttonPressed[3][1] = g_IOLive.buttonReleased[3][1] = 1;
    struct Case {
        double device;
        double button;
        double held;
    };
    // Button -1 asks for any button and 0 for none, so an idle device 0 answers 1 to button 0.
    // Device 2.5 rounds to 2 and 3.5 to 4, so both miss device 3. A device out of range gives 0
    // even for button 0.
    const Case cases[] = {{3, 2, 1}, {3, -1, 1}, {3, 0, 0},  {3, 1, 0},  {3.4, 2.4, 1}, {2.5, 2, 0},   {3.5, 2, 0},
                          {0, 2, 0}, {0, 0, 1},  {0, -1, 0}, {-1, 0, 0}, {10, 0, 0},    {1e12, -1, 0}, {-0.4, 0, 1}};
    for (BuiltinHandler handler :
         {F_Zuka_MouseCheckButton, F_Zuka_MouseCheckButtonPressed, F_Zuka_MouseCheckButtonReleased}) {
        for (const Case& c : cases)
            EXPECT_EQ(CallHandlerDirect(handler, {R(c.device), R(c.button)}).real, c.held)
                << "(" << c.device << ", " << c.button << ")";
    }
    EXPECT_EQ(CallHandlerDirect(F_Zuka_MouseX, {R(10)}).real, 0.0);
    EXPECT_EQ(CallHandlerDirect(F_Zuka_MouseY, {R(-1)}).real, 0.0);
    g_IOLive = saved;
}

// The clipboard and the window need SDL's video; the offscreen driver keeps a clipboard of its own.
class ZukaHostVideo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Video is started here only if it was not running, and TearDown stops it only in that
        // case.
        m_started = (SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) == 0;
        if (m_started && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            // TearDown also runs after a skip in SetUp, so the flag must not claim a start that
            // failed.
            m_started = false;
            GTEST_SKIP() << "no SDL video: " << SDL_GetError();
        }
        if (SDL_HasClipboardText() == SDL_TRUE) {
            char* text = SDL_GetClipboardText();
            m_saved = text;
            // SDL hands over the text's memory, and the copy in m_saved was made first.
            SDL_free(text);
        }
    }
    void TearDown() override
    {
        // The clipboard is restored while video is still running, before the subsystem may be shut
        // down.
        if (m_saved)
            SDL_SetClipboardText(m_saved->c_str());
        if (m_started)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

private:
    bool m_started = false;
    std::optional<std::string> m_saved;
};

TEST_F(ZukaHostVideo, Utf8TextRoundTripsAndEmptyTextCountsAsNone)
{
    // Contains characters of two, three and four bytes in UTF-8, so a conversion that handles just
    // the shorter ones fails.
    const char* text = "Grüße, 世界 🎲";
    CallHandlerDirect(F_ClipboardSetText, {S(text)});
    if (!Host_ClipboardHasText())
        GTEST_SKIP() << "this video driver keeps no clipboard";
    EXPECT_EQ(CallHandlerDirect(F_ClipboardHasText, {}).real, 1.0);
    ScriptValue got = CallHandlerDirect(F_ClipboardGetText, {});
    EXPECT_STREQ(Function_TextOf(&got), text);
    ScriptValue::Free(&got);

    CallHandlerDirect(F_ClipboardSetText, {R(5)});  // not a string: nothing changes
    got = CallHandlerDirect(F_ClipboardGetText, {});
    EXPECT_STREQ(Function_TextOf(&got), text);
    ScriptValue::Free(&got);

    CallHandlerDirect(F_ClipboardSetText, {S("")});
    EXPECT_EQ(CallHandlerDirect(F_ClipboardHasText, {}).real, 0.0);
    got = CallHandlerDirect(F_ClipboardGetText, {});
    // Reading an empty clipboard still gives a text, of length zero.
    EXPECT_STREQ(Function_TextOf(&got), "");
    ScriptValue::Free(&got);
}

}  // namespace

namespace {

SDL_Window* s_window = nullptr;

SDL_Window* TestWindow()
{
    return s_window;
}

TEST_F(ZukaHostVideo, TheTitleGoesToTheMainWindowAsUtf8AndOnlyFromAString)
{
    s_window = SDL_CreateWindow("before", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    if (s_window == nullptr)
        GTEST_SKIP() << "no window: " << SDL_GetError();
    // A copy of the current host, so its other entries keep working and just the window is
    // replaced.
    RunHost host = *g_RunHost;
    host.windowHandle = TestWindow;
    {
        // Confined to this block so that the changed host is uninstalled before the window it
        // returns is destroyed.
        CInstalled<RunHost> installed(g_RunHost, &host);
        CallHandlerDirect(F_SetApplicationTitle, {S("Título ✓")});
        EXPECT_STREQ(SDL_GetWindowTitle(s_window), "Título ✓");
        CallHandlerDirect(F_SetApplicationTitle, {R(5)});
        // A number is ignored and not turned into the title "5".
        EXPECT_STREQ(SDL_GetWindowTitle(s_window), "Título ✓");
        EXPECT_EQ(CallHandlerDirect(F_WindowHandle, {}).ptr, s_window);
    }
    SDL_DestroyWindow(s_window);
    s_window = nullptr;
}

}  // namespace
