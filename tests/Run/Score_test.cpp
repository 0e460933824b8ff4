// The high-score table: insertion, the "hiscore.dat" file written and read back, and damaged files.
#include "Run/Score_Main.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "LoadSave/LoadSaveTestAreas.h"
#include "Support/SupportTestFolder.h"

namespace {

// The table lives behind the Score_ functions, not in the fixture, so it is reset before and after
// each test. SetUp also clears the changed flag, so that what Score_HasChanged answers comes from
// the test's own calls.
class ScoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Score_Init();
        Score_WriteFile(nullptr);  // clears the changed flag
    }
    void TearDown() override { Score_Init(); }

    static std::vector<uint8_t> ReadBytes(const std::string& path)
    {
        // A file that cannot be opened yields an empty vector, not an error.
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the next read; opening it replaces the old content.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Reads in the machine's byte order without a bounds check: at + 4 must not pass the end.
    static uint32_t U32(const std::vector<uint8_t>& bytes, size_t at)
    {
        uint32_t value = 0;
        std::memcpy(&value, bytes.data() + at, 4);
        return value;
    }
    static void PutU32(std::vector<uint8_t>* bytes, uint32_t value)
    {
        const size_t at = bytes->size();
        bytes->resize(at + 4);
        std::memcpy(bytes->data() + at, &value, 4);
    }

    CScratchFolder m_folder;
};

// Turns a null name into "(none)", which keeps an entry without a name apart from one whose name
// is the empty string.
std::string NameOf(int32_t rank)
{
    const char* name = Score_GetName(rank);
    return name != nullptr ? name : "(none)";
}

}  // namespace

TEST_F(ScoreTest, InsertionKeepsDescendingOrderAndTiesGoBelow)
{
    EXPECT_EQ("<nobody>", NameOf(1));
    Score_Add("ann", 50);
    EXPECT_EQ("ann", NameOf(1));
    EXPECT_EQ(50, Score_GetValue(1));
    // The new entry's rank counts from 0, while Score_GetName and Score_GetValue count from 1.
    EXPECT_EQ(0, Score_GetNewEntryRank());
    EXPECT_TRUE(Score_HasChanged());
    EXPECT_EQ("<nobody>", NameOf(10));

    Score_Add("bob", 50);  // equal to the first: goes below it
    EXPECT_EQ("bob", NameOf(2));
    EXPECT_EQ(1, Score_GetNewEntryRank());
    Score_Add(nullptr, 70);  // no name
    EXPECT_EQ("(none)", NameOf(1));
    EXPECT_EQ(70, Score_GetValue(1));
    EXPECT_EQ("bob", NameOf(3));

    // With the three entries above, seven more fill all ten ranks and push out the last
    // "<nobody>".
    for (int32_t i = 0; i < 7; ++i)
        Score_Add("filler", 10);
    EXPECT_EQ("filler", NameOf(10));
    // Clears the flag, so the check after "late" shows that a score too low for the table does not
    // set it.
    Score_WriteFile(nullptr);
    Score_Add("late", 5);  // below all ten
    EXPECT_FALSE(Score_HasChanged());
    // 9 stands for the tenth place although "late" was not inserted, so this number alone does not
    // prove that an entry went in.
    EXPECT_EQ(9, Score_GetNewEntryRank());
    Score_Add("top", 1000);  // the tenth drops out
    EXPECT_EQ("top", NameOf(1));
    EXPECT_EQ("filler", NameOf(10));
    EXPECT_EQ(10, Score_GetValue(10));

    const char* name = "x";
    int32_t score = 1;
    EXPECT_TRUE(Score_GetEntry(1, &name, &score));
    EXPECT_STREQ("top", name);
    EXPECT_EQ(1000, score);
    // The valid ranks are 1 to 10; these lie just outside both ends and below zero.
    for (const int32_t bad : {0, 11, -1}) {
        EXPECT_FALSE(Score_GetEntry(bad, &name, &score));
        EXPECT_EQ(nullptr, Score_GetName(bad));
        EXPECT_EQ(0, Score_GetValue(bad));
        Score_SetEntry(bad, "nobody", 5);  // nothing
    }
    // Setting a null name stores an empty string, whereas Score_Add keeps it null.
    Score_SetEntry(2, nullptr, 3);
    EXPECT_EQ("", NameOf(2));
    Score_Clear();
    EXPECT_EQ("<nobody>", NameOf(1));
    EXPECT_EQ(0, Score_GetValue(1));
}

TEST_F(ScoreTest, FileLayoutPaddingAndLength)
{
    // Gives the bytes missing to the next multiple: 5 needs 3 to reach 8, and a multiple such as 8
    // or 0 needs none.
    EXPECT_EQ(3u, Score_PadTo(5, 4));
    EXPECT_EQ(0u, Score_PadTo(8, 4));
    EXPECT_EQ(1u, Score_PadTo(7, 4));
    EXPECT_EQ(0u, Score_PadTo(0, 4));

    std::vector<uint8_t> bytes = Score_Encode();
    // An 8-byte header and ten entries of 16: a length word, the 8 characters of "<nobody>"
    // without terminator or padding, and the score. 8 + 10 * 16 = 168, the number also stored at
    // offset 4.
    EXPECT_EQ(168u, bytes.size());
    EXPECT_EQ(0, std::memcmp(bytes.data(), "HISC", 4));
    EXPECT_EQ(168u, U32(bytes, 4));

    Score_SetEntry(1, "abcde", -7);
    Score_SetEntry(2, "x", -9);
    // Ranks 3 to 10 still hold 0, so the table is not sorted here; -8 goes in at the first rank
    // with a lower score, that of -9.
    Score_Add(nullptr, -8);  // rank 2, no name
    bytes = Score_Encode();
    EXPECT_EQ(5u, U32(bytes, 8));
    // The length word says 5, without padding; three 0xF0 bytes then fill the name to 8, which
    // puts the score at 12 + 8 = 20.
    EXPECT_EQ(0, std::memcmp(bytes.data() + 12, "abcde\xF0\xF0\xF0", 8));
    EXPECT_EQ(static_cast<uint32_t>(-7), U32(bytes, 20));
    EXPECT_EQ(0u, U32(bytes, 24));  // no name: the length 0 and the score
    EXPECT_EQ(static_cast<uint32_t>(-8), U32(bytes, 28));
    // The stored length follows the names: 8 + 16 for "abcde" + 8 for no name + 12 for "x" + 7 *
    // 16 = 156.
    EXPECT_EQ(bytes.size(), U32(bytes, 4));
}

