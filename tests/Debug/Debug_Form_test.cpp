// The local debug form's own logic: value texts by kind, the choice of a locals window, opening one
// by an id or an object name in a running game, and its settings read from and written back to
// "Debug.ini".
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Base/Base_CommandLineOptions.h"
#include "Base/IniFile.h"
#include "Code/Code_Error.h"
#include "Code/Code_Stop.h"
#include "Debug/Debug_FormLabels.h"
#include "Debug/Debug_FormRows.h"
#include "Debug/Debug_FormState.h"
#include "Debug/Debug_FormWheel.h"
#include "Debug/Debug_FormatValue.h"
#include "Graphics/Graphics_Interface.h"
#include "IO/IO_Main.h"
#include "Debug/Debug_VMState.h"
#include "Buffer/Buffer_Standard.h"
#include "Services/Debug.h"
#include "VM/VM_DebugWrite.h"
#include "Base/Base_DebugOutput.h"
#include <cstring>
#include "Dialog/Dialog_InputQuery.h"
#include "Object/Instance_Main.h"
#include "Room/Room_Main.h"
#include "Run/RunTestSupport.h"
#include "Run/Run_State.h"
#include "Value/Code_Value.h"
#include "Variable/BuiltinVariableSupport.h"

namespace {

TEST(DebugFormatValue, RealsWithTheDecimalsTheyNeedAndOtherKinds)
{
    const struct {
        double real;
        const char* text;
    } reals[] = {
        {2.5, "2.50"},          {0.125, "0.1250"}, {1.0 / 3.0, "0.3333333333"}, {7, "7"},
        {-12, "-12"},           {0.000001, "0.000001"}, {2e-8, "0.00000002"}, {1.5e-8, "0.0000000150"}, {2147483647, "2147483647"},
        {4294967296.5, "4294967296.5000000000"},
    };
    for (const auto& c : reals) {
        const ScriptValue value = ScriptValue::Real(c.real);
        EXPECT_EQ(Debug_FormatValue(&value), c.text) << c.real;
    }
    // Far outside any integer range: printed whole, nothing cut and nothing overrun.
    const ScriptValue huge = ScriptValue::Real(1e300);
    const std::string hugeText = Debug_FormatValue(&huge);
    EXPECT_EQ(hugeText.size(), 301u + 11u);
    EXPECT_EQ(hugeText.substr(0, 2), "10");
    EXPECT_EQ(hugeText.substr(hugeText.size() - 11), ".0000000000");
    const ScriptValue negativeHuge = ScriptValue::Real(-1.7e308);
    EXPECT_EQ(Debug_FormatValue(&negativeHuge)[0], '-');

    ScriptValue int32 = ScriptValue::Real(0);
    int32.kind = VALUE_INT32;
    int32.i32 = -7;
    ScriptValue int64 = ScriptValue::Real(0);
    int64.kind = VALUE_INT64;
    int64.i64 = 1234567890123LL;
    ScriptValue pointer = ScriptValue::Real(0);
    pointer.kind = VALUE_PTR;
    pointer.ptr = reinterpret_cast<void*>(0xABCDEF);
    ScriptValue text = ScriptValue::String("héllo");
    ScriptValue array = ScriptValue::Real(0);
    ScriptValue element = ScriptValue::Real(1);
    ScriptValue::SetElement(&array, &element, 2 * ARRAY_ROW_STRIDE);
    const struct {
        const ScriptValue* value;
        const char* text;
    } kinds[] = {
        {&int32, "-7"}, {&int64, "1234567890123"}, {&pointer, "ptr 0xabcdef"}, {&text, "héllo"}, {&array, "array[3]"},
    };
    for (const auto& c : kinds)
        EXPECT_EQ(Debug_FormatValue(c.value), c.text);
    const ScriptValue undefined = ScriptValue::Undefined();
    EXPECT_EQ(Debug_FormatValue(&undefined), "undefined");
    ScriptValue::Free(&text);
    ScriptValue::Free(&array);
}

TEST(DebugFormState, LocalsRecordChoice)
{
    CDebugFormState state;
    EXPECT_EQ(state.ChooseLocalsRecord(100001), kDebugFirstLocalsWindow);
    for (int32_t record = kDebugFirstLocalsWindow; record <= kDebugLastLocalsWindow; ++record) {
        state.windows[record].visible = true;
        state.windows[record].instanceId = 100000 + record;
    }
    EXPECT_EQ(state.ChooseLocalsRecord(100005), 5);  // already showing it
    EXPECT_EQ(state.ChooseLocalsRecord(200000), kDebugLastLocalsWindow);  // the seventh instance
    state.windows[4].visible = false;
    EXPECT_EQ(state.ChooseLocalsRecord(200000), 4);
}

// The wheel moves a list's selection one row, the watch list with the wheel and the info windows
// against it, never off the rows; the view follows a line at a time.
TEST(DebugFormWheel, SelectionMovesOneRowAndStaysOnTheRows)
{
    const struct {
        int32_t selected, rows, wheel, watch, info;
    } cases[] = {
        {2, 5, 1, 3, 1},    {2, 5, -1, 1, 3},   {2, 5, 3, 3, 1},  // a larger value still moves one row
        {4, 5, 1, 4, 3},    {0, 5, -1, 0, 1},   {0, 5, 1, 1, 0},  {4, 5, -1, 3, 4},
        {-1, 5, 1, 1, 0},   {-1, 5, -1, 0, 0},                      // nothing selected yet
        {7, 5, -1, 4, 4},   {7, 5, 1, 4, 4},                        // rows gone from under it
        {0, 0, 1, 0, -1},   {0, 0, -1, 0, -1},  {0, 1, 1, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DebugForm_WheelWatchRow(c.selected, c.rows, c.wheel), c.watch)
            << c.selected << " of " << c.rows << " by " << c.wheel;
        EXPECT_EQ(DebugForm_WheelInfoRow(c.selected, c.rows, c.wheel), c.info)
            << c.selected << " of " << c.rows << " by " << c.wheel;
    }

    // Several messages selected: the first moves, the others stay; none moves past the last row.
    std::set<int32_t> selected = {3, 6};
    EXPECT_EQ(DebugForm_WheelMessageRows(&selected, 10, 1), 2);
    EXPECT_EQ(selected, (std::set<int32_t>{2, 6}));
    EXPECT_EQ(DebugForm_WheelMessageRows(&selected, 10, -1), 3);
    EXPECT_EQ(selected, (std::set<int32_t>{3, 6}));
    selected = {9};
    EXPECT_EQ(DebugForm_WheelMessageRows(&selected, 10, -1), 9);
    EXPECT_EQ(selected, (std::set<int32_t>{9}));
    selected = {};
    EXPECT_EQ(DebugForm_WheelMessageRows(&selected, 10, -1), 0);
    EXPECT_EQ(selected, (std::set<int32_t>{0}));
    selected = {12, 14};  // the rows went: nothing of them is kept
    EXPECT_EQ(DebugForm_WheelMessageRows(&selected, 4, 1), 0);
    EXPECT_EQ(selected, (std::set<int32_t>{0}));
    selected = {1};
    EXPECT_EQ(DebugForm_WheelMessageRows(&selected, 0, 1), -1);
    EXPECT_TRUE(selected.empty());

    // Rows 10..19 shown: above them one line up, within 3 rows of the end one line down.
    const DebugListView view{10, 10};
    const struct {
        int32_t row, lines;
    } scrolls[] = {{9, -1}, {0, -1}, {10, 0}, {16, 0}, {17, 1}, {19, 1}, {25, 1}};
    for (const auto& c : scrolls)
        EXPECT_EQ(DebugForm_WheelScrollLines(c.row, view), c.lines) << c.row;
}

// New console lines go on top; the rows selected for copying stay selected as they move down.
TEST(DebugFormState, MessagesKeepTheirSelectionAsLinesArrive)
{
    std::vector<std::string> rows;
    std::set<int32_t> selected;
    DebugForm_AddMessage(&rows, &selected, "one");
    DebugForm_AddMessage(&rows, &selected, "two");
    DebugForm_AddMessage(&rows, &selected, nullptr);
    EXPECT_EQ(rows, (std::vector<std::string>{"two", "one"}));
    selected = {0, 1};
    DebugForm_AddMessage(&rows, &selected, "thré");
    EXPECT_EQ(rows, (std::vector<std::string>{"thré", "two", "one"}));
    EXPECT_EQ(selected, (std::set<int32_t>{1, 2}));

    // At the limit the oldest row goes, and its selection with it.
    rows.assign(kDebugMessageRows, "old");
    selected = {0, static_cast<int32_t>(kDebugMessageRows) - 1};
    DebugForm_AddMessage(&rows, &selected, "new");
    EXPECT_EQ(rows.size(), kDebugMessageRows);
    EXPECT_EQ(rows.front(), "new");
    EXPECT_EQ(selected, (std::set<int32_t>{1}));
}

TEST(DebugFormState, SettingsRoundTripThroughDebugIni)
{
    IniFile in;
    ASSERT_TRUE(in.OpenFromString("[DebugForm]\r\nFPSVisible=false\r\nNumWatches=2\r\nWatch0=global.score\r\n"
                                  "Watch1=x + 1\r\n[GlobalsWindow]\r\nVisible=true\r\nleft=10\r\ntop=20\r\n"
                                  "right=310\r\nbottom=220\r\n[MessagesWindow]\r\nVisible=true\r\nleft=5\r\n"));
    CDebugFormState state;
    state.form = DebugRect{100, 100, 400, 300};
    state.LoadSettings(in);
    EXPECT_FALSE(state.fpsVisible);
    ASSERT_EQ(state.watches.size(), 2u);
    EXPECT_EQ(state.watches[0].expression, "global.score");
    EXPECT_EQ(state.watches[1].expression, "x + 1");
    const DebugInfoWindow& globals = state.windows[kDebugGlobalsWindow];
    EXPECT_TRUE(globals.visible);
    EXPECT_EQ(globals.rect.left, 10);
    EXPECT_EQ(globals.rect.bottom, 220);
    // Only one of four rectangle keys: placed beside the form (the form and one window shown).
    const DebugInfoWindow& messages = state.windows[kDebugMessagesWindow];
    EXPECT_TRUE(messages.visible);
    EXPECT_FALSE(messages.hasSaved);
    EXPECT_EQ(messages.rect.left, 100 + 2 * kDebugWindowStepX);
    EXPECT_EQ(messages.rect.top, 100 + 2 * kDebugWindowStepY);
    EXPECT_FALSE(state.windows[kDebugInstancesWindow].visible);

    IniFile out;
    out.OpenFromString("");
    state.watches.push_back(DebugWatch{"", ""});  // an empty watch is not kept
    state.SaveSettings(&out);
    EXPECT_STREQ(out.ReadString("DebugForm", "FPSVisible", ""), "false");
    EXPECT_EQ(out.ReadInt("DebugForm", "NumWatches", -1), 2);
    EXPECT_STREQ(out.ReadString("DebugForm", "Watch1", ""), "x + 1");
    EXPECT_STREQ(out.ReadString("GlobalsWindow", "Visible", ""), "true");
    EXPECT_EQ(out.ReadInt("GlobalsWindow", "right", 0), 310);
    EXPECT_EQ(out.ReadInt("GlobalsWindow", "InstanceID", 0), -1);
    EXPECT_STREQ(out.ReadString("InstancesWindow", "Visible", ""), "false");
    EXPECT_STREQ(out.ReadString("LocalsWindow8", "Visible", ""), "false");
    EXPECT_EQ(out.FindSection("LocalsWindow9"), nullptr);

    // Read back, the same settings come again.
    CDebugFormState again;
    again.LoadSettings(out);
    EXPECT_FALSE(again.fpsVisible);
    ASSERT_EQ(again.watches.size(), 2u);
    EXPECT_EQ(again.watches[0].expression, "global.score");
    EXPECT_TRUE(again.windows[kDebugGlobalsWindow].visible);
    EXPECT_EQ(again.windows[kDebugGlobalsWindow].rect.top, 20);
    EXPECT_TRUE(again.windows[kDebugMessagesWindow].hasSaved);
}

// Starting the game names the dialogs after it: the caption goes back afterwards.
class DebugFormRoomTest : public PackedGameTest {
protected:
    void SetUp() override
    {
        m_caption = Dialog_Caption();
        PackedGameTest::SetUp();
    }
    void TearDown() override
    {
        PackedGameTest::TearDown();
        Dialog_SetCaption(m_caption.c_str());
    }

