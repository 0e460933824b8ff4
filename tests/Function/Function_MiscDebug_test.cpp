// The debug-message builtins: show_debug_message writes the text of any value and a line end to
// the output console, which also appends it to the "-output" file; show_debug_overlay switches
// the frame-rate display bit for numbers only.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Code/Code_Error.h"
#include "Function/FunctionTestSupport.h"
#include "Function/Function_Misc.h"
#include "Platform/MemoryManager.h"

namespace {

// Runs the debug builtins with RunFlags saved and put back, because show_debug_overlay changes
// that global and the tests after it would see the change.
class MiscDebugTest : public FunctionTest {
protected:
    void SetUp() override
    {
        int32_t id = -1;
        // SetUp runs before each test, so the family is registered only if it is not in the
        // builtin table yet. show_debug_message stands for the whole family here, and id is filled
        // only because the lookup asks for it.
        if (!Code_Function_Find("show_debug_message", &id))
            InitMiscFunctions();
        FunctionTest::SetUp();
        m_flags = RunFlags;
    }
    void TearDown() override
    {
        RunFlags = m_flags;
        FunctionTest::TearDown();
    }

    // What a call printed on the output console; the result must stay real 0.
    static std::string Printed(const char* name, std::vector<ScriptValue> args)
    {
        testing::internal::CaptureStdout();
        CValueHolder result(Call(name, std::move(args)));
        // The capture has to end before the expectations: gtest prints failures to standard output
        // too, and they would be swallowed and end up in the returned text. Captures do not nest,
        // so each one must be closed before the next starts.
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result->kind, VALUE_REAL);
        EXPECT_EQ(result->real, 0.0);
        return printed;
    }

private:
    uint32_t m_flags = 0;
};

// An array [[1, "b"], [2.5]].
ScriptValue TwoRowArray()
{
    ScriptValue array = ScriptValue::Undefined();
    const ScriptValue one = R(1), half = R(2.5);
    ScriptValue b = S("b");
    ScriptValue::SetElement(&array, &one, 0);
    ScriptValue::SetElement(&array, &b, 1);
    // A flat index holds row * 32000 + column, so 32000 is row 1, column 0, while 0 and 1 above
    // are the two columns of row 0.
    ScriptValue::SetElement(&array, &half, 32000);
    // b is released before the array is read, so the array must have its own hold on the text. The
    // two reals own no storage and need no release.
    ScriptValue::Free(&b);
    return array;
}

// Scripts are compiled against these names and argument counts, registered in this order one after
// the other (the family's builtins that are not built yet keep their places in between).
TEST_F(MiscDebugTest, TheMiscFamilyRegistersEveryBuiltNameInOrder)
{
    struct Row {
        const char* name;
        int32_t argCount;
    };
    // The argument counts do not follow one rule and must not be filled in by pattern:
    // external_define0 to external_define4 take 3 to 7, but external_define5 to external_define8
    // take 3 each. The external_call forms with a number take that number plus one.
    const Row rows[] = {
        {"event_inherited", 0},
        {"event_perform", 2},
        {"event_user", 1},
        {"event_perform_object", 3},
        {"external_define", -1},
        {"external_call", -1},
        {"external_free", 1},
        {"external_define0", 3},
        {"external_call0", 1},
        {"external_define1", 4},
        {"external_call1", 2},
        {"external_define2", 5},
        {"external_call2", 3},
        {"external_define3", 6},
        {"external_call3", 4},
        {"external_define4", 7},
        {"external_call4", 5},
        {"external_define5", 3},
        {"external_call5", 6},
        {"external_define6", 3},
        {"external_call6", 7},
        {"external_define7", 3},
        {"external_call7", 8},
        {"external_define8", 3},
        {"external_call8", 9},
        {"window_handle", 0},
        {"window_device", 0},
        {"show_debug_message", 1},
        {"show_debug_overlay", 1},
        {"set_program_priority", 1},
        {"set_application_title", 1},
        {"variable_global_exists", 1},
        {"variable_global_get", 1},
        {"variable_global_array_get", 2},
        {"variable_global_array2_get", 3},
        {"variable_global_set", 2},
        {"variable_global_array_set", 3},
        {"variable_global_array2_set", 4},
        {"variable_local_exists", 1},
        {"variable_local_get", 1},
        {"variable_local_array_get", 2},
        {"variable_local_array2_get", 3},
        {"variable_local_set", 2},
        {"variable_local_array_set", 3},
        {"variable_local_array2_set", 4},
        {"clipboard_has_text", 0},
        {"clipboard_set_text", 1},
        {"clipboard_get_text", 0},
        {"date_current_datetime", 0},
    };
    int32_t first = -1;
    // Rows are matched by position from this id, so external_call, row 5, must have the id first +
    // 5. A builtin added or left out inside the run shifts the rows after it, which shows as wrong
    // names from that point on.
    ASSERT_TRUE(Code_Function_Find("event_inherited", &first));
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        const BuiltinEntry* entry = Code_Function_Get(first + static_cast<int32_t>(i));
        // Must stop the test, because the lines below read through the pointer.
        ASSERT_NE(entry, nullptr);
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(std::string(entry->name), rows[i].name);
        EXPECT_EQ(entry->argCount, rows[i].argCount);
        EXPECT_NE(entry->handler, nullptr);
    }
}

