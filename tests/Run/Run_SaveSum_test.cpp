// The checksum file of saved-game files, on a packed game run in-process: a saved game with any
// byte changed is refused as a file that is not a saved game, the checksum file decides which
// saved games load (none beside it: any), and a save stopped after any of its steps leaves the old
// or the new saved game loadable.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "Buffer/Buffer_Standard.h"
#include "Run/RunSaveSumLine.h"
#include "Run/RunSaveSupport.h"
#include "Run/Run_SaveSum.h"

namespace {

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a load left: the score the game has at the start of the next step (-1 when nothing was
// loaded) and the lines printed.
struct Loaded {
    int32_t score = -1;
    std::string output;
};

class RunSaveSumTest : public SavedGameTest {
protected:
    void SetUp() override
    {
        SavedGameTest::SetUp();
        m_save = UseSaveFolder() + "slot.sav";
        m_sum = m_save + ".sum";
    }

    // game_load("slot.sav") with the score at -1, and the start of the next step.
    static Loaded Load()
    {
        g_Run.score = -1;
        Loaded loaded;
        testing::internal::CaptureStdout();
        Run_LoadGameFile("slot.sav");
        Run_ApplyQueuedLoad();
        loaded.output = testing::internal::GetCapturedStdout();
        loaded.score = g_Run.score;
        return loaded;
    }

    // The refusal of a file that is not a saved game, after the line that says why.
    static void ExpectRefused(const Loaded& loaded, const char* why)
    {
        EXPECT_EQ(loaded.score, -1) << loaded.output;
        const size_t reason = loaded.output.find(why);
        EXPECT_NE(reason, std::string::npos) << loaded.output;
        EXPECT_NE(loaded.output.find("WARNING: Game load failed, not a saved game\n", reason), std::string::npos)
            << loaded.output;
    }

    std::string m_save;
    std::string m_sum;
};

constexpr const char* kNotListed = "WARNING: slot.sav is not a saved game that slot.sav.sum lists\n";
constexpr const char* kDamaged = "WARNING: the checksum file slot.sav.sum is damaged\n";

TEST_F(RunSaveSumTest, ASavedGameWithAnyOneByteChangedIsRefused)
{
    g_Run.score = 5;
    ASSERT_TRUE(Run_SaveGameFile("slot.sav"));
    const std::string saved = ReadWhole(m_save);
    ASSERT_GT(saved.size(), 1000u);

    // The run-state record field by field (tag, game id, room, pending room, transition, score,
    // flags, caption), then places spread over the globals, the rooms and the buttons to the last byte.
    std::vector<size_t> offsets = {0, 1, 4, 8, 12, 16, 20, 23, 24, 28, 32, 36};
    constexpr size_t kSpread = 20;
    for (size_t i = 1; i <= kSpread; ++i)
        offsets.push_back((saved.size() - 1) * i / kSpread);
    for (const size_t at : offsets) {
        SCOPED_TRACE(at);
        std::string changed = saved;
        changed[at] = static_cast<char>(changed[at] ^ 0x10);
        CScratchFolder::WriteFile(m_save, changed);
        ExpectRefused(Load(), kNotListed);
    }
    CScratchFolder::WriteFile(m_save, saved);
    EXPECT_EQ(Load().score, 5);
}

TEST_F(RunSaveSumTest, TheChecksumFileDecidesWhichSavedGamesLoad)
{
    g_Run.score = 5;
    ASSERT_TRUE(Run_SaveGameFile("slot.sav"));
    const std::string saved = ReadWhole(m_save);
    const std::string line = RunSaveSumLine(saved);
    // One line: the saved game's size and CRC-32.
    ASSERT_EQ(ReadWhole(m_sum), line);
    const std::string other = "12 0000abcd\n";
    const std::string size = std::to_string(saved.size());
    const std::string crc = line.substr(size.size() + 1, 8);
    const std::string otherCrc = std::string(crc.substr(0, 7)) + (crc[7] == '0' ? '1' : '0');

    const struct {
        const char* what;
        std::optional<std::string> text;  // nullopt: no checksum file
        const char* refusal;              // nullptr: it loads
    } cases[] = {
        {"as written", line, nullptr},
        {"no checksum file", std::nullopt, nullptr},
        {"listed with another", other + line, nullptr},
        {"listed after another", line + other, nullptr},
        {"only another", other, kNotListed},
        {"another CRC", size + " " + otherCrc + "\n", kNotListed},
        {"another size", std::to_string(saved.size() + 1) + " " + crc + "\n", kNotListed},
        {"empty", "", kDamaged},
        {"not a checksum file", "saved\n", kDamaged},
        {"no newline", size + " " + crc, kDamaged},
        {"a space more", size + "  " + crc + "\n", kDamaged},
        {"carriage return", size + " " + crc + "\r\n", kDamaged},
        {"size with a leading zero", "0" + line, kDamaged},
        {"short CRC", size + " " + crc.substr(1) + "\n", kDamaged},
        {"upper-case hex", size + " 0000ABCD\n", kDamaged},
        {"size beyond 32 bits", "4294967296 " + crc + "\n", kDamaged},
        {"three lines", other + other + line, kDamaged},
        {"a zero byte", line + std::string(1, '\0'), kDamaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(m_sum);
        if (c.text)
            CScratchFolder::WriteFile(m_sum, *c.text);
        const Loaded loaded = Load();
        if (c.refusal != nullptr)
            ExpectRefused(loaded, c.refusal);
        else
            EXPECT_EQ(loaded.score, 5) << loaded.output;
    }
}

// Each write of a save is a file renamed into place, so a kill leaves the files as they were after
// one of the steps. Stopped after each step, with each kind of saved game there before, the
// folder holds a saved game that loads: the old one until the new one is renamed into place, and
// never one that would not have loaded before.
TEST_F(RunSaveSumTest, ASaveStoppedAfterAnyStepLeavesTheOldOrTheNewSavedGameLoadable)
{
    enum Before { kNothing, kChecked, kWithoutSum, kRefused };
    for (const Before before : {kNothing, kChecked, kWithoutSum, kRefused}) {
        for (int32_t steps = 0; steps <= RUN_SAVE_FILE_STEPS; ++steps) {
            SCOPED_TRACE(testing::Message() << "before " << before << ", steps " << steps);
            std::filesystem::remove(m_save);
            std::filesystem::remove(m_sum);
            g_Run.score = 1;
            if (before != kNothing) {
                ASSERT_TRUE(Run_SaveGameFile("slot.sav"));
            }
            if (before == kWithoutSum)
                std::filesystem::remove(m_sum);
            if (before == kRefused)
                CScratchFolder::WriteFile(m_sum, "12 0000abcd\n");

            g_Run.score = 2;
            Buffer_Standard buffer(16, BUFFER_GROW, 1);
            Run_SaveGame(&buffer);
            RunSaveFileWrite write;
            Run_PrepareSaveFileWrite("slot.sav", buffer.data, static_cast<size_t>(buffer.position), &write);
            ASSERT_TRUE(Run_WriteSaveFileSteps(write, steps));

            // The new saved game once it stands in place, else the old one where it loaded before.
            int32_t expected = -1;
            if (steps >= 2)
                expected = 2;
            else if (before == kChecked || before == kWithoutSum)
                expected = 1;
            const Loaded loaded = Load();
            EXPECT_EQ(loaded.score, expected) << loaded.output;
            if (steps == RUN_SAVE_FILE_STEPS) {
                EXPECT_EQ(ReadWhole(m_sum), RunSaveSumLine(ReadWhole(m_save)));
            }
        }
    }
}

}  // namespace
