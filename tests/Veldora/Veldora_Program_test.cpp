// veldora's program: the compiled-code table row by row against the one list of code ids, what
// installing it binds, and its data file: the packed file, copied afresh at every load so that a
// load patching its image leaves the program's bytes as built.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Code/Code_Compiled.h"
#include "Run/Run_State.h"
#include "Runner/LoaderTestSupport.h"
#include "Runner/Runner_GameFile.h"
#include "Runner/Runner_Start.h"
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

}  // namespace
