// One debugging session: the commands read from standard input, each sent to the runner and its
// result printed. A command the game cannot answer (a code unit or an instance it does not have, a
// watch that does not compile) prints why and the session goes on; a lost link ends it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DebugClient_Game.h"
#include "DebugClient_Profile.h"
#include "DebugClient_Wire.h"
#include "Debug/Debug_Link.h"

// A variable as an update or an instance reply gives it: its id, its value as text and, for an
// array, the reference the arrays request takes (0 otherwise).
struct ClientVariable {
    int32_t id = 0;
    std::string text;
    uint64_t array = 0;
};
using ClientVariables = std::vector<ClientVariable>;

// An instance as the instances reply gives it; `found` false when the game has no such instance.
struct InstanceRecord {
    bool found = false;
    int32_t object = -1;
    float x = 0, y = 0;
    ClientVariables variables;
};

struct DebugClientOptions {
    std::string host = "127.0.0.1";
    int32_t port = kDebugDefaultPort;
    std::string debugInfo;
    // Every wait for the runner (to connect, for a reply, for a stop in code) ends after this.
    double timeoutS = 10;
};

class CDebugSession {
public:
    explicit CDebugSession(const DebugClientOptions& options) : m_options(options) {}
    // Runs one command line; false with the reason in `error` when the session cannot go on.
    bool Run(const std::string& line, std::string* error);
    // The commands, one a line with what they print, as --help shows them.
    static const char* CommandHelp();

private:
    // Where the game is stopped: the unit and the pc, from an update.
    struct Stop {
        const ClientCodeUnit* unit = nullptr;
        uint32_t pc = 0;
        ClientVariables locals;
        int32_t self = 0;
        std::string error;
        bool inCode = false;
        bool paused = false;
    };

    // The game's structure, asked of the runner, read into `game`.
    bool ReadStructure(CClientGame* game, std::string* error);
    bool Attach(std::string* error);
    bool Status(uint32_t profiling, CWireReader* reply, std::string* error);
    // The values that are arrays shown with their size and first elements, asked of the runner.
    bool ShowArrays(std::vector<std::string*> texts, const std::vector<uint64_t>& arrays, std::string* error);
    bool Units();
    // The game's state; its reply is waited for `waitS` seconds (0: the --timeout).
    bool Update(bool withInstances, Stop* stop, std::vector<std::pair<int32_t, int32_t>>* instances,
                ClientVariables* globals, std::string* error, double waitS = 0);
    bool Wait(std::string* error);
    bool Breakpoint(const std::string& where, bool set, std::string* error);
    bool Watch(const std::string& expression, std::string* error);
    // Each answer of AskGame: the tag and the value as text.
    using GameAnswers = std::vector<std::pair<uint32_t, std::string>>;
    // Runs the expressions (tag and text) in the game as watches, those that compile, and gives
    // their answers in the order the game sent them.
    bool AskGame(const std::vector<std::pair<uint32_t, std::string>>& expressions, GameAnswers* answers,
                 std::string* error);
    // What a watch's line adds about the global variables it read (`names`): the first the game
    // does not have, asked of the game before the watch runs. "" when nothing.
    bool GlobalNote(const std::vector<std::string>& names, std::string* note, std::string* error);
    // What a watch's line adds after its value about the instance variables it read (`names`): in
    // the code stopped in, the first the instance lacks; outside code, that it read a scratch
    // instance and what reads a real one, or that no instance has the variable. "" when nothing.
    bool WatchNote(const Stop& stop, const std::vector<std::string>& names,
                   std::vector<std::pair<int32_t, int32_t>> instances, std::string* note, std::string* error);
    // The first instance of every object that has one, by id and object, asked of the game with a
    // watch for each object: while the game runs the update carries no instance list.
    bool FirstInstancesRunning(std::vector<std::pair<int32_t, int32_t>>* instances, std::string* error);
    // The name of the object of the first instance (of those given, by id and object) that has the
    // variable; "" when none has it.
    bool HolderOf(const std::string& variable, std::vector<std::pair<int32_t, int32_t>> instances, std::string* object,
                  std::string* error);
    // Whether every instance has the variable (x, y ...) or the record holds it.
    bool HasVariable(const InstanceRecord& record, const std::string& name) const;
    // The instances with those ids as the instances reply gives them, in order.
    bool InstanceRecords(const std::vector<int32_t>& ids, std::vector<InstanceRecord>* records, std::string* error);
    // Variables the game made by name as it ran are not in the structure read at attach: when one
    // of `variables` has an id without a name, the names are read from the game's structure anew.
    bool KnowNames(const ClientVariables& variables, std::string* error);
    bool Instances(std::string* error);
    bool Vars(const std::string& which, std::string* error);
    bool Globals(std::string* error);
    bool Profile(const std::string& argument, std::string* error);
    bool PrintVariables(ClientVariables variables, std::string* error);
    bool Sleep(const std::string& milliseconds);
    // Whether a request went; why not in `error` (the runner closed the link).
    static bool Sent(bool sent, std::string* error);
    // The reply to `command`, waited for `waitS` seconds (0: the --timeout); why not in `error`
    // (none in time, or the runner closed the link).
    bool Reply(uint32_t command, CWireReader* body, std::string* error, double waitS = 0);
    // "within S s (--timeout)", for the message of a wait that ran out.
    std::string WithinTimeout() const;
    // The message of a reply that did not come in time.
    std::string NoReply() const;

    DebugClientOptions m_options;
    CDebugConnection m_link;
    CClientGame m_game;
    std::string m_output;
    CClientProfile m_profile;
    bool m_profiling = false;
};
