// Finding the shader translator a process started, from the system's process table: a child of the
// process whose words hold the translator's helper word.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "Graphics_API/Graphics_ShaderChild.h"

// The translator `parent` started, once it runs as one (0 when none did within `wait`).
inline pid_t ShaderTranslatorOf(pid_t parent, std::chrono::milliseconds wait)
{
    const auto whole = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
