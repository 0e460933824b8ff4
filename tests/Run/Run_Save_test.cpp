// Saved games on a packed game run in-process: saving and loading restore the run state, the
// globals, the current room with its instances and the kept rooms; the rooms section holds a
// present flag per room; two loads in one step apply the first; the file and the -300 request;
// and damaged, truncated or foreign saved games leave the running game exactly as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>

#include "Buffer/Buffer_Record.h"
#include "Buffer/Buffer_Standard.h"
#include "Buffer/Buffer_Table.h"
#include "Code/Code_Variable.h"
#include "Function/Function_Game.h"
#include "IO/IO_VirtualButtons.h"
#include "LoadSave/LoadSave.h"
#include "Run/RunSaveSupport.h"
#include "Run/Run_Save.h"
#include "Runner/Runner_GameInfo.h"
#include "Variable_World/Variable_RunGlobals.h"

namespace {

constexpr int32_t kThing = 0;
constexpr int32_t kOther = 1;
constexpr int32_t kRoomCount = 5;

std::string Text(const ScriptValue& value)
{
    std::ostringstream out;
    if (value.Kind() == VALUE_STRING)
        out << '"' << (value.text != nullptr ? value.text : "") << '"';
    else if (value.Kind() == VALUE_REAL)
        out << value.real;
    else
        out << "kind" << value.Kind();
    return out.str();
}

std::string VariableText(CVariableList* list, const char* name, int32_t index = -1)
{
    if (list == nullptr || !list->Exists(Code_Variable_Find(name)))
        return "-";
    ScriptValue value = ScriptValue::Undefined();
    list->GetVar(Code_Variable_Find(name), index, &value);
    std::string text = Text(value);
    ScriptValue::Free(&value);
    return text;
}

void SetVariable(CVariableList* list, const char* name, const ScriptValue& value, int32_t index = -1)
{
    list->SetVar(Code_Variable_FindOrAdd(name), index, &value);
}

void DescribeInstances(std::ostream& out, const InstanceList& list)
{
    for (CGameInstance* at = list.first; at != nullptr; at = at->next) {
        CVariableList* vars = at->GetVariables();
        out << " [" << at->i_id << " obj " << at->i_objindex << " at " << at->i_x << "," << at->i_y << " depth "
            << at->i_depth << " off " << int{at->i_deactivated} << " hp " << VariableText(vars, "hp") << " tag "
            << VariableText(vars, "tag") << " list2 " << VariableText(vars, "list", 2) << "]";
    }
}

class RunSaveTest : public SavedGameTest {
protected:
    // Everything a load replaces, as text: run state, globals, every room state with its
    // instances, the id counters, the id table and the object lists.
    static std::string Snapshot()
    {
        std::ostringstream out;
        const VariableRunGlobals& v = g_VariableRun;
        out << "room " << Run_CurrentRoomIndex() << " pending " << g_Run.pendingRoom << " transition "
            << g_Run.transitionKind << " score " << g_Run.score << " lives " << g_Run.lives << " health " << v.health
            << " shows " << int{v.showScore} << int{v.scoreDisplayAssigned} << int{v.showLives} << int{v.showHealth}
            << " captions " << v.captionScore << "|" << v.captionLives << "|" << v.captionHealth << " cursor "
            << g_Run.cursorSprite << " steps " << g_Run.stepCount << " draw " << int{g_Run.drawEnable};
        out << "\nglobals g " << VariableText(Variable_Globals(), "g") << " count " << Variable_Globals()->Count();
        out << "\nids " << Instance_GetLastId() << " tiles " << Room_GetLastTileId();
        for (int32_t i = 0; i < Run_RoomStateCount(); ++i) {
            const CGameRoom* state = Run_RoomState(i);
            if (state == nullptr)
                continue;
            out << "\nstate " << i << " caption " << state->caption << " tiles " << state->TileCount();
            DescribeInstances(out, state->instances.active);
            out << " /";
            DescribeInstances(out, state->instances.deactivated);
        }
        if (CGameRoom* room = Run_CurrentRoom()) {
            out << "\nfound";
            for (CGameInstance* at = room->instances.active.first; at != nullptr; at = at->next)
                out << " " << (Instance_FindById(at->i_id) == at);
        }
        for (int32_t object : {kThing, kOther})
            out << "\nlisted " << object << ": " << Object_FindByIndex(object)->OwnInstances().Count();
        out << "\nbuttons " << IO_GetVirtualButtonCount();
        return out.str();
    }

