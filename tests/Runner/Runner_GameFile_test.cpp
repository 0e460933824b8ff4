// The game data image of a compiled program: every copy is a fresh padded block that the loader
// may patch while the program's bytes stay as built; and the bytecode check that keeps such a
// program from running a file's code under its own code ids.
#include "Runner/Runner_GameFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Code/Code_Compiled.h"
#include "Runner/ImageBuilder.h"

namespace {

std::vector<uint8_t> ImageWithCode(const std::vector<uint8_t>* code)
{
    ImageBuilder b;
    b.Chunk("GEN8", std::vector<uint8_t>(8, 1));
    if (code != nullptr)
        b.Chunk("CODE", *code);
    b.Chunk("STRG", std::vector<uint8_t>(4, 0));
    return b.Finish();
}

class RunnerEmbeddedImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::vector<uint8_t> noCode;
        m_bytes = ImageWithCode(&noCode);
        m_program.embeddedData = m_bytes.data();
        m_program.embeddedSize = m_bytes.size();
        Code_SetCompiledProgram(&m_program);
    }
    void TearDown() override
    {
        Runner_FreeGameData();
        Code_SetCompiledProgram(nullptr);
    }

    std::vector<uint8_t> m_bytes;
    CompiledProgram m_program = {};
};

TEST_F(RunnerEmbeddedImageTest, EveryCopyIsAFreshPaddedBlockAndTheProgramsBytesStay)
{
    const std::vector<uint8_t> pristine = m_bytes;
    ASSERT_TRUE(Runner_CopyEmbeddedGameData());
    uint8_t* first = g_GameData.data;
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, m_bytes.data());
    EXPECT_TRUE(g_GameData.embedded);
    ASSERT_EQ(g_GameData.size, m_bytes.size());
    EXPECT_EQ(std::memcmp(first, pristine.data(), pristine.size()), 0);
    EXPECT_EQ(std::vector<uint8_t>(first - 16, first), std::vector<uint8_t>(16, 0)) << "padding before the image";

    // The loader writes into its image; the next load starts from the bytes as built.
    std::memset(first + 8, 0xEE, 8);
    ASSERT_TRUE(Runner_CopyEmbeddedGameData());
    EXPECT_NE(g_GameData.data, first);
    EXPECT_EQ(std::memcmp(g_GameData.data, pristine.data(), pristine.size()), 0);
    EXPECT_EQ(m_bytes, pristine);
}

TEST_F(RunnerEmbeddedImageTest, WithoutEmbeddedDataThereIsNoImage)
{
    ASSERT_TRUE(Runner_CopyEmbeddedGameData());
    const CompiledProgram bare = {};
    for (const CompiledProgram* program : {static_cast<const CompiledProgram*>(nullptr), &bare}) {
        Code_SetCompiledProgram(program);
        EXPECT_FALSE(Runner_CopyEmbeddedGameData());
        EXPECT_EQ(g_GameData.data, nullptr);
        EXPECT_EQ(g_GameData.size, 0u);
    }
}

TEST(RunnerImageBytecode, TheCodeChunkTellsTheFormOfTheCode)
{
    const std::vector<uint8_t> empty;
    const std::vector<uint8_t> code(12, 7);
    struct Case {
        const char* name;
        std::vector<uint8_t> image;
        RunnerCodeForm form;
    };
    std::vector<Case> cases = {
        {"no CODE chunk", ImageWithCode(nullptr), RUNNER_CODE_SOURCE},
        {"empty CODE chunk", ImageWithCode(&empty), RUNNER_CODE_IDS},
        {"CODE chunk with bytes", ImageWithCode(&code), RUNNER_CODE_BYTECODE},
    };
    // A container whose last chunk runs past its end is left to the loader to refuse.
    std::vector<uint8_t> damaged = ImageWithCode(&code);
    damaged.resize(damaged.size() - 20);
    const uint32_t sizeField = static_cast<uint32_t>(damaged.size() - 8);
    std::memcpy(&damaged[4], &sizeField, 4);
    cases.push_back({"damaged container", damaged, RUNNER_CODE_UNKNOWN});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStdout();
        EXPECT_EQ(Runner_ImageCodeForm(c.image.data(), c.image.size()), c.form);
        testing::internal::GetCapturedStdout();
    }
    EXPECT_EQ(Runner_ImageCodeForm(nullptr, 0), RUNNER_CODE_UNKNOWN);
}

}  // namespace
