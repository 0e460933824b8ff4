#include "TestIsolation.h"

#include <gtest/gtest.h>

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

class ModuleReset : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {}
};

} // namespace

void TestIsolation_Install()
{
    EnterScratchFolder();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ModuleReset);
}