    // The instance records themselves: a refused load must not replace them.
    static std::vector<CGameInstance*> Instances()
    {
        std::vector<CGameInstance*> out;
        for (CGameInstance* at = Run_CurrentRoom()->instances.active.first; at != nullptr; at = at->next)
            out.push_back(at);
        return out;
    }

    static std::vector<uint8_t> SaveBytes()
    {
        Buffer_Standard buffer(16, BUFFER_GROW, 1);
        Run_SaveGame(&buffer);
        return std::vector<uint8_t>(buffer.data, buffer.data + buffer.position);
    }

    // Where the rooms section starts in SaveBytes().
    static int32_t RoomsOffset()
    {
        Buffer_Standard buffer(16, BUFFER_GROW, 1);
        Run_SaveGlobals(&buffer);
        Variable_SaveGlobals(&buffer);
        return buffer.position;
    }

    // Queues the bytes through a script buffer, which is deleted afterwards (the queue keeps a copy).
    static bool Queue(const std::vector<uint8_t>& bytes)
    {
        const int32_t id = Buffer_Create(static_cast<int32_t>(bytes.size()), BUFFER_FIXED, 1);
        if (!bytes.empty())
            std::memcpy(Buffer_Get(id)->data, bytes.data(), bytes.size());
        const bool queued = Run_QueueGameLoad(id);
        Buffer_Delete(id);
        return queued;
    }

    // Applies the queue; the lines printed meanwhile go to *output.
    static bool Apply(std::string* output)
    {
        testing::internal::CaptureStdout();
        const bool applied = Run_ApplyQueuedLoad();
        *output = testing::internal::GetCapturedStdout();
        return applied;
    }

    // Room 0 left for the persistent room 1 (its instance changed), then room 2 entered, with the
    // run state, a global, instance variables, a deactivated instance and a tile set.
    static void PlayIntoRoomTwo()
    {
        Run_ChangeRoom(1);
        CGameInstance* kept = Run_CurrentRoom()->instances.active.first;
        SetVariable(kept->GetVariables(), "hp", ScriptValue::Real(11));
        Run_ChangeRoom(2);
        CGameRoom* room = Run_CurrentRoom();
        for (CGameInstance* at = room->instances.active.first; at != nullptr; at = at->next) {
            if (at->i_objindex == kThing) {
                ScriptValue text = ScriptValue::String("kept");
                SetVariable(at->GetVariables(), "tag", text);
                ScriptValue::Free(&text);
                SetVariable(at->GetVariables(), "list", ScriptValue::Real(9), 2);
            } else {
                at->SetDeactivated(1);
            }
        }
        room->ApplyActivation();
        RoomTile tile;
        tile.width = 16;
        room->AddTile(tile);
        g_Run.score = 42;
        g_Run.lives = 3;
        g_Run.cursorSprite = 4;
        g_Run.transitionKind = 2;
        g_Run.stepCount = 12;
        g_Run.drawEnable = 0;
        g_VariableRun.health = 55.5;
        g_VariableRun.showScore = 0;
        g_VariableRun.scoreDisplayAssigned = 1;
        g_VariableRun.showLives = 1;
        g_VariableRun.showHealth = 1;
        g_VariableRun.captionScore = "S:";
        g_VariableRun.captionLives = "L:";
        g_VariableRun.captionHealth = "";
        const ScriptValue eight = ScriptValue::Real(8);
        Variable_SetGlobal(Code_Variable_FindOrAdd("g"), -1, &eight);
        IO_GetVirtualButtons()[3].flags = 1;
        IO_GetVirtualButtons()[3].key = 65;
    }

