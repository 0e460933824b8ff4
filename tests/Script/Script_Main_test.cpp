/*
 * Loads script tables from hand-built chunks, prepares them and runs them, checking what each
 * stage accepts, refuses and leaves behind. The order is fixed: a chunk is loaded into the table,
 * preparation gives each script its code, and only then can a script run. Scripts carry either
 * source text or a code id, and an id leads to bytecode or to a compiled function. The table, the
 * game image, the options and the argument slots are global, so the fixture resets what its tests
 * change. Errors that end the game run under a guard or in a child process.
 */
#include "Script/Script_Main.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "Code/Code_Arguments.h"
#include "Code/Code_Compiler.h"
#include "Code/Code_DataFile.h"
#include "Code/Code_Error.h"
#include "Code/GameEndSupport.h"
#include "Value/ValueTestSupport.h"
#include "Base/Base_CommandLineOptions.h"
#include "Script/ScriptTestSupport.h"

namespace {

using ::testing::StartsWith;

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Error_ResetState();
        // Tests switch this global option to choose how code runs, so its value is saved here and
        // put back in TearDown.
        m_useBytecode = g_Options.useBytecode;
    }
    void TearDown() override
    {
        // Scripts are freed first, while the compiled table and the image their code may refer to
        // are still set. The image builder is a member and is destroyed only after TearDown.
        Script_FreeAll();
        Code_SetCompiledTable(nullptr, 0);
        Code_ResetDataFile();
        g_Options.useBytecode = m_useBytecode;
        Error_ResetState();
    }

    // Loads a game without bytecode: scr_a, an empty index, scr_b.
    void LoadTextScripts()
    {
        // The absent entry is written as offset 0. It keeps index 1 occupied, so scr_b gets index
        // 2 and the count is 3; the payload takes 4 + 4 * 3 = 16 bytes.
        m_payload =
            AddScriptChunk(m_image, {{true, "scr_a", "a = 1;"}, {false, "", ""}, {true, "scr_b", "b = 2;"}}, false);
        // Set only once the chunk is complete, because adding to the builder can move its bytes
        // and leave an earlier pointer stale.
        Code_SetGameImage(m_image.Data(), m_image.Size());
        ASSERT_TRUE(Script_Load(m_image.Data() + m_payload, ScriptChunkSize(3), m_image.Data()));
    }

    CImageBuilder m_image;
    uint32_t m_payload = 0;
    uint8_t m_useBytecode = 1;
};

TEST_F(ScriptTest, TheTableKnowsNamesIndexesAndEmptySlots)
{
    LoadTextScripts();
    EXPECT_EQ(Script_Count(), 3);
    EXPECT_STREQ(Script_GetName(0), "scr_a");
    // An empty slot and an index out of range on either side give the same placeholder, never a
    // null pointer.
    EXPECT_STREQ(Script_GetName(1), "<undefined>");
    EXPECT_STREQ(Script_GetName(-1), "<undefined>");
    EXPECT_STREQ(Script_GetName(3), "<undefined>");
    EXPECT_TRUE(Script_Exists(2));
    EXPECT_FALSE(Script_Exists(1));
    EXPECT_EQ(Script_GetScript(1), nullptr);
    EXPECT_EQ(Script_Find("scr_b"), 2);
    // Names are matched with their case.
    EXPECT_EQ(Script_Find("SCR_B"), -1);
    EXPECT_EQ(Script_Find(""), -1);
    EXPECT_EQ(Script_Find(nullptr), -1);
    EXPECT_STREQ(Script_GetScript(0)->GetText(), "a = 1;");
    // The table holds copies, not pointers into the image.
    EXPECT_NE(Script_GetName(0), reinterpret_cast<const char*>(m_image.Data()) + 12);
    // An empty slot and an index past the end are both refused, even with no result to write to.
    EXPECT_FALSE(Script_Execute(1, nullptr, nullptr, 0, nullptr, nullptr));
    EXPECT_FALSE(Script_Execute(7, nullptr, nullptr, 0, nullptr, nullptr));
}

