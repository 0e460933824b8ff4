// A small game world for the object, event and instance tests: objects made in code with events
// compiled from source text, a current room, and builtins through which the events report and act
// (log a tag with the current event, perform an event, run the inherited event, destroy self).
// Everything is put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <memory>
#include <string>

#include "Code/Code_Constant.h"
#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "Code/Code_Main.h"
#include "Code/Code_Variable.h"
#include "VM/VM_Exec.h"
#include "Base/Base_CommandLineOptions.h"
#include "Object/Event_Main.h"
#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Object_Main.h"
#include "Option/Option_Main.h"
#include "Run/Run_State.h"
#include "Object/Instance_World.h"
#include "Object/Object_ResourceFind.h"
#include "Variable/Variable_Main.h"

struct WorldEventSource {
    int32_t type;
    int32_t subtype;
    const char* source;
};

// What the events logged (a text tag, or a number as an integer): "<tag>@<event object>:<type>:<number>;" per call.
inline std::string& WorldLog()
{
    static std::string log;
    return log;
}

// A builtin a test registers.
struct TestBuiltin {
    const char* name;
    BuiltinHandler handler;
    int32_t argCount;
};

// Registers the rows the builtin table lacks (another test may have emptied it since).
template <size_t N> void AddMissingTestBuiltins(const TestBuiltin (&rows)[N])
{
    for (const TestBuiltin& builtin : rows) {
        int32_t id = -1;
        if (!Code_Function_Find(builtin.name, &id))
            Code_Function_Add(builtin.name, builtin.handler, builtin.argCount);
    }
}

inline void WorldTestBuiltins()
{
    static const TestBuiltin kBuiltins[] = {
        {"world_log",
         [](ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args) {
             std::string tag;
             if (args[0].Kind() == VALUE_STRING)
                 tag = args[0].text != nullptr ? args[0].text : "";
             else
                 tag = std::to_string(static_cast<int64_t>(Arg_GetReal(&args[0], 1)));
             WorldLog() += tag + "@" + std::to_string(g_CurrentEvent.object) + ":" +
                           std::to_string(g_CurrentEvent.type) + ":" + std::to_string(g_CurrentEvent.number) + ";";
         },
         1},
        {"world_perform",
         [](ScriptValue*, CGameInstance* self, CGameInstance* other, int32_t, ScriptValue* args) {
             Event_Perform(self, other, Arg_GetInt32(&args[0], 1), Arg_GetInt32(&args[1], 2));
         },
         2},
        {"world_inherited",
         [](ScriptValue*, CGameInstance* self, CGameInstance* other, int32_t, ScriptValue*) {
             Event_PerformInherited(self, other);
         },
         0},
        // The destroy command as the instance commands will do it: the Destroy event once, then
        // the mark; the room frees the instance at its next purge.
        {"world_destroy",
         [](ScriptValue*, CGameInstance* self, CGameInstance*, int32_t, ScriptValue*) {
             if (self == nullptr || self->destroyed)
                 return;
             self->destroyed = 1;
             Event_Perform(self, self, EVENT_DESTROY, 0);
             self->SetMarked(1);
         },
         0},
        // Tries to free marked instances while the event runs (the room must refuse).
        {"world_purge",
         [](ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*) {
             if (CRoomInstances* room = Instance_CurrentRoom())
                 room->PurgeDeleted();
         },
         0},
        {"world_depth",
         [](ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*) {
             *result = ScriptValue::Real(Event_Depth());
         },
         0},
    };
    AddMissingTestBuiltins(kBuiltins);
}

// A variable of the instance as a real (-999 when unset or not a real).
inline double WorldReal(CGameInstance* instance, const char* name)
{
    const int32_t id = Code_Variable_FindOrAdd(name);
    if (!instance->GetVariables()->Exists(id))
        return -999;
    ScriptValue value = ScriptValue::Real(0);
    const bool found = instance->GetVariables()->GetVar(id, -1, &value);
    const double real = found && value.Kind() == VALUE_REAL ? value.real : -999;
    ScriptValue::Free(&value);
    return real;
}