    // Changes all of it again.
    static void PlayOn()
    {
        g_Run.score = 1;
        g_Run.lives = 9;
        g_Run.stepCount = 20;
        g_Run.drawEnable = 1;
        g_VariableRun.health = 1;
        g_VariableRun.captionScore = "changed";
        const ScriptValue one = ScriptValue::Real(1);
        Variable_SetGlobal(Code_Variable_FindOrAdd("g"), -1, &one);
        Variable_SetGlobal(Code_Variable_FindOrAdd("other_global"), -1, &one);
        Run_ChangeRoom(0);
        Run_CurrentRoom()->AddInstance(3, 3, kThing);
        IO_ReleaseVirtualButtons();
    }
};

TEST_F(RunSaveTest, SaveThenLoadRestoresTheRunStateGlobalsRoomsAndInstances)
{
    PlayIntoRoomTwo();
    const std::string before = Snapshot();
    ASSERT_NE(before.find("state 1"), std::string::npos) << before;
    const std::vector<uint8_t> saved = SaveBytes();

    PlayOn();
    ASSERT_NE(Snapshot(), before);
    ASSERT_TRUE(Queue(saved));
    std::string output;
    ASSERT_TRUE(Apply(&output)) << output;
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(Run_GameLoadQueued());
    EXPECT_EQ(IO_GetVirtualButtons()[3].key, 65);
    EXPECT_EQ(IO_GetVirtualButtons()[3].flags, 1);

    // The kept room is a room state like any other: entering it finds its changed instance.
    Run_ChangeRoom(1);
    ASSERT_NE(Run_CurrentRoom()->instances.active.first, nullptr);
    EXPECT_EQ(VariableText(Run_CurrentRoom()->instances.active.first->GetVariables(), "hp"), "11");
    // New instances count on from the saved counter.
    const int32_t last = Instance_GetLastId();
    EXPECT_EQ(Run_CurrentRoom()->AddInstance(0, 0, kThing)->i_id, last + 1);
}

// A kept room other than the current one is restored with none of its instances in the id table:
// entering it enters its deactivated instances too, once however often the room is entered, so
// instance_activate_object finds one by its id and the purge of a destroyed one leaves no entry.
TEST_F(RunSaveTest, AKeptRoomsDeactivatedInstanceIsFoundByIdAfterALoad)
{
    Run_ChangeRoom(1);
    CGameInstance* kept = Run_CurrentRoom()->instances.active.first;
    ASSERT_NE(kept, nullptr);
    const int32_t id = kept->i_id;
    kept->SetDeactivated(1);
    Run_CurrentRoom()->ApplyActivation();
    Run_ChangeRoom(2);
    ASSERT_TRUE(Queue(SaveBytes()));
    std::string output;
    ASSERT_TRUE(Apply(&output)) << output;

    Run_ChangeRoom(1);
    Run_ChangeRoom(2);
    Run_ChangeRoom(1);
    CGameInstance* restored = Run_CurrentRoom()->instances.deactivated.first;
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(Instance_FindById(id), restored);
    ScriptValue result = ScriptValue::Real(0);
    ScriptValue target = ScriptValue::Real(id);
    F_InstanceActivateObject(&result, nullptr, nullptr, 1, &target);
    Instance_ApplyDeferredChanges();
    EXPECT_EQ(Run_CurrentRoom()->instances.active.first, restored);
    EXPECT_EQ(Object_FindByIndex(kThing)->OwnInstances().Count(), 1);
    EXPECT_EQ(Instance_FindById(id), restored);

    restored->SetMarked(1);
    Run_CurrentRoom()->PurgeDeleted();
    EXPECT_EQ(Instance_FindById(id), nullptr);
}

// Ids that came round past 2147483647 start at the first free one and pass over every id held, in
// the id table or not: room 0's placed ids (100001 to 100003, held by its template only), the kept
// room's instance (100004, out of the table since the room was left) and room 2's (100005 and
// 100006). A saved game holding an id at the end and the counter among the first ids loads back,
// and the ids after the load still pass over the kept room it restored; room 0 entered again gets
// its own ids, unshared.
TEST_F(RunSaveTest, IdsThatCameRoundPastTheEndPassOverHeldOnesAndSaveAndLoad)
{
    PlayIntoRoomTwo();
    ASSERT_EQ(Run_RoomState(1)->instances.active.first->i_id, 100004);
    Instance_SetLastId(INT32_MAX - 1);
    for (const int32_t id : {INT32_MAX, 100000, 100007})
        EXPECT_EQ(Run_CurrentRoom()->AddInstance(0, 0, kThing)->i_id, id);
    const std::string before = Snapshot();
    const std::vector<uint8_t> saved = SaveBytes();

    PlayOn();
    ASSERT_TRUE(Queue(saved));
    std::string output;
    ASSERT_TRUE(Apply(&output)) << output;
    EXPECT_EQ(Snapshot(), before);
    ASSERT_NE(Instance_FindById(INT32_MAX), nullptr);
    EXPECT_EQ(Instance_FindById(INT32_MAX)->i_objindex, kThing);
    Instance_SetLastId(INT32_MAX);
    EXPECT_EQ(Run_CurrentRoom()->AddInstance(0, 0, kThing)->i_id, 100008);

    Run_ChangeRoom(0);
    std::vector<int32_t> ids;
    for (CGameInstance* at = Run_CurrentRoom()->instances.active.first; at != nullptr; at = at->next) {
        ids.push_back(at->i_id);
        EXPECT_EQ(Instance_FindById(at->i_id), at);
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int32_t>{100001, 100002, 100003}));
}