// A good table is loaded first, so each refused chunk must also prove that it left the three
// scripts in place.
TEST_F(ScriptTest, HostileChunksAreRefusedWhole)
{
    LoadTextScripts();
    // Skips the count word to read the first entry's offset; the first word of that entry is the
    // name's offset. Cases aimed at the text borrow this valid name, so that the text alone is at
    // fault.
    const uint32_t goodEntry = Code_ReadU32(m_image.Data() + m_payload + 4);
    const uint32_t goodName = Code_ReadU32(m_image.Data() + goodEntry);
    // Stands for the offset of four bytes at the very end of a case's copy of the image, with no
    // terminator after them (known only once the copy is built).
    constexpr uint32_t kTail = 0xFFFF0001;

    struct Case {
        const char* what;
        std::vector<uint32_t> payload;  // count and offsets
        std::vector<uint32_t> entry;    // an entry the first offset names, placed after the payload
        size_t sizeCut;                 // bytes cut from the payload size
    };
    // The sizes are chosen around 4 + 4 * count. A count of 1000 needs 4004 bytes where 8 are
    // given. A count of 0xFFFFFFFF wraps to 0 in 32-bit arithmetic and would pass a check made in
    // that width. A count of 2 needs 12 bytes, but the cut leaves 8.
    const Case cases[] = {
        {"count past the chunk", {1000, goodEntry}, {}, 0},
        {"count that overflows", {0xFFFFFFFF, goodEntry}, {}, 0},
        {"payload too short for its count", {2, goodEntry, goodEntry}, {}, 4},
        {"payload shorter than its count word", {0}, {}, 2},
        {"entry offset past the image", {1, 0xFFFFFF00}, {}, 0},
        {"entry cut by the image's end", {1, kTail}, {}, 0},
        {"name offset past the image", {1, 0}, {0x7FFFFFFF, 0}, 0},
        {"name without terminator", {1, 0}, {kTail, 0}, 0},
        {"text offset past the image", {1, 0}, {goodName, 0x7FFFFFF0}, 0},
        {"text without terminator", {1, 0}, {goodName, kTail}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CImageBuilder copy;
        // Each case extends a fresh copy. Offsets taken from m_image stay valid in it, and no case
        // sees the bytes of another.
        copy.Bytes() = m_image.Bytes();
        const uint32_t payload = copy.Here();
        const uint32_t entryAt = payload + static_cast<uint32_t>(c.payload.size()) * 4;
        // The layout is payload, entry, tail. With payload {1, 0} and a two-word entry, the entry
        // starts at payload + 8 and the tail at payload + 16.
        const uint32_t tail = entryAt + static_cast<uint32_t>(c.entry.size()) * 4;
        auto place = [&](uint32_t w) { return w == kTail ? tail : w; };
        std::vector<uint32_t> words;
        for (uint32_t w : c.payload)
            words.push_back(place(w));
        // The 0 in these cases is a placeholder; left in, it would mean an empty slot and the
        // chunk would be accepted.
        if (!c.entry.empty())
            words[1] = entryAt;
        copy.AddWords(words);
        for (uint32_t w : c.entry)
            copy.AddU32(place(w));
        // Four bytes without a zero close the image. A string starting here runs off the end, and
        // an entry starting here has only half of its two words.
        copy.Bytes().insert(copy.Bytes().end(), {'a', 'b', 'c', 'd'});
        // The cut shortens just the size that is passed; the bytes themselves remain in the image.
        const size_t payloadSize = words.size() * 4 - c.sizeCut;
        EXPECT_FALSE(Script_LoadChunk(copy.Data() + payload, payloadSize, copy.Data(), copy.Size()));
        EXPECT_EQ(Script_Count(), 3);
        EXPECT_STREQ(Script_GetName(2), "scr_b");
    }
    const uint32_t size = static_cast<uint32_t>(m_image.Size());
    // A payload that does not lie in the image, and an image the code units were not given.
    CImageBuilder other;
    other.AddWords({0});
    EXPECT_FALSE(Script_LoadChunk(other.Data(), 4, m_image.Data(), m_image.Size()));
    // Starts two bytes before the image's end, so a payload of four bytes runs two bytes past it.
    EXPECT_FALSE(Script_LoadChunk(m_image.Data() + size - 2, 4, m_image.Data(), m_image.Size()));
    EXPECT_FALSE(Script_Load(other.Data() + 8, 4, other.Data()));
    EXPECT_EQ(Script_Count(), 3);
}

// A game with bytecode: scripts name code ids; preparing binds each to a unit of its id.
TEST_F(ScriptTest, WithBytecodeScriptsBindToTheirCodeIds)
{
    const uint32_t codeName = m_image.AddString("cvl_Script_scr_move");
    // A code entry is its name's offset, its length in bytes and then the code: here 8 bytes, the
    // two words 0x11 and 0x22.
    const uint32_t entry = m_image.AddWords({codeName, 8, 0x11, 0x22});
    // Length 0 makes an entry that exists but holds no code.
    const uint32_t empty = m_image.AddWords({codeName, 0});
    const uint32_t code = m_image.AddList(2);
    m_image.SetListEntry(code, 0, entry);
    m_image.SetListEntry(code, 1, empty);
    Code_SetGameImage(m_image.Data(), m_image.Size());
    // The list has two entries, so its size is 4 + 4 * 2 = 12.
    ASSERT_TRUE(Code_SetCodeChunk(m_image.Data() + code, 12));
    const uint32_t chunk = AddScriptChunk(m_image, {{true, "scr_move", "", 0}, {true, "scr_empty", "", 1}}, true);
    Code_SetGameImage(m_image.Data(), m_image.Size());  // the builder may have moved the image
    // The chunk pointer goes stale together with the image, so it is set again too; the offset in
    // code is still right.
    ASSERT_TRUE(Code_SetCodeChunk(m_image.Data() + code, 12));
    ASSERT_TRUE(Script_Load(m_image.Data() + chunk, ScriptChunkSize(2), m_image.Data()));

    ASSERT_TRUE(Script_Prepare());
    const CCode* unit = Script_GetScript(0)->code;
    // Stops the test here on null, as the checks that follow read through the pointer.
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->codeId, 0);
    EXPECT_STREQ(unit->name, "cvl_Script_scr_move");
    ASSERT_NE(unit->bytecode, nullptr);
    EXPECT_EQ(unit->bytecode->size, 8);

    // An empty script runs as nothing.
    g_Options.useBytecode = 1;
    // The 4 is a marker: a script without code succeeds and must leave the caller's result
    // untouched.
    CValueHolder result(ScriptValue::Real(4));
    EXPECT_TRUE(Script_Execute(1, nullptr, nullptr, 0, result.get(), nullptr));
    EXPECT_EQ(result->real, 4.0);
}

