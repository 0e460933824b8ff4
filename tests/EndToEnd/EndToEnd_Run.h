// Runs a shell command line (a built program as a user would start it) and collects what it
// prints on its standard output and error, and how it ended; reads back the files it wrote.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

struct RunResult {
    int exitCode = -1;
    std::string output;
};

inline RunResult RunCommand(const std::string& command)
{
    RunResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// Whether a program's output carries a sanitizer's report.
inline bool HasSanitizerReport(const std::string& output)
{
    return output.find("Sanitizer") != std::string::npos || output.find("runtime error") != std::string::npos;
}

// The text quoted for the shell (single quotes; a quote inside becomes '\'').
inline std::string ShellQuote(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The whole file as text ("" when it cannot be read).
inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every entry below `folder` by its path relative to it: a file with its bytes, a folder as
// "<folder>" (a snapshot to compare before and after a run).
inline std::map<std::string, std::string> FilesBelow(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = std::filesystem::relative(entry.path(), folder).string();
        files[name] = entry.is_regular_file() ? ReadText(entry.path().string()) : "<folder>";
    }
    return files;
}

// "xvfb-run" on a free display, with its authority file in `dir` (so xvfb-run makes and removes
// no temporary folder of its own, whose removal can fail and change the exit code), and a screen
// of `screen` ("1280x720") when one is given.
inline std::string XvfbRunCommand(const std::string& dir, const std::string& screen = "")
{
    std::string command = "xvfb-run -a -f " + ShellQuote(dir + "/xvfb.auth");
    if (!screen.empty())
        command += " -s " + ShellQuote("-screen 0 " + screen + "x24");
    return command + " ";
}