TEST_F(RunSaveTest, RoomsSectionHoldsAPresentFlagPerRoomAndTheIdCounters)
{
    PlayIntoRoomTwo();  // room 2 current, room 1 kept, rooms 0, 3 and 4 without a state
    ASSERT_EQ(Room_Count(), kRoomCount);
    const std::vector<uint8_t> saved = SaveBytes();
    const int32_t roomsAt = RoomsOffset();

    Buffer_Standard buffer(static_cast<int32_t>(saved.size()), BUFFER_FIXED, 1);
    std::memcpy(buffer.data, saved.data(), saved.size());
    buffer.Seek(0, roomsAt);
    BufferRecordReader r{&buffer};
    EXPECT_EQ(r.Int(), kRoomCount);
    EXPECT_EQ(r.Int(), Instance_GetLastId());
    EXPECT_EQ(r.Int(), Room_GetLastTileId());
    std::vector<int32_t> flags;
    for (int32_t i = 0; i < kRoomCount && r.ok; ++i) {
        flags.push_back(r.Int());
        if (flags.back() != 0) {
            CGameRoom scratch;
            ASSERT_TRUE(scratch.Restore(&buffer, false)) << i;
        }
    }
    EXPECT_EQ(flags, (std::vector<int32_t>{0, 1, 1, 0, 0}));
    // The virtual buttons follow.
    EXPECT_EQ(r.Int(), RUN_SAVE_TAG);
    EXPECT_EQ(r.Int(), IO_VIRTUAL_BUTTON_COUNT);
}

TEST_F(RunSaveTest, TwoLoadsInOneStepApplyTheFirstAtTheStartOfTheStep)
{
    g_Run.score = 100;
    const std::vector<uint8_t> first = SaveBytes();
    g_Run.score = 200;
    const std::vector<uint8_t> second = SaveBytes();
    g_Run.score = 300;

    ASSERT_TRUE(Queue(first));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Queue(second));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("WARNING: Load game being ignored due to load game already queued\n"), std::string::npos);
    EXPECT_EQ(g_Run.score, 300);  // nothing is applied before the next step

    testing::internal::CaptureStdout();
    Frame();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(g_Run.score, 100);
    EXPECT_FALSE(Run_GameLoadQueued());
}