// What a compiled script saw of the argument slots.
struct SeenArguments {
    // The defaults are values no real call records. An argc still at -1 is how the tests see that
    // the script did not run.
    int32_t argc = -1;
    int32_t count = -1;
    std::string first;
    double second = 0;
    uint32_t thirdKind = 99;
    double third = -1;
};
// Global because the compiled function is a plain function pointer and has no other way to hand
// its findings to the test.
SeenArguments g_seen;

ScriptValue* RecordArguments(CGameInstance*, CGameInstance*, ScriptValue* result, int32_t argc, ScriptValue** args)
{
    g_seen.argc = argc;
    g_seen.count = g_ArgumentCount;
    g_seen.first = args[0]->Kind() == VALUE_STRING && args[0]->text != nullptr ? args[0]->text : "";
    g_seen.second = args[1]->real;
    // Reads the third argument even when argc is 2, so this relies on the caller to fill the slots
    // that were not passed.
    g_seen.thirdKind = args[2]->Kind();
    g_seen.third = args[2]->real;
    *result = ScriptValue::Real(argc);
    return result;
}

TEST_F(ScriptTest, ACallSeesItsArgumentsAndLeavesTheCallersSlotsAsTheyWere)
{
    // Static because the table is registered by address and stays in use until TearDown removes
    // it. The entry's name is the script's name with cvl_Script_ in front.
    static const CompiledCodeEntry table[] = {{"cvl_Script_scr_args", nullptr, RecordArguments}};
    Code_SetCompiledTable(table, 1);
    const uint32_t chunk = AddScriptChunk(m_image, {{true, "scr_args", "", 0}}, true);
    ASSERT_TRUE(Script_LoadChunk(m_image.Data() + chunk, ScriptChunkSize(1), m_image.Data(), m_image.Size()));
    ASSERT_TRUE(Script_Prepare());

    // The caller is itself inside a call with three arguments.
    CValueHolder outer[3] = {CValueHolder(ScriptValue::String("outer")), CValueHolder(ScriptValue::Real(7)),
                             CValueHolder(ScriptValue::Real(8))};
    // The call takes one contiguous array of values, so they are copied out of their holders.
    ScriptValue outerArgs[3] = {outer[0].value, outer[1].value, outer[2].value};
    CodeArgumentSave save;
    // Puts three values in the slots first, so that the inner call has something to overwrite and
    // to restore.
    ASSERT_TRUE(Code_EnterArguments(&save, 3, outerArgs));

    CValueHolder args[2] = {CValueHolder(ScriptValue::String("first")), CValueHolder(ScriptValue::Real(2.5))};
    ScriptValue callArgs[2] = {args[0].value, args[1].value};
    CValueHolder result;
    EXPECT_TRUE(Script_Execute(0, nullptr, nullptr, 2, result.get(), callArgs));
    EXPECT_EQ(g_seen.argc, 2);
    EXPECT_EQ(g_seen.count, 2);
    EXPECT_EQ(g_seen.first, "first");
    EXPECT_EQ(g_seen.second, 2.5);
    // The inner call passed two arguments. Its third slot must read as real 0, not as the 8 left
    // there by the outer call.
    EXPECT_EQ(g_seen.thirdKind, VALUE_REAL);
    EXPECT_EQ(g_seen.third, 0.0);
    // RecordArguments returns its argc, so the 2 shows that the script's own result reached the
    // caller.
    EXPECT_EQ(result->real, 2.0);

    EXPECT_EQ(g_ArgumentCount, 3);
    EXPECT_STREQ(g_ArgumentSlots[0].text, "outer");
    EXPECT_EQ(g_ArgumentSlots[2].real, 8.0);

    // More than 16 arguments never reach the slots (here only the watch flag is raised).
    ScriptValue many[17];
    for (ScriptValue& v : many)
        v = ScriptValue::Real(1);
    // While a watch is being evaluated, an error raises g_WatchError instead of ending the game,
    // which lets the test go on.
    g_WatchEvaluating = true;
    // Clears what the earlier call recorded; otherwise its argc of 2 would look like a second run.
    g_seen = SeenArguments();
    EXPECT_FALSE(Script_Execute(0, nullptr, nullptr, 17, result.get(), many));
    EXPECT_TRUE(g_WatchError);
    EXPECT_EQ(g_seen.argc, -1);
    EXPECT_EQ(g_ArgumentCount, 3);
    // Both flags are global and would change how errors in later tests are handled.
    g_WatchEvaluating = false;
    g_WatchError = false;

    // Pairs with Code_EnterArguments above and has to come after the last check on the slots.
    Code_LeaveArguments(&save);
}

