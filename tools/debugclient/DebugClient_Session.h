// One debugging session: the commands read from standard input, each sent to the runner and its
// result printed; the first command that fails ends the session.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DebugClient_Game.h"
#include "DebugClient_Wire.h"
#include "Debug/Debug_Link.h"

struct DebugClientOptions {
    std::string host = "127.0.0.1";
    int32_t port = kDebugDefaultPort;
    std::string debugInfo;
    double timeoutS = 10;
};

class CDebugSession {
public:
    explicit CDebugSession(const DebugClientOptions& options) : m_options(options) {}
    // Runs one command line; false with the reason in `error` when it failed.
    bool Run(const std::string& line, std::string* error);

private:
    // Where the game is stopped: the unit and the pc, from an update.
    struct Stop {
        const ClientCodeUnit* unit = nullptr;
        uint32_t pc = 0;
        std::vector<std::pair<int32_t, std::string>> locals;
        int32_t self = 0;
        std::string error;
        bool inCode = false;
        bool paused = false;
    };

    bool Attach(std::string* error);
    bool Status(uint32_t profiling, CWireReader* reply, std::string* error);
    bool Update(bool withInstances, Stop* stop, std::vector<std::pair<int32_t, int32_t>>* instances,
                std::vector<std::pair<int32_t, std::string>>* globals, std::string* error);
    bool Wait(std::string* error);
    bool Breakpoint(const std::string& where, bool set, std::string* error);
    bool Watch(const std::string& expression, std::string* error);
    bool Instances(std::string* error);
    bool Vars(const std::string& which, std::string* error);
    bool Globals(std::string* error);
    bool Profile(const std::string& argument, std::string* error);
    void PrintVariables(const std::vector<std::pair<int32_t, std::string>>& variables) const;
    bool Reply(uint32_t command, CWireReader* body, std::string* error);

    DebugClientOptions m_options;
    CDebugConnection m_link;
    CClientGame m_game;
    std::string m_output;
    bool m_profiling = false;
};
