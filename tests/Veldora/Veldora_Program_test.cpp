// veldora's program: the compiled-code table row by row against the one list of code ids, what
// installing it binds, and its data file: the packed file, copied afresh at every load so that a
// load patching its image leaves the program's bytes as built.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Code/Code_Compiled.h"
#include "Corvantix/Runner_Start.h"
#include "Run/Run_State.h"
#include "Runner/LoaderTestSupport.h"
#include "Runner/Runner_CodeBindings.h"
#include "Runner/Runner_GameFile.h"
#include "Veldora/VeldoraDataFile.h"
#include "Veldora_CodeTable.h"
#include "Veldora_Program.h"

namespace {

TEST(VeldoraCodeTable, RowsFollowTheCodeIdsOfTheAssetList)
{
    ASSERT_EQ(VELDORA_CODE_COUNT, 205);
    for (int32_t id = 0; id < VELDORA_CODE_COUNT; ++id) {
        const CompiledCodeEntry& row = g_VeldoraCodeTable[id];
        SCOPED_TRACE(id);
        ASSERT_NE(row.name, nullptr);
        if (id < VELDORA_SCRIPT_COUNT) {
            EXPECT_EQ(std::string(row.name), std::string("cvl_Script_") + kVeldoraScripts[id]);
            EXPECT_NE(row.script, nullptr);
            EXPECT_EQ(row.function, nullptr);
        } else {
            const VeldoraEventInfo& event = kVeldoraEvents[id - VELDORA_SCRIPT_COUNT];
            EXPECT_EQ(event.codeId, id);
            EXPECT_STREQ(row.name, event.codeName);
            EXPECT_NE(row.function, nullptr);
            EXPECT_EQ(row.script, nullptr);
        }
    }
    EXPECT_EQ(VELDORA_SCRIPT_COUNT, 37);
    EXPECT_STREQ(g_VeldoraCodeTable[36].name, "cvl_Script_GUIdraw");
    EXPECT_STREQ(g_VeldoraCodeTable[37].name, "cvl_Object_obj_player_Create_0");
    EXPECT_STREQ(g_VeldoraCodeTable[204].name, "cvl_Object_obj_menu_Draw_64");
}

// The names the load's check compares: each row is named as the use it stands for.
TEST(VeldoraCodeTable, TheUseNamerNamesEveryRowAsTheRowNamesItself)
{
    const auto named = [](const CompiledCodeUse& use) {
        char name[128];
        Veldora_NameCodeUse(use, name, sizeof name);
        return std::string(name);
    };
    for (int32_t id = 0; id < VELDORA_SCRIPT_COUNT; ++id)
        EXPECT_EQ(named({COMPILED_USE_SCRIPT, kVeldoraScripts[id], 0, 0}), g_VeldoraCodeTable[id].name);
    for (const VeldoraEventInfo& event : kVeldoraEvents)
        EXPECT_EQ(named({COMPILED_USE_EVENT, kVeldoraObjects[event.object].name, event.type, event.subtype}),
                  g_VeldoraCodeTable[event.codeId].name);
    EXPECT_EQ(named({COMPILED_USE_EVENT, "x", 5, 65}), "cvl_Object_x_Keyboard_65");
    EXPECT_EQ(named({COMPILED_USE_EVENT, "x", 40, 1}), "cvl_Object_x_Type40_1");
    EXPECT_EQ(named({COMPILED_USE_ROOM, "rm", 0, 0}), "cvl_Room_rm_Create");
    EXPECT_EQ(named({COMPILED_USE_INSTANCE, "rm", 0, 100001}), "cvl_Room_rm_Instance_100001_Create");
    EXPECT_EQ(named({COMPILED_USE_MOMENT, "tl", 0, 30}), "cvl_Timeline_tl_30");
    char cut[12];
    Veldora_NameCodeUse({COMPILED_USE_SCRIPT, "actorChaseCheck", 0, 0}, cut, sizeof cut);
    EXPECT_STREQ(cut, "cvl_Script_");
}

TEST(VeldoraProgram, InstallingItBindsEveryCodeIdToItsRowAndCarriesThePackedFile)
{
    const CompiledProgram& program = Veldora_Program();
    EXPECT_EQ(program.table, g_VeldoraCodeTable);
    EXPECT_EQ(program.tableCount, 205);
    const std::vector<uint8_t> packed = ReadFileBytes(Veldora_BuildFile("veldora.win"));
    ASSERT_FALSE(packed.empty());
    ASSERT_EQ(program.embeddedSize, packed.size());
    EXPECT_EQ(std::memcmp(program.embeddedData, packed.data(), packed.size()), 0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(program.embeddedData) % 16, 0u);

    Veldora_InstallProgram();
    EXPECT_EQ(Code_GetCompiledProgram(), &program);
    EXPECT_TRUE(Code_HasCompiledTable());
    EXPECT_EQ(Code_InstanceSlotCount(), 115);
    EXPECT_EQ(Code_GlobalSlotCount(), 42);
    for (int32_t id = 0; id < 205; ++id)
        EXPECT_EQ(Code_GetCompiledEntry(id), &g_VeldoraCodeTable[id]) << id;
    EXPECT_EQ(Code_GetCompiledEntry(-1), nullptr);
    EXPECT_EQ(Code_GetCompiledEntry(205), nullptr);
    Code_SetCompiledProgram(nullptr);
    EXPECT_FALSE(Code_HasCompiledTable());
}

// The start sequence's load of the program's game: it names no file, finds the data, and every
// load gets a block of its own that the chunk passes patch (texture ids into the texture-page
// entries) while the program's bytes stay those of the packed file.
class VeldoraEmbeddedLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (g_GameFilePath != nullptr)
            m_gamePath = g_GameFilePath;
        Runner_SetGameFilePath(nullptr);
        Veldora_InstallProgram();
    }
    void TearDown() override
    {
        testing::internal::CaptureStdout();
        ShutdownRunner();
        Run_FreeGlobals();
        testing::internal::GetCapturedStdout();
        Code_SetCompiledProgram(nullptr);
        Runner_SetGameFilePath(m_gamePath.has_value() ? m_gamePath->c_str() : nullptr);
    }

    std::string LoadGame()
    {
        testing::internal::CaptureStdout();
        RunnerLoadGame();
        return testing::internal::GetCapturedStdout();
    }

    std::optional<std::string> m_gamePath;
};

