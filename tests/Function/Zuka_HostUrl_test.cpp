// url_open's opener end to end: a recording xdg-open first on PATH shows what was started and
// with which arguments; refused texts start nothing and say so on the debug console.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Base/Base_Console.h"
#include "Base/Base_DebugLog.h"
#include "Function/ScopedEnvTestSupport.h"
#include "Function/Zuka_Host.h"
#include "Graphics_API/Graphics_Device.h"

namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// A folder holding a fake xdg-open that writes each call's arguments, one a line after their
// count, into a file of its own; the folder goes first on PATH. The debug log goes to a file.
class ZukaHostOpener : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/cx_opener_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        fs::create_directory(m_folder / "calls");
        const fs::path script = m_folder / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\n"
                                 "out=\""
                              << (m_folder / "calls").string()
                              << "/call.$$\"\n"
                                 "printf '%s\\n' \"$#\" > \"$out.tmp\"\n"
                                 "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.tmp\"; done\n"
                                 "mv \"$out.tmp\" \"$out\"\n";
        ASSERT_EQ(chmod(script.c_str(), 0755), 0);
        const char* path = std::getenv("PATH");
        m_path.emplace("PATH", (m_folder.string() + ":" + (path != nullptr ? path : "")).c_str());
        DebugLog_Reset();
        ASSERT_TRUE(DebugLog_OpenFile((m_folder / "debug.log").c_str()));
        m_savedDevice = g_GraphicsDevice;  // opening leaves full screen and shows a pending window
    }
    void TearDown() override
    {
        g_GraphicsDevice = m_savedDevice;
        m_path.reset();
        DebugLog_Reset();
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    // The recorded calls, after waiting up to five seconds for `count` of them.
    std::vector<std::string> Calls(size_t count)
    {
        std::vector<std::string> calls;
        for (int i = 0; i < 500; ++i) {
            calls.clear();
            for (const fs::directory_entry& entry : fs::directory_iterator(m_folder / "calls")) {
                if (entry.path().extension() != ".tmp")
                    calls.push_back(ReadWhole(entry.path()));
            }
            if (calls.size() >= count)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return calls;
    }

    fs::path m_folder;
    std::optional<CScopedEnv> m_path;
    GraphicsDeviceState m_savedDevice;
};

TEST_F(ZukaHostOpener, AWebAddressArrivesAsOneArgumentUnchangedAndOtherTextsStartNothing)
{
    const char* refused[] = {"file:///etc/passwd", "FILE:/x", "/bin/sh", "javascript:alert(1)", "C:\\x.exe", "-h"};
    for (const char* text : refused)
        EXPECT_EQ(Platform_OpenURL(text), 0);
    const std::string address = "https://example.com/a b?q=1&r=$(id)";
    EXPECT_EQ(Platform_OpenURL(address.c_str()), 0);

    std::vector<std::string> calls = Calls(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // time for a wrong start to show
    calls = Calls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "1\n" + address + "\n");

    std::string expected;
    for (const char* text : refused)
        expected += std::string("url_open: refused ") + text + "\n";
    EXPECT_EQ(ReadWhole(m_folder / "debug.log"), expected);
}

}  // namespace