    std::string m_caption;
};

TEST_F(DebugFormRoomTest, LocalsOpenByIdOrObjectName)
{
    StartGame(false);
    CGameRoom* room = Run_CurrentRoom();
    ASSERT_NE(room, nullptr);
    const CGameInstance* first = DebugForm_FindInstance(-1, "obj_a");
    ASSERT_NE(first, nullptr);

    CDebugFormState state;
    EXPECT_FALSE(state.OpenLocals("0"));  // no instance has id 0 in a running game
    EXPECT_FALSE(state.OpenLocals("obj_nothing"));
    EXPECT_FALSE(state.windows[kDebugFirstLocalsWindow].visible);
    ASSERT_TRUE(state.OpenLocals("obj_a"));
    const DebugInfoWindow& window = state.windows[kDebugFirstLocalsWindow];
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(window.instanceId, first->i_id);
    EXPECT_EQ(window.title, "Instance Var: obj_a (" + std::to_string(first->i_id) + ")");
    // By its id the same instance keeps its window.
    ASSERT_TRUE(state.OpenLocals(std::to_string(first->i_id).c_str()));
    EXPECT_FALSE(state.windows[kDebugFirstLocalsWindow + 1].visible);

    // Seven instances: the seventh takes the last record over.
    int32_t ids[7];
    for (int32_t& id : ids)
        id = room->AddInstance(0, 0, 0)->i_id;
    CDebugFormState seven;
    for (int32_t k = 0; k < 7; ++k)
        ASSERT_TRUE(seven.OpenLocals(std::to_string(ids[k]).c_str())) << k;
    EXPECT_EQ(seven.windows[kDebugLastLocalsWindow].instanceId, ids[6]);
    EXPECT_EQ(seven.windows[kDebugFirstLocalsWindow].instanceId, ids[0]);
    EXPECT_EQ(seven.windows[kDebugLastLocalsWindow - 1].instanceId, ids[4]);

    // A saved locals window reopens for its instance, in its own record.
    IniFile ini;
    ini.OpenFromString("");
    seven.SaveSettings(&ini);
    CDebugFormState reopened;
    reopened.LoadSettings(ini);
    for (int32_t record = kDebugFirstLocalsWindow; record <= kDebugLastLocalsWindow; ++record) {
        EXPECT_TRUE(reopened.windows[record].visible) << record;
        EXPECT_EQ(reopened.windows[record].instanceId, seven.windows[record].instanceId) << record;
    }
}

// Ctrl with a mouse button held over an instance in the game opens its variables; the mouse label
// names the instance under the mouse whatever the keys.
TEST_F(DebugFormRoomTest, CtrlClickOpensTheInstanceUnderTheMouse)
{
    const CBuiltinTable builtins;
    StartGame(false, "pointer");
    ASSERT_NE(Run_CurrentRoom(), nullptr);
    CGameInstance* button = DebugForm_FindInstance(-1, "obj_button");
    ASSERT_NE(button, nullptr);
    const IO_LiveState saved = g_IOLive;
    g_IOLive.mouseX[0] = 30;
    g_IOLive.mouseY[0] = 30;
    // The instance's origin where the mouse is in the room: its 8 x 8 box is under it.
    button->SetPosition(static_cast<float>(GR_Window_ViewsMouseGetX(0)), static_cast<float>(GR_Window_ViewsMouseGetY(0)));
    CGameInstance scratch(0, 0, 0, 0, false);
    const std::string label = "mouse id: " + std::to_string(button->i_id);

    const struct {
        int32_t heldButton;
        bool ctrl;
        bool opens;
    } cases[] = {{0, false, false}, {1, false, false}, {0, true, false}, {1, true, true}, {2, true, true}};
    for (const auto& c : cases) {
        CDebugFormState state;
        g_IOLive.heldButton[0] = c.heldButton;
        g_IOLive.keyDown[17] = c.ctrl ? 1 : 0;
        EXPECT_EQ(DebugForm_UpdateMouseInfo(&state, &scratch), label) << c.heldButton << c.ctrl;
        const DebugInfoWindow& window = state.windows[kDebugFirstLocalsWindow];
        EXPECT_EQ(window.visible, c.opens) << c.heldButton << c.ctrl;
        if (c.opens) {
            EXPECT_EQ(window.instanceId, button->i_id);
            // Held on, the same window stays, with its selection.
            state.windows[kDebugFirstLocalsWindow].selectedRow = 4;
            DebugForm_UpdateMouseInfo(&state, &scratch);
            EXPECT_EQ(window.selectedRow, 4);
            EXPECT_FALSE(state.windows[kDebugFirstLocalsWindow + 1].visible);
        }
    }

    // The rows read the builtin variables through their getters.
    g_IOLive.heldButton[0] = 2;
    const std::vector<DebugRow> globals = DebugForm_GlobalRows(&scratch);
    ASSERT_GE(globals.size(), 24u);
    EXPECT_EQ(globals[2].name, "mouse_button");
    EXPECT_EQ(globals[2].value, "2");
    const std::vector<DebugRow> locals = DebugForm_LocalRows(button->i_id);
    ASSERT_GE(locals.size(), 49u);
    const ScriptValue x = ScriptValue::Real(button->i_x);
    EXPECT_EQ(locals[0].name, "x");
    EXPECT_EQ(locals[0].value, Debug_FormatValue(&x));
    EXPECT_EQ(locals[9].name, "id");
    EXPECT_EQ(locals[9].value, std::to_string(button->i_id));
    EXPECT_EQ(DebugForm_BuiltinText(&scratch, "no_such_variable"), "0");

    // Away from the instance: nothing under the mouse, nothing opens.
    button->SetPosition(button->i_x + 40, button->i_y + 40);
    CDebugFormState state;
    EXPECT_EQ(DebugForm_UpdateMouseInfo(&state, &scratch), "mouse id: ");
    EXPECT_FALSE(state.windows[kDebugFirstLocalsWindow].visible);
    EXPECT_EQ(DebugForm_Labels(&scratch).instances, "inst: 1");
    g_IOLive = saved;
}

// Watches show their values, "Unable to evaluate" for one that does not compile or fails while
// running, and the error reports come back on afterwards with nothing left raised. The watches of a
// frame run 2 s in all: one that would work for minutes is stopped, and the one after it is not
// run, so that the game steps on.
TEST_F(DebugFormRoomTest, WatchesEvaluateQuietlyAndRestoreTheErrorSettings)
{
    StartGame(false);
    CGameInstance scratch(0, 0, 0, 0, false);
    const struct {
        const char* expression;
        const char* value;
    } cases[] = {
        {"1 + 2", "3"},
        {"\"a\" + \"b\"", "ab"},
        {"1 +", "Unable to evaluate"},
        {"string(\"a\") - 1", "Unable to evaluate"},
        {"move_contact_all(0, 1000000000)", "Unable to evaluate (the watch ran longer than "},
        {"4 + 5", "Unable to evaluate (not run: the watches before it took the 2 s the watches of a frame may run)"},
    };
    std::vector<DebugWatch> watches;
    for (const auto& c : cases)
        watches.push_back(DebugWatch{c.expression, ""});
    const uint8_t shown = g_Options.showErrors;
    g_Options.showErrors = 1;
    DebugForm_EvaluateWatches(&watches, &scratch);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The stopped watch had what the quick ones before it left of the turn: about 2 s.
        const bool stopped = i + 2 == std::size(cases);
        EXPECT_EQ(stopped ? watches[i].value.substr(0, std::strlen(cases[i].value)) : watches[i].value, cases[i].value)
            << cases[i].expression;
    }
    EXPECT_EQ(g_Options.showErrors, 1);
    EXPECT_FALSE(g_WatchEvaluating);
    EXPECT_FALSE(g_WatchError);
    EXPECT_FALSE(Error_FlagIsSet());
    g_Options.showErrors = shown;
}

