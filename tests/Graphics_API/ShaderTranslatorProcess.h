// Finding the shader translator a process started, from the system's process table: a child of the
// process whose words hold the translator's helper word.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "Graphics_API/Graphics_ShaderChild.h"

// The translator `parent` started, once it runs as one (0 when none did within `wait`).
inline pid_t ShaderTranslatorOf(pid_t parent, std::chrono::milliseconds wait)
{
    // A process of the table may end while its files are read, and the read then fails (ESRCH):
    // what was read by then, which names no translator.
    const auto whole = [](const std::string& path) {
        std::string text;
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return text;
        char block[4096];
        for (ssize_t n; (n = read(fd, block, sizeof block)) > 0;)
            text.append(block, static_cast<size_t>(n));
        close(fd);
        return text;
    };
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
            const std::string id = entry.path().filename().string();
            if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos)
                continue;
            const std::string stat = whole(entry.path().string() + "/stat");
            const size_t name = stat.rfind(')');
            if (name == std::string::npos || std::atoi(stat.c_str() + name + 4) != parent)
                continue;
            const std::string words = whole(entry.path().string() + "/cmdline");
            if (words.find(std::string(kShaderHelperWord) + '\0') != std::string::npos)
                return static_cast<pid_t>(std::atoi(id.c_str()));
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