// The report of the last run-time error ("" when none), "FATAL: " before it when a fatal one was
// raised during a watch evaluation; both are cleared by reading them, and the watch flags are set
// again so that the next fatal error is caught too.
inline std::string WorldTakeError()
{
    std::string text = Error_Occurred() ? Error_GetLastShown() : "";
    if (g_WatchError)
        text = "FATAL: " + text;
    Error_ResetState();  // which clears the watch flags too: set them again
    g_WatchEvaluating = true;
    g_WatchError = false;
    g_Run.pendingRoom = ROOM_NONE;
    return text;
}

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { Begin(true); }
    void TearDown() override { End(); }

    void Begin(bool bytecode)
    {
        WorldTestBuiltins();
        Error_ResetState();
        m_savedBytecode = g_Options.useBytecode;
        m_savedShowErrors = g_Options.showErrors;
        g_Options.useBytecode = bytecode ? 1 : 0;
        g_Options.showErrors = 0;
        Code_Constant_Free();
        Code_Constant_Init();
        Variable_CreateGlobals();
        VM_Free();
        g_Run.pendingRoom = ROOM_NONE;
        g_CurrentEvent = CurrentEventState{};
        Object_InitTable();
        Instance_ClearDeferred();
        Instance_SetLastId(INSTANCE_ID_FIRST - 1);
        m_room = std::make_unique<CRoomInstances>();
        Instance_SetCurrentRoom(m_room.get());
        WorldLog().clear();
    }

    void End()
    {
        m_room.reset();
        Instance_SetCurrentRoom(nullptr);
        Instance_ClearDeferred();
        Object_FreeAll();
        Variable_CreateGlobals();
        VM_Free();
        Code_Constant_Free();
        Error_ResetState();
        g_Options.useBytecode = m_savedBytecode;
        g_Options.showErrors = m_savedShowErrors;
        g_Run.pendingRoom = ROOM_NONE;
        g_CurrentEvent = CurrentEventState{};
    }

    // A new object named `name` with a parent (-1 none) and events from source text.
    int32_t MakeObject(const char* name, int32_t parent, std::initializer_list<WorldEventSource> events = {})
    {
        const int32_t index = Object_Add();
        CObjectType* object = Object_FindByIndex(index);
        object->SetName(name);
        object->parentIndex = parent;
        for (const WorldEventSource& event : events) {
            m_sources.emplace_back(event.source);
            CEvent** slot = object->EventSlot(event.type, event.subtype);
            if (*slot == nullptr)
                *slot = new CEvent();
            (*slot)->Load(false, -1, m_sources.back().c_str());
        }
        return index;
    }

    // Resolves parents and compiles every event, as the start sequence does.
    void Prepare()
    {
        testing::internal::CaptureStdout();
        const bool prepared = Object_Prepare();
        const std::string output = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(prepared) << Error_GetLastShown() << output;
        Object_BuildEventLists();
    }

    CGameInstance* Create(int32_t object, float x = 0, float y = 0) { return m_room->AddInstance(x, y, object); }

    // Compiles and runs a program with `self` as self and other; false with the error in `error`.
    bool Run(const char* source, CGameInstance* self, std::string* error = nullptr)
    {
        CCode unit(source, false);
        Error_ClearFlag();
        if (!unit.Compile("test")) {
            if (error != nullptr)
                *error = Error_GetLastText();
            return false;
        }
        ScriptValue result = ScriptValue::Real(0);
        const bool ok = Code_Execute(self, self, &unit, &result);
        ScriptValue::Free(&result);
        if (!ok && error != nullptr)
            *error = Error_GetLastText();
        return ok;
    }

    std::unique_ptr<CRoomInstances> m_room;
    std::deque<std::string> m_sources;
    uint8_t m_savedBytecode = 1;
    uint8_t m_savedShowErrors = 1;
};

// The world of objects and compiled events, for a fixture of another kind that holds it as a
// member and begins and ends it itself.
struct WorldMember : WorldTest {
    void TestBody() override {}
    using WorldTest::Begin;
    using WorldTest::End;
    using WorldTest::MakeObject;
    using WorldTest::Prepare;
};
