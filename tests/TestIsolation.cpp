#include "TestIsolation.h"

#include "Code/Code_Error.h"
#include "Base/Base_CommandLineOptions.h"
#include "Base/Base_DebugLog.h"
#include "Corvantix/Corvantix_Hosts.h"
#include "Corvantix/Corvantix_Window.h"
#include "IO/IO_Main.h"
#include "IO/IO_Shadow.h"
#include "Option/Option_Main.h"
#include "Physics/Physics_Assert.h"
#include "Room/Room_Draw.h"
#include "Run/Run_State.h"
#include "Runner/Runner_GameInfo.h"
#include "Runner/Runner_OptionsIni.h"
#include "Steam/Steam_Internal.h"
#include "Corvantix/Runner_Start.h"
#include "Function/Function_DataInterface.h"
#include "Graphics/Graphics_Interface.h"
#include "Support/Support_Random.h"
#include "Variable_World/Variable_RunGlobals.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string g_scratch;
pid_t g_scratchOwner = 0;

void RemoveScratch()
{
    // A death test's forked child exits through here too: only the process that made it removes it.
    if (g_scratch.empty() || getpid() != g_scratchOwner)
        return;
    std::error_code ignored;
    std::filesystem::current_path("/", ignored);
    std::filesystem::remove_all(g_scratch, ignored);
}

// Parallel shards share the build folder: give each process its own folders for what tests write
// beside themselves, into the save area or into the temporary folder.
void EnterScratchFolder()
{
    // A death test's child process runs the entry again: it stays in its parent's folders.
    if (std::getenv("CX_TEST_SCRATCH") != nullptr)
        return;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/corvantix_tests_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        return;
    g_scratch = pattern;
    g_scratchOwner = getpid();
    setenv("CX_TEST_SCRATCH", g_scratch.c_str(), 1);
    for (const char* sub : {"/work", "/data", "/config", "/tmp"})
        std::filesystem::create_directory(g_scratch + sub);
    setenv("XDG_DATA_HOME", (g_scratch + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_scratch + "/config").c_str(), 1);
    setenv("TMPDIR", (g_scratch + "/tmp").c_str(), 1);
    std::atexit(RemoveScratch);
    // The working folder is a sibling of the others, so no test path lies inside the current folder.
    if (chdir((g_scratch + "/work").c_str()) != 0)
        perror("test scratch folder");
}

// Every module back to the state the program starts in: the engine's own shutdown frees what the
// subsystems own (tables, device, window, code, game data), then the run-wide settings and
// records that the program's start sets up are made new.
void ResetModules()
{
    ShutdownRunner();
    // Steam's shutdown keeps a failed start's mark, which would gate every later start.
    g_Steam = SteamState{};
    Run_FreeGlobals();
    Error_ResetState();
    IO_ClearShadow();
    g_IOLive = IO_LiveState{};
    g_Options = CommandLineOptions{};
    g_GameOptions = GameOptions{};
    g_GameInfo = GameInfo{};
    g_OptionsIni = OptionsIniSettings{};
    g_RoomDraw = RoomDrawSettings{};
    g_VariableRun = VariableRunGlobals{};
    GR_Window_SetCaption(nullptr, true);
    // The view a drawn room left current, and its mapping of room points to pixels.
    GR_Window_ResetViewMappings();
    Room_SetCurrentView(0);
    Math_SetEpsilon(0.00001);
    Random_Seed(0);
    Corvantix_InstallHosts();
    // "-debug" and options.ini's debug switch route physics refusals to the error report.
    PhysicsAssert_Uninstall();
    // The tests read the debug console's lines on the standard output.
    DebugLog_Reset();
    DebugLog_UseStandardOutput();
}

// The reset runs between test suites: the tests of one suite may share what their suite set up
// (an offscreen device, a loaded game), and every suite starts from the program's start state.
class ModuleReset : public ::testing::EmptyTestEventListener {
    void OnTestSuiteEnd(const ::testing::TestSuite&) override { ResetModules(); }
};

} // namespace

void TestIsolation_Install()
{
    EnterScratchFolder();
    DebugLog_UseStandardOutput();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ModuleReset);
}
