// A game built in code for the benchmarks that run whole frames or game code: scripts and objects
// from source text, a 16x16 sprite lent to the sprite table, one room with placed instances, the
// builtin families the code calls, and the frame loop on a fake clock (the frame wait only advances
// the fake time). The start sequence's steps are taken in order by Start(); the destructor gives
// every table back as it found it.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Code/Code_Constant.h"
#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "Code/Code_Stop.h"
#include "VM/VM_Exec.h"
#include "Base/Base_CommandLineOptions.h"
#include "Corvantix/Corvantix_Hosts.h"
#include "Object/Event_Main.h"
#include "Object/Instance_Main.h"
#include "Object/Object_Main.h"
#include "Platform/MemoryManager.h"
#include "Room/Room_Main.h"
#include "Run/Run_State.h"
#include "Corvantix/Runner_Functions.h"
#include "Runner/Runner_GameInfo.h"
#include "Script/Script_Main.h"
#include "Script/Script_Table.h"
#include "Sprite/Sprite_Table.h"
#include "Variable/Variable_BuiltIn.h"
#include "Variable/Variable_Main.h"

// One event of an object: its event number and source text.
struct BenchEventSource {
    int32_t event;
    const char* text;
};

class CBenchGame {
public:
    explicit CBenchGame(bool bytecode = true)
    {
        m_savedBytecode = g_Options.useBytecode;
        m_savedShowErrors = g_Options.showErrors;
        g_Options.useBytecode = bytecode ? 1 : 0;
        g_Options.showErrors = 0;
        Error_ResetState();
        Corvantix_InstallHosts();
        // The builtin variables (x, y among them) and the builtin families the workloads call, as
        // the runner registers them at start.
        if (Variable_FindBuiltIn("x") < 0)
            Variable_Init();
        RegisterBuiltins();
        Code_Constant_Free();
        Code_Constant_Init();
        Variable_CreateGlobals();
        VM_Free();
        Object_InitTable();
        Room_InitTables();
        Instance_ClearDeferred();
        m_room = Room_Add();
        g_GameInfo.roomOrder = {m_room};
    }

    ~CBenchGame()
    {
        if (m_started) {
            Run_EndGame();
            Run_FreeRoomStates();
            Run_FreePersistentCopies();
            Run_SetClock(nullptr);
        }
        Room_FreeAll();
        Object_FreeAll();
        Script_FreeAll();
        Sprite_FreeTable();
        Instance_ClearDeferred();
        Variable_CreateGlobals();
        VM_Free();
        Code_Constant_Free();
        Code_ClearStop();
        Error_ResetState();
        g_Run = RunState{};
        g_GameInfo = GameInfo{};
        g_Options.useBytecode = m_savedBytecode;
        g_Options.showErrors = m_savedShowErrors;
    }

    CBenchGame(const CBenchGame&) = delete;
    CBenchGame& operator=(const CBenchGame&) = delete;

    // Before Start: a script, its index in the table the order of the calls.
    void AddScript(const char* name, const char* text)
    {
        auto* script = new CScript();
        script->text = MEM_STRDUP(text);
        m_scripts.push_back(script);
        m_scriptNames.push_back(MEM_STRDUP(name));
    }

    // A 16x16 opaque sprite named `name`, origin 0, not precise; answers its index.
    int32_t AddDotSprite(const char* name)
    {
        const int32_t index = Sprite_Count();
        const std::vector<uint32_t> pixels(16 * 16, 0xFFFFFFFFu);
        auto sprite = std::make_unique<CSprite>();
        sprite->LoadFromPixels(pixels.data(), 16, 16, 1, false, false, false, 0, 0, true);
        Sprite_Install(index, std::move(sprite), name);
        return index;
    }

    int32_t AddObject(const char* name, std::initializer_list<BenchEventSource> events, bool visible = false,
                      int32_t sprite = -1)
    {
        const int32_t object = Object_Add();
        CObjectType* type = Object_FindByIndex(object);
        type->SetName(name);
        type->SetVisible(visible);
        type->spriteIndex = sprite;
        for (const BenchEventSource& source : events) {
            CEvent** slot = type->EventSlot(source.event, 0);
            if (*slot == nullptr)
                *slot = new CEvent();
            (*slot)->Load(false, -1, source.text);
        }
        return object;
    }

    // The room's size and speed, and an instance placed in it.
    void SetRoom(int32_t width, int32_t height, int32_t speed)
    {
        CGameRoom* room = Room_Get(m_room);
        room->width = width;
        room->height = height;
        room->speed = speed;
    }
    void PlaceInstance(float x, float y, int32_t object) { Room_Get(m_room)->AddInstanceEntry(x, y, object); }

    // Compiles the scripts and events and starts the first room (its instances' Create events
    // run); false with Error() set when any of it fails.
    bool Start()
    {
        Script_ReplaceTable(m_scripts.data(), m_scriptNames.data(), static_cast<int32_t>(m_scripts.size()));
        m_scripts.clear();
        m_scriptNames.clear();
        if (!Script_Prepare() || !Object_Prepare()) {
            m_error = Error_GetLastText();
            return false;
        }
        m_clock.now = [this] { return m_now; };
        m_clock.wait = [this](int64_t wait) { m_now += wait; };
        Run_SetClock(&m_clock);
        g_Run = RunState{};
        Run_Start();
        m_started = true;
        if (Run_CurrentRoom() == nullptr) {
            m_error = "the room did not start";
            return false;
        }
        return true;
    }

    const char* Error() const { return m_error; }
    bool Ok(benchmark::State& state) const
    {
        if (m_error != nullptr)
            state.SkipWithError(m_error);
        return m_error == nullptr;
    }

    // One frame that took a millisecond of work before its wait.
    void Frame()
    {
        m_now += 1000;
        Run_Frame();
    }

    // The first instance of the room.
    CGameInstance* FirstInstance() const
    {
        CGameRoom* room = Run_CurrentRoom();
        return room != nullptr ? room->instances.active.first : nullptr;
    }

private:
    // The families by their progress labels (registered once per process).
    static void RegisterBuiltins()
    {
        int32_t id = -1;
        if (Code_Function_Find("show_debug_message", &id))
            return;
        static const char* const kWanted[] = {"Game..",        "Math..", "Graphic..", "Resource..",
                                              "Interaction..", "Misc..", "DS.."};
        for (int32_t family = 0; family < Runner_FunctionFamilyCount(); ++family) {
            const std::string label = Runner_FunctionFamilyLabel(family);
            for (const char* wanted : kWanted) {
                if (label == wanted)
                    Runner_RegisterFunctionFamily(family);
            }
        }
    }

    std::vector<CScript*> m_scripts;
    std::vector<char*> m_scriptNames;
    RunClock m_clock;
    int64_t m_now = 5000000;
    const char* m_error = nullptr;
    int32_t m_room = -1;
    bool m_started = false;
    uint8_t m_savedBytecode = 1;
    uint8_t m_savedShowErrors = 1;
};
