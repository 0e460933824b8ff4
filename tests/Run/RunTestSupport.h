// A packed game run in-process: the "rooms" fixture packed by packgame (bytecode or source text),
// loaded by the loader's passes, prepared as the start sequence does and run frame by frame on a
// fake clock. The events report through small test builtins: run_log(tag) appends "tag;",
// run_create(object) makes an instance in the current room and runs its Create event,
// run_goto(room) asks for a room change, run_alarm(i, steps) sets an alarm of self.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "Code/Code_Constant.h"
#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "VM/VM_Exec.h"
#include "Object/Event_Main.h"
#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Object_Main.h"
#include "Room/Room_Main.h"
#include "Run/Run_State.h"
#include "Run/RunRoomInstances.h"
#include "Runner/LoaderTestSupport.h"
#include "Support/SupportTestFolder.h"
#include "Timeline/Timeline_Main.h"
#include "Variable/Variable_Main.h"
#include "packgame/Pack_Game.h"

inline std::string& RunLog()
{
    static std::string log;
    return log;
}

inline void RunTestBuiltins()
{
    struct Builtin {
        const char* name;
        BuiltinHandler handler;
        int32_t argCount;
    };
    static const Builtin kBuiltins[] = {
        {"run_log",
         [](ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args) {
             RunLog() +=
                 std::string(args[0].Kind() == VALUE_STRING && args[0].text != nullptr ? args[0].text : "?") + ";";
         },
         1},
        {"run_create",
         [](ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args) {
             CGameRoom* room = Run_CurrentRoom();
             if (room == nullptr)
                 return;
             CGameInstance* instance = room->AddInstance(0, 0, Arg_GetInt32(&args[0], 1));
             Event_Perform(instance, instance, EVENT_CREATE, 0);
             *result = ScriptValue::Real(instance->i_id);
         },
         1},
        {"run_goto",
         [](ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args) {
             g_Run.pendingRoom = Arg_GetInt32(&args[0], 1);
         },
         1},
        {"run_alarm",
         [](ScriptValue*, CGameInstance* self, CGameInstance*, int32_t, ScriptValue* args) {
             self->SetAlarm(Arg_GetInt32(&args[0], 1), Arg_GetInt32(&args[1], 2));
         },
         2},
    };
    for (const Builtin& builtin : kBuiltins) {
        int32_t id = -1;
        if (!Code_Function_Find(builtin.name, &id))
            Code_Function_Add(builtin.name, builtin.handler, builtin.argCount);
    }
}

class PackedGameTest : public LoaderTest {
protected:
    void TearDown() override
    {
        Run_EndGame();
        Run_FreeRoomStates();
        Run_FreePersistentCopies();
        Run_SetClock(nullptr);
        Room_FreeAll();
        TimeLine_FreeAll();
        Object_FreeAll();
        Instance_ClearDeferred();
        Variable_CreateGlobals();
        VM_Free();
        Code_Constant_Free();
        Error_ResetState();
        g_Run = RunState{};
        LoaderTest::TearDown();
    }

    std::vector<uint8_t> Pack(bool sourceText, int version = 13, const char* game = "rooms")
    {
        RunTestBuiltins();
        packgame::SPackRequest request;
        request.gameDir = std::string(TestPath_Fixtures()) + "/" + game;
        request.outFile = m_folder.Path() + "/game.win";
        request.sourceText = sourceText;
        request.version = version;
        std::string error;
        EXPECT_TRUE(packgame::Pack_Game(request, error)) << error;
        std::ifstream in(request.outFile, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Packs, loads and prepares the game, then starts it on the fake clock.
    void StartGame(bool sourceText, const char* game = "rooms")
    {
        ASSERT_TRUE(Load(Pack(sourceText, 13, game))) << m_output;
        Variable_CreateGlobals();
        Code_Constant_Init();
        Error_ResetState();
        testing::internal::CaptureStdout();
        const bool prepared = TimeLine_Prepare() && Object_Prepare() && Room_Prepare();
        const std::string output = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(prepared) << Error_GetLastShown() << output;
        RunLog().clear();
        m_clock.now = [this] { return m_now; };
        m_clock.wait = [this](int64_t wait) {
            m_waits.push_back(wait);
            m_now += wait;
        };
        Run_SetClock(&m_clock);
        g_Run = RunState{};
        testing::internal::CaptureStdout();
        Run_Start();
        m_output += testing::internal::GetCapturedStdout();
    }

    // One frame that took `work` microseconds before it reached the wait.
    void Frame(int64_t work = 1000)
    {
        m_now += work;
        Run_Frame();
    }

    // The ids of the current room's active instances of an object, in list order.
    static std::vector<CGameInstance*> InstancesOf(int32_t object) { return Run_TestInstancesOf(object); }

    CScratchFolder m_folder;
    RunClock m_clock;
    int64_t m_now = 5000000;
    std::vector<int64_t> m_waits;
};