// A watch stopped for running past its frame's turn (one that never ends) is not run again by
// itself: run again, it would take the whole turn every frame, holding the game and leaving the
// watches after it unrun. The next frames run those with the whole turn, and the stopped one says
// why it shows no value.
TEST_F(DebugFormRoomTest, AWatchThatRanOutIsNotRunAgainByItself)
{
    StartGame(false);
    CGameInstance scratch(0, 0, 0, 0, false);
    std::vector<DebugWatch> watches = {DebugWatch{"move_contact_all(0, 1000000000)", ""}, DebugWatch{"4 + 5", ""}};
    DebugForm_EvaluateWatches(&watches, &scratch);
    // "2 s", or on a machine slow to compile it, the milliseconds left of them.
    const std::string stopped = watches[0].value;
    EXPECT_THAT(stopped, testing::StartsWith("Unable to evaluate (the watch ran longer than "));
    EXPECT_THAT(stopped, testing::EndsWith("; change it to run it again)"));
    EXPECT_TRUE(watches[0].ranOut);
    EXPECT_EQ(watches[1].value,
              "Unable to evaluate (not run: the watches before it took the 2 s the watches of a frame may run)");
    for (int frame = 2; frame <= 4; ++frame) {
        DebugForm_EvaluateWatches(&watches, &scratch);
        EXPECT_EQ(watches[0].value, stopped) << frame;
        EXPECT_EQ(watches[1].value, "9") << frame;
    }
    EXPECT_FALSE(Code_StopRequested());
}

