// A game packed with its code compiled to bytecode and the same game packed as source text load
// through the runner's loader and run alike: the scripts are bound by code id or compiled at load,
// and calling them gives the same results, strings, globals and instance variables.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "Code/CodePathSupport.h"
#include "Code/Code_DataFile.h"
#include "Runner/LoaderTestSupport.h"
#include "Support/SupportTestFolder.h"
#include "packgame/Pack_Game.h"

namespace {

// What a run of the fixture's code leaves behind, as text.
struct GameOutcome {
    std::string result;  // of scr_total()
    std::string total;   // the global total, declared by globalvar in the script
    std::string text;    // global.text
    std::string part;    // self's list[2]
    std::string count;   // what the object's create event stored
    bool operator==(const GameOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const GameOutcome& o)
{
    return out << "{" << o.result << ", " << o.total << ", " << o.text << ", " << o.part << ", " << o.count << "}";
}

std::string GlobalText(const char* name)
{
    ScriptValue value = ScriptValue::Real(0);
    Variable_GetGlobal(Code_Variable_FindOrAdd(name), -1, &value);
    const std::string text = CodeValueText(value);
    ScriptValue::Free(&value);
    return text;
}

std::string ElementText(FakeInstance& instance, const char* name, int32_t index)
{
    ScriptValue value = ScriptValue::Real(0);
    instance.variables.GetVar(Code_Variable_FindOrAdd(name), index, &value);
    const std::string text = CodeValueText(value);
    ScriptValue::Free(&value);
    return text;
}

class PackedCodeTest : public LoaderTest {
protected:
    void TearDown() override
    {
        Script_FreeAll();
        Code_Constant_Free();
        Variable_CreateGlobals();
        LoaderTest::TearDown();
    }

    std::vector<uint8_t> Pack(bool sourceText)
    {
        packgame::SPackRequest request;
        request.gameDir = std::string(TestPath_Fixtures()) + "/scripted";
        request.outFile = m_folder.Path() + (sourceText ? "/source.win" : "/bytecode.win");
        request.sourceText = sourceText;
        std::string error;
        EXPECT_TRUE(packgame::Pack_Game(request, error)) << error;
        std::ifstream in(request.outFile, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The code id of the CODE entry with that name, -1 when none.
    static int32_t CodeIdOf(const char* name)
    {
        for (int32_t id = 0; id < Code_EntryCount(); ++id) {
            CodeEntryView view{};
            if (Code_GetEntry(id, &view) && view.name != nullptr && std::string(view.name) == name)
                return id;
        }
        return -1;
    }

    // Loads the file and prepares its scripts as the start sequence does, then runs the script
    // and the object's create event as self.
    GameOutcome LoadAndRun(const std::vector<uint8_t>& bytes, bool sourceText)
    {
        GameOutcome outcome;
        EXPECT_TRUE(Load(bytes)) << m_output;
        EXPECT_EQ(Printed("Process Chunk: CODE"), !sourceText) << m_output;
        Variable_CreateGlobals();
        Code_Constant_Init();
        EXPECT_TRUE(Code_Constant_Prepare());
        EXPECT_TRUE(Script_Prepare()) << Error_GetLastText();

        CFakeWorld world;
        FakeInstance& self = world.Add(0);
        g_WatchEvaluating = true;
        g_WatchError = false;
        ScriptValue result = ScriptValue::Real(0);
        EXPECT_TRUE(Script_Execute(Script_Find("scr_total"), self.Handle(), self.Handle(), 0, &result, nullptr))
            << Error_GetLastText();
        outcome.result = CodeValueText(result);
        ScriptValue::Free(&result);

        // The create event: its CODE entry, or its text compiled as the runner will.
        const char* event = "count = scr_total();";
        std::unique_ptr<CCode> unit = sourceText ? std::make_unique<CCode>(event, false)
                                                 : std::make_unique<CCode>(CodeIdOf("Object.obj_main.Create.0"), false);
        if (sourceText) {
            EXPECT_TRUE(unit->Compile("Object.obj_main.Create.0")) << Error_GetLastText();
        }
        EXPECT_NE(unit->bytecode, nullptr);
        EXPECT_TRUE(Code_Execute(self.Handle(), self.Handle(), unit.get(), nullptr));
        EXPECT_FALSE(g_WatchError) << VM_LastErrorText();
        g_WatchEvaluating = false;

        outcome.total = GlobalText("total");
        outcome.text = GlobalText("text");
        outcome.part = ElementText(self, "list", 2);
        outcome.count = CodePathRunner::VariableText(self, "count");
        unit.reset();
        Script_FreeAll();
        Code_Constant_Free();
        VM_Free();
        return outcome;
    }

    CScratchFolder m_folder;
};

TEST_F(PackedCodeTest, BytecodeAndSourceTextRunAlike)
{
    const std::vector<uint8_t> bytecode = Pack(false);
    const std::vector<uint8_t> source = Pack(true);
    const GameOutcome compiled = LoadAndRun(bytecode, false);
    m_image.reset();
    Runner_ClearImage();
    const GameOutcome fromText = LoadAndRun(source, true);

    const GameOutcome expected = {"56", "15", "\"abcab\"", "40", "56"};
    EXPECT_EQ(compiled, expected);
    EXPECT_EQ(fromText, expected);
}

// Every piece of code gets a CODE entry under its unit's name; rooms and instances refer to
// theirs by code id.
TEST_F(PackedCodeTest, EveryPieceHasANamedEntry)
{
    ASSERT_TRUE(Load(Pack(false))) << m_output;
    EXPECT_EQ(Code_EntryCount(), 5);
    for (const char* name : {"Script.scr_total", "Script.scr_part", "Object.obj_main.Create.0", "Room.room0",
                             "Instance.room0.0"})
        EXPECT_GE(CodeIdOf(name), 0) << name;
}

}  // namespace