TEST_F(MiscDebugTest, MessagesPrintTheValuesTextAndALineEnd)
{
    struct Case {
        ScriptValue value;
        const char* printed;
    };
    // Whole numbers print without decimals and others with two, so 3 gives 3 and 2.5 gives 2.50;
    // -1e15 is written out in digits, not with an exponent.
    std::vector<Case> cases;
    cases.push_back({R(3), "3\n"});
    cases.push_back({R(2.5), "2.50\n"});
    cases.push_back({R(-1e15), "-1000000000000000\n"});
    cases.push_back({S("a"), "a\n"});
    cases.push_back({S("100%s %d"), "100%s %d\n"});  // text, never a format
    cases.push_back({S("say \x1b[31mred\r\x07"), "say \x1b[31mred\r\x07\n"});  // the game's own, as written
    cases.push_back({S(""), "\n"});
    cases.push_back({ScriptValue::Undefined(), "undefined\n"});
    for (Case& c : cases) {
        const std::string expected = c.printed;
        EXPECT_EQ(Printed("show_debug_message", {c.value}), expected);
        EXPECT_EQ(TakeError(), "") << expected;
    }

    ScriptValue array = TwoRowArray();
    std::string expectedArray;
    {
        // AppendText allocates the buffer itself, starting from null pointers and capacity 0, and
        // the caller has to release it with MemoryManager::Free. Since the expected text comes
        // from this routine, the test ties the builtin to it and does not fix the array layout;
        // only the 2.50 is checked on its own below.
        char* buffer = nullptr;
        char* cursor = nullptr;
        size_t capacity = 0;
        ScriptValue::AppendText(&cursor, &buffer, &capacity, &array);
        expectedArray = std::string(buffer) + "\n";
        MemoryManager::Free(buffer);
    }
    EXPECT_EQ(Printed("show_debug_message", {array}), expectedArray);
    EXPECT_NE(expectedArray.find("2.50"), std::string::npos) << expectedArray;

    // A long text is written whole on the console.
    const std::string longText(5000, 'x');
    EXPECT_EQ(Printed("show_debug_message", {S(longText.c_str())}), longText + "\n");
}

TEST_F(MiscDebugTest, WrongArgumentCountsPrintNothing)
{
    EXPECT_EQ(Printed("show_debug_message", {}), "");
    EXPECT_NE(TakeError().find("show_debug_message :: Illegal argument count"), std::string::npos);
    EXPECT_EQ(Printed("show_debug_message", {S("a"), S("b")}), "");
    EXPECT_NE(TakeError().find("Illegal argument count"), std::string::npos);
}

TEST_F(MiscDebugTest, MessagesAreAppendedToTheOutputFile)
{
    const std::string path = testing::TempDir() + "misc_output_" + std::to_string(getpid()) + ".txt";
    // Messages are appended, so lines left in an older file would come before the expected ones.
    // The process id in the name keeps test runs at the same time apart.
    std::filesystem::remove(path);
    const uint8_t savedLog = g_Options.outputLog;
    char* const savedPath = g_Options.outputLogPath;
    g_Options.outputLog = 1;
    // The option now points into the characters of path and does not own them. The old pointer
    // must be put back before path is destroyed, or the global would be left dangling.
    g_Options.outputLogPath = const_cast<char*>(path.c_str());
    Printed("show_debug_message", {S("first")});
    Printed("show_debug_message", {R(42)});
    g_Options.outputLog = savedLog;
    g_Options.outputLogPath = savedPath;

    // The file is read while the process is still running, so each message must already have been
    // flushed or the file closed by now.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "first\n42\n");
    std::filesystem::remove(path);
}

TEST_F(MiscDebugTest, OverlaySwitchesTheDisplayBitForNumbersOnly)
{
    struct Step {
        std::vector<ScriptValue> args;
        bool displayed;  // the bit afterwards
    };
    RunFlags = 0x10;  // other bits are kept
    // The steps share one RunFlags and their order matters: each string or wrong count follows a
    // step that left the bit in the opposite state to what its value would set. "0" comes while
    // the bit is on, "1" and the two-argument call while it is off.
    std::vector<Step> steps;
    steps.push_back({{R(0.51)}, true});
    // The switch lies just above one half: 0.5 turns the display off and 0.51 turns it on.
    steps.push_back({{R(0.5)}, false});
    steps.push_back({{R(1)}, true});
    steps.push_back({{S("0")}, true});  // a string changes nothing
    steps.push_back({{R(-3)}, false});
    steps.push_back({{S("1")}, false});
    steps.push_back({{R(1), R(1)}, false});  // two arguments change nothing
    steps.push_back({{}, false});
    for (size_t k = 0; k < steps.size(); ++k) {
        CValueHolder result(Call("show_debug_overlay", std::move(steps[k].args)));
        EXPECT_EQ((RunFlags & RUN_FLAG_DISPLAY_FPS) != 0, steps[k].displayed) << "step " << k;
        EXPECT_EQ(RunFlags & ~RUN_FLAG_DISPLAY_FPS, 0x10u) << "step " << k;
        EXPECT_EQ(result->kind, VALUE_REAL);
        // A wrong argument count is ignored silently here, whereas show_debug_message reports it.
        EXPECT_EQ(TakeError(), "") << "step " << k;
        EXPECT_FALSE(TakeFatal()) << "step " << k;
    }
}

}  // namespace
