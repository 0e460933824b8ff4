/*
 * Calls the crash-dump writer directly, without raising a signal, from a fresh temporary folder,
 * because the dump goes to a fixed name in the current folder. Each test captures stdout around
 * the call, then restores the previous folder before deleting the temporary one and checking the
 * results. One test covers a dump that succeeds, the other a file that cannot be opened.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Corvantix/Corvantix_CrashDump.h"

namespace {

TEST(CrashDump, WritesABacktraceIntoTheDumpFileOfTheCurrentFolder)
{
    // mkdtemp replaces the X characters in place, so this must be a writable array; afterwards it
    // holds the real folder name.
    char pattern[] = "/tmp/crashdump_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(pattern);

    testing::internal::CaptureStdout();
    Win32_WriteMiniDump(SIGSEGV);
    const std::string printed = testing::internal::GetCapturedStdout();

    std::ifstream dump(std::string(pattern) + "/MidiDump.dmp");
    std::stringstream text;
    text << dump.rdbuf();
    // The dump text is already in memory, so the folder can go before the checks.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(pattern);

    EXPECT_NE(printed.find("!!!Unhandled Exception!!! - creating minidump\n"), std::string::npos);
    EXPECT_NE(printed.find("Minidump created.\n"), std::string::npos);
    EXPECT_NE(text.str().find("Fatal signal 11"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("Backtrace:"), std::string::npos);
}

TEST(CrashDump, UnwritableFolderIsReportedWithTheSystemError)
{
    char pattern[] = "/tmp/crashdump_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(pattern);
    std::filesystem::create_directory("MidiDump.dmp");  // a folder where the file should go

    testing::internal::CaptureStdout();
    Win32_WriteMiniDump(SIGSEGV);
    const std::string printed = testing::internal::GetCapturedStdout();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(pattern);

    EXPECT_NE(printed.find("CreateFile failed. Error: "), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Minidump created."), std::string::npos);
}

}  // namespace