TEST_F(ScoreTest, WrittenTableReadsBackWithAndWithoutNames)
{
    Score_Add("abcde", 90);
    Score_Add(nullptr, 80);
    // This text has 22 characters, so two padding bytes must be skipped to find its score.
    Score_Add("a name exactly sixteen", 70);
    const std::string path = m_folder / "hiscore.dat";
    ASSERT_TRUE(Score_WriteFile(path.c_str()));
    EXPECT_FALSE(Score_HasChanged());

    // Empties the table, so the names checked below can come only from the file.
    Score_Init();
    ASSERT_TRUE(Score_ReadFile(path.c_str()));
    EXPECT_EQ("abcde", NameOf(1));
    EXPECT_EQ(90, Score_GetValue(1));
    EXPECT_EQ("(none)", NameOf(2));
    EXPECT_EQ(80, Score_GetValue(2));
    EXPECT_EQ("a name exactly sixteen", NameOf(3));
    EXPECT_EQ("<nobody>", NameOf(10));
    EXPECT_EQ(ReadBytes(path), Score_Encode());
}

TEST_F(ScoreTest, MissingForeignShortAndDamagedFilesLeaveTheTable)
{
    const std::string path = m_folder / "hiscore.dat";
    Score_Add("saved", 40);
    ASSERT_TRUE(Score_WriteFile(path.c_str()));
    const std::vector<uint8_t> good = ReadBytes(path);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Each damaged file differs from the good one in a single respect, so that one particular
    // check has to catch it.
    std::vector<uint8_t> foreign = good;
    foreign[0] = 'X';
    std::vector<uint8_t> longer = good;
    longer[4] = static_cast<uint8_t>(longer[4] + 1);  // says it is longer than it is
    // The stored lengths of the cut files are made to pass the length test.
    std::vector<uint8_t> cutInName(good.begin(), good.begin() + 14);
    std::memcpy(cutInName.data() + 4, "\x0E\x00\x00\x00", 4);
    // 20 bytes end right after the padded name, where the score should start.
    std::vector<uint8_t> cutBeforeScore(good.begin(), good.begin() + 8 + 4 + 8);
    std::memcpy(cutBeforeScore.data() + 4, "\x14\x00\x00\x00", 4);
    std::vector<uint8_t> hugeName(good.begin(), good.begin() + 8);
    // The length is chosen near the 32-bit maximum: added to the name's offset 12 and the 4 bytes
    // of the score, it would wrap to 0 and seem to fit.
    PutU32(&hugeName, 0xFFFFFFF0u);
    hugeName.resize(64, 0);
    std::memcpy(hugeName.data() + 4, "\x40\x00\x00\x00", 4);
    const Case cases[] = {
        {"empty", {}},
        {"short header", {'H', 'I', 'S'}},
        {"foreign tag", foreign},
        {"stored length beyond the file", longer},
        {"ends inside a name", cutInName},
        {"ends before a score", cutBeforeScore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.bytes);
        Score_Init();
        // Rank 4 is a marker: it shows that a refused file does not reset the table, while
        // "<nobody>" at rank 1 shows that "saved" was not taken from it.
        Score_SetEntry(4, "kept", 4);
        EXPECT_FALSE(Score_ReadFile(path.c_str()));
        EXPECT_EQ("<nobody>", NameOf(1));
        EXPECT_EQ("kept", NameOf(4));
    }
    EXPECT_FALSE(Score_ReadFile((m_folder / "missing.dat").c_str()));
    EXPECT_FALSE(Score_ReadFile(nullptr));

    // A name longer than 256 bytes stops the reading: that entry keeps no name and its score,
    // the later ones stay as they were.
    WriteBytes(path, hugeName);
    Score_Init();
    Score_SetEntry(1, "first", 11);
    EXPECT_TRUE(Score_ReadFile(path.c_str()));
    EXPECT_EQ("(none)", NameOf(1));
    EXPECT_EQ(11, Score_GetValue(1));
    EXPECT_EQ("<nobody>", NameOf(2));
}

TEST_F(ScoreTest, SaveWritesOnlyAChangedTableToTheSaveFolderAndLoadReadsIt)
{
    // Must exist before Score_Save, since the file is expected in this object's save folder.
    CLoadSaveTestAreas areas;
    const std::string file = areas.Save() + "/hiscore.dat";
    Score_Save();  // unchanged: nothing written
    EXPECT_FALSE(std::filesystem::exists(file));

    Score_Add("winner", 123);
    Score_Save();
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(Score_HasChanged());

    // After the reset "winner" can only come from the file.
    Score_Init();
    Score_Load();
    EXPECT_EQ("winner", NameOf(1));
    EXPECT_EQ(123, Score_GetValue(1));
}