// A game saved while a room change was pending asks for it again: the loading step ends at once
// and the frame goes to that room.
TEST_F(RunSaveTest, APendingRoomInTheSaveIsActedOnAtTheEndOfTheLoadingFrame)
{
    g_Run.pendingRoom = 4;
    const std::vector<uint8_t> saved = SaveBytes();
    g_Run.pendingRoom = ROOM_NONE;
    const int32_t steps = g_Run.stepCount;
    ASSERT_TRUE(Queue(saved));
    testing::internal::CaptureStdout();
    Frame();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Run_CurrentRoomIndex(), 4);
    EXPECT_EQ(g_Run.pendingRoom, ROOM_NONE);
    EXPECT_EQ(g_Run.stepCount, steps);  // the step ended before its end
}

TEST_F(RunSaveTest, FilesAndTheLoadRequestGoThroughTheSaveFolder)
{
    const std::string saveFolder = UseSaveFolder();

    g_Run.score = 5;
    const std::string before = Snapshot();
    ASSERT_TRUE(Run_SaveGameFile("slots/one.sav"));
    ASSERT_TRUE(std::filesystem::exists(saveFolder + "slots/one.sav"));
    g_Run.score = 6;

    testing::internal::CaptureStdout();
    Run_LoadGameFile("missing.sav");
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("WARNING: Game load failed, " + saveFolder + "missing.sav not found\n"), std::string::npos)
        << output;
    EXPECT_FALSE(Run_GameLoadQueued());

    // -300 reads the file at the end of the frame; the next step applies it.
    Run_RequestGameLoad("slots/one.sav");
    EXPECT_EQ(g_Run.pendingRoom, ROOM_LOAD_GAME);
    testing::internal::CaptureStdout();
    Frame();
    EXPECT_EQ(g_Run.pendingRoom, ROOM_NONE);
    EXPECT_TRUE(Run_GameLoadQueued());
    EXPECT_EQ(g_Run.score, 6);
    Frame();
    output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(g_Run.score, 5) << output;
    g_Run.stepCount -= 1;  // the step after the load
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(RunSaveTest, BuiltinsActOnlyOnOneArgumentOfTheirKind)
{
    const int32_t id = Buffer_Create(64, BUFFER_GROW, 1);
    ScriptValue result = ScriptValue::Real(0);
    ScriptValue number = ScriptValue::Real(id);
    F_GameSaveBuffer(&result, nullptr, nullptr, 1, &number);
    EXPECT_EQ(result.real, -1);
    EXPECT_GT(Buffer_Get(id)->position, 0);

    // A string where a buffer is expected, a number where a name is expected: nothing happens.
    ScriptValue text = ScriptValue::String("a");
    result = ScriptValue::Real(0);
    F_GameLoadBuffer(&result, nullptr, nullptr, 1, &text);
    EXPECT_EQ(result.real, -1);
    EXPECT_FALSE(Run_GameLoadQueued());
    F_GameLoad(&result, nullptr, nullptr, 1, &number);
    EXPECT_FALSE(Run_GameLoadQueued());

    // The script's buffer is read from its position and stays the script's.
    g_Run.score = 77;
    Buffer_Get(id)->Seek(0, 0);
    F_GameLoadBuffer(&result, nullptr, nullptr, 1, &number);
    EXPECT_TRUE(Run_GameLoadQueued());
    std::string output;
    EXPECT_TRUE(Apply(&output)) << output;
    EXPECT_EQ(g_Run.score, 0);
    EXPECT_NE(Buffer_Get(id), nullptr);
    ScriptValue::Free(&text);
    Buffer_Delete(id);
}

void Poke(std::vector<uint8_t>* bytes, size_t at, int32_t value)
{
    ASSERT_LE(at + 4, bytes->size());
    std::memcpy(bytes->data() + at, &value, 4);
}