TEST_F(VeldoraEmbeddedLoadTest, EveryLoadPatchesAFreshCopy)
{
    const CompiledProgram& program = Veldora_Program();
    const std::vector<uint8_t> packed = ReadFileBytes(Veldora_BuildFile("veldora.win"));
    ASSERT_EQ(packed.size(), program.embeddedSize);

    const std::string output = LoadGame();
    EXPECT_NE(output.find("IFF wad found"), std::string::npos) << output;
    uint8_t* first = g_GameData.data;
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, program.embeddedData);
    ASSERT_EQ(g_GameData.size, packed.size());

    Runner_SetTextureCreator([](const void*, size_t, int32_t, uint32_t) {
        static int32_t next = 1000;
        return next++;
    });
    testing::internal::CaptureStdout();
    const bool header = Runner_ReadHeader(g_GameData.data, g_GameData.size);
    const bool loaded = Runner_ProcessChunks(g_GameData.data, g_GameData.size);
    const std::string loadOutput = testing::internal::GetCapturedStdout();
    Runner_SetTextureCreator(nullptr);
    ASSERT_TRUE(header && loaded) << loadOutput;
    EXPECT_NE(std::memcmp(first, packed.data(), packed.size()), 0) << "the passes patch their image";
    EXPECT_EQ(std::memcmp(program.embeddedData, packed.data(), packed.size()), 0);

    Runner_ClearImage();
    LoadGame();
    EXPECT_NE(g_GameData.data, first);
    ASSERT_EQ(g_GameData.size, packed.size());
    EXPECT_EQ(std::memcmp(g_GameData.data, packed.data(), packed.size()), 0);
}

// The load's check of the code ids: veldora's own file binds every row as the table names it; a
// table with a row named otherwise, or with fewer or more rows, refuses the same file.
TEST_F(VeldoraEmbeddedLoadTest, ItsOwnFileBindsEveryRowOfItsTableAndNoOther)
{
    LoadGame();
    testing::internal::CaptureStdout();
    const bool loaded =
        Runner_ReadHeader(g_GameData.data, g_GameData.size) && Runner_ProcessChunks(g_GameData.data, g_GameData.size);
    const std::string loadOutput = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(loaded) << loadOutput;
    std::string difference = "unchanged";
    EXPECT_TRUE(Runner_CheckCodeBindings(&difference));
    EXPECT_EQ(difference, "unchanged");

    // Row 60 renamed; then the first 60 rows only; then one row more than the file binds.
    std::vector<CompiledCodeEntry> rows(g_VeldoraCodeTable, g_VeldoraCodeTable + VELDORA_CODE_COUNT);
    rows.push_back({"cvl_Script_extra", nullptr, g_VeldoraCodeTable[0].script});
    CompiledProgram variant = Veldora_Program();
    variant.table = rows.data();
    const std::string row60 = g_VeldoraCodeTable[60].name;
    const struct {
        const char* name60;
        int32_t count;
        std::string start;
        std::string end;
    } cases[] = {
        {"cvl_Object_other_Step_0", VELDORA_CODE_COUNT, "code entry 60 is \"" + row60 + "\", ",
         "veldora expects \"cvl_Object_other_Step_0\""},
        {row60.c_str(), 60, "code entry ", ", veldora has entries 0 to 59"},
        {row60.c_str(), VELDORA_CODE_COUNT + 1, "the file binds 205 code entries, veldora has 206", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        rows[60].name = c.name60;
        variant.tableCount = c.count;
        Code_SetCompiledProgram(&variant);
        EXPECT_FALSE(Runner_CheckCodeBindings(&difference));
        EXPECT_EQ(difference.rfind(c.start, 0), 0u) << difference;
        EXPECT_TRUE(difference.size() >= c.end.size() &&
                    difference.compare(difference.size() - c.end.size(), c.end.size(), c.end) == 0)
            << difference;
    }
    Veldora_InstallProgram();
}

}  // namespace
