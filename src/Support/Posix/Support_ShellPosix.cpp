/*
 * Starts programs directly and hands anything that is not an executable file to xdg-open. Both
 * entry points build an argument vector and pass it to Start, which spawns the child and then
 * either waits while pumping messages or leaves it to a background reaper. True means only that
 * the child was started: its exit status is dropped, even after a wait.
 */
#include "Support/Support_Shell.h"

#include "Support/Posix/Support_ProcessPosix.h"
#include "Support/Support_Arguments.h"
#include "Support/Support_Files.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWaitPollMs = 50;

bool IsExecutableFile(const std::string& path)
{
    // Directories can pass the X_OK test too, hence the check for a regular file.
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The program, then the split arguments.
std::vector<std::string> ArgumentVector(std::string program, const char* arguments)
{
    // The program goes in whole, so spaces in its path do not split it.
    std::vector<std::string> argv{std::move(program)};
    for (std::string& argument : Support_SplitArguments(arguments))
        argv.push_back(std::move(argument));
    return argv;
}

bool Start(const std::vector<std::string>& argv, const char* folder, bool wait)
{
    pid_t pid = 0;
    const std::string localFolder = Support_LocalPath(folder);
    if (!Support_SpawnProcess(argv, localFolder.c_str(), &pid))
        return false;
    if (wait)
        Support_WaitForProcess(pid, kWaitPollMs);
    else
        Support_ReapProcessLater(pid);
    return true;
}

std::string Unquoted(const std::string& text)
{
    // The size test keeps a lone quote, which is both front and back, from counting as a pair.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

}  // namespace

bool Support_ShellExecute(const char* file, const char* parameters, const char* folder)
{
    if (!file || !*file)
        return false;
    const std::string local = Support_LocalPath(file);
    if (IsExecutableFile(local))
        return Start(ArgumentVector(local, parameters), folder, false);
    // An address keeps its text as given; a path that exists goes in its local form.
    struct stat info {};
    std::string target = stat(local.c_str(), &info) == 0 ? local : std::string(file);
    if (target[0] == '-')  // never read as an option of the opener
        target = "./" + target;
    // `parameters` is not used on this path; a file named "-a.txt" arrives as "./-a.txt".
    return Start({"xdg-open", target}, folder, false);
}

bool Support_ExecuteProgram(const char* program, const char* arguments, const char* folder, bool wait)
{
    if (!program || !*program)
        return false;
    const std::string local = Support_LocalPath(Unquoted(program).c_str());
    if (local.empty())
        return false;
    return Start(ArgumentVector(local, arguments), folder, wait);
}