TEST_F(RunSaveTest, DamagedTruncatedOrForeignSavesLeaveTheGameUnchanged)
{
    PlayIntoRoomTwo();
    const std::vector<uint8_t> saved = SaveBytes();
    const size_t rooms = static_cast<size_t>(RoomsOffset());
    const size_t buttons = saved.size() - (8 + 44 * IO_VIRTUAL_BUTTON_COUNT);
    PlayOn();
    const std::string before = Snapshot();
    const std::vector<CGameInstance*> instances = Instances();

    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>*)> damage;
        const char* warning;
    };
    const auto cut = [](size_t size) { return [size](std::vector<uint8_t>* b) { b->resize(size); }; };
    const auto poke = [](size_t at, int32_t value) {
        return [at, value](std::vector<uint8_t>* b) { Poke(b, at, value); };
    };
    const Case cases[] = {
        {"not a saved game", poke(0, 850), "not a saved game"},
        {"another game", poke(4, static_cast<int32_t>(g_GameInfo.gameId) + 1), "belongs to another game"},
        {"room index beyond the rooms", poke(8, 99), "(current room)"},
        {"room index without a state", poke(8, 3), "(current room)"},
        {"negative room index", poke(8, -1), "(current room)"},
        {"unknown pending room", poke(12, -7), "(pending room)"},
        {"room count beyond the bytes", poke(rooms, 0x7FFFFFFF), "(rooms)"},
        {"negative room count", poke(rooms, -1), "(rooms)"},
        {"damaged button tag", poke(buttons, 1), "(virtual buttons)"},
        {"empty", cut(0), "not a saved game"},
        {"cut in the tag", cut(3), "not a saved game"},
        {"cut in the run state", cut(30), "not a saved game"},
        {"cut before the globals", cut(rooms - 30), "(global variables)"},
        {"cut in the room count", cut(rooms + 2), "(rooms)"},
        {"cut in a room record", cut(rooms + 200), "(rooms)"},
        {"cut in an instance", cut(buttons - 30), "(rooms)"},
        {"cut in the buttons", cut(buttons + 100), "(virtual buttons)"},
        {"last byte missing", cut(saved.size() - 1), "(virtual buttons)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = saved;
        c.damage(&bytes);
        ASSERT_TRUE(Queue(bytes));
        std::string output;
        EXPECT_FALSE(Apply(&output));
        EXPECT_NE(output.find("WARNING: Game load failed"), std::string::npos) << output;
        EXPECT_NE(output.find(c.warning), std::string::npos) << output;
        EXPECT_FALSE(Run_GameLoadQueued());
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(Instances(), instances);
    }
    // The undamaged bytes still load.
    ASSERT_TRUE(Queue(saved));
    std::string output;
    EXPECT_TRUE(Apply(&output)) << output;
    EXPECT_EQ(Run_CurrentRoomIndex(), 2);
}

// Damage anywhere: random bytes of a saved game changed (a fixed seed, so every run is the same).
// A load either takes the whole saved game or changes nothing, and never crashes.
TEST_F(RunSaveTest, RandomlyDamagedSavesLoadWholeOrNotAtAll)
{
    PlayIntoRoomTwo();
    const std::vector<uint8_t> saved = SaveBytes();
    // The globals' flags are 40000 bytes of little interest: damage lands in the rest.
    const size_t rooms = static_cast<size_t>(RoomsOffset());
    std::mt19937 random(2101988);
    int32_t refused = 0;
    for (int32_t round = 0; round < 200; ++round) {
        std::vector<uint8_t> bytes = saved;
        const int32_t changes = 1 + static_cast<int32_t>(random() % 4);
        for (int32_t i = 0; i < changes; ++i) {
            const bool inRecord = random() % 4 != 0;
            const size_t at = inRecord ? random() % 200 : rooms + random() % (bytes.size() - rooms);
            bytes[at] = static_cast<uint8_t>(random());
        }
        const std::string before = Snapshot();
        const std::vector<CGameInstance*> instances = Instances();
        ASSERT_TRUE(Queue(bytes));
        std::string output;
        if (!Apply(&output)) {
            ++refused;
            ASSERT_EQ(Snapshot(), before) << round;
            ASSERT_EQ(Instances(), instances) << round;
        } else if (Run_CurrentRoom() != nullptr) {
            // What was loaded is a game that runs.
            testing::internal::CaptureStdout();
            Frame();
            testing::internal::GetCapturedStdout();
        }
        g_Run.pendingRoom = ROOM_NONE;
    }
    EXPECT_GT(refused, 0);
}

}  // namespace