TEST_F(ScriptTest, AFailedRunNamesTheScript)
{
    LoadTextScripts();
    // Selects the tree interpreter, which needs a compiled unit.
    g_Options.useBytecode = 0;
    Script_GetScript(2)->code = new CCode("b = 2;", false);  // never compiled: the tree interpreter refuses it
    CValueHolder result;
    EXPECT_FALSE(Script_Execute(2, nullptr, nullptr, 0, result.get(), nullptr));
    EXPECT_THAT(Error_GetLastText(), StartsWith("In script scr_b:\nError in code at line 1"));
    // A failed run still writes the result: the caller finds the text ERROR in it.
    EXPECT_STREQ(result->text, "ERROR");
}

// Runs a compiled script with 20 arguments.
void CallWithTwentyArguments()
{
    static const CompiledCodeEntry table[] = {{"cvl_Script_scr_many", nullptr, RecordArguments}};
    Code_SetCompiledTable(table, 1);
    CImageBuilder image;
    const uint32_t chunk = AddScriptChunk(image, {{true, "scr_many", "", 0}}, true);
    Script_LoadChunk(image.Data() + chunk, ScriptChunkSize(1), image.Data(), image.Size());
    Script_Prepare();
    ScriptValue many[20] = {};
    ScriptValue result = ScriptValue::Real(0);
    // The return value is ignored; the calling test judges by the console text and by g_seen.
    Script_Execute(0, nullptr, nullptr, 20, &result, many);
}

// Prepares a script that does not compile; exits 0 when the preparation failed with the report.
void PrepareAScriptThatDoesNotCompile()
{
    // Even with showErrors off, the text is available from Error_GetLastShown, which is compared
    // below.
    g_Options.showErrors = 0;
    CImageBuilder image;
    const uint32_t chunk = AddScriptChunk(image, {{true, "scr_bad", "a = ;"}}, false);
    Script_LoadChunk(image.Data() + chunk, ScriptChunkSize(1), image.Data(), image.Size());
    const bool prepared = Script_Prepare();
    const char* expected = "COMPILATION ERROR in Script: scr_bad\n";
    // Compares just the heading, so the details of the compile error that follow may vary.
    const bool reported = std::strncmp(Error_GetLastShown(), expected, std::strlen(expected)) == 0;
    // Exit code 0 needs all three: preparation failed, the report names the script, and the game
    // is quitting. Anything else exits with 2, which fails the test in the parent process.
    std::exit(!prepared && reported && Error_IsQuitting() ? 0 : 2);
}

TEST_F(ScriptTest, TooManyArgumentsIsAFatalErrorAndTheScriptDoesNotRun)
{
    const CGameEndGuard guard;
    g_seen = SeenArguments();
    g_seen.argc = -1;
    // No watch is being evaluated here, so the error takes the fatal path and its message goes to
    // the console.
    testing::internal::CaptureStdout();
    CallWithTwentyArguments();
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("Script scr_many called with 20 arguments; a script takes at most 16"), std::string::npos)
        << console;
    EXPECT_TRUE(Error_IsQuitting());
    EXPECT_EQ(g_seen.argc, -1);  // the script did not run
}

// GoogleTest runs suites whose names end in DeathTest before the others. The empty pattern accepts
// whatever the child prints, so the exit code alone decides.
TEST(ScriptDeathTest, AScriptThatDoesNotCompileStopsThePreparation)
{
    // Set before the child starts so that it inherits the setting; SDL's offscreen driver needs no
    // display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // In a child process: a fatal error ends the game's run state.
    EXPECT_EXIT(PrepareAScriptThatDoesNotCompile(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