uint32_t WordAt(const Buffer_Standard& packet, int32_t at)
{
    uint32_t word = 0;
    memcpy(&word, packet.data + at, 4);
    return word;
}

float FloatAt(const Buffer_Standard& packet, int32_t at)
{
    float value = 0;
    memcpy(&value, packet.data + at, 4);
    return value;
}

// The instance record, the room's list and the paused state as the debugger reads them.
TEST_F(DebugFormRoomTest, InstanceListAndStateWriters)
{
    StartGame(false);
    CGameRoom* room = Run_CurrentRoom();
    ASSERT_NE(room, nullptr);
    CGameInstance* instance = room->AddInstance(12.5f, -3, 0);
    instance->i_timer[0] = 7;
    instance->i_timer[11] = -1;

    Buffer_Standard record;
    VM_DebugWriteInstance(&record, instance);
    // id, object, 39 motion, image, alarm and path fields, 18 physics, 5 time-line, variables.
    ASSERT_EQ(record.used, 4 * (2 + 39 + 18 + 5) + 4);
    EXPECT_EQ(WordAt(record, 0), static_cast<uint32_t>(instance->i_id));
    EXPECT_EQ(WordAt(record, 4), 0u);
    EXPECT_EQ(FloatAt(record, 8), 12.5f);
    EXPECT_EQ(FloatAt(record, 12), -3.0f);
    EXPECT_EQ(WordAt(record, 8 + 20 * 4), 7u);            // alarm[0]
    EXPECT_EQ(WordAt(record, 8 + 31 * 4), 0xFFFFFFFFu);   // alarm[11]
    for (int32_t field = 0; field < 18; ++field)           // no body: zeros
        EXPECT_EQ(WordAt(record, 8 + (39 + field) * 4), 0u) << field;
    EXPECT_EQ(WordAt(record, record.used - 4), 0u);       // no variables

    Buffer_Standard none;
    VM_DebugWriteInstanceList(&none, false);
    EXPECT_EQ(none.used, 4);
    EXPECT_EQ(WordAt(none, 0), 0u);
    Buffer_Standard list;
    VM_DebugWriteInstanceList(&list, true);
    const uint32_t count = WordAt(list, 0);
    EXPECT_EQ(static_cast<int32_t>(count), room->instances.active.count);
    ASSERT_EQ(list.used, static_cast<int32_t>(4 + 8 * count));
    bool listed = false;
    for (uint32_t i = 0; i < count; ++i)
        listed = listed || WordAt(list, 4 + 8 * static_cast<int32_t>(i)) == static_cast<uint32_t>(instance->i_id);
    EXPECT_TRUE(listed);

    // Outside code: u64 -1, the globals, the console text, six counts, the list, the error text.
    Debug_TakeOutput();
    Debug_AppendOutput("hello\n");
    Buffer_Standard state;
    VM_DebugWriteState(&state, false);
    EXPECT_EQ(WordAt(state, 0), 0xFFFFFFFFu);
    EXPECT_EQ(WordAt(state, 4), 0xFFFFFFFFu);
    int32_t at = 8;
    const uint32_t globals = WordAt(state, at);
    at += 4;
    for (uint32_t i = 0; i < globals; ++i) {
        at += 4;  // id
        const uint32_t kind = WordAt(state, at);
        at += 4;
        if (kind == VALUE_REAL)
            at += 8;
        else if (kind == VALUE_STRING)
            at += 4 + static_cast<int32_t>(WordAt(state, at));
        else
            GTEST_SKIP() << "a global of another kind";
    }
    ASSERT_EQ(WordAt(state, at), 7u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(state.data + at + 4)), "hello\n");
    at += 4 + 7 + 6 * 4;
    EXPECT_EQ(WordAt(state, at), 0u);  // no instance list asked
    EXPECT_EQ(WordAt(state, at + 4), 1u);  // no error: the empty text
    EXPECT_EQ(state.used, at + 4 + 4 + 1);
    EXPECT_EQ(Debug_TakeOutput(), "");
}

}  // namespace
